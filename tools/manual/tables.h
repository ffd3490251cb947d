// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's parameter and preset tables in the texts the plug-in shows,
// as JSON for the page's assembly:
//   {"parameters": [{"name", "unit", "range", "default", "values"}, ...],
//    "presets": [{"name": "CLASSIC", "settings": [{"parameter": "Rate",
//                 "text": "0.49 Hz", "changed": false}, ...]}, ...]}
// "changed" marks a setting other than the parameter's default.
#pragma once

#include <string>

namespace Sorvik::Render {
class PluginHost;
}

namespace Sorvik::Manual {

std::string tablesJson(const Render::PluginHost& host);

}  // namespace Sorvik::Manual
