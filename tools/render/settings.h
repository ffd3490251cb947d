// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the command line's preset, --set and --ramp into parameter values,
// by the names and texts of the plug-in's own controller. A preset file
// comes before all of them: it is the plug-in's state when they apply.
#pragma once

#include "options.h"
#include "plugin_host.h"
#include "ramp.h"

#include <string>
#include <vector>

namespace Sorvik::Render {

struct ResolvedSettings {
    std::vector<ParamPoint> chosen;   // --preset, then each --set: what --save-preset keeps
    std::vector<ParamPoint> initial;  // the chosen ones, then the ramps' start values
    std::vector<Ramp> ramps;
    std::vector<std::string> warnings;  // one line each, without the tool's name
};
// Points are at offset 0, one per parameter, in order of first mention.

// Throws RenderError for an unknown preset or parameter name, a read-only
// parameter, or a value text the controller rejects (saying what the
// parameter takes). A number beyond a continuous parameter's range is
// clamped, as hosts do, with a warning that names the value used.
ResolvedSettings resolveSettings(const Options& options, const PluginHost& host);

}  // namespace Sorvik::Render
