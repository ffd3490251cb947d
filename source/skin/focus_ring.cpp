// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's focus ring: a band around the focused control's face, in a
// colour each look wears as its own accent (the lamp's amber on the dark
// plate, a lacquer orange on the olive one, an enamel blue on the silver
// one).
#include "panel/layout.h"
#include "skin/skin.h"

namespace Sorvik::Hardware {

namespace {

// The band covers the 2 panel pixels just outside the face (a key's dark
// rim among them): the narrowest gap the panel table keeps between controls
// is 4 pixels, so a ring drawn or taken away touches no other control, its
// antialiased edge included.
constexpr float ringGap = 0;
constexpr float ringWidth = 2;

Color ringColor(int appearance)
{
    if (appearance == Vintage)
        return 0xFFE8683C;
    if (appearance == Silver)
        return 0xFF1D5F9E;
    return 0xFFF2B33D;
}

// A frame of solid bands: crisp at whole scales, where lines would blur.
void frame(Surface& g, const RectF& outer, float width, Color color)
{
    const Fill fill = Fill::solid(color);
    g.fillRectangle({outer.x, outer.y, outer.width, width}, fill);
    g.fillRectangle({outer.x, outer.y + outer.height - width, outer.width, width}, fill);
    g.fillRectangle({outer.x, outer.y + width, width, outer.height - 2 * width}, fill);
    g.fillRectangle({outer.x + outer.width - width, outer.y + width, width, outer.height - 2 * width}, fill);
}

}  // namespace

void Skin::focusRing(Surface& g, const Panel::Element& element, int appearance)
{
    const Panel::Rect& face = element.face;
    const float out = ringGap + ringWidth;
    const RectF outer{static_cast<float>(face.x) - out, static_cast<float>(face.y) - out,
                      static_cast<float>(face.width) + 2 * out, static_cast<float>(face.height) + 2 * out};
    frame(g, outer, ringWidth, ringColor(appearance));
}

}  // namespace Sorvik::Hardware
