// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the panel for the manual, painted by the faceplate renderer
// through Cairo: the whole panel in each look, and each control cut from a
// paint at twice the size at the rectangles of the panel's table, so a moved
// control moves its picture.
#pragma once

#include "panel/layout.h"
#include "params/params.h"

#include <string>

namespace Sorvik::Manual {

// What the panel shows in the pictures.
struct PanelState {
    ParamValues values = Mini::defaults();
    double meter = Mini::meterDefault;
    // The control with the keyboard's focus ring, if any.
    const Panel::Element* focused = nullptr;
};

// OUT/panel-LOOK.png for each look, at scale 1.
void writeLooks(const PanelState& state, const std::string& folder);

// OUT/control-NAME@2x.png for each control (see control_names.h), in the
// ORIGINAL look at scale 2.
void writeControls(const PanelState& state, const std::string& folder);

// One control's picture as writeControls cuts it, at another state.
void writeControl(const PanelState& state, const std::string& name, const std::string& path);

}  // namespace Sorvik::Manual
