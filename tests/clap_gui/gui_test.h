// SPDX-License-Identifier: GPL-3.0-or-later
// The built Sorvik.clap, opened once for the whole run, and the display
// its panel shows on.
#pragma once

#include "clap_host/clap_module.h"
#include "x_display.h"

namespace Sorvik::ClapGui {

const ClapHost::ClapModule& clapModule();
// The host's connection to the virtual display.
extern Testing::TestDisplay* display;

}  // namespace Sorvik::ClapGui
