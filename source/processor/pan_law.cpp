#include "processor/pan_law.h"

#include "processor/pan_kernels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Sorvik {

using namespace Kernels;

namespace {

// Per-frame arrays are read two at a time, so an odd stretch reads one
// element past its end; the caller's arrays have room for it. lawAt(k, l, r)
// gives the law's gains of frames k and k + 1, gainAt(k) their trims.
template <typename Sample, class LawAt, class GainAt>
void panLoop(const LawAt& lawAt, const GainAt& gainAt, const Sample* in0, const Sample* in1, Sample* left,
             Sample* right, int n)
{
    using F = Frames<Sample>;
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const Vec scaled = scaledMono(F::load(in0 + k), F::load(in1 + k), gainAt(k));
        Vec l, r;
        lawAt(k, l, r);
        F::store(left + k, _mm_mul_pd(l, scaled));
        F::store(right + k, _mm_mul_pd(r, scaled));
    }
    if (k < n) {
        const Vec scaled = scaledMono(F::loadOne(in0 + k), F::loadOne(in1 + k), gainAt(k));
        Vec l, r;
        lawAt(k, l, r);
        F::storeOne(left + k, _mm_mul_pd(l, scaled));
        F::storeOne(right + k, _mm_mul_pd(r, scaled));
    }
}

template <typename Sample, class LawAt>
void withGain(const PanGains& g, const LawAt& lawAt, const Sample* in0, const Sample* in1, Sample* left,
              Sample* right, int n)
{
    if (g.trimDecades) {
        const auto gainAt = [d = g.trimDecades](int k) {
            return Simd::exp(_mm_mul_pd(_mm_loadu_pd(d + k), splat(ln10)));
        };
        panLoop(lawAt, gainAt, in0, in1, left, right, n);
    } else {
        const auto gainAt = [v = splat(g.gain)](int) { return v; };
        panLoop(lawAt, gainAt, in0, in1, left, right, n);
    }
}

template <typename Sample, class Law>
void withPositions(const PanGains& g, const Law& law, const Sample* in0, const Sample* in1, Sample* left,
                   Sample* right, int n)
{
    const auto lawAt = [&law, x = g.positions](int k, Vec& l, Vec& r) { law(_mm_loadu_pd(x + k), l, r); };
    withGain(g, lawAt, in0, in1, left, right, n);
}

bool powCovers(const PanGains& g, int n)
{
    const int padded = n + (n & 1);
    for (int k = 0; k < padded; ++k) {
        if (!powCoversPosition(g.positions[k]))
            return false;
        if (g.exponents && !powCoversExponent(g.exponents[k]))
            return false;
    }
    return g.exponents || powCoversExponent(g.exponent);
}

}  // namespace

void panLawAt(double x, double exponent, double& left, double& right)
{
    left = std::pow(std::max(0.0, 1.0 - x), exponent);
    right = std::pow(std::max(0.0, x), exponent);
}

template <typename Sample>
void panStereo(const PanGains& g, const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    if (!g.positions) {
        const auto still = [l = splat(g.lawLeft), r = splat(g.lawRight)](int, Vec& left2, Vec& right2) {
            left2 = l;
            right2 = r;
        };
        return withGain(g, still, in0, in1, left, right, n);
    }
    if (!g.exponents && g.exponent == 0.5)
        return withPositions(g, SqrtLaw{}, in0, in1, left, right, n);
    if (!g.exponents && g.exponent == 1.0)
        return withPositions(g, LinearLaw{}, in0, in1, left, right, n);
    if (!powCovers(g, n)) {
        // Outside Simd::pow's domain (a state nobody should be in): the
        // library's pow, frame by frame.
        const auto scalar = [&g](int k, Vec& l, Vec& r) {
            double left2[2], right2[2];
            for (int i = 0; i < 2; ++i)
                panLawAt(g.positions[k + i], g.exponents ? g.exponents[k + i] : g.exponent, left2[i], right2[i]);
            l = _mm_loadu_pd(left2);
            r = _mm_loadu_pd(right2);
        };
        return withGain(g, scalar, in0, in1, left, right, n);
    }
    if (g.exponents) {
        const auto gliding = [x = g.positions, e = g.exponents](int k, Vec& l, Vec& r) {
            PowLaw::at(_mm_loadu_pd(x + k), _mm_loadu_pd(e + k), l, r);
        };
        return withGain(g, gliding, in0, in1, left, right, n);
    }
    return withPositions(g, PowLaw{splat(g.exponent)}, in0, in1, left, right, n);
}

template <typename Sample>
void passDry(const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    using F = Frames<Sample>;
    // A subnormal becomes a zero of its own sign: bypass must not hand
    // denormals on to the host.
    const auto flush = [](Vec v) {
        const Vec tiny = _mm_cmplt_pd(absOf(v), splat(DBL_MIN));
        return _mm_or_pd(_mm_andnot_pd(tiny, v), _mm_and_pd(tiny, _mm_and_pd(v, splat(-0.0))));
    };
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const Vec a = flush(F::load(in0 + k));
        const Vec b = flush(F::load(in1 + k));
        F::store(left + k, a);
        F::store(right + k, b);
    }
    if (k < n) {
        const Vec a = flush(F::loadOne(in0 + k));
        const Vec b = flush(F::loadOne(in1 + k));
        F::storeOne(left + k, a);
        F::storeOne(right + k, b);
    }
}

template void panStereo<float>(const PanGains&, const float*, const float*, float*, float*, int);
template void panStereo<double>(const PanGains&, const double*, const double*, double*, double*, int);
template void passDry<float>(const float*, const float*, float*, float*, int);
template void passDry<double>(const double*, const double*, double*, double*, int);

}  // namespace Sorvik
