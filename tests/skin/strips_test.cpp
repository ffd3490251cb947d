// SPDX-License-Identifier: GPL-3.0-or-later
// Channel strips and the position meter as recorded.
#include "recording_queries.h"

#include "panel/layout.h"
#include "skin/skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace Sorvik::Hardware {
namespace {

using namespace Testing;

// Strip k showing its own parameter, or the one given.
std::vector<Operation> strip(int k, double value, int appearance = 0, int shown = -1)
{
    RecordingSurface g;
    const auto tag = static_cast<std::uint32_t>(shown < 0 ? k : shown);
    Skin::strip(g, k, tag, value, appearance, Skin::palette(appearance));
    return g.operations;
}

// The readout is the last text of a strip.
std::wstring readout(int k, double value)
{
    const auto texts = ofKind(strip(k, value), Kind::Text);
    return texts.back().text;
}

TEST(Strip, ReadoutShowsThePlainValueWithTwoDecimals)
{
    const ParamValues defaults = Mini::defaults();
    const wchar_t* atDefaults[7] = {L"0.49 Hz", L"0.00 %", L"90.00 %", L"16.67 %", L"0.00 dB", L"0.00 dB", L"5.45 ms"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(readout(k, defaults[k]), atDefaults[k]) << k;

    struct Case {
        int k;
        double value;
        const wchar_t* text;
    } cases[] = {
        {Rate, 0, L"0.05 Hz"},       {Rate, 1, L"2.00 Hz"},
        {Rate, 0.75, L"0.80 Hz"},    {Pan, 0, L"-100.00 %"},
        {Pan, 1, L"100.00 %"},       {Pan, 1.0000001, L"100.00 %"},
        {Input, -0.3, L"-24.00 dB"}, {Output, 0, L"-24.00 dB"},
        {Slew, 1, L"50.00 ms"},      {Depth, std::numeric_limits<double>::quiet_NaN(), L"0.00 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readout(c.k, c.value), c.text) << c.k << " " << c.value;
}

// At Tempo the Rate strip shows the note value: the knob at its place in
// the list, the readout its name, the sub-label says so.
TEST(Strip, TheRateStripShowingTheNoteValue)
{
    struct Case {
        double value;
        const wchar_t* text;
    } cases[] = {{0, L"4/1"}, {3.0 / 17, L"1/1"}, {13.0 / 17, L"1/8T"}, {1, L"1/32"}, {0.5, L"1/4"}};
    for (const Case& c : cases) {
        const auto ops = strip(Rate, c.value, 0, Note);
        const auto texts = ofKind(ops, Kind::Text);
        EXPECT_EQ(texts.back().text, c.text) << c.value;
        EXPECT_EQ(texts[2].text, L"P1 / NOTE VALUE");
        EXPECT_EQ(texts[1].text, L"RATE");
        EXPECT_EQ(linesWithPen(ops, Skin::palette(0).pointerColor, 3.3f),
                  linesWithPen(strip(Rate, c.value), Skin::palette(0).pointerColor, 3.3f))
            << "the knob turns as far as for a Rate of the same value";
    }
}

std::vector<Operation> smallControl(int index, double value, int appearance = 0)
{
    RecordingSurface g;
    Skin::smallControl(g, Panel::element(Panel::Area::SmallControl, index), value, appearance,
                       Skin::palette(appearance));
    return g.operations;
}

TEST(SmallControl, TitleAndReadoutOfItsParameter)
{
    struct Case {
        int index;
        double value;
        const wchar_t *title, *readout;
    } cases[] = {
        {0, 0.0, L"PHASE", L"0.00 \u00B0"}, {0, 0.25, L"PHASE", L"90.00 \u00B0"}, {0, 1.0, L"PHASE", L"360.00 \u00B0"},
        {1, 0.0, L"SMOOTH", L"0.00 %"},     {1, 0.333, L"SMOOTH", L"33.30 %"},    {2, 1.0, L"MIX", L"100.00 %"},
        {2, 0.5, L"MIX", L"50.00 %"},       {3, 1.0, L"WIDTH", L"100.00 %"},      {3, 0.0, L"WIDTH", L"0.00 %"},
    };
    for (const Case& c : cases) {
        const auto texts = ofKind(smallControl(c.index, c.value), Kind::Text);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1].text, c.title);
        EXPECT_EQ(texts[2].text, c.readout);
        EXPECT_EQ(texts[2].face, L"Consolas");
    }
}

// The knob of the strips at 0.6 of their size, or smaller to fit a narrower
// slot (its scale's outer ticks, 92 of the strips' pixels across, as wide as
// the slot), centred in the element's slot on Phase's line; SILVER's fader has the travel of the panel table, a
// full scale in Phase's slot and a shorter one in the narrower slots, its
// plate as wide as the slot, and its cap stays the strips' in both.
TEST(SmallControl, ASmallKnobOrAShortFaderInItsSlot)
{
    struct Case {
        int index;
        float cx;
        float plateWidth;
        float size;
    } cases[] = {{0, 738, 68, 0.6f}, {1, 64, 48, 48.0f / 92}, {2, 194, 48, 48.0f / 92}, {3, 324, 48, 48.0f / 92}};
    for (const Case& c : cases) {
        const auto knob = ofKind(smallControl(c.index, 0.5, 1), Kind::DrawArc);
        ASSERT_EQ(knob.size(), 1u);
        EXPECT_NEAR(knob[0].rect.width, 86 * c.size, 1e-4);
        EXPECT_NEAR(knob[0].rect.x + knob[0].rect.width / 2, c.cx, 1e-4);
        EXPECT_NEAR(knob[0].rect.y + knob[0].rect.height / 2, 472, 1e-4);

        const auto silver = smallControl(c.index, 1, 2);
        EXPECT_TRUE(ofKind(silver, Kind::DrawArc).empty());
        const auto index = linesWithPen(silver, Skin::palette(2).pointerColor, 1.7f);
        ASSERT_EQ(index.size(), 1u);
        EXPECT_EQ(index[0].from.y, 456 - 1) << "value 1 at the top of the travel";
        EXPECT_EQ(linesWithPen(smallControl(c.index, 0, 2), Skin::palette(2).pointerColor, 1.7f)[0].from.y,
                  456 + 40 - 1);
        const auto fills = ofKind(silver, Kind::FillRectangle);
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills[0].rect, (RectF{c.cx - c.plateWidth / 2, 445, c.plateWidth, 64})) << "the plate";
        EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const Operation& op) {
            return op.rect == RectF{c.cx - 19, 444, 38, 26};
        })) << "the cap";
    }
}

TEST(Strip, ReadoutWindowAndTextPlacement)
{
    const auto ops = strip(3, 0.5);
    const auto texts = ofKind(ops, Kind::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, L"CONTOUR");
    EXPECT_EQ(texts[0].textRect, (TextRect{388, 196, 492, 217}));
    EXPECT_EQ(texts[1].textRect, (TextRect{388, 195, 492, 216}));
    EXPECT_EQ(texts[2].text, L"P4 / GAIN LAW");
    EXPECT_EQ(texts[2].textRect, (TextRect{388, 216, 492, 231}));
    EXPECT_EQ(texts[3].textRect, (TextRect{393, 343, 487, 366}));
    EXPECT_EQ(texts[3].face, L"Consolas");
    EXPECT_EQ(texts[3].size, 11);
    EXPECT_FALSE(texts[3].bold);

    const auto fills = ofKind(ops, Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].rect, (RectF{393, 342, 94, 25}));
    EXPECT_EQ(fills[2].fill, Fill::linear({396, 345}, {396, 353}, 0x1883A593, 0x0018302B));
}

TEST(Strip, ControlAndColoursByAppearance)
{
    struct Case {
        int appearance;
        bool knob;
        Color titleShadow, readout;
    } cases[] = {
        {0, true, 0xFF090D0D, 0xFFB5D8C6},
        {1, true, 0xFF090D0D, 0xFFD5D29A},
        {2, false, 0xFFFFFFFF, 0xFFB5D8C6},
    };
    for (const Case& c : cases) {
        const auto ops = strip(1, 0.5, c.appearance);
        const auto texts = ofKind(ops, Kind::Text);
        EXPECT_EQ(texts[0].color, c.titleShadow) << c.appearance;
        EXPECT_EQ(texts[1].color, Skin::palette(c.appearance).labelColor);
        EXPECT_EQ(texts[3].color, c.readout);
        // A knob has its scale arc; a fader has none.
        EXPECT_EQ(ofKind(ops, Kind::DrawArc).size(), c.knob ? 1u : 0u) << c.appearance;
        const Color pointer = Skin::palette(c.appearance).pointerColor;
        EXPECT_EQ(linesWithPen(ops, pointer, c.knob ? 3.3f : 1.7f).size(), 1u) << c.appearance;
    }
}

TEST(Strip, ControlGetsTheValueUncleaned)
{
    // Above 1 the readout stops at the maximum while the pointer turns on.
    const auto pointers = linesWithPen(strip(1, 1.1), Skin::palette(0).pointerColor, 3.3f);
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_NEAR(pointers[0].to.x, 208 + 7.7254f, 1e-3);
    EXPECT_NEAR(pointers[0].to.y, 279 + 23.7764f, 1e-3);

    // Not a number at all: drawn like 0.
    const auto nan =
        linesWithPen(strip(1, std::numeric_limits<double>::quiet_NaN()), Skin::palette(0).pointerColor, 3.3f);
    const auto zero = linesWithPen(strip(1, 0), Skin::palette(0).pointerColor, 3.3f);
    ASSERT_EQ(nan.size(), 1u);
    EXPECT_EQ(nan[0], zero[0]);
}

TEST(Strip, GroovesOnlyLeftOfRateAndSlew)
{
    for (int k = 0; k < 7; ++k) {
        const auto dark = linesWithPen(strip(k, 0.5), 0x37000000, 1);
        const auto light = linesWithPen(strip(k, 0.5), 0x14FFFFFF, 1);
        const bool grooved = k == 0 || k == 6;
        ASSERT_EQ(dark.size(), grooved ? 1u : 0u) << k;
        ASSERT_EQ(light.size(), grooved ? 1u : 0u) << k;
        if (grooved) {
            const float x = k == 0 ? 35 : 731;
            EXPECT_EQ(dark[0].from, (PointF{x, 192}));
            EXPECT_EQ(dark[0].to, (PointF{x, 365}));
            EXPECT_EQ(light[0].from.x, x + 1);
        }
    }
}

TEST(Meter, NeedleTipAtRadius44FromThePivot)
{
    struct Case {
        double meter;
        float x, y;
    } cases[] = {
        {0, 586.15f, 434.34f},   {0.5, 625, 411},          {1, 663.85f, 434.34f},
        {1.5, 663.85f, 434.34f}, {-0.2, 586.15f, 434.34f}, {std::numeric_limits<double>::quiet_NaN(), 586.15f, 434.34f},
    };
    for (const Case& c : cases) {
        RecordingSurface g;
        Skin::meter(g, c.meter);
        const auto needle = linesWithPen(g.operations, 0xFF88341B, 1.5f);
        ASSERT_EQ(needle.size(), 1u);
        EXPECT_EQ(needle[0].from, (PointF{625, 455}));
        EXPECT_NEAR(needle[0].to.x, c.x, 0.01) << c.meter;
        EXPECT_NEAR(needle[0].to.y, c.y, 0.01) << c.meter;
    }
}

TEST(Meter, ScaleSpans124DegreesWithNineTicks)
{
    RecordingSurface g;
    Skin::meter(g, 0.5);
    const auto arcs = ofKind(g.operations, Kind::DrawArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].rect, (RectF{578, 407, 94, 94}));
    EXPECT_EQ(arcs[0].startAngle, 208);
    EXPECT_EQ(arcs[0].sweepAngle, 124);
    const auto ticks = linesWithPen(g.operations, 0xFF4C4932, 0.8f);
    ASSERT_EQ(ticks.size(), 9u);
    EXPECT_NEAR(ticks[0].to.x, 625 - 41.4987f, 1e-3);  // 47 at -62 degrees
    EXPECT_NEAR(ticks[4].from.y, 454 - 42, 1e-4);
    EXPECT_EQ(textAt(g.operations, {578, 462, 670, 479}), L"CONTROL");
}

}  // namespace
}  // namespace Sorvik::Hardware
