// Building blocks of the vector passes, two frames at a time: sample
// loading and storing, the trimmed mono sum and the pan laws. Internal to
// pan_law.cpp and steady_pass.cpp.
#pragma once

#include "processor/vector_math.h"

#include <cmath>

namespace Sorvik::Kernels {

using Simd::splat;
using Simd::Vec;

constexpr double inputPeakLimit = 32.0;
constexpr double ln10 = 2.302585092994045684;

// Where Simd::pow is accurate for the law's inputs max(0, 1 - x) and
// max(0, x): positions in [-1, 2] and exponents in [1/16, 4].
constexpr double lowestExponent = 1.0 / 16.0;
constexpr double highestExponent = 4.0;
inline bool powCoversExponent(double e) { return e >= lowestExponent && e <= highestExponent; }
inline bool powCoversPosition(double x) { return x >= -1.0 && x <= 2.0; }

// Two frames in, two frames out; one frame at the end of an odd stretch.
template <typename Sample>
struct Frames;

template <>
struct Frames<double> {
    static Vec load(const double* p) { return _mm_loadu_pd(p); }
    static Vec loadOne(const double* p) { return _mm_load_sd(p); }
    static void store(double* p, Vec v) { _mm_storeu_pd(p, v); }
    static void storeOne(double* p, Vec v) { _mm_store_sd(p, v); }
};

template <>
struct Frames<float> {
    static Vec load(const float* p)
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static Vec loadOne(const float* p) { return _mm_cvtps_pd(_mm_load_ss(p)); }
    static void store(float* p, Vec v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
    static void storeOne(float* p, Vec v) { _mm_store_ss(p, _mm_cvtpd_ps(v)); }
};

inline Vec absOf(Vec v) { return _mm_andnot_pd(splat(-0.0), v); }

// The mono sum, zero when not finite, limited to the peak and trimmed.
inline Vec scaledMono(Vec in0, Vec in1, Vec gain)
{
    Vec mono = _mm_mul_pd(_mm_add_pd(in0, in1), splat(0.5));
    mono = _mm_and_pd(_mm_cmplt_pd(absOf(mono), splat(HUGE_VAL)), mono);
    mono = _mm_min_pd(_mm_max_pd(mono, splat(-inputPeakLimit)), splat(inputPeakLimit));
    return _mm_mul_pd(mono, gain);
}

// max(0, v); NaN gives 0 like std::max(0.0, v).
inline Vec notNegative(Vec v) { return _mm_max_pd(v, _mm_setzero_pd()); }

// The laws: left and right gains of two positions x.
struct SqrtLaw {
    void operator()(Vec x, Vec& l, Vec& r) const
    {
        l = _mm_sqrt_pd(notNegative(_mm_sub_pd(splat(1.0), x)));
        r = _mm_sqrt_pd(notNegative(x));
    }
};

struct LinearLaw {
    void operator()(Vec x, Vec& l, Vec& r) const
    {
        l = notNegative(_mm_sub_pd(splat(1.0), x));
        r = notNegative(x);
    }
};

struct PowLaw {
    Vec e;
    void operator()(Vec x, Vec& l, Vec& r) const { at(x, e, l, r); }
    static void at(Vec x, Vec e, Vec& l, Vec& r)
    {
        l = Simd::pow(notNegative(_mm_sub_pd(splat(1.0), x)), e);
        r = Simd::pow(notNegative(x), e);
    }
};

// One frame, or two, through a law and the trim to the outputs.
template <typename Sample, class Law>
void writeFrames(const Law& law, Vec x, Vec gain, const Sample* in0, const Sample* in1, Sample* left,
                 Sample* right)
{
    using F = Frames<Sample>;
    const Vec scaled = scaledMono(F::load(in0), F::load(in1), gain);
    Vec l, r;
    law(x, l, r);
    F::store(left, _mm_mul_pd(l, scaled));
    F::store(right, _mm_mul_pd(r, scaled));
}

template <typename Sample, class Law>
void writeFrame(const Law& law, Vec x, Vec gain, const Sample* in0, const Sample* in1, Sample* left, Sample* right)
{
    using F = Frames<Sample>;
    const Vec scaled = scaledMono(F::loadOne(in0), F::loadOne(in1), gain);
    Vec l, r;
    law(x, l, r);
    F::storeOne(left, _mm_mul_pd(l, scaled));
    F::storeOne(right, _mm_mul_pd(r, scaled));
}

}  // namespace Sorvik::Kernels
