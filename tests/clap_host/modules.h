// SPDX-License-Identifier: GPL-3.0-or-later
// The two built plug-ins the tests open, named on the command line:
// Sorvik.clap, and the VST 3 bundle's library to compare it with; and the
// built sorvik-presets, which writes preset files as a user's. Each is
// opened once for the whole run, as a host keeps a scanned module.
#pragma once

#include "clap_host/clap_module.h"
#include "torture/plugin_module.h"

#include <string>

namespace Sorvik::ClapHost {

const std::string& clapPath();
// The built sorvik-presets; empty when not named.
const std::string& presetsTool();
const ClapModule& clapModule();
// The VST 3 factory, or null when the bundle did not open.
Steinberg::IPluginFactory* vst3Factory();

}  // namespace Sorvik::ClapHost
