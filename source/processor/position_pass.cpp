#include "processor/position_pass.h"

namespace Sorvik {

double advancePhase(double phase, double step, int n)
{
    for (int k = 0; k < n; ++k)
        phase = advancePhase(phase, step);
    return phase;
}

}  // namespace Sorvik
