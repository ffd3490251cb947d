// SPDX-License-Identifier: GPL-3.0-or-later
#include "floor_panner.h"

#include "simd/avx2_target_begin.h"

#include "floor_kernel.h"
#include "simd/simd_avx2.h"

namespace Sorvik::Bench {

void floorPanAvx2(FloorPanner& p, const double* in0, const double* in1, double* left, double* right, int n)
{
    floorPanLanes<Simd::Avx2>(p, in0, in1, left, right, n);
}

void floorPanAvx2(FloorPanner& p, const float* in0, const float* in1, float* left, float* right, int n)
{
    floorPanLanes<Simd::Avx2>(p, in0, in1, left, right, n);
}

}  // namespace Sorvik::Bench

#include "simd/avx2_target_end.h"
