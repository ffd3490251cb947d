// SPDX-License-Identifier: GPL-3.0-or-later
// The names under which the manual shows the panel's controls: a picture
// control-NAME@2x.png and a section with the id control-NAME. A control that
// edits a parameter is named after it, so a new one is named without a word
// here; the keys of a bank share one picture.
#pragma once

#include "panel/layout.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Sorvik::Manual {

inline std::string controlName(const Panel::Element& e)
{
    using Kind = Panel::Target::Kind;
    switch (e.target.kind) {
    case Kind::Parameter: {
        std::string name = specOf(e.target.value).name;
        for (char& c : name)
            c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    case Kind::Preset:
        return "presets";
    case Kind::Appearance:
        return "appearance";
    case Kind::Nothing:
        break;
    }
    return e.area == Panel::Area::Meter ? "meter" : "element-" + std::to_string(static_cast<int>(e.area));
}

// Every control's name once, in the order of the panel's table.
inline std::vector<std::string> controlNames()
{
    std::vector<std::string> names;
    for (const Panel::Element& e : Panel::elements) {
        const std::string name = controlName(e);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

}  // namespace Sorvik::Manual
