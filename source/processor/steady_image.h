// SPDX-License-Identifier: GPL-3.0-or-later
// The steady pass of steady_pass.h with the stereo image kept: the position
// of each frame and Balance's or Dual's output in one loop, a register of
// frames at a time (four with AVX2, two with SSE2), the frame left over
// through the scalar stepper.
#pragma once

#include "processor/position_pass.h"
#include "processor/stereo_image.h"

namespace Sorvik {

// n frames of position, Balance or Dual with exponent 0.5 or 1, the width
// `image.width` and the trim `gain`; advances `motion`. The inputs may be the
// output buffers.
template <typename Sample>
void steadyImage(const SteadyMotion& steady, const double* control, double exponent, double gain,
                 const ImageGains& image, Motion& motion, const Sample* in0, const Sample* in1, Sample* left,
                 Sample* right, int n);

}  // namespace Sorvik
