// SPDX-License-Identifier: GPL-3.0-or-later
// Mix's two halves a register of frames at a time: the dry input kept
// before the pan writes over it, and the dry input mixed back while Mix and
// the trims stand still. Written against an ISA policy like pan_kernels.h;
// each lane does the scalar formula's operations in its order, so the
// samples are those of the frame-by-frame loop to the last bit.
#pragma once

#include "processor/pan_kernels.h"

namespace Sorvik::Kernels {

// The input as Mix adds it back: zero where not finite and limited to the
// peak, as the mono sum is.
template <class S, typename Sample>
void keepDryLanes(const Sample* in0, const Sample* in1, double* dry0, double* dry1, int n)
{
    const auto clean = [](typename S::V v) {
        return S::min(S::max(finiteOrZero<S>(v), S::splat(-inputPeakLimit)), S::splat(inputPeakLimit));
    };
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes) {
        S::store(dry0 + k, clean(S::load(in0 + k)));
        S::store(dry1 + k, clean(S::load(in1 + k)));
    }
    for (; k < n; ++k) {
        S::storeOne(dry0 + k, clean(S::loadOne(in0 + k)));
        S::storeOne(dry1 + k, clean(S::loadOne(in1 + k)));
    }
}

// out = m out + dry in, with m and dry = (1 - m) gain the same on every frame.
template <class S, typename Sample>
void mixDryLanes(double m, double dry, const double* dry0, const double* dry1, Sample* left, Sample* right, int n)
{
    const typename S::V wet = S::splat(m), kept = S::splat(dry);
    const auto mix = [&](typename S::V out, typename S::V in) { return S::add(S::mul(wet, out), S::mul(kept, in)); };
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes) {
        S::store(left + k, mix(S::load(left + k), S::load(dry0 + k)));
        S::store(right + k, mix(S::load(right + k), S::load(dry1 + k)));
    }
    for (; k < n; ++k) {
        S::storeOne(left + k, mix(S::loadOne(left + k), S::loadOne(dry0 + k)));
        S::storeOne(right + k, mix(S::loadOne(right + k), S::loadOne(dry1 + k)));
    }
}

}  // namespace Sorvik::Kernels
