// SPDX-License-Identifier: GPL-3.0-or-later
// The GDI+ surface whose text falls back to another installed family for a
// character the face lacks (GDI draws the face's box for it, and wine links
// no fonts to Arial). For pictures that show text from outside, such as file
// names; the faceplate writes only its own texts, which its faces have, and
// keeps GdiplusSurface's.
#pragma once

#include "skin/gdiplus_surface.h"

namespace Sorvik::Hardware {

class GdiplusFallbackSurface : public GdiplusSurface {
public:
    using GdiplusSurface::GdiplusSurface;

protected:
    // A line the face covers is drawn as GdiplusSurface draws it. Otherwise
    // it is cut into runs, each in the face or in the first family that has
    // its characters (a few common fallback families first, then every
    // installed one), on the face's baseline, placed in the box as
    // DrawTextW places a line. Characters beyond the Basic Multilingual
    // Plane stay in the face.
    void textLine(HDC dc, const wchar_t* text, RECT& box, UINT format) override;
};

}  // namespace Sorvik::Hardware
