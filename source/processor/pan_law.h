// SPDX-License-Identifier: GPL-3.0-or-later
// The vector half of the signal path: from the slewed positions and the dry
// input to the two output channels (mono sum, peak limit, trims, pan law),
// several frames per instruction. Nothing here feeds back into the next
// sample, so it may reorder work freely as long as each output stays within
// rounding of the formulas.
#pragma once

#include "processor/pow_table.h"

namespace Sorvik {

// Where the gains of one stretch come from. Each per-sample array, when
// present, holds one value per frame of the stretch.
struct PanGains {
    const double* positions = nullptr;  // x per frame; null: the position stands still
    double lawLeft = 0.0;               // max(0, 1 - x)^e and max(0, x)^e of that
    double lawRight = 0.0;              // still position
    const double* exponents = nullptr;  // e per frame, or null: `exponent` throughout
    double exponent = 0.5;
    const PowTable* powTable = nullptr;  // for `exponent`, when it stays put
    // The caller vouches that every position and exponent lies in the domain
    // below; otherwise each one is checked.
    bool inDomain = false;
    const double* trimDecades = nullptr;  // log10 of the trim gain per frame, or null:
    double gain = 1.0;                    // `gain` throughout
};

// The same gains for the frames from k on: the arrays start k frames later.
inline PanGains from(const PanGains& g, int k)
{
    PanGains rest = g;
    if (rest.positions)
        rest.positions += k;
    if (rest.exponents)
        rest.exponents += k;
    if (rest.trimDecades)
        rest.trimDecades += k;
    return rest;
}

// Writes n frames of panned output; in0 and in1 may be the same channel and
// may also be the output buffers (processing in place).
template <typename Sample>
void panStereo(const PanGains& gains, const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n);

// Bypass: the dry input as read, except that subnormals become zeros.
template <typename Sample>
void passDry(const Sample* in0, const Sample* in1, Sample* left, Sample* right, int n);

// Where the vector pow and the PowTable are accurate for the law's inputs
// max(0, 1 - x) and max(0, x): 0 or between 2^-62 and 2, and exponents in
// [1/16, 4]. A slewed position in [-1, 1] gives x in {0} and [2^-54, 1];
// anything else (a state nobody should be in) takes the library's pow.
inline bool powCoversExponent(double e) { return e >= 1.0 / 16.0 && e <= 4.0; }
inline bool powCoversPosition(double x)
{
    const double y = 1.0 - x;
    return ((x >= -1.0 && x <= 0.0) || (x >= 0x1p-62 && x <= 2.0)) && (y <= 0.0 || y >= 0x1p-62);
}

}  // namespace Sorvik
