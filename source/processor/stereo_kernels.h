// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks of the stereo image's vector pass, a register of frames at
// a time: Balance fades the far channel and keeps each on its side, Dual
// places each channel on its own at the position spread by the width. Both
// reuse the mono path's laws (pan_kernels.h) as powers y^e of the law's
// bases, so that their cost follows Sum's at every exponent.
#pragma once

#include "processor/pan_kernels.h"
#include "processor/stereo_image.h"

#include <type_traits>

namespace Sorvik::Kernels {

// One channel's input, zero when not finite and limited to the peak, as the
// mono sum is.
template <class S>
typename S::V cleanInput(typename S::V in)
{
    const typename S::V v = finiteOrZero<S>(in);
    return S::min(S::max(v, S::splat(-inputPeakLimit)), S::splat(inputPeakLimit));
}

// y^e of the law's bases y >= 0, for the register of frames from k.
template <class S>
struct SqrtPower {
    typename S::V operator()(int, typename S::V y) const { return S::sqrt(y); }
};

template <class S>
struct LinearPower {
    typename S::V operator()(int, typename S::V y) const { return y; }
};

template <class S>
struct FixedPower {
    typename S::V e;
    typename S::V operator()(int, typename S::V y) const { return Simd::pow<S>(y, e); }
};

template <class S>
struct TablePower {
    const PowTable* table;
    typename S::V operator()(int, typename S::V y) const { return powFromTable<S>(*table, y); }
};

template <class S>
struct FramePower {
    const double* exponents;
    typename S::V operator()(int k, typename S::V y) const { return Simd::pow<S>(y, S::load(exponents + k)); }
};

// Balance's gains at x: min(1, max(0, 2 (1 - x))^e) and min(1, max(0, 2 x)^e).
template <class S, class Power>
void balanceGains(const Power& power, int k, typename S::V x, typename S::V& l, typename S::V& r)
{
    const typename S::V one = S::splat(1.0), two = S::splat(2.0);
    l = S::min(one, power(k, notNegative<S>(S::mul(two, S::sub(one, x)))));
    r = S::min(one, power(k, notNegative<S>(S::mul(two, x))));
}

// Dual's gains: the mono law at each channel's own position,
// xL = clamp(x - w/2, 0, 1) and xR = clamp(x + w/2, 0, 1). `fromLeft` are
// the left input's two gains (to the left and the right output), `fromRight`
// the right input's.
template <class S>
struct DualGains {
    typename S::V leftToLeft, leftToRight, rightToLeft, rightToRight;
};

// Where a channel sits at its edge (xL at 0, xR at 1), its gains are 1 and
// 0 whatever the exponent, so a frame with one channel there needs only the
// other's two powers: Sum's count. `leftAtEdge` picks, lane by lane, which
// channel's powers p = (1 - c)^e and q = c^e are.
template <class S>
DualGains<S> dualGainsOneInside(typename S::V leftAtEdge, typename S::V p, typename S::V q)
{
    const typename S::V one = S::splat(1.0), zero = S::zero();
    return {S::select(leftAtEdge, one, p), S::select(leftAtEdge, zero, q), S::select(leftAtEdge, p, zero),
            S::select(leftAtEdge, q, one)};
}

// `half` is w/2. Clamped (NaN to 0), both positions lie in [0, 1], and so
// do all four bases. The powers of exp and log or of a PowTable skip the
// edge channel's wherever each frame of the register has one; a square root
// costs less than the test and the selects.
template <class S, class Power>
DualGains<S> dualGains(const Power& power, int k, typename S::V x, typename S::V half)
{
    using V = typename S::V;
    const V one = S::splat(1.0);
    const V xL = S::min(S::max(S::sub(x, half), S::zero()), one);
    const V xR = S::min(S::max(S::add(x, half), S::zero()), one);
    if constexpr (!std::is_same_v<Power, LinearPower<S>> && !std::is_same_v<Power, SqrtPower<S>>) {
        constexpr unsigned everyLane = (1u << S::lanes) - 1u;
        const V leftAtEdge = S::equal(xL, S::zero());
        if (S::laneMask(S::or_(leftAtEdge, S::equal(xR, one))) == everyLane) {
            const V c = S::select(leftAtEdge, xR, xL);
            return dualGainsOneInside<S>(leftAtEdge, power(k, S::sub(one, c)), power(k, c));
        }
    }
    return {power(k, S::sub(one, xL)), power(k, xL), power(k, S::sub(one, xR)), power(k, xR)};
}

// Where a register's position, width and trim come from: per-frame arrays
// or constants of the stretch.
template <class S>
struct ImageSource {
    using V = typename S::V;
    const double* positions;
    V stillX;
    const double* widths;
    V halfWidth;  // w/2 throughout, where there are no widths
    const double* trimDecades;
    V gain;

    V x(int k) const { return positions ? S::load(positions + k) : stillX; }
    V halfW(int k) const { return widths ? S::mul(S::load(widths + k), S::splat(0.5)) : halfWidth; }
    V g(int k) const { return trimDecades ? Simd::exp<S>(S::mul(S::load(trimDecades + k), S::splat(ln10))) : gain; }
};

// A register of frames, or one frame in the low lane.
template <class S, bool one, typename Sample>
typename S::V loadFrames(const Sample* p)
{
    if constexpr (one)
        return S::loadOne(p);
    else
        return S::load(p);
}

template <class S, bool one, typename Sample>
void storeFrames(Sample* p, typename S::V v)
{
    if constexpr (one)
        S::storeOne(p, v);
    else
        S::store(p, v);
}

// Whether any of n frames (whole registers) puts xL or xR strictly between
// 0 and the least base the vector pow is accurate for, 2^-62.
template <class S>
bool anyTinyPosition(const ImageSource<S>& src, int n)
{
    using V = typename S::V;
    const V one = S::splat(1.0), least = S::splat(0x1p-62);
    V any = S::zero();
    for (int k = 0; k + S::lanes <= n; k += S::lanes) {
        const V x = src.x(k), half = src.halfW(k);
        for (const V p :
             {S::min(S::max(S::sub(x, half), S::zero()), one), S::min(S::max(S::add(x, half), S::zero()), one)})
            any = S::or_(any, S::andNot(S::equal(p, S::zero()), S::less(p, least)));
    }
    return S::laneMask(any) != 0;
}

// The output of the register of frames from k at the positions x; `one`:
// of frame k alone, in the low lane (the end of an odd stretch).
template <class S, bool dual, typename Sample, class Power, bool one = false>
[[gnu::always_inline]] inline void imageFrames(const ImageSource<S>& src, const Power& power, int k, typename S::V x,
                                               const Sample* in0, const Sample* in1, Sample* left, Sample* right)
{
    using V = typename S::V;
    const V g = src.g(k);
    const V a = S::mul(cleanInput<S>(loadFrames<S, one>(in0 + k)), g);
    const V b = S::mul(cleanInput<S>(loadFrames<S, one>(in1 + k)), g);
    if constexpr (dual) {
        const DualGains<S> d = dualGains<S>(power, k, x, src.halfW(k));
        storeFrames<S, one>(left + k, S::add(S::mul(d.leftToLeft, a), S::mul(d.rightToLeft, b)));
        storeFrames<S, one>(right + k, S::add(S::mul(d.leftToRight, a), S::mul(d.rightToRight, b)));
    } else {
        V l, r;
        balanceGains<S>(power, k, x, l, r);
        storeFrames<S, one>(left + k, S::mul(l, a));
        storeFrames<S, one>(right + k, S::mul(r, b));
    }
}

// The image's output of the gliding pass, which hands over each frame's
// position as it makes it (gliding_pass.cpp): frames in pairs and a last
// single one, the width and the trim at rest. Two-lane policies.
template <class S, typename Sample, bool dual, class Power>
struct ImageWriter {
    ImageSource<S> src;
    const Sample* in0;
    const Sample* in1;
    Sample* left;
    Sample* right;

    void pair(int k, double x0, double x1) const
    {
        imageFrames<S, dual>(src, Power{}, k, S::pair(x0, x1), in0, in1, left, right);
    }
    void one(int k, double x) const
    {
        imageFrames<S, dual, Sample, Power, true>(src, Power{}, k, S::splat(x), in0, in1, left, right);
    }
};

template <class S, bool dual, typename Sample, class Power>
int imageRegisters(const ImageSource<S>& src, const Power& power, const Sample* in0, const Sample* in1, Sample* left,
                   Sample* right, int n)
{
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes)
        imageFrames<S, dual>(src, power, k, src.x(k), in0, in1, left, right);
    return k;
}

// Gains that stay put through the stretch (a still position, a width at
// rest, one exponent), the trim folded in where it stays put too. Balance
// has no cross terms.
template <class S, bool dual, typename Sample>
int imageFixedGains(const ImageSource<S>& src, double gain, const ImageGains::Fixed& f, const Sample* in0,
                    const Sample* in1, Sample* left, Sample* right, int n)
{
    using V = typename S::V;
    const bool trimmed = src.trimDecades == nullptr;
    const double t = trimmed ? gain : 1.0;
    const V ll = S::splat(f.leftToLeft * t), lr = S::splat(f.leftToRight * t);
    const V rl = S::splat(f.rightToLeft * t), rr = S::splat(f.rightToRight * t);
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes) {
        V a = cleanInput<S>(S::load(in0 + k));
        V b = cleanInput<S>(S::load(in1 + k));
        if (!trimmed) {
            const V g = src.g(k);
            a = S::mul(a, g);
            b = S::mul(b, g);
        }
        if constexpr (dual) {
            S::store(left + k, S::add(S::mul(ll, a), S::mul(rl, b)));
            S::store(right + k, S::add(S::mul(lr, a), S::mul(rr, b)));
        } else {
            S::store(left + k, S::mul(ll, a));
            S::store(right + k, S::mul(rr, b));
        }
    }
    return k;
}

// The stereo image of one PanGains set over n frames of arrays; returns how
// many frames it wrote (whole registers). Every base of the law must lie in
// Simd::pow's domain unless the law is a square root or linear.
template <class S, typename Sample>
int imageArrays(const PanGains& g, const ImageGains& image, const Sample* in0, const Sample* in1, Sample* left,
                Sample* right, int n)
{
    const ImageSource<S> src{g.positions,   S::splat(image.stillX), image.widths, S::splat(image.width * 0.5),
                             g.trimDecades, S::splat(g.gain)};
    const auto with = [&](const auto& power) {
        if (image.mode == Mini::StereoDual)
            return imageRegisters<S, true>(src, power, in0, in1, left, right, n);
        return imageRegisters<S, false>(src, power, in0, in1, left, right, n);
    };
    if (image.fixed) {
        if (image.mode == Mini::StereoDual)
            return imageFixedGains<S, true>(src, g.gain, *image.fixed, in0, in1, left, right, n);
        return imageFixedGains<S, false>(src, g.gain, *image.fixed, in0, in1, left, right, n);
    }
    if (g.exponents)
        return with(FramePower<S>{g.exponents});
    if (g.exponent == 0.5)
        return with(SqrtPower<S>{});
    if (g.exponent == 1.0)
        return with(LinearPower<S>{});
    if (g.powTable && g.powTable->exponent == g.exponent)
        return with(TablePower<S>{g.powTable});
    return with(FixedPower<S>{S::splat(g.exponent)});
}

}  // namespace Sorvik::Kernels
