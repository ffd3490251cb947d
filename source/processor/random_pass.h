// SPDX-License-Identifier: GPL-3.0-or-later
// Random's pass over a chunk in LFO mode: each frame's oscillator value,
// blended with the random level of its cycle, as the control the position
// kernels then read (as they read the side-chain), so the slew, the laws and
// the image run as they always do. While something glides, the phase, the
// cycle count and the glides of Rate, Smooth and Random advance serially,
// with the same operations as the other passes, leaving each frame's phase
// and levels; the waveform and the blend then run a register of frames at a
// time. At rest the phase is taken a stretch at a time, where it steps by a
// fixed amount within one cycle, and each stretch blended straight from it.
#pragma once

#include "processor/derived_controls.h"

#include <cstdint>

namespace Sorvik {

struct RandomSetup {
    int waveform;
    int seed;            // 1 to 1000
    double phaseOffset;  // Phase / 360
    double smoothCoeff;
    double phaseStep;  // at the chunk's start; where Rate moves, from it frame by frame
    bool rateMoves;
    double rangeFactor;
    double sampleRate;
    double rateTarget, smoothTarget, randomTarget;
};

// What carries from frame to frame.
struct RandomMotion {
    double phase;         // phi
    std::int64_t cycles;  // whole cycles before phi
    double rate, smooth, random;
};

// Per-frame scratch of one chunk, one more element each for a register's
// spare lane.
struct RandomScratch {
    static constexpr int frames = 256;
    double seen[frames + 1];  // q, the phase the waveform is read at
    double hold[frames + 1];  // h(k) of the frame's cycle
    double next[frames + 1];  // h(k + 1)
    double smooth[frames + 1];
    double random[frames + 1];
};

// Writes n frames (at most RandomScratch::frames) of
// lfo = (1 - r) w + r rnd into control[] and advances `motion`.
void randomControls(const RandomSetup& setup, DerivedControls& derived, RandomMotion& motion, RandomScratch& scratch,
                    double* control, int n);

}  // namespace Sorvik
