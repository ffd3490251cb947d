// SPDX-License-Identifier: GPL-3.0-or-later
// The presets a CLAP host's browser lists, through the preset-discovery
// factory: one provider, which declares the .vstpreset file type, the five
// factory presets inside the plug-in (load key: the name the preset keys
// show, "CHOP") and the user's preset folder, where VST 3 hosts save
// Sorvik's presets too (preset_folders.h). A file there is listed by its
// name when it is one Sorvik loads. Presets load through preset-load
// (preset_load.cpp).
#pragma once

#include "clap_adapter/clap_1_2.h"

namespace Sorvik::Clap {

extern const clap_preset_discovery_factory_t presetDiscoveryFactory;

}  // namespace Sorvik::Clap
