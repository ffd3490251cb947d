// SPDX-License-Identifier: GPL-3.0-or-later
// The host's marks on a control (params/indication.h), inside its face's top
// corners so that they touch no other control: at the left a band for a
// mapped controller, at the right a lamp for the automation: a ring while
// the host has automation, lit while it plays it, lit with a bright centre
// while it records, a ring struck through while the user overrides it.
#include "panel/layout.h"
#include "skin/skin.h"

namespace Sorvik::Hardware {

namespace {

constexpr float inset = 2;
constexpr float bandLength = 16;
constexpr float bandHeight = 3;
constexpr float lamp = 8;

// The panel's own colours where the host names none.
Color mapColorOf(const Indication& i) { return i.mapColor != 0 ? i.mapColor : 0xFF3D9BF2; }

Color automationColorOf(const Indication& i)
{
    if (i.automationColor != 0)
        return i.automationColor;
    switch (i.automation) {
    case Automation::Playing:
        return 0xFF3DC25A;
    case Automation::Recording:
        return 0xFFE0403A;
    case Automation::Overriding:
        return 0xFFF2A33D;
    case Automation::Present:
    case Automation::None:
        break;
    }
    return 0xFFB0B0B0;
}

void automationLamp(Surface& g, const RectF& box, const Indication& i)
{
    const Color color = automationColorOf(i);
    const Pen ring{color, 1.5f};
    switch (i.automation) {
    case Automation::None:
        return;
    case Automation::Present:
        g.drawEllipse(box, ring);
        return;
    case Automation::Playing:
        g.fillEllipse(box, Fill::solid(color));
        return;
    case Automation::Recording:
        g.fillEllipse(box, Fill::solid(color));
        g.fillEllipse({box.x + 2.5f, box.y + 2.5f, box.width - 5, box.height - 5}, Fill::solid(0xFFFFFFFF));
        return;
    case Automation::Overriding:
        g.drawEllipse(box, ring);
        g.drawLine({box.x, box.y + box.height}, {box.x + box.width, box.y}, ring);
        return;
    }
}

}  // namespace

void Skin::indicationMarks(Surface& g, const Panel::Element& element, const Indication& indication)
{
    const Panel::Rect& face = element.face;
    const float left = static_cast<float>(face.x) + inset;
    const float top = static_cast<float>(face.y) + inset;
    if (indication.mapped)
        g.fillRectangle({left, top, bandLength, bandHeight}, Fill::solid(mapColorOf(indication)));
    automationLamp(g, {static_cast<float>(face.right()) - inset - lamp, top, lamp, lamp}, indication);
}

}  // namespace Sorvik::Hardware
