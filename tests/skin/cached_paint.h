// SPDX-License-Identifier: GPL-3.0-or-later
// The cached paint against the full paint, for any back-end: a walk through
// the looks and a table of states, where every picture the cache brings up to
// date must equal, pixel for pixel, a full paint of the same inputs on a
// fresh canvas.
#pragma once

#include "panel/layout.h"
#include "skin/canvas.h"
#include "params/indication.h"
#include "params/params.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Sorvik::Hardware::Testing {

struct PanelState {
    std::string what;
    int appearance;
    ParamValues values;
    double meter;
    // The control the keyboard's focus ring is around, if any.
    const Panel::Element* focused = nullptr;
    // The host's marks on the controls, if any.
    const Indications* marks = nullptr;
};

// Every look in turn, each through the presets, values at both ends and in
// between, the meter at both ends and the centre, bypass on and off, the
// selectors' every value, Sync at Tempo with a note and Phase moved, and the
// focus ring going round the controls and leaving, and the host's marks
// coming, changing and going.
std::vector<PanelState> panelStates();

// 0x??RRGGBB of a canvas's pixel (the top byte is not compared).
using CanvasPixel = std::function<std::uint32_t(const Canvas&, int x, int y)>;

// Runs the states through one cache at `scale` and compares each picture with
// a full paint; a failure names the state and the first pixels that differ.
void expectCachedAsFull(const CanvasMaker& make, const CanvasPixel& pixel, double scale,
                        const std::vector<PanelState>& states);

// A move of the focus ring between two controls redraws where those two are
// and nothing else, in every look.
void expectFocusMoveRedrawsTwoControls(const CanvasMaker& make, double scale);

}  // namespace Sorvik::Hardware::Testing
