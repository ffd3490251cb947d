#include "processor/steady_pass.h"

#include "processor/pan_kernels.h"

namespace Sorvik {

using namespace Kernels;

namespace {

template <typename Sample, class Stepper, class Law>
void panWith(Stepper stepper, const Law& law, Vec gain, const double* control, Motion& motion,
             const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const double x0 = stepper.next(control, k);
        const double x1 = stepper.next(control, k + 1);
        writeFrames<Sample>(law, _mm_setr_pd(x0, x1), gain, in0 + k, in1 + k, left + k, right + k);
    }
    if (k < n)
        writeFrame<Sample>(law, splat(stepper.next(control, k)), gain, in0 + k, in1 + k, left + k, right + k);
    motion = stepper.motion();
}

}  // namespace

bool steadyPanCovers(const SteadyMotion& steady, const Motion& motion, double exponent)
{
    if (exponent == 0.5 || exponent == 1.0)
        return true;
    // A slew from inside [-1, 1] towards targets limited to [-1, 1] stays
    // there, so every x lies in [0, 1].
    const bool contained = motion.panPos >= -1.0 && motion.panPos <= 1.0 && steady.oneMinusA >= 0.0 &&
                           steady.oneMinusA <= 1.0;
    return contained && powCoversExponent(exponent);
}

template <typename Sample>
void steadyPan(const SteadyMotion& steady, const double* control, double exponent, double gain, Motion& motion,
               const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    const Vec g = splat(gain);
    withStepper(steady, motion, [&](auto stepper) {
        if (exponent == 0.5)
            panWith(stepper, SqrtLaw{}, g, control, motion, in0, in1, left, right, n);
        else if (exponent == 1.0)
            panWith(stepper, LinearLaw{}, g, control, motion, in0, in1, left, right, n);
        else
            panWith(stepper, PowLaw{splat(exponent)}, g, control, motion, in0, in1, left, right, n);
    });
}

template void steadyPan<float>(const SteadyMotion&, const double*, double, double, Motion&, const float*,
                               const float*, float*, float*, int);
template void steadyPan<double>(const SteadyMotion&, const double*, double, double, Motion&, const double*,
                                const double*, double*, double*, int);

}  // namespace Sorvik
