// SPDX-License-Identifier: GPL-3.0-or-later
// The rotary knob of "ORIGINAL" and "VINTAGE" and the slide fader of
// "SILVER": one continuous control of a channel strip, drawn from its
// normalized value.
#include "skin/polar.h"
#include "skin/skin.h"

#include <cmath>
#include <numbers>

namespace Sorvik::Hardware {

namespace {

// A disc lit from the upper left: the gradient runs from the top-left corner
// of its box to 70 % across and the full height down.
void litDisc(Surface& g, float cx, float cy, float r, Color from, Color to)
{
    const RectF box{cx - r, cy - r, 2 * r, 2 * r};
    const PointF start{box.x, box.y};
    const PointF end{box.x + 0.7f * box.width, box.y + box.height};
    g.fillEllipse(box, Fill::linear(start, end, from, to));
}

RectF circle(float cx, float cy, float r) { return {cx - r, cy - r, 2 * r, 2 * r}; }

void stroke(Surface& g, float cx, float cy, float r1, float r2, double radians, const Pen& pen)
{
    g.drawLine(polar(cx, cy, r1, radians), polar(cx, cy, r2, radians), pen);
}

}  // namespace

void Skin::knob(Surface& g, float cx, float cy, double value, int appearance, Color scaleColor, Color pointerColor,
                float size)
{
    const bool warm = appearance == Vintage;
    // Every length of the knob, pens included, in proportion to its size.
    const auto s = [size](float length) { return length * size; };

    g.drawArc(circle(cx, cy, s(43)), 135, 270, {scaleColor.withAlpha(0x4B), s(0.7f)});

    for (int i = 0; i <= 20; ++i) {
        const double theta = degrees(13.5 * i - 135);
        if (i % 5 == 0)
            stroke(g, cx, cy, s(39), s(46), theta, {scaleColor, s(1.3f)});
        else
            stroke(g, cx, cy, s(41), s(44), theta, {scaleColor, s(0.7f)});
    }

    // Overlapping translucent discs: a shadow that darkens toward the middle.
    for (int m = 43; m >= 34; --m) {
        const auto alpha = static_cast<std::uint32_t>(8 + (43 - m));
        g.fillEllipse(circle(cx + s(2), cy + s(5), s(static_cast<float>(m))), Fill::solid(Color(alpha << 24)));
    }

    litDisc(g, cx, cy, s(36), 0xFF626860, 0xFF060A09);
    g.drawEllipse(circle(cx, cy, s(36)), {0xFF0B0F0D, s(1)});

    litDisc(g, cx, cy - s(1), s(33), warm ? 0xFF696350 : 0xFF556367, 0xFF0F1313);

    for (int k = 0; k < 48; ++k) {
        const double radians = k * std::numbers::pi / 24;
        const int v = static_cast<int>((std::cos(radians + 0.65) + 1) * 0.5 * 54 + 20);
        const Color shade = warm ? Color::rgb(v + 10, v + 6, v - 3) : Color::rgb(v, v + 7, v + 9);
        stroke(g, cx, cy, s(29), s(33), radians, {shade, s(1.5f)});
    }

    litDisc(g, cx, cy - s(1), s(28), warm ? 0xFF635E4B : 0xFF505F67, warm ? 0xFF1C1D17 : 0xFF161F24);
    g.drawEllipse(circle(cx, cy - s(1), s(28)), {0x64969B8C, s(0.65f)});

    for (int r = 9; r <= 24; r += 3)
        g.drawEllipse(circle(cx, cy - s(1), s(static_cast<float>(r))), {warm ? 0x0AB1A16E : 0x0CC3DAE1, s(0.6f)});

    g.part(Layer::Moving);
    const double phi = degrees(270 * value - 135);
    stroke(g, cx + s(1), cy + s(1), s(12), s(25), phi, {0x91000000, s(4)});
    stroke(g, cx, cy, s(12), s(25), phi, {pointerColor, s(3.3f)});
    stroke(g, cx - s(0.3f), cy - s(0.4f), s(13), s(24), phi, {0x96FFF4C6, s(0.9f)});
}

void Skin::fader(Surface& g, float x, float t, double value, Color tickColor, Color indicatorColor, float travel,
                 float reach)
{
    const float c = t + travel - travel * static_cast<float>(value);

    // Plate, scale and slot run the travel and a margin beyond its ends; the
    // plate reaches 15 beyond the cap's edges at full reach.
    const float half = 19 + 15 * reach;
    g.fillRectangle({x - half, t - 11, 2 * half, travel + 24},
                    Fill::linear({x - half, t - 11}, {x - half, t + (travel + 13)}, 0x50B4BFC5, 0x5AECF1F3));

    for (int i = 0; i <= 10; ++i) {
        const float y = t + travel / 10 * static_cast<float>(i);
        const bool major = i % 5 == 0;
        const float length = (major ? 11.0f : 5.0f) * reach;
        const Pen pen{tickColor, major ? 1.0f : 0.6f};
        g.drawLine({x - 19 - length, y}, {x - 19, y}, pen);
        g.drawLine({x + 19, y}, {x + 19 + length, y}, pen);
    }

    g.drawLine({x - 4, t - 5}, {x - 4, t + (travel + 5)}, {0xFF68747B, 1.5f});
    g.drawLine({x + 5, t - 5}, {x + 5, t + (travel + 5)}, {0xFFF3F8FA, 1.3f});
    g.fillRectangle({x - 3, t - 5, 7, travel + 10}, Fill::solid(0xFF0C151A));
    g.drawLine({x - 2, t - 4}, {x - 2, t + (travel + 4)}, {0xFF03080D, 1});

    // The cap, its shadow first.
    g.part(Layer::Moving);
    for (int n = 5; n >= 0; --n) {
        const float f = static_cast<float>(n);
        g.fillRectangle({x - 19 - 0.7f * f, c - 5 - 0.4f * f, 40 + 1.4f * f, 22 + 0.8f * f}, Fill::solid(0x0C000000));
    }

    g.fillRectangle({x - 19, c - 12, 38, 26}, Fill::linear({x - 19, c - 12}, {x - 19, c + 14}, 0xFF1B252C, 0xFF687A85));
    g.fillRectangle({x - 18, c - 12, 36, 22}, Fill::linear({x - 18, c - 12}, {x - 18, c + 10}, 0xFFFCFDFA, 0xFF718490));
    g.fillRectangle({x - 17, c - 10, 34, 8}, Fill::linear({x - 17, c - 10}, {x - 17, c - 2}, 0xFFF8F9F4, 0xFFBFCCD4));
    g.fillRectangle({x - 17, c, 34, 9}, Fill::linear({x - 17, c}, {x - 17, c + 9}, 0xFFA1B3BE, 0xFFEDF3F6));

    for (int i = -2; i <= 2; ++i) {
        const float y = c + 3.0f * static_cast<float>(i);
        g.drawLine({x - 15, y}, {x + 15, y}, {0x504F6472, 0.7f});
    }

    g.drawLine({x - 17, c - 1}, {x + 17, c - 1}, {0xFF101F28, 3.4f});
    g.drawLine({x - 16, c - 1}, {x + 16, c - 1}, {indicatorColor, 1.7f});

    g.drawLine({x - 18, c - 12}, {x + 17, c - 12}, {0xFFFFFFFF, 1});
    g.drawLine({x - 18, c + 10}, {x + 18, c + 10}, {0xFF516674, 1});
}

}  // namespace Sorvik::Hardware
