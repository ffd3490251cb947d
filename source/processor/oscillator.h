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

namespace Detail {
// sin(2 pi q) = sum of c[i] q^(2i+1): the Taylor series, which on
// |q| <= 1/4 stops short of the true value by less than 1e-11.
inline constexpr double sineSeries[8] = {6.28318530717958647693,  -41.341702240399760234,  81.6052492760750542034,
                                         -76.7058597530613858416, 42.058693944897653145,   -15.0946425768229903918,
                                         3.81995258484828212773,  -0.718122301778500512232};
}  // namespace Detail

// sin(2 pi p) for p in [0, 1.25), to about 1e-11: p goes to [-1/2, 1/2),
// then into [-1/4, 1/4] by sin(pi - x) = sin(x), where the series is short.
// A multiply and an add each, never fused, so every policy rounds alike.
template <class S>
typename S::V sineOfTurn(typename S::V p)
{
    using V = typename S::V;
    const V half = S::splat(0.5);
    V q = S::sub(p, S::select(S::less(p, half), S::splat(0.0), S::splat(1.0)));
    q = S::min(q, S::sub(half, q));
    q = S::max(q, S::sub(S::splat(-0.5), q));
    const V q2 = S::mul(q, q);
    V sum = S::splat(Detail::sineSeries[7]);
    for (int i = 6; i >= 0; --i)
        sum = S::add(S::mul(sum, q2), S::splat(Detail::sineSeries[i]));
    return S::mul(sum, q);
}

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

// The waveform's fundamental: the sine of its Fourier series' first term,
// same period, phase and sign, at a peak of 1.
template <class S, int Waveform>
typename S::V fundamental(typename S::V phase)
{
    if constexpr (Waveform == Mini::WaveTriangle)
        return S::sub(S::splat(0.0), sineOfTurn<S>(S::add(phase, S::splat(0.25))));  // -cos
    else if constexpr (Waveform == Mini::WaveSawUp || Waveform == Mini::WaveSquare)
        return S::sub(S::splat(0.0), sineOfTurn<S>(phase));
    else if constexpr (Waveform == Mini::WaveSawDown)
        return sineOfTurn<S>(phase);
    else
        static_assert(Waveform < 0, "a waveform of the table without its fundamental");
}

// What the oscillator puts out: the waveform, or with Smooth s above 0
// (`Smoothed`) (1 - s) w + s f, faded into its fundamental.
template <class S, int Waveform, bool Smoothed>
typename S::V shape(typename S::V phase, typename S::V smooth)
{
    const auto w = oscillator<S, Waveform>(phase);
    if constexpr (!Smoothed)
        return w;
    else
        return S::add(S::mul(S::sub(S::splat(1.0), smooth), w), S::mul(smooth, fundamental<S, Waveform>(phase)));
}

}  // namespace Sorvik
