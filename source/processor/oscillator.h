// SPDX-License-Identifier: GPL-3.0-or-later
// The oscillator's waveforms, each written once over a lane policy: one phase
// with Simd::Scalar (the steppers), a register of phases with the vector
// policies (the steady kernels). Every policy does the same operations in the
// same order, so a lane's value equals the scalar one to the last bit.
//
// Only templates of the policy: an AVX2 unit reads this after its target
// switch (see simd/avx2_target_begin.h), which is why the headers such a unit
// reads before the switch (position_pass.h) leave it out.
#pragma once

#include "params/params.h"

namespace Sorvik {

// The waveform at `phase` in [0, 1), in [-1, 1]: one shape for each name of
// the table's waveforms, or it does not compile.
template <class S, int Waveform>
typename S::V oscillator(typename S::V phase)
{
    const auto one = S::splat(1.0);
    if constexpr (Waveform == Mini::WaveTriangle)
        return S::sub(one, S::mul(S::splat(4.0), S::abs(S::sub(phase, S::splat(0.5)))));
    else if constexpr (Waveform == Mini::WaveSawUp)
        return S::sub(S::mul(S::splat(2.0), phase), one);
    else if constexpr (Waveform == Mini::WaveSawDown)
        return S::sub(one, S::mul(S::splat(2.0), phase));
    else if constexpr (Waveform == Mini::WaveSquare)
        return S::select(S::less(phase, S::splat(0.5)), S::splat(-1.0), one);
    else
        static_assert(Waveform < 0, "a waveform of the table without its shape");
}

}  // namespace Sorvik
