// SPDX-License-Identifier: GPL-3.0-or-later
// The stereo image's array pass built for AVX2 with FMA
// (stereo_image_avx2.cpp). Call only where Simd::vectorLevel() says so. Each
// writes the frames of whole registers of four and returns how many that was.
#pragma once

#include "processor/stereo_image.h"

namespace Sorvik {

int panImageAvx2(const PanGains& gains, const ImageGains& image, const double* in0, const double* in1, double* left,
                 double* right, int n);
int panImageAvx2(const PanGains& gains, const ImageGains& image, const float* in0, const float* in1, float* left,
                 float* right, int n);

}  // namespace Sorvik
