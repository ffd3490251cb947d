// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of sorvik-snapshot: which panel to draw and where to.
#pragma once

#include "params/params.h"

#include <cstddef>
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
    // The control with the keyboard's focus ring, by its place in the Tab
    // order (0 the first); none without --focus.
    std::optional<std::size_t> focus;
    std::string output;
};

// The help text; the parameters --set takes are the table's.
std::string usage();

// Options in the order given; the error text when they do not parse.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);

}  // namespace Sorvik::Snapshot
