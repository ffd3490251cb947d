// SPDX-License-Identifier: GPL-3.0-or-later
// Where Sorvik's presets live on this platform, as VST 3 hosts keep them
// (the SDK's preset locations, vendor "Sorvik DSP", plug-in "Sorvik"),
// chosen by file.
#pragma once

#include <string>

namespace Sorvik::Clap::Platform {

// The user's own folder, UTF-8, whether or not it exists yet; empty where
// the platform cannot tell (no home folder).
std::string userPresetFolder();

}  // namespace Sorvik::Clap::Platform
