// SPDX-License-Identifier: GPL-3.0-or-later
// The passes of mix_pass.cpp built for AVX2 (mix_pass_avx2.cpp). Call only
// where Simd::vectorLevel() says so. Each writes the frames of whole
// registers of four and returns how many that was.
#pragma once

namespace Sorvik {

int keepDryAvx2(const double* in0, const double* in1, double* dry0, double* dry1, int n);
int keepDryAvx2(const float* in0, const float* in1, double* dry0, double* dry1, int n);
int mixDryAvx2(double m, double dry, const double* dry0, const double* dry1, double* left, double* right, int n);
int mixDryAvx2(double m, double dry, const double* dry0, const double* dry1, float* left, float* right, int n);

}  // namespace Sorvik
