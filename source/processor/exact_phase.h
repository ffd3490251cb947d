// SPDX-License-Identifier: GPL-3.0-or-later
// The oscillator's phase far into a song, to the last bits of a cycle. A
// song position of a million beats, or a count of a billion frames, holds
// far more whole cycles than a double can carry beside the fraction that
// matters; so the whole cycles are taken off exactly (error-free products
// and sums, no fused multiply-add needed) before anything is rounded.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Sorvik::Exact {

// hi + lo exactly, |lo| at most half an ulp of hi.
struct Double2 {
    double hi = 0.0;
    double lo = 0.0;
};

// a + b exactly (Knuth's two-sum).
inline Double2 twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a * b exactly, by Dekker's splitting into halves of 26 bits, so that it
// does not depend on the machine's fused multiply-add (finite products only).
inline Double2 twoProduct(double a, double b)
{
    const auto split = [](double v, double& high, double& low) {
        const double c = 134217729.0 * v;  // 2^27 + 1
        high = c - (c - v);
        low = v - high;
    };
    double ah = 0.0, al = 0.0, bh = 0.0, bl = 0.0;
    split(a, ah, al);
    split(b, bh, bl);
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// n / d to about 100 bits.
inline Double2 divide(Double2 n, Double2 d)
{
    const double q1 = n.hi / d.hi;
    const Double2 p = twoProduct(q1, d.hi);
    const double rest = (((n.hi - p.hi) - p.lo) + n.lo) - q1 * d.lo;
    return twoSum(q1, rest / d.hi);
}

// y - floor(y) in [0, 1); a value a hair below a whole number, which rounds
// to 1, is the whole number's 0.
inline double frac(double y)
{
    const double f = y - std::floor(y);
    return f < 1.0 ? f : 0.0;
}

// One cycle of a note value lasts `twentyFourths` / 24 beats: every note
// value of the table is a whole number of 24ths of a quarter note.
inline double twentyFourthsOf(double cycleBeats) { return std::round(cycleBeats * 24.0); }

// Cycles per frame, T / (60 r L), to about 100 bits.
inline Double2 cyclesPerFrame(double tempoBpm, double sampleRate, double twentyFourths)
{
    return divide(twoProduct(24.0, tempoBpm), twoProduct(60.0 * twentyFourths, sampleRate));
}

// frac(beat / L): 24 beat exactly, its whole multiples of the cycle's 24ths
// taken off exactly (fmod is exact), then one rounding.
inline double phaseOfBeat(double beat, double twentyFourths)
{
    const Double2 scaled = twoProduct(beat, 24.0);
    const double rest = std::fmod(scaled.hi, twentyFourths);
    return frac((rest + scaled.lo) / twentyFourths);
}

// frac(start + count * step) for a count of frames below 2^53.
inline double phaseAfter(double start, std::int64_t count, Double2 step)
{
    const auto n = static_cast<double>(count);
    const Double2 product = twoProduct(n, step.hi);
    const double whole = product.hi - std::floor(product.hi);  // exact
    return frac(whole + start + (product.lo + n * step.lo));
}

// A whole number of cycles as a count. A host's broken position can put it
// far beyond any song, or make it no number at all: it is held within
// +-2^62, so that a counter stepped on from it stays defined, and no number
// counts as 0.
inline std::int64_t cycleCount(double whole)
{
    constexpr double limit = 4611686018427387904.0;  // 2^62
    if (!(whole == whole))
        return 0;
    return static_cast<std::int64_t>(std::clamp(whole, -limit, limit));
}

// The whole cycles of y, floor(y), where frac(y) above takes the fraction:
// one more where the fraction rounds to 1. Exact while below 2^53.
inline double wholeCycles(double y)
{
    const double whole = std::floor(y);
    return whole + (y - whole < 1.0 ? 0.0 : 1.0);
}

inline std::int64_t wholeOf(double y) { return cycleCount(wholeCycles(y)); }

// floor(beat / L), the whole cycles beside phaseOfBeat's fraction.
inline std::int64_t cyclesOfBeat(double beat, double twentyFourths)
{
    const Double2 scaled = twoProduct(beat, 24.0);
    const double rest = std::fmod(scaled.hi, twentyFourths);
    // hi - rest is a whole multiple of the cycle, so both steps are exact.
    const double whole = (scaled.hi - rest) / twentyFourths;
    return cycleCount(whole + wholeCycles((rest + scaled.lo) / twentyFourths));
}

// floor(start + count * step), the whole cycles beside phaseAfter's fraction.
inline std::int64_t cyclesAfter(double start, std::int64_t count, Double2 step)
{
    const auto n = static_cast<double>(count);
    const Double2 product = twoProduct(n, step.hi);
    const double floorHi = std::floor(product.hi);
    const double y = (product.hi - floorHi) + start + (product.lo + n * step.lo);
    return cycleCount(floorHi + wholeCycles(y));
}

}  // namespace Sorvik::Exact
