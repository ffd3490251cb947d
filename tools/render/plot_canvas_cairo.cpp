// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_canvas.h"

#include "skin/cairo_canvas.h"
#include "skin/pango_surface.h"

namespace Sorvik::Render {

namespace {

// The title holds file names, in any script: its text goes through Pango.
class PlotCanvas : public Hardware::CairoCanvas {
public:
    using CairoCanvas::CairoCanvas;

    std::unique_ptr<Hardware::Surface> draw(double scale) override
    {
        return std::make_unique<Hardware::PangoSurface>(image(), scale);
    }
};

}  // namespace

Hardware::CanvasMaker plotCanvases()
{
    return [](int width, int height) { return std::make_unique<PlotCanvas>(width, height); };
}

}  // namespace Sorvik::Render
