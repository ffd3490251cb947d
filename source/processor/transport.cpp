// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/transport.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cmath>

namespace Sorvik {

using Steinberg::Vst::ProcessContext;

void readTransport(const ProcessContext* context, Transport& into)
{
    into = Transport{};
    if (!context)
        return;
    const auto has = [&](Steinberg::uint32 flag) { return (context->state & flag) != 0; };
    if (has(ProcessContext::kTempoValid) && std::isfinite(context->tempo) && context->tempo > 0.0) {
        into.tempoBpm = context->tempo;
        into.tempoValid = true;
    }
    into.playing = has(ProcessContext::kPlaying);
    if (into.playing && has(ProcessContext::kProjectTimeMusicValid) && std::isfinite(context->projectTimeMusic)) {
        into.locked = true;
        into.beat = context->projectTimeMusic;
        into.sample = context->projectTimeSamples;
    }
    if (has(ProcessContext::kCycleActive) && std::isfinite(context->cycleStartMusic) &&
        std::isfinite(context->cycleEndMusic) && context->cycleStartMusic < context->cycleEndMusic) {
        into.cycle = true;
        into.cycleStart = context->cycleStartMusic;
        into.cycleEnd = context->cycleEndMusic;
    }
}

}  // namespace Sorvik
