// SPDX-License-Identifier: GPL-3.0-or-later
// Dual's gains straight through panImage: the position swept across the
// field so that registers hold frames with a channel at its edge, frames
// with none and a mixture, at each law. Both levels must give the same
// samples (a register of four may take another route than its two pairs)
// and follow the formulas with the library's pow.
#include "processor/pow_table.h"
#include "processor/stereo_image.h"
#include "simd/vector_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Sorvik {
namespace {

struct Law {
    const char* name;
    double exponent;
    bool table;
    bool perFrame;
};

constexpr Law laws[] = {
    {"square root", 0.5, false, false}, {"linear", 1.0, false, false},   {"pow 0.7", 0.7, false, false},
    {"table 1.75", 1.75, true, false},  {"per frame", 0.0, false, true},
};

struct Output {
    std::vector<double> left, right;
};

constexpr int frames = 203;  // odd: the last frame goes alone

Output render(const Law& law, double width, Simd::VectorLevel level)
{
    Simd::limitVectorLevel(level);
    std::vector<double> x(frames + 1), e(frames + 1), in0(frames), in1(frames);
    for (int k = 0; k <= frames; ++k) {
        x[k] = 0.5 + 0.5 * std::sin(0.037 * k);
        e[k] = 0.3 + 0.01 * k;
    }
    for (int k = 0; k < frames; ++k) {
        in0[k] = std::sin(0.11 * k);
        in1[k] = std::cos(0.07 * k);
    }
    PowTable table;
    table.build(law.exponent);
    PanGains g;
    g.positions = x.data();
    g.exponent = law.exponent;
    g.exponents = law.perFrame ? e.data() : nullptr;
    g.powTable = law.table ? &table : nullptr;
    g.inDomain = true;
    g.gain = 0.8;
    ImageGains image;
    image.mode = Mini::StereoDual;
    image.width = width;
    Output out{std::vector<double>(frames), std::vector<double>(frames)};
    panImage(g, image, in0.data(), in1.data(), out.left.data(), out.right.data(), frames);
    Simd::limitVectorLevel(Simd::VectorLevel::Avx2);

    for (int k = 0; k < frames; ++k) {
        const double exponent = law.perFrame ? e[k] : law.exponent;
        const ImageGains::Fixed f = imageGainsAt(Mini::StereoDual, x[k], width, exponent);
        const double a = 0.8 * in0[k], b = 0.8 * in1[k];
        EXPECT_NEAR(out.left[k], f.leftToLeft * a + f.rightToLeft * b, 1e-12) << law.name << ", frame " << k;
        EXPECT_NEAR(out.right[k], f.leftToRight * a + f.rightToRight * b, 1e-12) << law.name << ", frame " << k;
    }
    return out;
}

TEST(DualImage, SameSamplesOnEveryLevelAndTheFormulas)
{
    const bool avx2 = Simd::vectorLevel() == Simd::VectorLevel::Avx2;
    for (const Law& law : laws) {
        for (const double width : {0.0, 0.2, 0.6, 1.0}) {
            const Output sse2 = render(law, width, Simd::VectorLevel::Sse2);
            if (!avx2)
                continue;
            const Output wide = render(law, width, Simd::VectorLevel::Avx2);
            for (int k = 0; k < frames; ++k) {
                ASSERT_EQ(sse2.left[k], wide.left[k]) << law.name << ", width " << width << ", frame " << k;
                ASSERT_EQ(sse2.right[k], wide.right[k]) << law.name << ", width " << width << ", frame " << k;
            }
        }
    }
}

}  // namespace
}  // namespace Sorvik
