// SPDX-License-Identifier: GPL-3.0-or-later
// What a window showing the panel should hold on Linux: a full paint of one
// state through Cairo, as sorvik-snapshot draws it.
#pragma once

#include "panel/layout.h"

#include "editor/picture.h"

#include "params/indication.h"
#include "params/params.h"
#include "params/plugin_format.h"

namespace Sorvik::Testing {

Picture cairoPaint(int appearance, const ParamValues& values, double meter, double scale,
                   const Panel::Element* focused = nullptr, PluginFormat format = PluginFormat::Vst3,
                   const Indications* marks = nullptr);

}  // namespace Sorvik::Testing
