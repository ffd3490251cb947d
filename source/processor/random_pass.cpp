// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/random_pass.h"

#include "processor/oscillator.h"
#include "processor/position_pass.h"
#include "processor/random_levels.h"
#include "simd/simd_scalar.h"

#include <cmath>
#include <numbers>

namespace Sorvik {

namespace {

// The levels of the cycle being read and of the next, drawn again only when
// the cycle changes.
struct Levels {
    int seed;
    std::int64_t k = 0;
    double hold = 0.0, next = 0.0;
    bool valid = false;

    void at(std::int64_t cycle)
    {
        if (valid && cycle == k)
            return;
        k = cycle;
        hold = randomLevel(seed, cycle);
        next = randomLevel(seed, cycle + 1);
        valid = true;
    }
};

// A glide toward its target that comes to rest on it where one more step
// would not move it.
double toward(double s, double target, double c)
{
    const double next = s + (target - s) * c;
    return next == s ? target : next;
}

template <int Waveform, bool Smoothed>
void run(const RandomSetup& setup, DerivedControls& derived, RandomMotion& m, double* control, int n)
{
    Levels levels{setup.seed};
    const double c = setup.smoothCoeff;
    double phase = m.phase, step = setup.phaseStep;
    double rate = m.rate, smooth = m.smooth, random = m.random;
    std::int64_t cycles = m.cycles;
    for (int k = 0; k < n; ++k) {
        if (setup.rateMoves) {
            rate = rate + (setup.rateTarget - rate) * c;
            step = derived.phaseStep(rate, setup.rangeFactor, setup.sampleRate);
        }
        smooth = smooth + (setup.smoothTarget - smooth) * c;
        random = toward(random, setup.randomTarget, c);
        // c = cycles + phi + Phase / 360: the cycle is its integer part, q
        // what the waveform is read at.
        const double shifted = phase + setup.phaseOffset;
        const double whole = std::floor(shifted);
        const double q = setup.phaseOffset == 0.0 ? phase : advancePhase(phase, setup.phaseOffset);
        levels.at(cycles + static_cast<std::int64_t>(whole));
        const double w = shape<Simd::Scalar, Waveform, Smoothed>(q, smooth);
        double rnd = levels.hold;
        if (smooth != 0.0) {
            const double glide = levels.hold + (levels.next - levels.hold) * (1.0 - std::cos(std::numbers::pi * q)) * 0.5;
            rnd = (1.0 - smooth) * levels.hold + smooth * glide;
        }
        control[k] = (1.0 - random) * w + random * rnd;
        const double next = advancePhase(phase, step);
        cycles += next < phase ? 1 : 0;
        phase = next;
    }
    m = {phase, cycles, rate, smooth, random};
}

}  // namespace

void randomControls(const RandomSetup& setup, DerivedControls& derived, RandomMotion& motion, double* control, int n)
{
    // Smooth at rest at 0 reads the plain waveform, as the other passes do.
    const bool smoothed = motion.smooth != 0.0 || setup.smoothTarget != 0.0;
    withWaveform(setup.waveform, smoothed, [&]<int, int Waveform, bool Smoothed>() {
        run<Waveform, Smoothed>(setup, derived, motion, control, n);
    });
}

}  // namespace Sorvik
