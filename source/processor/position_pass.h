// SPDX-License-Identifier: GPL-3.0-or-later
// The serial half of the signal path: oscillator phase, pan position and its
// slew, one sample after the other. These recursions carry state from sample
// to sample (and into the meter), so they keep the formulas' exact operations
// and order; only the gains that hang off them are computed in bulk.
//
// The AVX2 units read this header before their target switch, so that the
// inline code here keeps its baseline encoding. The waveforms are templates
// of the lane policy, which those units must read after the switch: they
// live in oscillator.h, and the stepper that uses them in steady_stepper.h.
#pragma once

#include "params/params.h"

#include <cmath>
#include <utility>

namespace Sorvik {

// frac(phase + step) as y - floor(y). The phase lives in [0, 1) and the step
// is far below 1, so the sum needs no floor except once a cycle.
inline double advancePhase(double phase, double step)
{
    const double next = phase + step;
    if (next >= 0.0 && next < 1.0) [[likely]]
        return next;
    return next - std::floor(next);
}

// Advances the phase alone by n samples, for a position that stands still.
double advancePhase(double phase, double step, int n);

// How many of the next n steps (at least 1, or 0 where the next step must be
// taken alone) each add exactly `increment` to the phase: phase + m r is then
// the phase after m steps, for m up to the count.
int phaseRun(double phase, double step, int n, double& increment);

// The position's ingredients while no glide moves.
struct SteadyMotion {
    int mode;
    int waveform;
    double phaseStep;  // f / sample rate
    double oneMinusA;  // slew coefficient
    double base;       // 2 * Pan - 1
    double depth;
    double smooth = 0.0;  // Smooth, 0 to 1: the oscillator's fade into its fundamental
};

// What the serial pass carries from one sample to the next.
struct Motion {
    double phase;   // lfoPhase
    double panPos;  // slewed position
};

// f<ModeLfo, W, smoothed>() for waveform index `waveform`, W running over
// every waveform of the table (the last one takes anything past it).
template <int W = 0, class F>
decltype(auto) withWaveform(int waveform, bool smoothed, F&& f)
{
    if constexpr (W + 1 < static_cast<int>(Mini::waveNames.size())) {
        if (waveform != W)
            return withWaveform<W + 1>(waveform, smoothed, f);
    }
    if (smoothed)
        return f.template operator()<Mini::ModeLfo, W, true>();
    return f.template operator()<Mini::ModeLfo, W, false>();
}

// f<Mode, Waveform, Smoothed>() for a mode and waveform: Manual and External
// with waveform 0, the oscillator with each of its waveforms, plain or, where
// `smoothed`, faded into its fundamental by Smooth.
template <class F>
decltype(auto) byMotion(int mode, int waveform, bool smoothed, F&& f)
{
    static_assert(Mini::modeNames.size() == 3, "a mode of the table without its motion");
    switch (mode) {
    case Mini::ModeManual:
        return f.template operator()<Mini::ModeManual, 0, false>();
    case Mini::ModeExternal:
        return f.template operator()<Mini::ModeExternal, 0, false>();
    default:
        return withWaveform(waveform, smoothed, f);
    }
}

// Runs n samples: advances `motion` and writes each x to positions[k].
void steadyPositions(const SteadyMotion& steady, const double* control, Motion& motion, double* positions, int n);

}  // namespace Sorvik
