// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that is not a template of the AVX2 policy comes in before the
// target switch, so this unit gives the linker no AVX-encoded copy of code
// that the baseline path shares.
#include "processor/stereo_image_avx2.h"

#include <array>
#include <cstdint>

#include "simd/avx2_target_begin.h"

#include "processor/stereo_kernels.h"
#include "simd/simd_avx2.h"

namespace Sorvik {

int panImageAvx2(const PanGains& gains, const ImageGains& image, const double* in0, const double* in1, double* left,
                 double* right, int n)
{
    return Kernels::imageArrays<Simd::Avx2>(gains, image, in0, in1, left, right, n);
}

int panImageAvx2(const PanGains& gains, const ImageGains& image, const float* in0, const float* in1, float* left,
                 float* right, int n)
{
    return Kernels::imageArrays<Simd::Avx2>(gains, image, in0, in1, left, right, n);
}

}  // namespace Sorvik

#include "simd/avx2_target_end.h"
