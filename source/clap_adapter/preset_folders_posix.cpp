// SPDX-License-Identifier: GPL-3.0-or-later
// ~/.vst3/presets/Sorvik DSP/Sorvik.
#include "clap_adapter/preset_folders.h"

#include <cstdlib>

namespace Sorvik::Clap::Platform {

// Builds the path from HOME without touching the disk; an unset or empty HOME gives an empty
// string.
std::string userPresetFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + "/.vst3/presets/Sorvik DSP/Sorvik";
}

}  // namespace Sorvik::Clap::Platform
