// SPDX-License-Identifier: GPL-3.0-or-later
// The five factory presets, each a key legend and the values where it
// differs from the parameter table's defaults. The faceplate's preset keys,
// the render tool's --preset and the preset files all read this one table.
#pragma once

#include "params/params.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace Sorvik {

// One parameter that a preset sets: the normalized value at a tag.
struct Setting {
    ParamId tag;
    double value;
};

struct Preset {
    const char* legend;  // the key's ASCII legend: number, two spaces, name ("03  CHOP")
    ParamValues values;  // in tag order
    // The tags whose values the preset names; every other is at the
    // parameter table's default.
    std::array<bool, kNumParams> named{};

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

// A preset of the table's defaults but where it names a value: a parameter
// added to the table later takes its default in every preset. A tag named
// twice, or named at its default, stops the build.
constexpr Preset preset(const char* legend, std::initializer_list<Setting> differences)
{
    Preset p{legend, defaults(), {}};
    for (const Setting& s : differences) {
        if (p.named[s.tag] || s.value == p.values[s.tag])
            throw "a preset names a parameter twice or at its default";
        p.values[s.tag] = s.value;
        p.named[s.tag] = true;
    }
    return p;
}

// A list's value by its index, as a preset names it.
constexpr double listValue(ParamId tag, int index) { return static_cast<double>(index) / specs[tag].stepCount; }

// Row 0 is the parameter table's defaults. Every one runs free (Sync Free,
// Phase 0) with the plain shapes, no retrigger and all of the moving signal,
// as they did before those parameters existed.
inline constexpr std::array presets{
    preset("01  CLASSIC", {}),
    preset("02  CENTRE", {{Mode, listValue(Mode, ModeManual)}}),
    preset("03  CHOP", {{Rate, 0.75}, {Depth, 1}, {Waveform, listValue(Waveform, WaveSquare)}}),
    preset("04  DISTANT", {{Depth, 1}, {Contour, 1}}),
    preset("05  CLOSE", {{Rate, 0.3}, {Contour, 0}}),
};

static_assert(presets[0].values == defaults());
static_assert(presets[2].name() == "CHOP");

}  // namespace Mini

}  // namespace Sorvik
