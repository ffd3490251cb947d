// SPDX-License-Identifier: GPL-3.0-or-later
// CLAP's value of a table parameter and the normalized value the processor
// takes. A continuous parameter is offered over 0...1, its normalized value
// itself, so that a host's modulation amount is an offset on it; a stepped
// one over its step indices, 0 to its step count, as CLAP's stepped
// parameters count. The texts (value_to_text) show the plain units.
#pragma once

#include "params/params.h"

#include <cstdint>

namespace Sorvik::Clap {

inline double toNormalized(std::uint32_t tag, double clapValue)
{
    const std::int32_t steps = specOf(tag).stepCount;
    return steps == 0 ? clapValue : clapValue / steps;
}

inline double toClapValue(std::uint32_t tag, double normalized)
{
    const std::int32_t steps = specOf(tag).stepCount;
    return steps == 0 ? normalized : static_cast<double>(stepIndex(tag, normalized));
}

}  // namespace Sorvik::Clap
