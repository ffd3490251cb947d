// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/transport.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cmath>

namespace Sorvik {

using Steinberg::Vst::ProcessContext;

Transport transportOf(const ProcessContext* context)
{
    Transport t;
    if (!context)
        return t;
    const auto has = [&](Steinberg::uint32 flag) { return (context->state & flag) != 0; };
    if (has(ProcessContext::kTempoValid) && std::isfinite(context->tempo) && context->tempo > 0.0)
        t.tempoBpm = context->tempo;
    if (has(ProcessContext::kPlaying) && has(ProcessContext::kProjectTimeMusicValid) &&
        std::isfinite(context->projectTimeMusic)) {
        t.locked = true;
        t.beat = context->projectTimeMusic;
    }
    return t;
}

}  // namespace Sorvik
