#include "processor/steady_pass.h"

#include "processor/pan_kernels.h"
#include "processor/simd_sse2.h"

namespace Sorvik {

using Simd::Sse2;
namespace {

template <typename Sample, int Mode, int Waveform, class Law>
void panWith(const SteadyMotion& steady, const double* control, double gain, Motion& motion, const Sample* in0,
             const Sample* in1, Sample* left, Sample* right, int n)
{
    SteadyStepper<Mode, Waveform> stepper(steady, motion);
    const Kernels::FrameWriter<Sse2, Sample, Law> out{Law{}, Sse2::splat(gain), in0, in1, left, right};
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const double x0 = stepper.next(control, k);
        const double x1 = stepper.next(control, k + 1);
        out.pair(k, x0, x1);
    }
    if (k < n)
        out.one(k, stepper.next(control, k));
    motion = stepper.motion();
}

template <typename Sample>
using Pass = void (*)(const SteadyMotion&, const double*, double, Motion&, const Sample*, const Sample*, Sample*,
                      Sample*, int);

// One pass per law and per mode (and waveform, for the oscillator): Manual,
// External, then LFO with each waveform.
template <typename Sample, class Law>
constexpr Pass<Sample> passes[] = {
    panWith<Sample, Mini::ModeManual, 0, Law>,
    panWith<Sample, Mini::ModeExternal, 0, Law>,
    panWith<Sample, Mini::ModeLfo, Mini::WaveTriangle, Law>,
    panWith<Sample, Mini::ModeLfo, Mini::WaveSawUp, Law>,
    panWith<Sample, Mini::ModeLfo, Mini::WaveSawDown, Law>,
    panWith<Sample, Mini::ModeLfo, Mini::WaveSquare, Law>,
};

int passIndex(const SteadyMotion& steady)
{
    if (steady.mode == Mini::ModeManual)
        return 0;
    if (steady.mode == Mini::ModeExternal)
        return 1;
    return 2 + (steady.waveform >= Mini::WaveTriangle && steady.waveform <= Mini::WaveSquare ? steady.waveform
                                                                                             : Mini::WaveSquare);
}

}  // namespace

template <typename Sample>
void steadyPan(const SteadyMotion& steady, const double* control, double exponent, double gain, Motion& motion,
               const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    const int at = passIndex(steady);
    if (exponent == 0.5)
        passes<Sample, Kernels::SqrtLaw<Sse2>>[at](steady, control, gain, motion, in0, in1, left, right, n);
    else
        passes<Sample, Kernels::LinearLaw<Sse2>>[at](steady, control, gain, motion, in0, in1, left, right, n);
}

template void steadyPan<float>(const SteadyMotion&, const double*, double, double, Motion&, const float*,
                               const float*, float*, float*, int);
template void steadyPan<double>(const SteadyMotion&, const double*, double, double, Motion&, const double*,
                                const double*, double*, double*, int);

}  // namespace Sorvik
