// SPDX-License-Identifier: GPL-3.0-or-later
// The steady loop of steady_kernels.h with the stereo image kept: the serial
// phase and slew of each register of frames and, beside them, Balance's or
// Dual's gains and output (stereo_kernels.h), for the cheap laws (exponent
// 0.5 or 1) whose work fits in the slew's idle time. Only templates; a unit
// that includes this with FMA enabled must be compiled with -ffp-contract=off.
#pragma once

#include "processor/steady_kernels.h"
#include "processor/stereo_kernels.h"

namespace Sorvik::Kernels {

template <class S, typename Sample, int Mode, int Waveform, bool Smoothed, bool Dual, class Power>
int steadyImageRegisters(const SteadyMotion& steady, const double* control, const ImageSource<S>& src, Motion& motion,
                         const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n)
{
    SteadyLanes<S, Mode, Waveform, Smoothed> stepper(steady, motion);
    const Power power{};
    int k = 0;
    for (; k + S::lanes <= n; k += S::lanes)
        imageFrames<S, Dual>(src, power, k, stepper.next(control, k), in0, in1, left, right);
    motion = stepper.motion();
    return k;
}

// Whole registers of the fused image loop: exponent 0.5 or 1, the width and
// the trim `gain` at rest.
template <class S, typename Sample>
int steadyImage(const SteadyMotion& steady, const double* control, double exponent, double gain,
                const ImageGains& image, Motion& motion, const Sample* in0, const Sample* in1, Sample* left,
                Sample* right, int n)
{
    const ImageSource<S> src{nullptr, S::zero(), nullptr, S::splat(image.width * 0.5), nullptr, S::splat(gain)};
    const bool dual = image.mode == Mini::StereoDual;
    return byMotion(steady.mode, steady.waveform, steady.smooth != 0.0, [&]<int Mode, int Waveform, bool Smoothed>() {
        const auto run = [&]<bool Dual, class Power>() {
            return steadyImageRegisters<S, Sample, Mode, Waveform, Smoothed, Dual, Power>(steady, control, src, motion,
                                                                                          in0, in1, left, right, n);
        };
        if (exponent == 0.5)
            return dual ? run.template operator()<true, SqrtPower<S>>()
                        : run.template operator()<false, SqrtPower<S>>();
        return dual ? run.template operator()<true, LinearPower<S>>()
                    : run.template operator()<false, LinearPower<S>>();
    });
}

}  // namespace Sorvik::Kernels
