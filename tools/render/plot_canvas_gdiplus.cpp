// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot_canvas.h"

#include "skin/gdi_canvas.h"
#include "skin/gdiplus_fallback_surface.h"

namespace Sorvik::Render {

namespace {

// The title holds file names, in any script: its text falls back to a
// family that has the characters Arial lacks.
class PlotCanvas : public Hardware::GdiCanvas {
public:
    using GdiCanvas::GdiCanvas;

    std::unique_ptr<Hardware::Surface> draw(double scale) override
    {
        return std::make_unique<Hardware::GdiplusFallbackSurface>(bits() != nullptr ? dc() : nullptr, scale);
    }
};

}  // namespace

Hardware::CanvasMaker plotCanvases()
{
    return [](int width, int height) { return std::make_unique<PlotCanvas>(width, height); };
}

}  // namespace Sorvik::Render
