// The whole signal path of a chunk in which no glide moves, in one loop: the
// serial position of each frame and, beside it, the gains and output of the
// frame pair before. The slew's recursion is a chain of dependent operations
// that leaves most of the processor idle; the pan law fills that time.
#pragma once

#include "processor/position_pass.h"

namespace Sorvik {

// Whether steadyPan can take this exponent from this state: the exponents
// 0.5 and 1 always, others while positions stay in the vector pow's domain.
bool steadyPanCovers(const SteadyMotion& steady, const Motion& motion, double exponent);

// n frames of position, pan law (exponent e), trim `gain` and output;
// advances `motion`. The inputs may be the output buffers.
template <typename Sample>
void steadyPan(const SteadyMotion& steady, const double* control, double exponent, double gain, Motion& motion,
               const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n);

}  // namespace Sorvik
