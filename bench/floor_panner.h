// SPDX-License-Identifier: GPL-3.0-or-later
// The least a per-frame auto-panner must do, a register of frames at a
// time: the mono sum, a triangle LFO from a phase accumulator and an
// equal-power law (a polynomial sine and cosine) evaluated on every frame.
// No glides, no slew, no trims, no guards: the benchmark's floor, against
// which the plug-in's own cost is set.
#pragma once

#include <cstdint>

namespace Sorvik::Bench {

struct FloorPanner {
    double phase = 0.0;
    double step = 1.0 / 48000.0;
    double depth = 0.9;
};

// The level the plug-in runs at (AVX2 where the processor has it, else SSE2).
void floorPan(FloorPanner& p, const double* in0, const double* in1, double* left, double* right, int n);
void floorPan(FloorPanner& p, const float* in0, const float* in1, float* left, float* right, int n);

}  // namespace Sorvik::Bench
