// SPDX-License-Identifier: GPL-3.0-or-later
// The serial pass of a chunk in which some glide still moves: the glides,
// the phase, the position and its slew, sample by sample with the formulas'
// exact operations, leaving the positions (and the exponents and trims,
// where those move) for the vector pass, or writing the output itself where
// the law is a cheap one.
#pragma once

#include "params/params.h"
#include "processor/derived_controls.h"
#include "processor/position_pass.h"
#include "processor/stereo_image.h"

namespace Sorvik {

struct GlidingSetup {
    int mode;
    int waveform;
    double rangeFactor;
    double sampleRate;
    double smoothCoeff;
    // Which glides move; a glide at rest stays at rest through the chunk.
    bool rateMoves;  // and the step with it: Rate in Free
    bool slewMoves;
    bool contourMoves;  // write exponents[]
    bool trimsMove;     // write trimDecades[]
    bool smoothMoves;
    double smooth;     // Smooth at the chunk's start; 0 and at rest: the plain waveform
    double phaseStep;  // at the chunk's start
    // Where the step moves, the phase carried is phi, and the waveform is
    // taken at frac(phi + phaseOffset) sample by sample; else 0.
    double phaseOffset;
};

// Runs n samples from `smoothed` and `motion`, which it advances, and leaves
// each x = (panPos + 1) / 2 in positions[]. `control` is the cleaned
// side-chain (External mode only).
void glidingPositions(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed,
                      DerivedControls& derived, Motion& motion, const double* control, double* positions,
                      double* exponents, double* trimDecades, int n);

// The same with the output in the same loop, for a chunk whose exponent
// (0.5 or 1) and trim `gain` stay put: the pan law's work runs beside the
// serial chains of the glides and the slew. The inputs may be the outputs.
template <typename Sample>
void glidingPan(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
                Motion& motion, const double* control, double exponent, double gain, const Sample* in0,
                const Sample* in1, Sample* left, Sample* right, int n);

// The same for Balance and Dual (stereo_image.h), with the width at rest.
template <typename Sample>
void glidingImage(const GlidingSetup& setup, const ParamValues& params, ParamValues& smoothed, DerivedControls& derived,
                  Motion& motion, const double* control, double exponent, double gain, const ImageGains& image,
                  const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n);

}  // namespace Sorvik
