// SPDX-License-Identifier: GPL-3.0-or-later
// The note-ons that retrigger the oscillator, read from the host's event
// list of one block in sample order, without copying or allocating, and no
// more of it than host_counts.h allows.
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>
#include <limits>

namespace Sorvik {

class TriggerNotes {
public:
    static constexpr std::int32_t never = std::numeric_limits<std::int32_t>::max();

    // The note-ons with a velocity above 0 on event bus 0 of a block of
    // `frames` frames; a null list gives none, and costs no more than that.
    TriggerNotes(Steinberg::Vst::IEventList* events, std::int32_t frames) : list(events), lastFrame(frames - 1)
    {
        if (list)
            start();
    }

    // The block frame of the next note-on still pending, or `never`.
    std::int32_t nextOffset() const { return next; }

    // Passes over every note-on due at frame `k` (the notes at one frame
    // restart the oscillator once) and tells `at(k)` when there were any.
    template <typename At>
    void applyDue(std::int32_t k, At&& at)
    {
        if (next > k)
            return;
        while (next <= k)
            seek();
        at(k);
    }

private:
    // Moves `next` to the note-on after the current one. A host should send
    // its events in sample order; one that arrives out of order counts at
    // the frame the block has reached, and offsets outside the block are
    // held to its first and last frames.
    void seek();
    void start();

    Steinberg::Vst::IEventList* list;
    std::int32_t count = 0;
    std::int32_t index = 0;
    std::int32_t lastFrame;
    std::int32_t next = never;
};

}  // namespace Sorvik
