// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/pan_law.h"

#include "processor/pan_kernels.h"
#include "processor/pan_law_avx2.h"
#include "simd/simd_sse2.h"
#include "simd/vector_level.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Sorvik {

using Simd::Sse2;
using V = Sse2::V;

namespace {

bool powCovers(const PanGains& g, int n)
{
    for (int k = 0; k < n; ++k) {
        if (!powCoversPosition(g.positions[k]))
            return false;
        if (g.exponents && !powCoversExponent(g.exponents[k]))
            return false;
    }
    return g.exponents || powCoversExponent(g.exponent);
}

void panLawAt(double x, double exponent, double& left, double& right)
{
    left = std::pow(std::max(0.0, 1.0 - x), exponent);
    right = std::pow(std::max(0.0, x), exponent);
}

// Outside Simd::pow's domain (a state nobody should be in): the library's
// pow, frame by frame.
template <typename Sample>
void panScalar(const PanGains& g, const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    for (int k = 0; k < n; ++k) {
        double l, r;
        panLawAt(g.positions[k], g.exponents ? g.exponents[k] : g.exponent, l, r);
        const double gain = g.trimDecades ? std::pow(10.0, g.trimDecades[k]) : g.gain;
        const double mono = (static_cast<double>(in0[k]) + static_cast<double>(in1[k])) * 0.5;
        const double scaled = std::clamp(std::isfinite(mono) ? mono : 0.0, -32.0, 32.0) * gain;
        left[k] = static_cast<Sample>(l * scaled);
        right[k] = static_cast<Sample>(r * scaled);
    }
}

// The last frame of an odd stretch, through the pair kernel: the per-frame
// arrays have room for one more element.
template <typename Sample>
void panLastFrame(const PanGains& g, const Sample* in0, const Sample* in1, Sample* left, Sample* right)
{
    Sample a[2] = {*in0, *in0}, b[2] = {*in1, *in1}, l[2], r[2];
    Kernels::panArrays<Sse2>(g, a, b, l, r, 2);
    *left = l[0];
    *right = r[0];
}

}  // namespace

template <typename Sample>
void panStereo(const PanGains& g, const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    if (g.positions && !g.inDomain && !powCovers(g, n))
        return panScalar(g, in0, in1, left, right, n);

    int k = 0;
    if (Simd::vectorLevel() == Simd::VectorLevel::Avx2)
        k = panStereoAvx2(g, in0, in1, left, right, n);
    const PanGains rest = from(g, k);
    k += Kernels::panArrays<Sse2>(rest, in0 + k, in1 + k, left + k, right + k, n - k);
    if (k < n)
        panLastFrame(from(g, k), in0 + k, in1 + k, left + k, right + k);
}

template <typename Sample>
void passDry(const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    // A subnormal becomes a zero of its own sign: bypass must not hand
    // denormals on to the host.
    const auto flush = [](V v) {
        const V tiny = Sse2::less(Sse2::andNot(Sse2::splat(-0.0), v), Sse2::splat(DBL_MIN));
        return Sse2::or_(Sse2::andNot(tiny, v), Sse2::and_(tiny, Sse2::and_(v, Sse2::splat(-0.0))));
    };
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const V a = flush(Sse2::load(in0 + k));
        const V b = flush(Sse2::load(in1 + k));
        Sse2::store(left + k, a);
        Sse2::store(right + k, b);
    }
    if (k < n) {
        const V a = flush(Sse2::loadOne(in0 + k));
        const V b = flush(Sse2::loadOne(in1 + k));
        Sse2::storeOne(left + k, a);
        Sse2::storeOne(right + k, b);
    }
}

template void panStereo<float>(const PanGains&, const float*, const float*, float*, float*, int);
template void panStereo<double>(const PanGains&, const double*, const double*, double*, double*, int);
template void passDry<float>(const float*, const float*, float*, float*, int);
template void passDry<double>(const double*, const double*, double*, double*, int);

}  // namespace Sorvik
