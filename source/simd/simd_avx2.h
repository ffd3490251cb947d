// SPDX-License-Identifier: GPL-3.0-or-later
// Four doubles per register with AVX2 and FMA, the same operations as
// simd_sse2.h. Only for code compiled for that target (the *_avx2.cpp units) and
// run after the processor has been checked for it.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace Sorvik::Simd {

struct Avx2 {
    using V = __m256d;
    using I = __m256i;
    static constexpr int lanes = 4;

    static V splat(double v) { return _mm256_set1_pd(v); }
    static I splatI(std::int64_t v) { return _mm256_set1_epi64x(v); }
    static V zero() { return _mm256_setzero_pd(); }
    // A register from its lanes and back, lane 0 first.
    static V fromLanes(const double* a) { return _mm256_setr_pd(a[0], a[1], a[2], a[3]); }
    static void toLanes(V v, double* a)
    {
        const __m128d low = _mm256_castpd256_pd128(v);
        const __m128d high = _mm256_extractf128_pd(v, 1);
        a[0] = _mm_cvtsd_f64(low);
        a[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
        a[2] = _mm_cvtsd_f64(high);
        a[3] = _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
    }

    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V mulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V min(V a, V b) { return _mm256_min_pd(a, b); }
    static V max(V a, V b) { return _mm256_max_pd(a, b); }  // b when either is NaN
    static V sqrt(V a) { return _mm256_sqrt_pd(a); }
    static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }

    static V and_(V a, V b) { return _mm256_and_pd(a, b); }
    static V andNot(V a, V b) { return _mm256_andnot_pd(a, b); }  // ~a & b
    static V or_(V a, V b) { return _mm256_or_pd(a, b); }
    static V equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static V less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V notEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }  // set where either is NaN
    static unsigned laneMask(V mask) { return static_cast<unsigned>(_mm256_movemask_pd(mask)); }
    static V select(V mask, V a, V b) { return _mm256_or_pd(_mm256_and_pd(mask, a), _mm256_andnot_pd(mask, b)); }

    static I bits(V a) { return _mm256_castpd_si256(a); }
    static V fromBits(I a) { return _mm256_castsi256_pd(a); }
    static I addI(I a, I b) { return _mm256_add_epi64(a, b); }
    static I subI(I a, I b) { return _mm256_sub_epi64(a, b); }
    static I andI(I a, I b) { return _mm256_and_si256(a, b); }
    static I orI(I a, I b) { return _mm256_or_si256(a, b); }
    template <int n>
    static I shiftRight(I a)
    {
        return _mm256_srli_epi64(a, n);
    }
    template <int n>
    static I shiftLeft(I a)
    {
        return _mm256_slli_epi64(a, n);
    }

    static V gather(const double* table, I index) { return _mm256_i64gather_pd(table, index, 8); }
    static void gatherPair(const double* table, I index, V& first, V& second)
    {
        const I twice = _mm256_add_epi64(index, index);
        first = _mm256_i64gather_pd(table, twice, 8);
        second = _mm256_i64gather_pd(table + 1, twice, 8);
    }

    static V load(const double* p) { return _mm256_loadu_pd(p); }
    static V load(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
    static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static void store(float* p, V v) { _mm_storeu_ps(p, _mm256_cvtpd_ps(v)); }
};

}  // namespace Sorvik::Simd
