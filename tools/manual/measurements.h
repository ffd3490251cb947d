// SPDX-License-Identifier: GPL-3.0-or-later
// What the manual's curves show, measured on the built plug-in through the
// render tool's host: the gains of the pan law across the position, and the
// position the oscillator gives over time.
#pragma once

#include <vector>

namespace Sorvik::Render {
class PluginHost;
}

namespace Sorvik::Manual {

// Gains of a full-scale input on each side, once the position has settled
// at each Pan setting from hard left to hard right.
struct LawCurve {
    double contour = 0;        // normalized
    std::vector<double> pan;   // the Pan setting, -1 (left) to 1 (right)
    std::vector<double> left;  // linear gain
    std::vector<double> right;
};

LawCurve measurePanLaw(Render::PluginHost& host, double contour, int steps);

// What a full-scale signal on one input channel gives each side, once the
// position has settled at each Pan setting, in a Stereo mode (normalized)
// at a Width (normalized).
struct ImageCurve {
    std::vector<double> pan;  // -1 (left) to 1 (right)
    std::vector<double> leftToLeft, leftToRight, rightToLeft, rightToRight;
};

ImageCurve measureImage(Render::PluginHost& host, double stereo, double width, int steps);

// The position (the Control meter, -1 left to 1 right) over time, in LFO
// mode at full depth about the centre, from the start of the oscillator's
// second cycle.
struct Trace {
    std::vector<double> seconds;
    std::vector<double> position;
};

struct LfoSettings {
    double waveform = 0;  // normalized, as the others
    double rate = 1;
    double slew = 0;
    double smooth = 0;
    double random = 0;
    double seed = 0;
};

Trace measureLfo(Render::PluginHost& host, const LfoSettings& settings, double seconds);

}  // namespace Sorvik::Manual
