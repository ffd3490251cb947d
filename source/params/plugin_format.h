// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in format the host loaded Sorvik through. Whoever makes the
// controller says which; the faceplate names it in its legend.
#pragma once

namespace Sorvik {

enum class PluginFormat { Vst3, Clap };

}  // namespace Sorvik
