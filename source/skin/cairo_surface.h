// SPDX-License-Identifier: GPL-3.0-or-later
// The faceplate drawn through Cairo, at any scale, into an image of its own
// (the panel's size in device pixels) or another image surface: antialiased
// shapes and fontconfig faces.
#pragma once

#include "skin/cairo_fonts.h"
#include "skin/surface.h"

#include <cstdint>

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace Sorvik::Hardware {

class CairoSurface : public Surface {
public:
    // Its own image, starting opaque black, as a fresh off-screen bitmap does
    // on Windows.
    explicit CairoSurface(double scale = 1);
    // Draws into `target`, an image surface of the panel's device size.
    CairoSurface(cairo_surface_t* target, double scale);
    ~CairoSurface() override;
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;

    void fillRectangle(const RectF& rect, const Fill& fill) override;
    void fillEllipse(const RectF& box, const Fill& fill) override;
    void drawEllipse(const RectF& box, const Pen& pen) override;
    void drawLine(PointF from, PointF to, const Pen& pen) override;
    void drawArc(const RectF& box, float startAngle, float sweepAngle, const Pen& pen) override;
    void drawImage(const Bitmap& image) override;
    void drawText(const wchar_t* text, const TextRect& rect, int size, Color color, bool bold, bool centred,
                  const wchar_t* face) override;

    double scale() const override { return scale_; }

    // 0xAARRGGBB of a pixel of the picture so far.
    std::uint32_t pixel(int x, int y);
    bool writePng(const char* path);

protected:
    // The context the shapes are drawn with, scaled to the surface's scale.
    cairo_t* context() const { return cr; }

private:
    void begin();
    void setSource(const Fill& fill);
    void ellipsePath(const RectF& box);
    void strokeWith(const Pen& pen);

    cairo_surface_t* image;
    cairo_t* cr;
    double scale_;
    CairoFonts fonts;
};

}  // namespace Sorvik::Hardware
