// SPDX-License-Identifier: GPL-3.0-or-later
#include "floor_panner.h"

#include "floor_kernel.h"
#include "simd/simd_sse2.h"
#include "simd/vector_level.h"

namespace Sorvik::Bench {

void floorPanAvx2(FloorPanner& p, const double* in0, const double* in1, double* left, double* right, int n);
void floorPanAvx2(FloorPanner& p, const float* in0, const float* in1, float* left, float* right, int n);

namespace {

template <typename Sample>
void floorPanAt(FloorPanner& p, const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    if (Simd::vectorLevel() == Simd::VectorLevel::Avx2)
        floorPanAvx2(p, in0, in1, left, right, n);
    else
        floorPanLanes<Simd::Sse2>(p, in0, in1, left, right, n);
}

}  // namespace

void floorPan(FloorPanner& p, const double* in0, const double* in1, double* left, double* right, int n)
{
    floorPanAt(p, in0, in1, left, right, n);
}

void floorPan(FloorPanner& p, const float* in0, const float* in1, float* left, float* right, int n)
{
    floorPanAt(p, in0, in1, left, right, n);
}

}  // namespace Sorvik::Bench
