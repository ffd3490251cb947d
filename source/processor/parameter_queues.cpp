// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/parameter_queues.h"

#include "processor/host_counts.h"

#include <algorithm>

namespace Sorvik {

using namespace Steinberg;

ParameterQueues::ParameterQueues(Vst::IParameterChanges* changes, std::int32_t frames)
{
    if (!changes)
        return;
    const int32 numQueues = std::min(changes->getParameterCount(), maxQueuesAsked);
    for (int32 q = 0; q < numQueues && count < maxQueues; ++q) {
        Vst::IParamValueQueue* queue = changes->getParameterData(q);
        if (!queue)
            continue;
        const int32 points = boundedCount(queue->getPointCount(), frames);
        if (points <= 0)
            continue;
        Cursor& c = cursors[count++];
        c = Cursor{queue, queue->getParameterId(), 0, points, 0, 0.0};
        c.fetch();
    }
}

void ParameterQueues::Cursor::fetch()
{
    if (!pending())
        return;
    int32 offset = 0;
    Vst::ParamValue v = 0.0;
    if (queue->getPoint(nextPoint, offset, v) != kResultOk) {
        // A queue that cannot deliver its own points has nothing more to give.
        pointCount = nextPoint;
        return;
    }
    sampleOffset = offset;
    value = v;
}

std::int32_t ParameterQueues::nextOffset() const
{
    std::int32_t next = never;
    for (int i = 0; i < count; ++i)
        if (cursors[i].pending())
            next = std::min(next, cursors[i].sampleOffset);
    return next;
}

}  // namespace Sorvik
