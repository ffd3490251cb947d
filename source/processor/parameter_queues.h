// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the host's parameter-change queues point by point, in sample order,
// without allocating: one cursor per non-empty queue, at most 128 a block,
// and no more of the host's queues and points than host_counts.h allows.
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <cstdint>
#include <limits>

namespace Sorvik {

class ParameterQueues {
public:
    static constexpr int maxQueues = 128;
    static constexpr std::int32_t never = std::numeric_limits<std::int32_t>::max();

    // Takes a cursor for each non-null queue with points, in index order,
    // until the table is full, for a block of `frames` frames. A null
    // changes object gives no cursors.
    ParameterQueues(Steinberg::Vst::IParameterChanges* changes, std::int32_t frames);

    bool empty() const { return count == 0; }

    // The smallest sample offset still pending, or `never`.
    std::int32_t nextOffset() const;

    // Hands every point due at sample `k` (offset <= k) to apply(tag, value),
    // cursor by cursor in table order, and advances past them.
    template <typename Apply>
    void applyDue(std::int32_t k, Apply&& apply)
    {
        for (int i = 0; i < count; ++i) {
            Cursor& c = cursors[i];
            while (c.pending() && c.sampleOffset <= k) {
                apply(c.tag, c.value);
                ++c.nextPoint;
                c.fetch();
            }
        }
    }

private:
    // Trivial on purpose: only the cursors in use are ever written, so the
    // table costs nothing to set up for a block.
    struct Cursor {
        Steinberg::Vst::IParamValueQueue* queue;
        Steinberg::Vst::ParamID tag;
        std::int32_t nextPoint;
        std::int32_t pointCount;
        std::int32_t sampleOffset;
        double value;

        bool pending() const { return nextPoint < pointCount; }
        void fetch();
    };

    std::array<Cursor, maxQueues> cursors;
    int count = 0;
};

}  // namespace Sorvik
