// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/position_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Sorvik {

// n steps of the phase sum, exactly as n single steps would round them, but
// a binade at a time. While phase and sum stay in one binade [2^(e-1), 2^e),
// every sum rounds to the grid of that binade's spacing u, and phase is on
// it, so each step adds the same increment r = round(step / u) * u, unless
// step lies exactly halfway between two grid points (then the rounding to
// even depends on the phase). So the m steps that stay inside the binade
// add m * r, which is exact; the step that leaves it, a tie and anything
// unusual take the single step (phaseRun() says which, and how far the
// fixed increment goes).
int phaseRun(double phase, double step, int n, double& increment)
{
    constexpr double lowest = 0x1p-60;  // keeps step / u far from overflow
    if (!(phase >= lowest && phase < 1.0 && step > 0.0 && step < 1.0))
        return 0;
    int e = 0;
    std::frexp(phase, &e);  // phase in [2^(e-1), 2^e)
    const double top = std::ldexp(1.0, e);
    const double u = std::ldexp(1.0, e - 53);
    const double next = phase + step;
    const double q = step / u;
    if (next >= top || q - std::floor(q) == 0.5)
        return 0;
    increment = next - phase;
    if (increment == 0.0)
        return n;  // the step is lost in rounding, now and for good
    // The largest m with phase + m r < top, in units of u (all below 2^53).
    const auto room = static_cast<std::int64_t>((top - phase) / u);
    const auto grid = static_cast<std::int64_t>(increment / u);
    return static_cast<int>(std::min<std::int64_t>((room - 1) / grid, n));
}

double advancePhase(double phase, double step, int n)
{
    while (n > 0) {
        double r = 0.0;
        const int m = phaseRun(phase, step, n, r);
        if (m == 0) {
            phase = advancePhase(phase, step);
            --n;
            continue;
        }
        phase += static_cast<double>(m) * r;
        n -= m;
    }
    return phase;
}

}  // namespace Sorvik
