// SPDX-License-Identifier: GPL-3.0-or-later
// The events of a hostile host, in fixed storage: note-ons and note-offs at
// any offset (out of order, outside the block), of any velocity, on buses
// that do not exist, other kinds of events, counts it cannot deliver and
// reads that fail.
#pragma once

#include "torture/choices.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <array>

namespace Sorvik::Torture {

class HostEvents final : public Steinberg::Vst::IEventList {
public:
    static constexpr int capacity = 64;

    Steinberg::int32 reportedCount = 0;  // what getEventCount says
    Steinberg::int32 stored = 0;         // what getEvent can hand out
    bool broken = false;                 // every getEvent fails
    std::array<Steinberg::Vst::Event, capacity> events{};

    Steinberg::int32 PLUGIN_API getEventCount() override { return reportedCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (broken || index < 0 || index >= stored)
            return Steinberg::kResultFalse;
        e = events[static_cast<std::size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// Fills `events` for a block of `frames` frames: mostly sorted note-ons
// inside the block, now and then anything a host could get wrong.
inline void makeEvents(Choices& choices, Steinberg::int32 frames, HostEvents& events)
{
    using Steinberg::Vst::Event;
    const int n = static_cast<int>(choices.range(0, HostEvents::capacity));
    const bool sorted = choices.percent(80);
    Steinberg::int32 at = 0;
    for (int i = 0; i < n; ++i) {
        Event& e = events.events[static_cast<std::size_t>(i)];
        e = Event{};
        const auto last = static_cast<std::int64_t>(frames > 0 ? frames - 1 : 0);
        at = sorted ? static_cast<Steinberg::int32>(choices.range(at, last))
                    : static_cast<Steinberg::int32>(choices.range(-100, last + 100));
        e.sampleOffset = at;
        e.busIndex = choices.percent(90) ? 0 : static_cast<Steinberg::int32>(choices.range(-1, 3));
        const int kind = static_cast<int>(choices.range(0, 9));
        e.type = kind < 6 ? Event::kNoteOnEvent : kind < 8 ? Event::kNoteOffEvent : Event::kPolyPressureEvent;
        static constexpr float velocities[] = {0.0f, 1.0f, 0.5f, -1.0f, 1e30f, 1.0f / 127.0f};
        e.noteOn.velocity = choices.pick(velocities);
        e.noteOn.pitch = static_cast<Steinberg::int16>(choices.range(0, 127));
    }
    events.stored = n;
    events.reportedCount = choices.percent(90) ? n : static_cast<Steinberg::int32>(choices.range(-1, n + 5));
    events.broken = choices.percent(3);
}

}  // namespace Sorvik::Torture
