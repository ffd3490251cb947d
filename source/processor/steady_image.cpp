// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/steady_image.h"

#include "processor/steady_image_avx2.h"
#include "processor/steady_image_kernels.h"
#include "processor/steady_stepper.h"
#include "simd/simd_sse2.h"
#include "simd/vector_level.h"

namespace Sorvik {

using Simd::Sse2;

template <typename Sample>
void steadyImage(const SteadyMotion& steady, const double* control, double exponent, double gain,
                 const ImageGains& image, Motion& motion, const Sample* in0, const Sample* in1, Sample* left,
                 Sample* right, int n)
{
    int k = 0;
    if (Simd::vectorLevel() == Simd::VectorLevel::Avx2)
        k = steadyImageAvx2(steady, control, exponent, gain, image, motion, in0, in1, left, right, n);
    if (n - k >= Sse2::lanes)
        k += Kernels::steadyImage<Sse2>(steady, control + k, exponent, gain, image, motion, in0 + k, in1 + k, left + k,
                                        right + k, n - k);
    if (k == n)
        return;
    // The frame left over: its position from the scalar stepper, its output
    // through the pair kernel.
    double x[2];
    withStepper(steady, motion, [&](auto stepper) {
        x[0] = x[1] = stepper.next(control, k);
        motion = stepper.motion();
    });
    PanGains gains;
    gains.positions = x;
    gains.exponent = exponent;
    gains.gain = gain;
    Sample a[2] = {in0[k], in0[k]}, b[2] = {in1[k], in1[k]}, l[2], r[2];
    ImageGains atX = image;
    atX.fixed = nullptr;
    Kernels::imageArrays<Sse2>(gains, atX, a, b, l, r, 2);
    left[k] = l[0];
    right[k] = r[0];
}

template void steadyImage<float>(const SteadyMotion&, const double*, double, double, const ImageGains&, Motion&,
                                 const float*, const float*, float*, float*, int);
template void steadyImage<double>(const SteadyMotion&, const double*, double, double, const ImageGains&, Motion&,
                                  const double*, const double*, double*, double*, int);

}  // namespace Sorvik
