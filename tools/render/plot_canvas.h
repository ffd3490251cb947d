// SPDX-License-Identifier: GPL-3.0-or-later
// What the plot is drawn on: a Cairo image natively, a GDI bitmap through
// GDI+ on Windows; the same drawing operations on both, with text that
// falls back to an installed font for characters Arial lacks (Pango
// natively, a fallback family on Windows).
#pragma once

#include "skin/canvas.h"

namespace Sorvik::Render {

Hardware::CanvasMaker plotCanvases();

}  // namespace Sorvik::Render
