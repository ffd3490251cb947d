// Accuracy of the vector exp, log and pow against the C library, over the
// ranges the pan law and the trims use and beyond. The bounds leave the
// reference comparison's 1e-12 a hundredfold margin, and are tight enough to
// notice a lost polynomial term or a wrong constant.
#include "processor/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace Sorvik::Simd {
namespace {

double lane0(Vec v) { return _mm_cvtsd_f64(v); }
double lane1(Vec v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

double relativeError(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

TEST(VectorMath, ExpIsAccurate)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> z(-700.0, 700.0);
    std::vector<double> args{0.0, -0.0, 1.0, -1.0, 0.5 * std::log(2.0), -0.5 * std::log(2.0), 700.0, -700.0};
    for (int i = 0; i < 20000; ++i)
        args.push_back(i % 2 ? z(rng) : z(rng) / 100.0);
    double worst = 0.0;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const Vec got = Simd::exp(_mm_setr_pd(args[i], args[i + 1]));
        worst = std::max({worst, relativeError(lane0(got), std::exp(args[i])),
                          relativeError(lane1(got), std::exp(args[i + 1]))});
    }
    EXPECT_LT(worst, 1e-15);
    EXPECT_EQ(lane0(Simd::exp(_mm_setzero_pd())), 1.0);
}

TEST(VectorMath, LogIsAccurate)
{
    std::mt19937 rng(6);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::vector<double> args{1.0, 2.0, 0.5, std::sqrt(0.5), std::nextafter(std::sqrt(0.5), 1.0), std::sqrt(2.0),
                             0x1p-1022, 0x1p-60, 1.0 - 0x1p-53, 1.0 + 0x1p-52, 1e300};
    for (int i = 0; i < 20000; ++i)
        args.push_back(std::ldexp(mantissa(rng), static_cast<int>(rng() % 2040) - 1020));
    double worst = 0.0;  // in units of the larger of |log y| and 1
    for (std::size_t i = 0; i < args.size(); ++i) {
        const double got = lane0(Simd::log(_mm_set1_pd(args[i])));
        const double want = std::log(args[i]);
        worst = std::max(worst, std::fabs(got - want) / std::max(1.0, std::fabs(want)));
    }
    EXPECT_LT(worst, 1e-15);
    EXPECT_EQ(lane0(Simd::log(_mm_set1_pd(1.0))), 0.0);
}

// The law's inputs: max(0, 1 - x) and max(0, x) for x in [0, 1], which come
// as multiples of 2^-54 near the edges, and exponents 0.25 ... 1.75 (and the
// domain's ends).
TEST(VectorMath, PowIsAccurateOverThePanLaw)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> bases{1.0, 0.5, 1.0 - 0x1p-53, 0x1p-54, 0x1p-53, 3 * 0x1p-54, 1e-10, 2.0, 0x1p-60};
    for (int i = 0; i < 4000; ++i) {
        bases.push_back(unit(rng));
        bases.push_back(std::ldexp(unit(rng), -static_cast<int>(rng() % 54)));
    }
    std::vector<double> exponents{0.25, 0.5, 1.0, 1.75, 1.0 / 16.0, 4.0, 0.25 + 1.5 / 3.0};
    for (int i = 0; i < 16; ++i)
        exponents.push_back(0.25 + 1.5 * unit(rng));

    // Rounding e * log(y) alone costs half an ULP of it, relative to the
    // result; the rest is exp's and log's own few ULPs.
    double worst = 0.0;  // in ULPs of max(1, |e log y|)
    for (double e : exponents)
        for (double y : bases) {
            const double got = lane0(Simd::pow(_mm_set1_pd(y), _mm_set1_pd(e)));
            const double scale = std::max(1.0, std::fabs(e * std::log(y))) * 0x1p-52;
            worst = std::max(worst, relativeError(got, std::pow(y, e)) / scale);
        }
    EXPECT_LT(worst, 4.0);

    for (double e : exponents) {
        EXPECT_EQ(lane0(Simd::pow(_mm_setzero_pd(), _mm_set1_pd(e))), 0.0) << e;
        EXPECT_EQ(lane0(Simd::pow(_mm_set1_pd(1.0), _mm_set1_pd(e))), 1.0) << e;
    }
}

}  // namespace
}  // namespace Sorvik::Simd
