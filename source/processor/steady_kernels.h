// SPDX-License-Identifier: GPL-3.0-or-later
// The steady loop a register of frames at a time, written against an ISA
// policy (simd_sse2.h, simd_avx2.h) and only templates, like pan_kernels.h.
//
// Per register: the oscillator's phases one after the other (a serial sum),
// the targets of all frames at once, the slew one frame after the other, then
// the positions, gains and output of all frames at once. Only the phase sum
// and the slew carry from frame to frame; everything else is the same
// operation on independent frames, done in one instruction per register
// instead of one per frame. That leaves the processor's arithmetic units free
// for the slew's chain of dependent operations, which sets the pace.
//
// Every operation is the formula's own, in the formula's order, so the
// positions equal those of the scalar stepper (steady_stepper.h) to the last
// bit. A unit that includes this with FMA enabled must be compiled with
// -ffp-contract=off: a fused multiply-add in the slew would round differently.
#pragma once

#include "processor/oscillator.h"
#include "processor/pan_kernels.h"
#include "processor/position_pass.h"

#include <algorithm>
#include <utility>

namespace Sorvik::Kernels {

// std::clamp(v, -1, 1) on a register, NaN included: max keeps v unless -1 is
// greater, min keeps that unless 1 is smaller.
template <class S>
typename S::V clampUnit(typename S::V v)
{
    return S::min(S::splat(1.0), S::max(S::splat(-1.0), v));
}

// f(0), f(1) ... f(n - 1), written out: the lanes' scratch arrays then have
// constant indices and stay in registers. The lambdas here and in the loops
// carry the attribute in the spelling GCC honours on a lambda; without it a
// long loop body stays a call, and the state with it in memory.
template <int n, class F>
[[gnu::always_inline]] inline void unrolled(F&& f)
{
    const auto each = [&]<int... j>(std::integer_sequence<int, j...>) __attribute__((always_inline)) { (f(j), ...); };
    each(std::make_integer_sequence<int, n>{});
}

// SteadyStepper of steady_stepper.h, a register of frames per step.
template <class S, int Mode, int Waveform, bool Smoothed>
class SteadyLanes {
public:
    using V = typename S::V;
    static constexpr int lanes = S::lanes;

    SteadyLanes(const SteadyMotion& s, const Motion& m)
        : phase(m.phase), pos(m.panPos), step(s.phaseStep), c(s.oneMinusA), base(S::splat(s.base)),
          depth(S::splat(s.depth)), smooth(S::splat(s.smooth)), manual(std::clamp(s.base, -1.0, 1.0))
    {
    }

    // x = (panPos + 1) / 2 of the frames k ... k + lanes - 1. Always inlined:
    // the stepper's state must stay in registers across the loop.
    [[gnu::always_inline]] V next(const double* control, int k)
    {
        double phases[lanes];
        unrolled<lanes>([&](int j) __attribute__((always_inline)) {
            phases[j] = phase;
            phase = advancePhase(phase, step);
        });
        double targets[lanes];
        if constexpr (Mode == Mini::ModeManual) {
            std::fill(targets, targets + lanes, manual);
        } else {
            V signal;
            if constexpr (Mode == Mini::ModeLfo)
                signal = shape<S, Waveform, Smoothed>(S::fromLanes(phases), smooth);
            else
                signal = S::load(control + k);
            S::toLanes(clampUnit<S>(S::add(base, S::mul(depth, signal))), targets);
        }
        double positions[lanes];
        unrolled<lanes>([&](int j) __attribute__((always_inline)) {
            pos += (targets[j] - pos) * c;
            positions[j] = pos;
        });
        return S::mul(S::add(S::fromLanes(positions), S::splat(1.0)), S::splat(0.5));
    }

    Motion motion() const { return {phase, pos}; }

private:
    double phase, pos;
    double step, c;
    V base, depth, smooth;
    double manual;
};

// Whole registers of the steady loop through `Law` to the output; returns the
// number of frames done and advances `motion` by as many.
template <class S, typename Sample, int Mode, int Waveform, bool Smoothed, class Law>
int steadyPanRegisters(const SteadyMotion& steady, const double* control, double gain, Motion& motion,
                       const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    using V = typename S::V;
    SteadyLanes<S, Mode, Waveform, Smoothed> stepper(steady, motion);
    const Law law{};
    const V trim = S::splat(gain);
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes) {
        const V x = stepper.next(control, k);
        const V scaled = scaledMono<S>(S::load(in0 + k), S::load(in1 + k), trim);
        V l, r;
        law(x, l, r);
        S::store(left + k, S::mul(l, scaled));
        S::store(right + k, S::mul(r, scaled));
    }
    motion = stepper.motion();
    return k;
}

// Whole registers of positions only, for the laws that run in a pass of
// their own.
template <class S, int Mode, int Waveform, bool Smoothed>
int steadyPositionRegisters(const SteadyMotion& steady, const double* control, Motion& motion, double* positions, int n)
{
    SteadyLanes<S, Mode, Waveform, Smoothed> stepper(steady, motion);
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes)
        S::store(positions + k, stepper.next(control, k));
    motion = stepper.motion();
    return k;
}

// The fused loop of steady_pass.h in whole registers: exponent 0.5 or 1.
template <class S, typename Sample>
int steadyPan(const SteadyMotion& steady, const double* control, double exponent, double gain, Motion& motion,
              const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    return byMotion(steady.mode, steady.waveform, steady.smooth != 0.0, [&]<int Mode, int Waveform, bool Smoothed>() {
        if (exponent == 0.5)
            return steadyPanRegisters<S, Sample, Mode, Waveform, Smoothed, SqrtLaw<S>>(steady, control, gain, motion,
                                                                                       in0, in1, left, right, n);
        return steadyPanRegisters<S, Sample, Mode, Waveform, Smoothed, LinearLaw<S>>(steady, control, gain, motion, in0,
                                                                                     in1, left, right, n);
    });
}

template <class S>
int steadyPositions(const SteadyMotion& steady, const double* control, Motion& motion, double* positions, int n)
{
    return byMotion(steady.mode, steady.waveform, steady.smooth != 0.0, [&]<int Mode, int Waveform, bool Smoothed>() {
        return steadyPositionRegisters<S, Mode, Waveform, Smoothed>(steady, control, motion, positions, n);
    });
}

}  // namespace Sorvik::Kernels
