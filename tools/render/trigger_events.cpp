// SPDX-License-Identifier: GPL-3.0-or-later
#include "trigger_events.h"

#include <algorithm>
#include <cmath>

namespace Sorvik::Render {

using namespace Steinberg;
using namespace Steinberg::Vst;

TriggerEvents::TriggerEvents(std::vector<std::int64_t> triggerFrames) : frames(std::move(triggerFrames))
{
    std::sort(frames.begin(), frames.end());
}

void TriggerEvents::setBlock(std::int64_t start, std::int32_t blockFrames)
{
    const auto begin = std::lower_bound(frames.begin(), frames.end(), start);
    const auto end = std::lower_bound(begin, frames.end(), start + blockFrames);
    first = static_cast<std::size_t>(begin - frames.begin());
    count = static_cast<std::size_t>(end - begin);
    blockStart = start;
}

int32 PLUGIN_API TriggerEvents::getEventCount() { return static_cast<int32>(count); }

tresult PLUGIN_API TriggerEvents::getEvent(int32 index, Event& e)
{
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        return kInvalidArgument;
    e = Event{};
    e.busIndex = 0;
    e.sampleOffset = static_cast<int32>(frames[first + static_cast<std::size_t>(index)] - blockStart);
    e.type = Event::kNoteOnEvent;
    e.noteOn.channel = 0;
    e.noteOn.pitch = 60;
    e.noteOn.velocity = 1.0f;
    e.noteOn.noteId = -1;
    return kResultOk;
}

tresult PLUGIN_API TriggerEvents::addEvent(Event&) { return kResultFalse; }

tresult PLUGIN_API TriggerEvents::queryInterface(const TUID wanted, void** obj)
{
    if (FUnknownPrivate::iidEqual(wanted, IEventList::iid) || FUnknownPrivate::iidEqual(wanted, FUnknown::iid)) {
        *obj = static_cast<IEventList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

std::int64_t frameOf(double seconds, double sampleRate)
{
    // 2^62 frames, some 760 000 years at 192 kHz: far past any file, and
    // well inside what llround can give.
    constexpr double farthest = 0x1p62;
    const double frame = seconds * sampleRate;
    if (std::isnan(frame) || frame >= farthest)
        return beyondAnyFile;
    return frame <= -farthest ? -beyondAnyFile : std::llround(frame);
}

std::vector<std::int64_t> framesOf(const std::vector<double>& seconds, double sampleRate)
{
    std::vector<std::int64_t> frames;
    frames.reserve(seconds.size());
    for (const double t : seconds)
        frames.push_back(frameOf(t, sampleRate));
    return frames;
}

}  // namespace Sorvik::Render
