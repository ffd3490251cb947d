// SPDX-License-Identifier: GPL-3.0-or-later
// Mix's vector passes at the processor's instruction-set level: the chunk's
// input kept as Mix adds it back, and, while Mix and the trims stand still,
// out = m out + dry in (mix_kernels.h).
#pragma once

namespace Sorvik {

template <typename Sample>
void keepDry(const Sample* in0, const Sample* in1, double* dry0, double* dry1, int n);

template <typename Sample>
void mixDryAtRest(double m, double dry, const double* dry0, const double* dry1, Sample* left, Sample* right, int n);

}  // namespace Sorvik
