// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/mix_pass.h"

#include "processor/mix_kernels.h"
#include "processor/mix_pass_avx2.h"
#include "simd/simd_sse2.h"
#include "simd/vector_level.h"

namespace Sorvik {

using Simd::Sse2;

template <typename Sample>
void keepDry(const Sample* in0, const Sample* in1, double* dry0, double* dry1, int n)
{
    int k = 0;
    if (Simd::vectorLevel() == Simd::VectorLevel::Avx2)
        k = keepDryAvx2(in0, in1, dry0, dry1, n);
    k += Kernels::keepDryLanes<Sse2>(in0 + k, in1 + k, dry0 + k, dry1 + k, n - k);
    if (k < n) {
        Sse2::storeOne(dry0 + k, Kernels::dryOf<Sse2>(Sse2::loadOne(in0 + k)));
        Sse2::storeOne(dry1 + k, Kernels::dryOf<Sse2>(Sse2::loadOne(in1 + k)));
    }
}

template <typename Sample>
void mixDryAtRest(double m, double dry, const double* dry0, const double* dry1, Sample* left, Sample* right, int n)
{
    int k = 0;
    if (Simd::vectorLevel() == Simd::VectorLevel::Avx2)
        k = mixDryAvx2(m, dry, dry0, dry1, left, right, n);
    k += Kernels::mixDryLanes<Sse2>(m, dry, dry0 + k, dry1 + k, left + k, right + k, n - k);
    if (k < n) {
        const Sse2::V wet = Sse2::splat(m), kept = Sse2::splat(dry);
        Sse2::storeOne(left + k, Kernels::mixedOf<Sse2>(wet, kept, Sse2::loadOne(left + k), Sse2::loadOne(dry0 + k)));
        Sse2::storeOne(right + k, Kernels::mixedOf<Sse2>(wet, kept, Sse2::loadOne(right + k), Sse2::loadOne(dry1 + k)));
    }
}

template void keepDry<float>(const float*, const float*, double*, double*, int);
template void keepDry<double>(const double*, const double*, double*, double*, int);
template void mixDryAtRest<float>(double, double, const double*, const double*, float*, float*, int);
template void mixDryAtRest<double>(double, double, const double*, const double*, double*, double*, int);

}  // namespace Sorvik
