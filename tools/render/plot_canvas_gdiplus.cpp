// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_canvas.h"

#include "skin/gdi_canvas.h"

namespace Sorvik::Render {

Hardware::CanvasMaker plotCanvases() { return Hardware::GdiCanvas::maker(); }

}  // namespace Sorvik::Render
