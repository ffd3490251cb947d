// SPDX-License-Identifier: GPL-3.0-or-later
// The five factory presets, each a key legend and the normalized values.
// The faceplate's preset keys, the render tool's --preset and the preset
// files all read this one table.
#pragma once

#include "params/params.h"

#include <array>
#include <string_view>

namespace Sorvik {

struct Preset {
    const char* legend;  // the key's ASCII legend: number, two spaces, name ("03  CHOP")
    ParamValues values;  // in tag order

    // The legend without its number ("CHOP"), as hosts list it.
    constexpr std::string_view name() const
    {
        const std::string_view text(legend);
        const auto space = text.find(' ');
        const auto start = space == std::string_view::npos ? 0 : text.find_first_not_of(' ', space);
        return start == std::string_view::npos ? std::string_view() : text.substr(start);
    }
};

namespace Mini {

// Row 0 is the parameter table's defaults; the others differ from it only
// where a value is written differently. Every one runs free (Sync Free, Phase
// 0) with the plain shapes, no retrigger and all of the moving signal, and
// sums its input (Stereo Sum, Width 100 %), as they did before those
// parameters existed.
inline constexpr std::array<Preset, 5> presets{{
    {"01  CLASSIC", {0.62, 0.5, 0.9, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
    {"02  CENTRE", {0.62, 0.5, 0.9, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
    {"03  CHOP", {0.75, 0.5, 1, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0, 1, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
    {"04  DISTANT", {0.62, 0.5, 1, 1, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
    {"05  CLOSE", {0.3, 0.5, 0.9, 0, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
}};

static_assert(presets[0].values == defaults());
static_assert(presets[2].name() == "CHOP");

}  // namespace Mini

}  // namespace Sorvik
