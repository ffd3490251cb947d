#include "processor/position_pass.h"

namespace Sorvik {

double advancePhase(double phase, double step, int n)
{
    for (int k = 0; k < n; ++k)
        phase = advancePhase(phase, step);
    return phase;
}

void steadyPositions(const SteadyMotion& steady, const double* control, Motion& motion, double* positions, int n)
{
    withStepper(steady, motion, [&](auto stepper) {
        for (int k = 0; k < n; ++k)
            positions[k] = stepper.next(control, k);
        motion = stepper.motion();
    });
}

}  // namespace Sorvik
