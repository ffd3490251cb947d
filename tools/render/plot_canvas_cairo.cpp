// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_canvas.h"

#include "skin/cairo_canvas.h"

namespace Sorvik::Render {

Hardware::CanvasMaker plotCanvases() { return Hardware::CairoCanvas::maker(); }

}  // namespace Sorvik::Render
