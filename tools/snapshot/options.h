// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of sorvik-snapshot: which panel to draw and where to.
#pragma once

#include "params/params.h"

#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Snapshot {

struct Options {
    int appearance = 0;
    ParamValues values = Mini::defaults();
    double meter = Mini::meterDefault;
    double scale = 1;  // device pixels per panel pixel
    int repeat = 0;    // > 0: time this many paints before writing
    std::string output;
};

inline constexpr const char* usage =
    "usage: sorvik-snapshot [--appearance original|vintage|silver|0|1|2] [--preset 1-5|NAME]\n"
    "                       [--set PARAM=NORMALIZED]... [--meter VALUE] [--scale S] [--bench PAINTS]\n"
    "                       OUTPUT.png\n"
    "Draws the 900 x 560 faceplate, or at --scale S (0.5 to 4) device pixels per panel\n"
    "pixel, as the editor does on a display of that scale; values start at the defaults,\n"
    "a preset replaces them all, --set changes one (Rate, Pan, Depth, Contour, Input,\n"
    "Output, Slew, Bypass, Waveform, Mode, Range, Sync, Note, Phase). With --bench the\n"
    "panel is painted that many times, in full and as the editor's cached paint after one\n"
    "value changed, and the CPU time per paint of each is printed; OUTPUT is still written.\n";

// Options in the order given; the error text when they do not parse.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);

}  // namespace Sorvik::Snapshot
