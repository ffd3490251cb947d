// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/stereo_image.h"

#include "processor/stereo_image_avx2.h"
#include "processor/stereo_kernels.h"
#include "simd/simd_sse2.h"
#include "simd/vector_level.h"

#include <algorithm>
#include <cmath>

namespace Sorvik {

using Simd::Sse2;

namespace {

double cleanInput(double v) { return std::isfinite(v) ? std::clamp(v, -32.0, 32.0) : 0.0; }

double exponentAt(const PanGains& g, int k) { return g.exponents ? g.exponents[k] : g.exponent; }
double positionAt(const PanGains& g, const ImageGains& image, int k)
{
    return g.positions ? g.positions[k] : image.stillX;
}
double widthAt(const ImageGains& image, int k) { return image.widths ? image.widths[k] : image.width; }

// Whether every base of the law lies where the vector pow and the PowTable
// are accurate, for positions and exponents nobody vouches for.
bool powCovers(const PanGains& g, const ImageGains& image, int n)
{
    const auto base = [](double y) { return y <= 0.0 || (y >= 0x1p-62 && y <= 2.0); };
    for (int k = 0; k < n; ++k) {
        if (g.exponents && !powCoversExponent(g.exponents[k]))
            return false;
        const double x = positionAt(g, image, k);
        if (!std::isfinite(x))
            return false;
        const double w = widthAt(image, k) * 0.5;
        const double xL = image.mode == Mini::StereoDual ? std::clamp(x - w, 0.0, 1.0) : 2.0 * x;
        const double xR = image.mode == Mini::StereoDual ? std::clamp(x + w, 0.0, 1.0) : 2.0 - 2.0 * x;
        if (!base(xL) || !base(xR) || !base(1.0 - xL) || !base(1.0 - xR))
            return false;
    }
    return g.exponents || powCoversExponent(g.exponent);
}

// Where the caller vouches for the positions and exponents, Balance's bases
// (twice the mono law's) and Dual's 1 - xL and 1 - xR (0 or at least 2^-53,
// as a position at or below 1 rounds) are covered; only xL and xR come as
// close to 0 as half the width takes them.
bool dualBasesCovered(const PanGains& g, const ImageGains& image, int n)
{
    const Kernels::ImageSource<Sse2> src{g.positions,  Sse2::splat(image.stillX),
                                         image.widths, Sse2::splat(image.width * 0.5),
                                         nullptr,      Sse2::splat(1.0)};
    if (Kernels::anyTinyPosition(src, n))
        return false;
    const auto tiny = [](double y) { return (y > 0.0) & (y < 0x1p-62); };
    bool any = false;
    for (int k = n - n % Sse2::lanes; k < n; ++k) {
        const double x = positionAt(g, image, k);
        const double h = widthAt(image, k) * 0.5;
        any |= tiny(std::clamp(x - h, 0.0, 1.0)) | tiny(std::clamp(x + h, 0.0, 1.0));
    }
    return !any;
}

// Outside the vector pow's domain: the library's pow, frame by frame.
template <typename Sample>
void imageScalar(const PanGains& g, const ImageGains& image, const Sample* in0, const Sample* in1, Sample* left,
                 Sample* right, int n)
{
    for (int k = 0; k < n; ++k) {
        const ImageGains::Fixed f =
            image.fixed ? *image.fixed
                        : imageGainsAt(image.mode, positionAt(g, image, k), widthAt(image, k), exponentAt(g, k));
        const double gain = g.trimDecades ? std::pow(10.0, g.trimDecades[k]) : g.gain;
        const double a = cleanInput(static_cast<double>(in0[k])) * gain;
        const double b = cleanInput(static_cast<double>(in1[k])) * gain;
        left[k] = static_cast<Sample>(f.leftToLeft * a + f.rightToLeft * b);
        right[k] = static_cast<Sample>(f.leftToRight * a + f.rightToRight * b);
    }
}

ImageGains from(const ImageGains& image, int k)
{
    ImageGains rest = image;
    if (rest.widths)
        rest.widths += k;
    return rest;
}

bool cheapPower(const PanGains& g) { return !g.exponents && (g.exponent == 0.5 || g.exponent == 1.0); }

// The last frame of an odd stretch, through the pair kernel: the per-frame
// arrays have room for one more element.
template <typename Sample>
void imageLastFrame(const PanGains& g, const ImageGains& image, const Sample* in0, const Sample* in1, Sample* left,
                    Sample* right)
{
    Sample a[2] = {*in0, *in0}, b[2] = {*in1, *in1}, l[2], r[2];
    Kernels::imageArrays<Sse2>(g, image, a, b, l, r, 2);
    *left = l[0];
    *right = r[0];
}

}  // namespace

ImageGains::Fixed imageGainsAt(int mode, double x, double w, double e)
{
    if (mode == Mini::StereoDual) {
        const double xL = std::clamp(x - w * 0.5, 0.0, 1.0);
        const double xR = std::clamp(x + w * 0.5, 0.0, 1.0);
        return {std::pow(std::max(0.0, 1.0 - xL), e), std::pow(std::max(0.0, xL), e),
                std::pow(std::max(0.0, 1.0 - xR), e), std::pow(std::max(0.0, xR), e)};
    }
    return {std::min(1.0, std::pow(std::max(0.0, 2.0 * (1.0 - x)), e)), 0.0, 0.0,
            std::min(1.0, std::pow(std::max(0.0, 2.0 * x), e))};
}

template <typename Sample>
void panImage(const PanGains& g, const ImageGains& given, const Sample* in0, const Sample* in1, Sample* left,
              Sample* right, int n)
{
    ImageGains image = given;
    ImageGains::Fixed fixed{};
    if (!image.fixed && !g.positions && !image.widths && !g.exponents) {
        fixed = imageGainsAt(image.mode, image.stillX, image.width, g.exponent);
        image.fixed = &fixed;
    }
    if (!image.fixed && !cheapPower(g)) {
        const bool covered = !g.inDomain                      ? powCovers(g, image, n)
                             : image.mode == Mini::StereoDual ? dualBasesCovered(g, image, n)
                                                              : true;
        if (!covered)
            return imageScalar(g, image, in0, in1, left, right, n);
    }

    int k = 0;
    if (Simd::vectorLevel() == Simd::VectorLevel::Avx2)
        k = panImageAvx2(g, image, in0, in1, left, right, n);
    k += Kernels::imageArrays<Sse2>(from(g, k), from(image, k), in0 + k, in1 + k, left + k, right + k, n - k);
    if (k < n)
        imageLastFrame(from(g, k), from(image, k), in0 + k, in1 + k, left + k, right + k);
}

template void panImage<float>(const PanGains&, const ImageGains&, const float*, const float*, float*, float*, int);
template void panImage<double>(const PanGains&, const ImageGains&, const double*, const double*, double*, double*, int);

}  // namespace Sorvik
