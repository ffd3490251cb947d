// SPDX-License-Identifier: GPL-3.0-or-later
// The seven channel strips (title, sub-label, control and readout of tags 0
// to 6, Note in the Rate strip at Tempo), the small controls (Phase, Smooth,
// Mix) and the position meter with its needle.
#include "panel/layout.h"
#include "params/value_text.h"
#include "skin/polar.h"
#include "skin/draw_helpers.h"
#include "skin/skin.h"
#include "skin/wide_text.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <iterator>

namespace Sorvik::Hardware {

namespace {

struct StripLabels {
    const wchar_t* title;
    const wchar_t* subLabel;
};

constexpr StripLabels stripLabels[] = {
    {L"RATE", L"P1 / BASE Hz"},     {L"PAN", L"P2 / POSITION"}, {L"DEPTH", L"P3 / EXCURSION"},
    {L"CONTOUR", L"P4 / GAIN LAW"}, {L"INPUT", L"P5 / LEVEL"},  {L"OUTPUT", L"DIGITAL TRIM *"},
    {L"SLEW", L"EDGE ROUNDING"},
};
static_assert(std::size(stripLabels) == Panel::columnCount);
// The Rate strip while it sets the note value.
constexpr StripLabels noteLabels{L"RATE", L"P1 / NOTE VALUE"};

struct StripColors {
    Color titleShadow;
    Color underline;
    Color readout;
};

const StripColors& stripColors(int appearance)
{
    static constexpr StripColors original{0xFF090D0D, 0xFF67715E, 0xFFB5D8C6};
    static constexpr StripColors vintage{0xFF090D0D, 0xFF67715E, 0xFFD5D29A};
    static constexpr StripColors silver{0xFFFFFFFF, 0xFFF9FDFD, 0xFFB5D8C6};
    return appearance == Vintage ? vintage : appearance == Silver ? silver : original;
}

// The host's own text of the value: a note value by its name, any other
// value as the plain value with two decimals and the unit (the base rate
// for Rate, whatever the Range).
void readoutText(std::uint32_t tag, double value, wchar_t (&out)[64]) { widen(formatValue(tag, value).data(), out); }

// A title engraved into the panel: its shadow a pixel below it.
void engraved(Surface& g, const wchar_t* title, const RectF& box, const StripColors& colors, Color labelColor)
{
    arial(g, title, {box.x, box.y + 1, box.width, box.height}, 10, colors.titleShadow, true, true);
    arial(g, title, box, 10, labelColor, true, true);
}

// The readout's window, a dark glass with a glare, in `box`; then its text,
// which changes with the value.
void readout(Surface& g, const RectF& box, const StripColors& colors, std::uint32_t tag, double value)
{
    const float x = box.x, y = box.y, w = box.width;
    g.fillRectangle(box, Fill::solid(0xFF081215));
    g.drawLine({x, y + 25}, {x + w, y + 25}, {colors.underline, 0.8f});
    verticalGradient(g, {x + 2, y + 2, w - 4, 20}, 0xFF0E1E20, 0xFF1F302D);
    verticalGradient(g, {x + 3, y + 3, w - 6, 8}, 0x1883A593, 0x0018302B);

    g.part(Layer::Moving);
    wchar_t text[64];
    readoutText(tag, value, text);
    Skin::text(g, text, x, y + 1, w, 23, 11, colors.readout, false, true, L"Consolas");
}

// Out-of-range values turn a control past its ends; only a value that is
// not a number at all is taken as 0, so it cannot reach the rasteriser.
double controlValue(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

const Skin::Palette& Skin::palette(int appearance)
{
    static constexpr Palette original{0xFFF3B24D, 0xFF86A0A7, 0xFFCBD7D6};
    static constexpr Palette vintage{0xFFEFDDA7, 0xFFADAB89, 0xFFDCD2AA};
    static constexpr Palette silver{0xFF1F647D, 0xFF435A65, 0xFF2B3E46};
    return appearance == Vintage ? vintage : appearance == Silver ? silver : original;
}

void Skin::strip(Surface& g, int k, std::uint32_t tag, double value, int appearance, const Palette& palette)
{
    // The strip's column in the panel table: x0 its left edge, top the top
    // of its title.
    const Panel::Element& element = Panel::element(Panel::Area::Column, k);
    const RectF column = rectF(element.face);
    const float x0 = column.x;
    const float top = column.y;
    const StripLabels& labels = tag == Note ? noteLabels : stripLabels[k];
    const StripColors& colors = stripColors(appearance);
    // A column that sets another parameter at Tempo names the one it shows.
    const bool labelMoves = element.atTempo.kind != Panel::Target::Kind::Nothing;

    g.part(Layer::Fixed);
    engraved(g, labels.title, {x0, top, 104, 21}, colors, palette.labelColor);
    g.part(labelMoves ? Layer::Moving : Layer::Fixed);
    arial(g, labels.subLabel, {x0, top + 21, 104, 15}, 8, palette.scaleColor, false, true);
    g.part(Layer::Fixed);

    // Grooves at the outer edges of the group: left of RATE, and between
    // OUTPUT and SLEW.
    if (k == 0 || k == 6) {
        g.drawLine({x0 - 5, top - 3}, {x0 - 5, top + 170}, {0x37000000, 1});
        g.drawLine({x0 - 4, top - 3}, {x0 - 4, top + 170}, {0x14FFFFFF, 1});
    }

    if (appearance == Silver) {
        // The fader's plate reaches up over the sub-label's box.
        g.part(labelMoves ? Layer::Over : Layer::Fixed);
        fader(g, x0 + 52, top + 45, controlValue(value), palette.scaleColor, palette.pointerColor,
              static_cast<float>(element.travel));
    } else {
        knob(g, x0 + 52, top + 84, controlValue(value), appearance, palette.scaleColor, palette.pointerColor);
    }

    // The readout's window lies over the lowest reach of the fader cap's
    // shadow.
    g.part(Layer::Over);
    readout(g, {x0 + 5, top + 147, 94, 25}, colors, tag, value);
}

void Skin::smallControl(Surface& g, const Panel::Element& element, double value, int appearance, const Palette& palette)
{
    // The knob or fader stands in the middle of the face's slot; title and
    // readout fill the rest of the face beside it, 2 pixels in from its right.
    const RectF face = rectF(element.face);
    const float slot = static_cast<float>(element.slot);
    const float cx = face.x + slot / 2;
    const RectF beside{face.x + slot + 2, face.y, face.width - slot - 4, face.height};
    const std::uint32_t tag = element.target.value;
    const StripColors& colors = stripColors(appearance);
    // The fader's plate spans the slot: Phase's is the strips' full scale, a
    // narrower slot has shorter ticks beside the same cap.
    const float reach = std::min(1.0f, (slot / 2 - 19) / 15);
    // The knob's scale fills a narrow slot and no more.
    const float size = std::min(0.6f, slot / 92);

    g.part(Layer::Fixed);
    wchar_t title[32];
    widen(Mini::specs[tag].name, title);
    for (wchar_t* c = title; *c != 0; ++c)
        *c = static_cast<wchar_t>(std::towupper(*c));
    engraved(g, title, {beside.x, face.y + 10, beside.width, 21}, colors, palette.labelColor);
    if (appearance == Silver)
        fader(g, cx, face.y + 20, controlValue(value), palette.scaleColor, palette.pointerColor,
              static_cast<float>(element.travel), reach);
    else
        knob(g, cx, face.y + 36, controlValue(value), appearance, palette.scaleColor, palette.pointerColor, size);

    g.part(Layer::Fixed);
    readout(g, {beside.x, face.y + 34, beside.width, 25}, colors, tag, value);
}

void Skin::numberDisplay(Surface& g, const Panel::Element& element, double value, int appearance,
                         const Palette& palette)
{
    const RectF face = rectF(element.face);
    const std::uint32_t tag = element.target.value;
    g.part(Layer::Fixed);
    wchar_t title[32];
    widen(Mini::specs[tag].name, title);
    for (wchar_t* c = title; *c != 0; ++c)
        *c = static_cast<wchar_t>(std::towupper(*c));
    arial(g, title, {face.x - 3, face.y - 20, face.width + 6, 17}, 9, palette.scaleColor, true, true);
    // The window as tall as a readout's, in the middle of the key's height.
    readout(g, {face.x, face.y + 2, face.width, 25}, stripColors(appearance), tag, value);
}

void Skin::meter(Surface& g, double meterValue)
{
    // The case in the panel table; the scale's centre sits 63 right of its
    // left edge and 67 below its top.
    const RectF box = rectF(Panel::element(Panel::Area::Meter).face);
    const float x = box.x;
    const float y = box.y;
    const float cx = x + 63;
    const float cy = y + 67;

    g.part(Layer::Fixed);
    verticalGradient(g, box, 0xFF081315, 0xFF4F5B56);
    verticalGradient(g, {x + 4, y + 4, 117, 94}, 0xFFE2D6AC, 0xFFA89F7E);

    g.drawArc({x + 16, y + 20, 94, 94}, 208, 124, {0xFF41422F, 1});
    for (int i = 0; i <= 8; ++i) {
        const double theta = degrees(15.5 * i - 62);
        g.drawLine(polar(cx, cy, 42, theta), polar(cx, cy, 47, theta), {0xFF4C4932, 0.8f});
    }

    // The needle pivots a pixel below the scale's centre, under the pivot's cap.
    g.part(Layer::Moving);
    const double m = clamp01(meterValue);
    const double theta = degrees(124 * m - 62);
    g.drawLine({cx, cy + 1}, polar(cx, cy + 1, 44, theta), {0xFF88341B, 1.5f});

    g.part(Layer::Over);
    g.fillEllipse({cx - 4, cy - 3, 8, 8}, Fill::linear({cx - 4, cy - 3}, {x + 64.6f, cy + 5}, 0xFF55593F, 0xFF152522));
    arial(g, L"CONTROL", {x + 16, y + 75, 92, 17}, 8, 0xFF40422F, true, true);
}

}  // namespace Sorvik::Hardware
