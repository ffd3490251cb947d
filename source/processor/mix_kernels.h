// SPDX-License-Identifier: GPL-3.0-or-later
// Mix's two halves a register of frames at a time: the dry input kept
// before the pan writes over it, and the dry input mixed back while Mix and
// the trims stand still. Written against an ISA policy like pan_kernels.h;
// each lane does the scalar formula's operations in its order, so the
// samples are those of the frame-by-frame loop to the last bit. Each pass
// writes the frames of whole registers and returns how many that was; the
// SSE2 policy's single lane takes the rest (mix_pass.cpp).
#pragma once

#include "processor/pan_kernels.h"

namespace Sorvik::Kernels {

// The input as Mix adds it back: zero where not finite and limited to the
// peak, as the mono sum is.
template <class S>
typename S::V dryOf(typename S::V v)
{
    return S::min(S::max(finiteOrZero<S>(v), S::splat(-inputPeakLimit)), S::splat(inputPeakLimit));
}

template <class S, typename Sample>
int keepDryLanes(const Sample* in0, const Sample* in1, double* dry0, double* dry1, int n)
{
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes) {
        S::store(dry0 + k, dryOf<S>(S::load(in0 + k)));
        S::store(dry1 + k, dryOf<S>(S::load(in1 + k)));
    }
    return k;
}

// out = m out + dry in, with m and dry = (1 - m) gain the same on every
// frame: a multiply and an add each, never fused, so every level rounds alike.
template <class S>
typename S::V mixedOf(typename S::V wet, typename S::V kept, typename S::V out, typename S::V in)
{
    return S::add(S::mul(wet, out), S::mul(kept, in));
}

template <class S, typename Sample>
int mixDryLanes(double m, double dry, const double* dry0, const double* dry1, Sample* left, Sample* right, int n)
{
    const typename S::V wet = S::splat(m), kept = S::splat(dry);
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes) {
        S::store(left + k, mixedOf<S>(wet, kept, S::load(left + k), S::load(dry0 + k)));
        S::store(right + k, mixedOf<S>(wet, kept, S::load(right + k), S::load(dry1 + k)));
    }
    return k;
}

}  // namespace Sorvik::Kernels
