// SPDX-License-Identifier: GPL-3.0-or-later
// The steady loop one frame after the other: the reference that the register
// kernels (steady_kernels.h) match to the bit, and what runs the frame left
// over after their whole registers.
#pragma once

#include "params/params.h"
#include "processor/oscillator.h"
#include "processor/position_pass.h"
#include "simd/simd_scalar.h"

#include <algorithm>

namespace Sorvik {

// One sample after the other of one mode and waveform, with the state in
// registers. next() gives x = (panPos + 1) / 2 of the sample; `control` is
// the side-chain, cleaned and limited to [-1, 1], read in External mode only.
template <int Mode, int Waveform, bool Smoothed>
class SteadyStepper {
public:
    SteadyStepper(const SteadyMotion& s, const Motion& m)
        : phase(m.phase), pos(m.panPos), step(s.phaseStep), c(s.oneMinusA), base(s.base), depth(s.depth),
          manual(std::clamp(s.base, -1.0, 1.0)), smooth(s.smooth)
    {
    }

    double next(const double* control, int k)
    {
        double target = manual;
        if constexpr (Mode == Mini::ModeLfo)
            target = std::clamp(base + depth * shape<Simd::Scalar, Waveform, Smoothed>(phase, smooth), -1.0, 1.0);
        else if constexpr (Mode == Mini::ModeExternal)
            target = std::clamp(base + depth * control[k], -1.0, 1.0);
        phase = advancePhase(phase, step);
        pos += (target - pos) * c;
        return (pos + 1.0) * 0.5;
    }

    Motion motion() const { return {phase, pos}; }

private:
    double phase, pos;
    double step, c, base, depth, manual, smooth;
};

// f(stepper) with the stepper of the mode and waveform in `steady`.
template <class F>
void withStepper(const SteadyMotion& steady, const Motion& motion, F&& f)
{
    byMotion(steady.mode, steady.waveform, steady.smooth != 0.0, [&]<int Mode, int Waveform, bool Smoothed>() {
        f(SteadyStepper<Mode, Waveform, Smoothed>(steady, motion));
    });
}

}  // namespace Sorvik
