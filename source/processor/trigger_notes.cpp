// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/trigger_notes.h"

#include "processor/host_counts.h"

#include <algorithm>

namespace Sorvik {

using namespace Steinberg::Vst;

void TriggerNotes::start()
{
    count = lastFrame >= 0 ? boundedCount(list->getEventCount(), lastFrame + 1) : 0;
    if (count > 0)
        seek();
}

void TriggerNotes::seek()
{
    const std::int32_t reached = next == never ? 0 : next;
    while (index < count) {
        Event e{};
        if (list->getEvent(index++, e) != Steinberg::kResultOk)
            continue;
        if (e.type == Event::kNoteOnEvent && e.busIndex == 0 && e.noteOn.velocity > 0.0f) {
            next = std::clamp(e.sampleOffset, reached, std::max(reached, lastFrame));
            return;
        }
    }
    next = never;
}

}  // namespace Sorvik
