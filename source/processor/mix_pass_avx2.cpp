// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/mix_pass_avx2.h"

#include "simd/avx2_target_begin.h"

#include "processor/mix_kernels.h"
#include "simd/simd_avx2.h"

namespace Sorvik {

int keepDryAvx2(const double* in0, const double* in1, double* dry0, double* dry1, int n)
{
    return Kernels::keepDryLanes<Simd::Avx2>(in0, in1, dry0, dry1, n);
}

int keepDryAvx2(const float* in0, const float* in1, double* dry0, double* dry1, int n)
{
    return Kernels::keepDryLanes<Simd::Avx2>(in0, in1, dry0, dry1, n);
}

int mixDryAvx2(double m, double dry, const double* dry0, const double* dry1, double* left, double* right, int n)
{
    return Kernels::mixDryLanes<Simd::Avx2>(m, dry, dry0, dry1, left, right, n);
}

int mixDryAvx2(double m, double dry, const double* dry0, const double* dry1, float* left, float* right, int n)
{
    return Kernels::mixDryLanes<Simd::Avx2>(m, dry, dry0, dry1, left, right, n);
}

}  // namespace Sorvik

#include "simd/avx2_target_end.h"
