// SPDX-License-Identifier: GPL-3.0-or-later
// What names the plug-in to CLAP hosts, for the factory and for the presets
// that say which plug-in they are for.
#pragma once

namespace Sorvik::Clap {

// Hosts record the id in their projects: it never changes. The vendor's
// name reversed, then the product's.
inline constexpr const char* pluginId = "dsp.sorvik.sorvik";

}  // namespace Sorvik::Clap
