// SPDX-License-Identifier: GPL-3.0-or-later
// The steady image loop of steady_image.cpp built for AVX2
// (steady_image_avx2.cpp): whole registers of four frames; each returns how
// many frames it did.
#pragma once

#include "processor/position_pass.h"
#include "processor/stereo_image.h"

namespace Sorvik {

int steadyImageAvx2(const SteadyMotion& steady, const double* control, double exponent, double gain,
                    const ImageGains& image, Motion& motion, const double* in0, const double* in1, double* left,
                    double* right, int n);
int steadyImageAvx2(const SteadyMotion& steady, const double* control, double exponent, double gain,
                    const ImageGains& image, Motion& motion, const float* in0, const float* in1, float* left,
                    float* right, int n);

}  // namespace Sorvik
