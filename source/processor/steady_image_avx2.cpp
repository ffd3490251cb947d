// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that is not a template of the AVX2 policy comes in before the
// target switch (see pan_law_avx2.cpp). Built with -ffp-contract=off, so the
// slew keeps its separate multiply and add.
#include "processor/steady_image_avx2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "simd/avx2_target_begin.h"

#include "processor/steady_image_kernels.h"
#include "simd/simd_avx2.h"

namespace Sorvik {

int steadyImageAvx2(const SteadyMotion& steady, const double* control, double exponent, double gain,
                    const ImageGains& image, Motion& motion, const double* in0, const double* in1, double* left,
                    double* right, int n)
{
    return Kernels::steadyImage<Simd::Avx2>(steady, control, exponent, gain, image, motion, in0, in1, left, right, n);
}

int steadyImageAvx2(const SteadyMotion& steady, const double* control, double exponent, double gain,
                    const ImageGains& image, Motion& motion, const float* in0, const float* in1, float* left,
                    float* right, int n)
{
    return Kernels::steadyImage<Simd::Avx2>(steady, control, exponent, gain, image, motion, in0, in1, left, right, n);
}

}  // namespace Sorvik

#include "simd/avx2_target_end.h"
