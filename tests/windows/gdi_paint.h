// SPDX-License-Identifier: GPL-3.0-or-later
// What a window showing the panel should hold on Windows: a full paint of
// one state through GDI+ and GDI's text, as the editor and sorvik-snapshot
// draw it there.
#pragma once

#include "editor/picture.h"

#include "panel/layout.h"
#include "params/indication.h"
#include "params/params.h"
#include "params/plugin_format.h"

namespace Sorvik::Testing {

Picture gdiPaint(int appearance, const ParamValues& values, double meter, double scale,
                 const Panel::Element* focused = nullptr, PluginFormat format = PluginFormat::Vst3,
                 const Indications* marks = nullptr);

}  // namespace Sorvik::Testing
