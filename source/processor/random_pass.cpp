// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/random_pass.h"

#include "processor/oscillator.h"
#include "processor/position_pass.h"
#include "processor/random_levels.h"
#include "simd/simd_scalar.h"
#include "simd/simd_sse2.h"

#include <algorithm>
#include <cmath>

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

// The cycle whose level a frame reads: cycles + phi + Phase / 360,
// rounded down.
std::int64_t cycleOf(std::int64_t cycles, double phase, double offset)
{
    const double shifted = phase + offset;
    return cycles + (shifted >= 1.0 ? static_cast<std::int64_t>(std::floor(shifted)) : 0);
}

// How many of the next frames surely lie before the seen phase reaches a
// whole cycle or phi wraps, kept two steps clear of the rounding; 0 where
// unsure (or where nothing steps).
int framesInCycle(double phase, double offset, double step, int most)
{
    const double edge = phase + offset < 1.0 ? 1.0 - offset : 1.0;
    const double frames = std::floor((edge - phase) / step) - 2.0;
    if (frames >= static_cast<double>(most))
        return most;
    return frames >= 1.0 ? static_cast<int>(frames) : 0;
}

// The serial half while something glides: phase, cycles and glides, frame
// by frame. c = cycles + phi + Phase / 360; its integer part is the frame's
// cycle, its fraction q. (Without glides Smooth and Random stay where they
// are, and the blend reads them as constants.)
void serial(const RandomSetup& setup, DerivedControls& derived, RandomMotion& m, RandomScratch& out, int n)
{
    Levels levels{setup.seed};
    const double c = setup.smoothCoeff, offset = setup.phaseOffset;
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
        out.smooth[k] = smooth;
        out.random[k] = random;
        levels.at(cycleOf(cycles, phase, offset));
        out.seen[k] = offset == 0.0 ? phase : advancePhase(phase, offset);
        out.hold[k] = levels.hold;
        out.next[k] = levels.next;
        const double next = advancePhase(phase, step);
        cycles += next < phase ? 1 : 0;
        phase = next;
    }
    m = {phase, cycles, rate, smooth, random};
}

// Random at 100 % with Smooth at 0 and nothing gliding: each frame's control
// is the level of its cycle, which changes only where phi wraps or the seen
// phase passes a whole cycle. Between those frames the control is one value
// and phi moves a stretch at a time (advancePhase's bulk steps round as the
// single ones do); where a stretch would end in a different cycle, which the
// guess above rules out but for rounding, it takes single steps as
// stretches() does.
void heldLevels(const RandomSetup& setup, RandomMotion& m, double* control, int n)
{
    Levels levels{setup.seed};
    const double offset = setup.phaseOffset, step = setup.phaseStep;
    double phase = m.phase;
    std::int64_t cycles = m.cycles;
    for (int k = 0; k < n;) {
        const std::int64_t cycle = cycleOf(cycles, phase, offset);
        levels.at(cycle);
        const int stretch = framesInCycle(phase, offset, step, n - k);
        if (stretch > 0) {
            const double after = advancePhase(phase, step, stretch);
            if (after >= phase && cycleOf(cycles, after, offset) == cycle) {
                std::fill(control + k, control + k + stretch, levels.hold);
                phase = after;
                k += stretch;
                continue;
            }
        }
        control[k++] = levels.hold;
        const double next = advancePhase(phase, step);
        cycles += next < phase ? 1 : 0;
        phase = next;
    }
    m.phase = phase;
    m.cycles = cycles;
}

// Nothing gliding: the frames in stretches that stay in one cycle and one
// binade of phi, where the phases are phi + j r exactly (phaseRun()) and
// the levels one pair, written a stretch at a time; the frames between them
// one at a time, as serial() takes them.
void stretches(const RandomSetup& setup, RandomMotion& m, RandomScratch& out, int n)
{
    Levels levels{setup.seed};
    const double offset = setup.phaseOffset, step = setup.phaseStep;
    double phase = m.phase;
    std::int64_t cycles = m.cycles;
    for (int k = 0; k < n;) {
        const std::int64_t cycle = cycleOf(cycles, phase, offset);
        levels.at(cycle);
        double r = 0.0;
        const int run = phaseRun(phase, step, n - k, r);
        const int stretch = run > 0 ? framesInCycle(phase, offset, step, run) : 0;
        const double after = phase + static_cast<double>(stretch) * r;
        if (stretch > 0 && cycleOf(cycles, after, offset) == cycle) {
            double* seen = out.seen + k;
            for (int j = 0; j < stretch; ++j)
                seen[j] = phase + static_cast<double>(j) * r;
            if (offset != 0.0)
                for (int j = 0; j < stretch; ++j)
                    seen[j] = advancePhase(seen[j], offset);
            std::fill(out.hold + k, out.hold + k + stretch, levels.hold);
            std::fill(out.next + k, out.next + k + stretch, levels.next);
            phase = after;
            k += stretch;
            continue;
        }
        out.seen[k] = offset == 0.0 ? phase : advancePhase(phase, offset);
        out.hold[k] = levels.hold;
        out.next[k] = levels.next;
        const double next = advancePhase(phase, step);
        cycles += next < phase ? 1 : 0;
        phase = next;
        ++k;
    }
    m.phase = phase;
    m.cycles = cycles;
}

// rnd = (1 - s) hold + s glide, glide = hold + (next - hold)(1 - cos(pi q)) / 2,
// and lfo = (1 - r) w + r rnd, for a register of frames from k.
template <class S, int Waveform, bool Smoothed, bool Glides>
typename S::V blended(const RandomScratch& in, int k, double smooth, double random)
{
    using V = typename S::V;
    const V q = S::load(in.seen + k);
    const V s = Glides ? S::load(in.smooth + k) : S::splat(smooth);
    const V r = Glides ? S::load(in.random + k) : S::splat(random);
    const V hold = S::load(in.hold + k);
    const V one = S::splat(1.0);
    V rnd = hold;
    if constexpr (Smoothed) {
        // cos(pi q) = sin(2 pi (q / 2 + 1/4)), with q / 2 + 1/4 in [1/4, 3/4).
        const V cosine = sineOfTurn<S>(S::add(S::mul(q, S::splat(0.5)), S::splat(0.25)));
        const V rise = S::mul(S::sub(one, cosine), S::splat(0.5));
        const V glide = S::add(hold, S::mul(S::sub(S::load(in.next + k), hold), rise));
        rnd = S::add(S::mul(S::sub(one, s), hold), S::mul(s, glide));
    }
    if constexpr (!Glides)
        if (random == 1.0)  // (1 - 1) w + 1 rnd: the waveform adds a zero
            return rnd;
    const V w = shape<S, Waveform, Smoothed>(q, s);
    return S::add(S::mul(S::sub(one, r), w), S::mul(r, rnd));
}

template <int Waveform, bool Smoothed, bool Glides>
void blend(const RandomScratch& in, double* control, int n, double smooth, double random)
{
    using Simd::Sse2;
    int k = 0;
    for (; k + Sse2::lanes <= n; k += Sse2::lanes)
        Sse2::store(control + k, blended<Sse2, Waveform, Smoothed, Glides>(in, k, smooth, random));
    for (; k < n; ++k)
        control[k] = blended<Simd::Scalar, Waveform, Smoothed, Glides>(in, k, smooth, random);
}

}  // namespace

void randomControls(const RandomSetup& setup, DerivedControls& derived, RandomMotion& motion, RandomScratch& scratch,
                    double* control, int n)
{
    // Smooth at rest at 0 reads the plain waveform, as the other passes do.
    const bool smoothed = motion.smooth != 0.0 || setup.smoothTarget != 0.0;
    const bool glides = setup.rateMoves || motion.smooth != setup.smoothTarget || motion.random != setup.randomTarget;
    const double smooth = motion.smooth, random = motion.random;
    if (!glides && !smoothed && random == 1.0)
        return heldLevels(setup, motion, control, n);
    if (glides)
        serial(setup, derived, motion, scratch, n);
    else
        stretches(setup, motion, scratch, n);
    withWaveform(setup.waveform, smoothed, [&]<int, int Waveform, bool Smoothed>() {
        if (glides)
            blend<Waveform, Smoothed, true>(scratch, control, n, smooth, random);
        else
            blend<Waveform, Smoothed, false>(scratch, control, n, smooth, random);
    });
}

}  // namespace Sorvik
