// SPDX-License-Identifier: GPL-3.0-or-later
// The process context a hostile host hands over with a block, if any: most
// often a song playing on from where it was, else any mix of flags, tempi and
// song positions, broken ones (0, negative, NaN, infinite, beyond dividing)
// included.
#pragma once

#include "torture/choices.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <cstdint>
#include <string>

namespace Sorvik::Torture {

struct TransportPlan {
    bool present = false;  // else no context at all
    Steinberg::uint32 state = 0;
    double tempo = 120.0;
    bool rolling = false;  // the position follows the frames played so far
    double beat = 0.0;     // else this one
};

TransportPlan planTransport(Choices& choices);

// The context of a block that starts `framesPlayed` frames into the song.
Steinberg::Vst::ProcessContext contextOf(const TransportPlan& plan, std::int64_t framesPlayed);

// One line for a failure report.
std::string describe(const TransportPlan& plan);

}  // namespace Sorvik::Torture
