// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/gdiplus_surface.h"

#include "skin/runtime.h"

#include <memory>

namespace Sorvik::Hardware {

namespace Gdi = Gdiplus::DllExports;

namespace {

// Pens and brushes live for one operation and go on every path.
struct PenDeleter {
    void operator()(Gdiplus::GpPen* p) const { Gdi::GdipDeletePen(p); }
};
struct BrushDeleter {
    void operator()(Gdiplus::GpBrush* b) const { Gdi::GdipDeleteBrush(b); }
};
using PenHandle = std::unique_ptr<Gdiplus::GpPen, PenDeleter>;
using BrushHandle = std::unique_ptr<Gdiplus::GpBrush, BrushDeleter>;

PenHandle makePen(const Pen& pen, Gdiplus::GpStatus& status)
{
    Gdiplus::GpPen* p = nullptr;
    status = Gdi::GdipCreatePen1(pen.color.argb, pen.width, Gdiplus::UnitWorld, &p);
    return PenHandle(p);
}

BrushHandle makeBrush(const Fill& fill, Gdiplus::GpStatus& status)
{
    if (!fill.gradient) {
        Gdiplus::GpSolidFill* solid = nullptr;
        status = Gdi::GdipCreateSolidFill(fill.from.argb, &solid);
        return BrushHandle(solid);
    }
    const Gdiplus::GpPointF start(fill.start.x, fill.start.y);
    const Gdiplus::GpPointF end(fill.end.x, fill.end.y);
    Gdiplus::GpLineGradient* line = nullptr;
    status = Gdi::GdipCreateLineBrush(&start, &end, fill.from.argb, fill.to.argb, Gdiplus::WrapModeTile, &line);
    return BrushHandle(line);
}

// The text's font, colour and background mode, undone in reverse order.
class TextState {
public:
    TextState(HDC target, int size, Color color, bool bold, const wchar_t* face)
        : dc(target), font(CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, face)),
          previousFont(SelectObject(dc, font)), previousMode(SetBkMode(dc, TRANSPARENT)),
          previousColor(SetTextColor(dc, RGB(color.red(), color.green(), color.blue())))
    {
    }
    ~TextState()
    {
        SetTextColor(dc, previousColor);
        SetBkMode(dc, previousMode);
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

private:
    HDC dc;
    HFONT font;
    HGDIOBJ previousFont;
    int previousMode;
    COLORREF previousColor;
};

}  // namespace

GdiplusSurface::GdiplusSurface(HDC target, double scale) : scale_(scale)
{
    record(Gdi::GdipCreateFromHDC(target, &graphics));
    if (graphics == nullptr)
        return;
    record(Gdi::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias));
    if (scale_ != 1)
        record(Gdi::GdipScaleWorldTransform(graphics, static_cast<float>(scale_), static_cast<float>(scale_),
                                            Gdiplus::MatrixOrderPrepend));
}

GdiplusSurface::~GdiplusSurface()
{
    if (graphics != nullptr)
        Gdi::GdipDeleteGraphics(graphics);
}

void GdiplusSurface::record(Gdiplus::GpStatus s)
{
    if (s != Gdiplus::Ok)
        status = s;
}

void GdiplusSurface::fillRectangle(const RectF& rect, const Fill& fill)
{
    Gdiplus::GpStatus made = Gdiplus::Ok;
    const BrushHandle brush = makeBrush(fill, made);
    record(made);
    record(Gdi::GdipFillRectangle(graphics, brush.get(), rect.x, rect.y, rect.width, rect.height));
}

void GdiplusSurface::fillEllipse(const RectF& box, const Fill& fill)
{
    Gdiplus::GpStatus made = Gdiplus::Ok;
    const BrushHandle brush = makeBrush(fill, made);
    record(made);
    record(Gdi::GdipFillEllipse(graphics, brush.get(), box.x, box.y, box.width, box.height));
}

void GdiplusSurface::drawEllipse(const RectF& box, const Pen& pen)
{
    Gdiplus::GpStatus made = Gdiplus::Ok;
    const PenHandle p = makePen(pen, made);
    record(made);
    record(Gdi::GdipDrawEllipse(graphics, p.get(), box.x, box.y, box.width, box.height));
}

void GdiplusSurface::drawLine(PointF from, PointF to, const Pen& pen)
{
    Gdiplus::GpStatus made = Gdiplus::Ok;
    const PenHandle p = makePen(pen, made);
    record(made);
    record(Gdi::GdipDrawLine(graphics, p.get(), from.x, from.y, to.x, to.y));
}

void GdiplusSurface::drawArc(const RectF& box, float startAngle, float sweepAngle, const Pen& pen)
{
    Gdiplus::GpStatus made = Gdiplus::Ok;
    const PenHandle p = makePen(pen, made);
    record(made);
    record(Gdi::GdipDrawArc(graphics, p.get(), box.x, box.y, box.width, box.height, startAngle, sweepAngle));
}

void GdiplusSurface::drawImage(const Bitmap& image)
{
    // One picture pixel to one device pixel, whatever the scale: GDI copies
    // the opaque texture as it is, far faster than GDI+ blends it.
    record(Gdi::GdipFlush(graphics, Gdiplus::FlushIntentionSync));
    HDC dc = nullptr;
    record(Gdi::GdipGetDC(graphics, &dc));
    if (dc == nullptr)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width();
    info.bmiHeader.biHeight = -image.height();  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(image.width()), static_cast<DWORD>(image.height()), 0, 0, 0,
                      static_cast<UINT>(image.height()), image.pixels(), &info, DIB_RGB_COLORS);
    record(Gdi::GdipReleaseDC(graphics, dc));
}

void GdiplusSurface::drawText(const wchar_t* text, const TextRect& rect, int size, Color color, bool bold, bool centred,
                              const wchar_t* face)
{
    // The shapes drawn so far have to be on the device context before the
    // text goes over them.
    record(Gdi::GdipFlush(graphics, Gdiplus::FlushIntentionSync));
    HDC textDc = nullptr;
    record(Gdi::GdipGetDC(graphics, &textDc));
    if (textDc == nullptr)
        return;
    {
        // GDI knows no transform: the box and the font in device pixels.
        const TextRect device = scaled(rect, scale_);
        const int height = scale_ == 1 ? size : static_cast<int>(std::lround(size * scale_));
        const TextState state(textDc, height, color, bold, face);
        RECT box{device.left, device.top, device.right, device.bottom};
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (centred ? DT_CENTER : DT_LEFT);
        textLine(textDc, text, box, format);
    }
    record(Gdi::GdipReleaseDC(graphics, textDc));
}

void GdiplusSurface::textLine(HDC dc, const wchar_t* text, RECT& box, UINT format)
{
    DrawTextW(dc, text, -1, &box, format);
}

}  // namespace Sorvik::Hardware
