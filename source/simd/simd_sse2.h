// SPDX-License-Identifier: GPL-3.0-or-later
// Two doubles per register with SSE2, which every x86-64 has. The vector
// math and the kernels are written against this small set of operations;
// simd_avx2.h offers the same for four doubles, simd_scalar.h the few that
// shared formulas need for one.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace Sorvik::Simd {

struct Sse2 {
    using V = __m128d;
    using I = __m128i;
    static constexpr int lanes = 2;

    static V splat(double v) { return _mm_set1_pd(v); }
    static V pair(double low, double high) { return _mm_setr_pd(low, high); }
    static I splatI(std::int64_t v) { return _mm_set1_epi64x(v); }
    static V zero() { return _mm_setzero_pd(); }
    // A register from its lanes and back, lane 0 first.
    static V fromLanes(const double* a) { return _mm_setr_pd(a[0], a[1]); }
    static void toLanes(V v, double* a)
    {
        a[0] = _mm_cvtsd_f64(v);
        a[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
    }
    static double low(V v) { return _mm_cvtsd_f64(v); }
    static double high(V v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V mulAdd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
    static V min(V a, V b) { return _mm_min_pd(a, b); }
    static V max(V a, V b) { return _mm_max_pd(a, b); }  // b when either is NaN
    static V sqrt(V a) { return _mm_sqrt_pd(a); }
    static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }

    static V and_(V a, V b) { return _mm_and_pd(a, b); }
    static V andNot(V a, V b) { return _mm_andnot_pd(a, b); }  // ~a & b
    static V or_(V a, V b) { return _mm_or_pd(a, b); }
    static V equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
    static V less(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V notEqual(V a, V b) { return _mm_cmpneq_pd(a, b); }  // set where either is NaN
    // Bit i set where lane i of a comparison's result is.
    static unsigned laneMask(V mask) { return static_cast<unsigned>(_mm_movemask_pd(mask)); }
    // a in the lanes where `mask` (a comparison's result) is set, b elsewhere.
    static V select(V mask, V a, V b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }

    static I bits(V a) { return _mm_castpd_si128(a); }
    static V fromBits(I a) { return _mm_castsi128_pd(a); }
    static I addI(I a, I b) { return _mm_add_epi64(a, b); }
    static I subI(I a, I b) { return _mm_sub_epi64(a, b); }
    static I andI(I a, I b) { return _mm_and_si128(a, b); }
    static I orI(I a, I b) { return _mm_or_si128(a, b); }
    template <int n>
    static I shiftRight(I a)
    {
        return _mm_srli_epi64(a, n);
    }
    template <int n>
    static I shiftLeft(I a)
    {
        return _mm_slli_epi64(a, n);
    }

    // table[index] per lane; the indices are small and not negative.
    static V gather(const double* table, I index)
    {
        const int low = _mm_cvtsi128_si32(index);
        const int high = _mm_cvtsi128_si32(_mm_unpackhi_epi64(index, index));
        return _mm_setr_pd(table[low], table[high]);
    }
    // table[2 index] and table[2 index + 1] per lane.
    static void gatherPair(const double* table, I index, V& first, V& second)
    {
        const V low = _mm_loadu_pd(table + 2 * _mm_cvtsi128_si32(index));
        const V high = _mm_loadu_pd(table + 2 * _mm_cvtsi128_si32(_mm_unpackhi_epi64(index, index)));
        first = _mm_unpacklo_pd(low, high);
        second = _mm_unpackhi_pd(low, high);
    }

    static V load(const double* p) { return _mm_loadu_pd(p); }
    static V load(const float* p)
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static void store(double* p, V v) { _mm_storeu_pd(p, v); }
    static void store(float* p, V v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }

    // One frame, in the low lane, for the end of an odd stretch.
    static V loadOne(const double* p) { return _mm_load_sd(p); }
    static V loadOne(const float* p) { return _mm_cvtps_pd(_mm_load_ss(p)); }
    static void storeOne(double* p, V v) { _mm_store_sd(p, v); }
    static void storeOne(float* p, V v) { _mm_store_ss(p, _mm_cvtpd_ps(v)); }
};

}  // namespace Sorvik::Simd
