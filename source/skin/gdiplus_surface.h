// SPDX-License-Identifier: GPL-3.0-or-later
// The faceplate's drawing operations on Windows: GDI+ through its flat API
// for the shapes, GDI's DrawTextW for the text, on one device context.
#pragma once

#include "skin/surface.h"

#include <windows.h>
#include <gdiplus.h>

namespace Sorvik::Hardware {

class GdiplusSurface : public Surface {
public:
    // One drawing context per paint, every shape antialiased, at `scale`
    // device pixels per panel pixel.
    explicit GdiplusSurface(HDC target, double scale = 1);
    ~GdiplusSurface() override;
    GdiplusSurface(const GdiplusSurface&) = delete;
    GdiplusSurface& operator=(const GdiplusSurface&) = delete;

    void fillRectangle(const RectF& rect, const Fill& fill) override;
    void fillEllipse(const RectF& box, const Fill& fill) override;
    void drawEllipse(const RectF& box, const Pen& pen) override;
    void drawLine(PointF from, PointF to, const Pen& pen) override;
    void drawArc(const RectF& box, float startAngle, float sweepAngle, const Pen& pen) override;
    void drawImage(const Bitmap& image) override;
    void drawText(const wchar_t* text, const TextRect& rect, int size, Color color, bool bold, bool centred,
                  const wchar_t* face) override;

    // The last failure, Ok when there was none. Nothing reads it in the
    // plug-in: a failed operation leaves its shape out and the rest goes on.
    Gdiplus::GpStatus lastStatus() const { return status; }

    double scale() const override { return scale_; }

protected:
    // Draws the line of text in `box` on `dc`, which holds the face at its
    // device size, the colour and a transparent background; `format` is
    // DrawTextW's. Here DrawTextW itself.
    virtual void textLine(HDC dc, const wchar_t* text, RECT& box, UINT format);

private:
    void record(Gdiplus::GpStatus s);

    double scale_;
    Gdiplus::GpGraphics* graphics = nullptr;
    Gdiplus::GpStatus status = Gdiplus::Ok;
};

}  // namespace Sorvik::Hardware
