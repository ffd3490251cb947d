// SPDX-License-Identifier: GPL-3.0-or-later
// A host's input event list for one block, built before the block (so that
// nothing it does is counted against the plug-in's process()) and handed
// out in time order.
#pragma once

#include "clap/events.h"

#include <utility>
#include <cstdint>
#include <vector>

namespace Sorvik::ClapHost {

class InputEvents {
public:
    void clear() { events.clear(); }
    bool empty() const { return events.empty(); }

    void value(std::uint32_t id, std::uint32_t time, double v)
    {
        Any e{};
        e.value = {
            header(CLAP_EVENT_PARAM_VALUE, sizeof(clap_event_param_value_t), time), id, nullptr, -1, -1, -1, -1, v};
        events.push_back(e);
    }
    // A modulation for all voices unless a note id is given.
    void mod(std::uint32_t id, std::uint32_t time, double amount, std::int32_t noteId = -1)
    {
        Any e{};
        e.mod = {header(CLAP_EVENT_PARAM_MOD, sizeof(clap_event_param_mod_t), time),
                 id,
                 nullptr,
                 noteId,
                 -1,
                 -1,
                 -1,
                 amount};
        events.push_back(e);
    }
    void noteOn(std::uint32_t time, std::int16_t key, double velocity, std::int16_t port = 0)
    {
        Any e{};
        e.note = {header(CLAP_EVENT_NOTE_ON, sizeof(clap_event_note_t), time), -1, port, 0, key, velocity};
        events.push_back(e);
    }
    void midi(std::uint32_t time, std::uint8_t status, std::uint8_t key, std::uint8_t velocity)
    {
        Any e{};
        e.midi = {header(CLAP_EVENT_MIDI, sizeof(clap_event_midi_t), time), 0, {status, key, velocity}};
        events.push_back(e);
    }

    // In time order, events of one time as they were added; sorted in
    // place, so a host's process() call allocates nothing here.
    const clap_input_events_t* list()
    {
        for (std::size_t i = 1; i < events.size(); ++i)
            for (std::size_t j = i; j > 0 && events[j].header.time < events[j - 1].header.time; --j)
                std::swap(events[j], events[j - 1]);
        return &table;
    }

private:
    union Any {
        clap_event_header_t header;
        clap_event_param_value_t value;
        clap_event_param_mod_t mod;
        clap_event_note_t note;
        clap_event_midi_t midi;
    };
    static clap_event_header_t header(std::uint16_t type, std::size_t size, std::uint32_t time)
    {
        return {static_cast<std::uint32_t>(size), time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
    }

    std::vector<Any> events;
    clap_input_events_t table{
        this,
        [](const clap_input_events_t* l) {
            return static_cast<std::uint32_t>(static_cast<InputEvents*>(l->ctx)->events.size());
        },
        [](const clap_input_events_t* l, std::uint32_t i) -> const clap_event_header_t* {
            auto& all = static_cast<InputEvents*>(l->ctx)->events;
            return i < all.size() ? &all[i].header : nullptr;
        },
    };
};

}  // namespace Sorvik::ClapHost
