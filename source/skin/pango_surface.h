// SPDX-License-Identifier: GPL-3.0-or-later
// The Cairo surface with its text laid out by Pango: a character the face
// lacks is drawn from an installed font that has it (fontconfig's fallback),
// and scripts that join or run right to left are shaped. For pictures that
// show text from outside, such as file names; the faceplate writes only its
// own texts, which its face has, and keeps CairoSurface's.
#pragma once

#include "skin/cairo_surface.h"

namespace Sorvik::Hardware {

class PangoSurface : public CairoSurface {
public:
    using CairoSurface::CairoSurface;

    // Placed as CairoSurface places a line: the face's own ascent and
    // descent centred in the box, so a taller fallback font does not move
    // the baseline.
    void drawText(const wchar_t* text, const TextRect& rect, int size, Color color, bool bold, bool centred,
                  const wchar_t* face) override;
};

}  // namespace Sorvik::Hardware
