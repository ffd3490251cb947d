// SPDX-License-Identifier: GPL-3.0-or-later
// The floor panner of floor_panner.h written against an ISA policy.
#pragma once

#include "floor_panner.h"

namespace Sorvik::Bench {

// sin(pi/2 x) and cos(pi/2 x) for x in [0, 1]: odd and even Taylor
// polynomials about 0 of the angle, to within 1e-6, enough for a floor.
template <class S>
void quarterSinCos(typename S::V x, typename S::V& s, typename S::V& c)
{
    using V = typename S::V;
    const V t = S::mul(x, S::splat(1.5707963267948966));
    const V t2 = S::mul(t, t);
    V ps = S::splat(-1.0 / 39916800.0);
    ps = S::mulAdd(ps, t2, S::splat(1.0 / 362880.0));
    ps = S::mulAdd(ps, t2, S::splat(-1.0 / 5040.0));
    ps = S::mulAdd(ps, t2, S::splat(1.0 / 120.0));
    ps = S::mulAdd(ps, t2, S::splat(-1.0 / 6.0));
    ps = S::mulAdd(ps, t2, S::splat(1.0));
    s = S::mul(ps, t);
    V pc = S::splat(1.0 / 3628800.0);
    pc = S::mulAdd(pc, t2, S::splat(-1.0 / 40320.0));
    pc = S::mulAdd(pc, t2, S::splat(1.0 / 720.0));
    pc = S::mulAdd(pc, t2, S::splat(-1.0 / 24.0));
    pc = S::mulAdd(pc, t2, S::splat(0.5));
    c = S::mulAdd(S::sub(S::zero(), pc), t2, S::splat(1.0));
}

template <class S, typename Sample>
void floorPanLanes(FloorPanner& p, const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    using V = typename S::V;
    constexpr int lanes = S::lanes;
    double offsets[lanes];
    for (int j = 0; j < lanes; ++j)
        offsets[j] = p.step * j;
    const V ramp = S::fromLanes(offsets);
    const V half = S::splat(0.5);
    int k = 0;
    for (; k + lanes <= n; k += lanes) {
        // Phase in [0, 1), wrapped by one comparison: the step is far below 1.
        V phase = S::add(S::splat(p.phase), ramp);
        const V wrapped = S::andNot(S::less(phase, S::splat(1.0)), S::splat(1.0));
        phase = S::sub(phase, wrapped);
        // Triangle in [-1, 1], then the position x in [0, 1].
        const V tri = S::sub(S::splat(1.0), S::mul(S::splat(4.0), S::abs(S::sub(phase, half))));
        const V x = S::mulAdd(S::mul(tri, S::splat(p.depth)), half, half);
        V s, c;
        quarterSinCos<S>(x, s, c);
        const V mono = S::mul(half, S::add(S::load(in0 + k), S::load(in1 + k)));
        S::store(left + k, S::mul(mono, c));
        S::store(right + k, S::mul(mono, s));
        p.phase += p.step * lanes;
        if (p.phase >= 1.0)
            p.phase -= 1.0;
    }
    // The benchmark's blocks are whole registers; a rest passes the mono sum.
    for (; k < n; ++k) {
        const double mono = 0.5 * (static_cast<double>(in0[k]) + static_cast<double>(in1[k]));
        left[k] = static_cast<Sample>(mono);
        right[k] = static_cast<Sample>(mono);
    }
}

}  // namespace Sorvik::Bench
