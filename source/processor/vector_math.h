// Natural exp and log on two doubles at once with SSE2 only, so the pan law
// runs on any x86-64. pow(y, e) = exp(e * log(y)) needs log accurate in
// absolute terms (its error becomes pow's relative error) and exp accurate
// relative to its result; both stay within a few units of 2^-53 there
// (vector_math_test measures it), beyond what a listener or the reference
// comparison could tell apart. Small tables, made at compile time, keep the
// polynomials short, so the chains of dependent operations are short too.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>

namespace Sorvik::Simd {

using Vec = __m128d;

inline Vec splat(double v) { return _mm_set1_pd(v); }

namespace Detail {

inline Vec mulAdd(Vec a, Vec b, Vec c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }

inline __m128i splat64(std::int64_t v) { return _mm_set1_epi64x(v); }

// ln 2 split so that n * ln2Hi is exact for |n| < 2^20.
constexpr double ln2Hi = 6.93147180369123816490e-01;
constexpr double ln2Lo = 1.90821492927058770002e-10;
constexpr long double ln2 = 0.693147180559945309417232121458176568L;

// Series in extended precision, rounded once to double: the table entries
// are within half an ULP or so of the true values.
constexpr long double expSeries(long double a)
{
    long double term = 1.0L, sum = 1.0L;
    for (int k = 1; k < 30; ++k) {
        term = term * a / k;
        sum += term;
    }
    return sum;
}

constexpr long double logSeries(long double c)  // 2 atanh((c - 1) / (c + 1))
{
    const long double s = (c - 1.0L) / (c + 1.0L);
    long double power = s, sum = 0.0L;
    for (int k = 0; k < 40; ++k) {
        sum += power / (2 * k + 1);
        power *= s * s;
    }
    return 2.0L * sum;
}

// exp: z = (32 n' + j) ln2 / 32 + r with |r| <= ln2 / 64, e^z = 2^n' 2^(j/32) e^r.
constexpr int expSteps = 32;
constexpr auto expTable = [] {
    std::array<double, expSteps> t{};
    for (int j = 0; j < expSteps; ++j)
        t[j] = static_cast<double>(expSeries(ln2 * j / expSteps));
    return t;
}();

// log: m in [1, 2) goes to the nearest c = 1 + i / 64, so that
// r = m / c - 1 stays within 1/128, and m = 1 has c = 1 and r = 0. Pairs of
// 1 / c and log(c), i = 0 ... 64.
constexpr int logSteps = 64;
constexpr auto logTable = [] {
    std::array<double, 2 * (logSteps + 1)> t{};
    for (int i = 0; i <= logSteps; ++i) {
        const long double c = 1.0L + static_cast<long double>(i) / logSteps;
        t[2 * i] = static_cast<double>(1.0L / c);
        t[2 * i + 1] = static_cast<double>(logSeries(c));
    }
    return t;
}();

inline int lowLane(__m128i v) { return _mm_cvtsi128_si32(v); }
inline int highLane(__m128i v) { return _mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v)); }

}  // namespace Detail

// e^z for z in [-700, 700]; results below 2^-1022 are not supported (the pan
// law never gets there).
inline Vec exp(Vec z)
{
    using namespace Detail;
    const Vec shifter = splat(6755399441055744.0);  // 1.5 * 2^52: adding it rounds to an integer
    const Vec t = _mm_add_pd(_mm_mul_pd(z, splat(expSteps / 0.6931471805599453)), shifter);
    const Vec n = _mm_sub_pd(t, shifter);
    Vec r = _mm_sub_pd(z, _mm_mul_pd(n, splat(ln2Hi / expSteps)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, splat(ln2Lo / expSteps)));

    // e^r - 1 - r to r^6 / 6!, the first term left out below 2^-58.
    const Vec r2 = _mm_mul_pd(r, r);
    const Vec low = mulAdd(r, splat(1.0 / 6.0), splat(0.5));
    const Vec high = mulAdd(r, splat(1.0 / 120.0), splat(1.0 / 24.0));
    const Vec poly = mulAdd(mulAdd(r2, splat(1.0 / 720.0), high), r2, low);
    const Vec p = _mm_add_pd(splat(1.0), _mm_add_pd(r, _mm_mul_pd(poly, r2)));

    // The shifter left n in the low mantissa bits of t: j = n mod 32 picks
    // the table entry and n div 32 goes into its exponent field.
    const __m128i bits = _mm_sub_epi64(_mm_castpd_si128(t), _mm_castpd_si128(shifter));
    const __m128i j = _mm_and_si128(bits, splat64(expSteps - 1));
    const Vec entry = _mm_setr_pd(expTable[lowLane(j)], expTable[highLane(j)]);
    const __m128i scale = _mm_slli_epi64(_mm_srli_epi64(bits, 5), 52);
    return _mm_mul_pd(p, _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(entry), scale)));
}

// Natural log of positive normal numbers, with an absolute error of a few
// 2^-53; 0, subnormals, infinities and NaN give meaningless lanes that the
// caller masks.
inline Vec log(Vec y)
{
    using namespace Detail;
    // y = 2^k m with m in [1, 2); the mantissa's top bits, rounded, pick c.
    const __m128i bits = _mm_castpd_si128(y);
    const __m128i biasedK = _mm_srli_epi64(bits, 52);
    const Vec k = _mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(biasedK, splat64(0x4330000000000000))),
                             splat(4503599627371519.0));  // 2^52 + 1023
    const __m128i mBits = _mm_or_si128(_mm_and_si128(bits, splat64(0x000fffffffffffff)), splat64(0x3ff0000000000000));
    const __m128i cBits = _mm_and_si128(_mm_add_epi64(mBits, splat64(std::int64_t{1} << 45)), splat64(-(std::int64_t{1} << 46)));
    const __m128i i = _mm_sub_epi64(_mm_srli_epi64(cBits, 46), splat64(0x3ff0000000000000 >> 46));
    const Vec entry0 = _mm_loadu_pd(&logTable[2 * lowLane(i)]);
    const Vec entry1 = _mm_loadu_pd(&logTable[2 * highLane(i)]);
    const Vec inverseC = _mm_unpacklo_pd(entry0, entry1);
    const Vec logC = _mm_unpackhi_pd(entry0, entry1);

    // r = m / c - 1 as (m - c) / c: m - c is exact, so r carries only the
    // rounding of a number below 1/128. log(1 + r) to r^7 / 7: the first term
    // left out is below 2^-59.
    const Vec m = _mm_castsi128_pd(mBits);
    const Vec c = _mm_castsi128_pd(cBits);
    const Vec r = _mm_mul_pd(_mm_sub_pd(m, c), inverseC);
    const Vec r2 = _mm_mul_pd(r, r);
    const Vec r4 = _mm_mul_pd(r2, r2);
    const Vec q01 = mulAdd(r, splat(1.0 / 3.0), splat(-0.5));
    const Vec q23 = mulAdd(r, splat(1.0 / 5.0), splat(-0.25));
    const Vec q45 = mulAdd(r, splat(1.0 / 7.0), splat(-1.0 / 6.0));
    const Vec q = mulAdd(q45, r4, mulAdd(q23, r2, q01));
    const Vec log1p = _mm_add_pd(r, _mm_mul_pd(q, r2));

    const Vec small = _mm_add_pd(mulAdd(k, splat(ln2Lo), logC), log1p);
    return mulAdd(k, splat(ln2Hi), small);
}

// y^e for y in {0} and [2^-60, 2] and e in [1/16, 4], the pan law's domain;
// y = 0 gives 0 and y = 1 gives exactly 1.
inline Vec pow(Vec y, Vec e)
{
    const Vec result = exp(_mm_mul_pd(e, log(y)));
    return _mm_andnot_pd(_mm_cmpeq_pd(y, _mm_setzero_pd()), result);
}

}  // namespace Sorvik::Simd
