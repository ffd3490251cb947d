// SPDX-License-Identifier: GPL-3.0-or-later
// The stereo image kept: Balance and Dual, the vector half of the signal
// path beside the mono sum's (pan_law.h). With x the position, e the
// exponent, g the trims and each channel cleaned as the mono sum is:
//   Balance  outL = g in0 min(1, max(0, 2 (1 - x))^e)
//            outR = g in1 min(1, max(0, 2 x)^e)
//   Dual     xL = clamp(x - w/2, 0, 1), xR = clamp(x + w/2, 0, 1)
//            outL = g (max(0, 1 - xL)^e in0 + max(0, 1 - xR)^e in1)
//            outR = g (max(0, xL)^e in0 + max(0, xR)^e in1)
#pragma once

#include "params/params.h"
#include "processor/pan_law.h"

namespace Sorvik {

struct ImageGains {
    // What each input gives each output, for a stretch whose gains stay put.
    struct Fixed {
        double leftToLeft, leftToRight, rightToLeft, rightToRight;
    };

    int mode = Mini::StereoBalance;  // Mini::StereoBalance or Mini::StereoDual
    double stillX = 0.5;             // x where the PanGains have no positions
    const double* widths = nullptr;  // w (0 to 1) per frame, or null:
    double width = 1.0;              // `width` throughout
    const Fixed* fixed = nullptr;    // set by panImage where it may
};

// The gains of one frame at x, w and e with the library's pow, as the
// formulas say.
ImageGains::Fixed imageGainsAt(int mode, double x, double w, double e);

// Those of a position and width that stand still, remembered while they and
// the exponent stay put.
class StillImage {
public:
    const ImageGains::Fixed& at(int mode, double x, double w, double e)
    {
        if (mode != lastMode || x != lastX || w != lastWidth || e != lastExponent) {
            lastMode = mode;
            lastX = x;
            lastWidth = w;
            lastExponent = e;
            gains = imageGainsAt(mode, x, w, e);
        }
        return gains;
    }

private:
    int lastMode = -1;
    double lastX = 0.0, lastWidth = 0.0, lastExponent = 0.0;
    ImageGains::Fixed gains{};
};

// Writes n frames of the image from the PanGains' positions (or `stillX`),
// exponents and trims; in0 and in1 may be the same channel and may also be
// the output buffers. The per-frame arrays have room for one more element.
template <typename Sample>
void panImage(const PanGains& gains, const ImageGains& image, const Sample* in0, const Sample* in1, Sample* left,
              Sample* right, int n);

}  // namespace Sorvik
