// SPDX-License-Identifier: GPL-3.0-or-later
// The rate the signal path runs at for the rate a host sets up: the host's,
// unless it is unusable (not finite, or too low for the glides and the
// oscillator), and then a common one. Hosts that feed the plug-in files of
// their own, like sorvik-render, read it here to say when that happens.
#pragma once

#include <cmath>

namespace Sorvik {

inline constexpr double lowestRateHz = 8000.0;
inline constexpr double fallbackRateHz = 44100.0;

inline double dspRateFor(double hostRateHz)
{
    return std::isfinite(hostRateHz) && hostRateHz >= lowestRateHz ? hostRateHz : fallbackRateHz;
}

}  // namespace Sorvik
