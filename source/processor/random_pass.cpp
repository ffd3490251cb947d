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

// rnd = (1 - s) hold + s glide, glide = hold + (next - hold)(1 - cos(pi q)) / 2,
// and lfo = (1 - r) w + r rnd: Random's blend, on a register of frames.
// `onlyRandom`: r is 1 and at rest, where the waveform would add a zero.
template <class S, int Waveform, bool Smoothed>
typename S::V blendOf(typename S::V q, typename S::V hold, typename S::V next, typename S::V s, typename S::V r,
                      bool onlyRandom)
{
    using V = typename S::V;
    const V one = S::splat(1.0);
    V rnd = hold;
    if constexpr (Smoothed) {
        // cos(pi q) = sin(2 pi (q / 2 + 1/4)), with q / 2 + 1/4 in [1/4, 3/4).
        const V cosine = sineOfTurn<S>(S::add(S::mul(q, S::splat(0.5)), S::splat(0.25)));
        const V rise = S::mul(S::sub(one, cosine), S::splat(0.5));
        const V glide = S::add(hold, S::mul(S::sub(next, hold), rise));
        rnd = S::add(S::mul(S::sub(one, s), hold), S::mul(s, glide));
    }
    if (onlyRandom)
        return rnd;
    const V w = shape<S, Waveform, Smoothed>(q, s);
    return S::add(S::mul(S::sub(one, r), w), S::mul(r, rnd));
}

// The blend of a register of frames from k, as serial() left them.
template <class S, int Waveform, bool Smoothed>
typename S::V blended(const RandomScratch& in, int k)
{
    const typename S::V hold = S::load(in.hold + k);
    return blendOf<S, Waveform, Smoothed>(S::load(in.seen + k), hold, Smoothed ? S::load(in.next + k) : hold,
                                          S::load(in.smooth + k), S::load(in.random + k), false);
}

template <int Waveform, bool Smoothed>
void blend(const RandomScratch& in, double* control, int n)
{
    using Simd::Sse2;
    int k = 0;
    for (; k + Sse2::lanes <= n; k += Sse2::lanes)
        Sse2::store(control + k, blended<Sse2, Waveform, Smoothed>(in, k));
    for (; k < n; ++k)
        control[k] = blended<Simd::Scalar, Waveform, Smoothed>(in, k);
}

double seenOf(double phase, double offset) { return offset == 0.0 ? phase : advancePhase(phase, offset); }

// The blend over a stretch of one cycle in which phi steps by exactly r:
// its phases are phi + j r, its levels one pair, so nothing passes through
// the scratch.
template <int Waveform, bool Smoothed>
void blendStretch(double phase, double r, double offset, const Levels& levels, const RandomMotion& m, double* control,
                  int n)
{
    using Simd::Scalar;
    using Simd::Sse2;
    const bool onlyRandom = m.random == 1.0;
    const auto seen = [&](int j) { return seenOf(phase + static_cast<double>(j) * r, offset); };
    const Sse2::V hold = Sse2::splat(levels.hold), next = Sse2::splat(levels.next);
    const Sse2::V s = Sse2::splat(m.smooth), random = Sse2::splat(m.random);
    // Without an offset phi is the phase read, a register of them at once
    // (j r and phi + j r are exact).
    const double lanes[Sse2::lanes] = {0.0, 1.0};
    const Sse2::V lane = Sse2::fromLanes(lanes), first = Sse2::splat(phase), increment = Sse2::splat(r);
    const auto phases = [&](int j) {
        if (offset == 0.0)
            return Sse2::add(first, Sse2::mul(Sse2::add(Sse2::splat(static_cast<double>(j)), lane), increment));
        const double q[Sse2::lanes] = {seen(j), seen(j + 1)};
        return Sse2::fromLanes(q);
    };
    int j = 0;
    for (; j + Sse2::lanes <= n; j += Sse2::lanes)
        Sse2::store(control + j, blendOf<Sse2, Waveform, Smoothed>(phases(j), hold, next, s, random, onlyRandom));
    for (; j < n; ++j)
        control[j] =
            blendOf<Scalar, Waveform, Smoothed>(seen(j), levels.hold, levels.next, m.smooth, m.random, onlyRandom);
}

// Nothing gliding: the frames in stretches that stay in one cycle and one
// binade of phi, where the phases are phi + j r exactly (phaseRun()) and
// the levels one pair, blended a register at a time; the frames between
// them one at a time, as serial() steps them.
template <int Waveform, bool Smoothed>
void stretches(const RandomSetup& setup, RandomMotion& m, double* control, int n)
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
            blendStretch<Waveform, Smoothed>(phase, r, offset, levels, m, control + k, stretch);
            phase = after;
            k += stretch;
            continue;
        }
        control[k] = blendOf<Simd::Scalar, Waveform, Smoothed>(seenOf(phase, offset), levels.hold, levels.next,
                                                               m.smooth, m.random, m.random == 1.0);
        const double next = advancePhase(phase, step);
        cycles += next < phase ? 1 : 0;
        phase = next;
        ++k;
    }
    m.phase = phase;
    m.cycles = cycles;
}

}  // namespace

void randomControls(const RandomSetup& setup, DerivedControls& derived, RandomMotion& motion, RandomScratch& scratch,
                    double* control, int n)
{
    // Smooth at rest at 0 reads the plain waveform, as the other passes do.
    const bool smoothed = motion.smooth != 0.0 || setup.smoothTarget != 0.0;
    const bool glides = setup.rateMoves || motion.smooth != setup.smoothTarget || motion.random != setup.randomTarget;
    if (!glides && !smoothed && motion.random == 1.0)
        return heldLevels(setup, motion, control, n);
    if (glides)
        serial(setup, derived, motion, scratch, n);
    withWaveform(setup.waveform, smoothed, [&]<int, int Waveform, bool Smoothed>() {
        if (glides)
            blend<Waveform, Smoothed>(scratch, control, n);
        else
            stretches<Waveform, Smoothed>(setup, motion, control, n);
    });
}

}  // namespace Sorvik
