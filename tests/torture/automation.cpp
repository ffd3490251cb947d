// SPDX-License-Identifier: GPL-3.0-or-later
#include "torture/automation.h"

#include <algorithm>
#include <limits>

namespace Sorvik::Torture {

namespace {

using Steinberg::int32;
using Steinberg::Vst::ParamID;

ParamID anyTag(Choices& choices)
{
    static constexpr ParamID odd[] = {21, 22, 99, 100, 100, 101, 0x7FFFFFFF, 0xFFFFFFFF, 12345};
    return choices.percent(80) ? static_cast<ParamID>(choices.range(0, 20)) : choices.pick(odd);
}

double anyValue(Choices& choices)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr double odd[] = {
        std::numeric_limits<double>::quiet_NaN(),
        inf,
        -inf,
        -0.0,
        0.0,
        1.0,
        0.5,
        1.0 / 3.0,
        2.0 / 3.0,
        -1e-300,
        1.0000001,
        -0.2,
        1.7,
        7.0,
        -5.0,
        1e300,
        -1e300,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        0.49999999999999994,
    };
    const int kind = static_cast<int>(choices.range(0, 9));
    if (kind < 6)
        return choices.unit();
    if (kind < 9)
        return choices.pick(odd);
    return choices.anyDouble();
}

int32 anyOffset(Choices& choices, int32 numSamples)
{
    const int kind = static_cast<int>(choices.range(0, 19));
    if (kind < 15 && numSamples > 0)
        return static_cast<int32>(choices.range(0, numSamples - 1));
    static constexpr int32 odd[] = {0, -1, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()};
    if (kind < 17)
        return numSamples + static_cast<int32>(choices.range(0, 3));  // at or just past the end
    return choices.pick(odd);
}

}  // namespace

void makeAutomation(Choices& choices, int32 numSamples, HostChanges& changes)
{
    int32 count = 0;
    const int shape = static_cast<int>(choices.range(0, 19));
    if (shape < 12)
        count = static_cast<int32>(choices.range(1, 12));
    else if (shape < 15)
        count = static_cast<int32>(choices.range(13, 40));
    else if (shape < 18)
        count = static_cast<int32>(choices.range(120, HostChanges::capacity));  // more than a block takes
    changes.count = count;

    for (int32 q = 0; q < count; ++q) {
        HostQueue& queue = changes.queues[static_cast<std::size_t>(q)];
        changes.handedOutAsNull[static_cast<std::size_t>(q)] = choices.percent(3);
        queue.tag = anyTag(choices);
        queue.broken = choices.percent(3);
        queue.stored = static_cast<int32>(choices.range(0, HostQueue::capacity));
        for (int32 i = 0; i < queue.stored; ++i)
            queue.points[static_cast<std::size_t>(i)] = {anyOffset(choices, numSamples), anyValue(choices)};
        // Hosts are meant to sort; most do.
        if (choices.percent(85))
            std::sort(queue.points.begin(), queue.points.begin() + queue.stored,
                      [](const HostQueue::Point& a, const HostQueue::Point& b) { return a.offset < b.offset; });
        queue.reportedCount = queue.stored;
        if (choices.percent(4))
            queue.reportedCount = static_cast<int32>(choices.range(-3, HostQueue::capacity + 4));  // a lie
    }
}

}  // namespace Sorvik::Torture
