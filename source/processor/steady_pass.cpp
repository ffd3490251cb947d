#include "processor/steady_pass.h"

#include "processor/pan_kernels.h"
#include "processor/simd_sse2.h"

namespace Sorvik {

using Simd::Sse2;
using V = Sse2::V;

namespace {

template <typename Sample, class Law>
void writePair(const Law& law, V x, V gain, const Sample* in0, const Sample* in1, Sample* left, Sample* right)
{
    const V scaled = Kernels::scaledMono<Sse2>(Sse2::load(in0), Sse2::load(in1), gain);
    V l, r;
    law(x, l, r);
    Sse2::store(left, Sse2::mul(l, scaled));
    Sse2::store(right, Sse2::mul(r, scaled));
}

template <typename Sample, class Law>
void writeOne(const Law& law, V x, V gain, const Sample* in0, const Sample* in1, Sample* left, Sample* right)
{
    const V scaled = Kernels::scaledMono<Sse2>(Sse2::loadOne(in0), Sse2::loadOne(in1), gain);
    V l, r;
    law(x, l, r);
    Sse2::storeOne(left, Sse2::mul(l, scaled));
    Sse2::storeOne(right, Sse2::mul(r, scaled));
}

template <typename Sample, class Stepper, class Law>
void panWith(Stepper stepper, const Law& law, V gain, const double* control, Motion& motion, const Sample* in0,
             const Sample* in1, Sample* left, Sample* right, int n)
{
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const double x0 = stepper.next(control, k);
        const double x1 = stepper.next(control, k + 1);
        writePair<Sample>(law, _mm_setr_pd(x0, x1), gain, in0 + k, in1 + k, left + k, right + k);
    }
    if (k < n)
        writeOne<Sample>(law, Sse2::splat(stepper.next(control, k)), gain, in0 + k, in1 + k, left + k, right + k);
    motion = stepper.motion();
}

}  // namespace

template <typename Sample>
void steadyPan(const SteadyMotion& steady, const double* control, double exponent, double gain, Motion& motion,
               const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    const V g = Sse2::splat(gain);
    withStepper(steady, motion, [&](auto stepper) {
        if (exponent == 0.5)
            panWith(stepper, Kernels::SqrtLaw<Sse2>{}, g, control, motion, in0, in1, left, right, n);
        else
            panWith(stepper, Kernels::LinearLaw<Sse2>{}, g, control, motion, in0, in1, left, right, n);
    });
}

template void steadyPan<float>(const SteadyMotion&, const double*, double, double, Motion&, const float*,
                               const float*, float*, float*, int);
template void steadyPan<double>(const SteadyMotion&, const double*, double, double, Motion&, const double*,
                                const double*, double*, double*, int);

}  // namespace Sorvik
