// SPDX-License-Identifier: GPL-3.0-or-later
// Knob and fader geometry as recorded.
#include "recording_queries.h"

#include "skin/skin.h"

#include <gtest/gtest.h>

namespace Sorvik::Hardware {
namespace {

using namespace Testing;

constexpr Color scale = 0xFF86A0A7;
constexpr Color pointer = 0xFFF3B24D;

std::vector<Operation> knob(double value, int appearance = 0, float cx = 92, float cy = 279)
{
    RecordingSurface g;
    Skin::knob(g, cx, cy, value, appearance, scale, pointer);
    return g.operations;
}

TEST(Knob, PointerRunsFromRadius12To25AtItsAngle)
{
    struct Case {
        double value;
        float dx, dy;  // outer end relative to the centre
    } cases[] = {
        {0, -17.6777f, 17.6777f}, {0.5, 0, -25},
        {1, 17.6777f, 17.6777f},  {-0.1, -7.7254f, 23.7764f},  // past the ends of the scale: not clamped
        {1.1, 7.7254f, 23.7764f},
    };
    for (const Case& c : cases) {
        const auto pointers = linesWithPen(knob(c.value), pointer, 3.3f);
        ASSERT_EQ(pointers.size(), 1u) << c.value;
        EXPECT_NEAR(pointers[0].to.x, 92 + c.dx, 1e-3) << c.value;
        EXPECT_NEAR(pointers[0].to.y, 279 + c.dy, 1e-3) << c.value;
        EXPECT_NEAR(pointers[0].from.x, 92 + c.dx * 12 / 25, 1e-3) << c.value;
        EXPECT_NEAR(pointers[0].from.y, 279 + c.dy * 12 / 25, 1e-3) << c.value;
    }

    // The shadow sits a pixel down and right, the glint inside the pointer.
    const auto shadow = linesWithPen(knob(0.5), 0x91000000, 4);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].to, (PointF{93, 255}));
    const auto glint = linesWithPen(knob(0.5), 0x96FFF4C6, 0.9f);
    ASSERT_EQ(glint.size(), 1u);
    EXPECT_NEAR(glint[0].to.y, 279 - 0.4f - 24, 1e-4);
}

TEST(Knob, ScaleArcIsFaintWhileItsTicksKeepTheirAlpha)
{
    const auto ops = knob(0.3);
    const auto arcs = ofKind(ops, Kind::DrawArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].pen, (Pen{0x4B86A0A7, 0.7f}));
    EXPECT_EQ(arcs[0].rect, (RectF{49, 236, 86, 86}));
    EXPECT_EQ(arcs[0].startAngle, 135);
    EXPECT_EQ(arcs[0].sweepAngle, 270);

    const auto major = linesWithPen(ops, scale, 1.3f);
    const auto minor = linesWithPen(ops, scale, 0.7f);
    ASSERT_EQ(major.size(), 5u);
    EXPECT_EQ(minor.size(), 16u);
    // The first major tick at -135 degrees, from radius 39 to 46.
    EXPECT_NEAR(major[0].from.x, 92 - 27.5772f, 1e-3);
    EXPECT_NEAR(major[0].to.y, 279 + 32.5269f, 1e-3);
    // The middle one straight up.
    EXPECT_NEAR(major[2].to.x, 92, 1e-4);
    EXPECT_NEAR(major[2].to.y, 279 - 46, 1e-4);
}

TEST(Knob, OnlyVintageIsWarm)
{
    struct Case {
        int appearance;
        Color cap, knurl0;
    } cases[] = {
        {0, 0xFF556367, 0xFF444B4D},
        {1, 0xFF696350, 0xFF4E4A41},
        {2, 0xFF556367, 0xFF444B4D},
        {5, 0xFF556367, 0xFF444B4D},
    };
    for (const Case& c : cases) {
        const auto ops = knob(0.5, c.appearance);
        const auto discs = ofKind(ops, Kind::FillEllipse);
        // Ten shadow discs, then skirt, cap and face.
        ASSERT_EQ(discs.size(), 13u);
        EXPECT_EQ(discs[11].rect, (RectF{59, 245, 66, 66}));
        EXPECT_EQ(discs[11].fill.from, c.cap) << c.appearance;
        const auto knurls = linesWithPen(ops, c.knurl0, 1.5f);
        EXPECT_FALSE(knurls.empty()) << c.appearance;
    }
}

TEST(Knob, ShadowDarkensTowardTheMiddle)
{
    const auto discs = ofKind(knob(0.5), Kind::FillEllipse);
    for (int i = 0; i < 10; ++i) {
        const float m = static_cast<float>(43 - i);
        EXPECT_EQ(discs[i].fill, Fill::solid(Color(static_cast<std::uint32_t>(8 + i) << 24)));
        EXPECT_EQ(discs[i].rect, (RectF{92 - m + 2, 279 - m + 5, 2 * m, 2 * m}));
    }
    // The skirt's gradient is lit from the upper left.
    const Fill& skirt = discs[10].fill;
    EXPECT_TRUE(skirt.gradient);
    EXPECT_EQ(skirt.start, (PointF{56, 243}));
    EXPECT_NEAR(skirt.end.x, 106.4f, 1e-4);
    EXPECT_EQ(skirt.end.y, 315);
    EXPECT_EQ(skirt.from, Color(0xFF626860));
    EXPECT_EQ(skirt.to, Color(0xFF060A09));
}

// The Phase control's knob: every length and pen of the strips' knob, in
// proportion about the same centre.
TEST(Knob, ASmallerKnobIsTheSameKnobInProportion)
{
    constexpr float cx = 738, cy = 472, size = 0.6f;
    const auto around = [&](PointF p) { return PointF{cx + (p.x - cx) * size, cy + (p.y - cy) * size}; };
    for (int appearance : {0, 1}) {
        RecordingSurface full, small;
        Skin::knob(full, cx, cy, 0.3, appearance, scale, pointer);
        Skin::knob(small, cx, cy, 0.3, appearance, scale, pointer, size);
        ASSERT_EQ(small.operations.size(), full.operations.size());
        for (std::size_t i = 0; i < full.operations.size(); ++i) {
            const Operation& a = full.operations[i];
            const Operation& b = small.operations[i];
            ASSERT_EQ(b.kind, a.kind) << i;
            EXPECT_EQ(b.pen.color, a.pen.color) << i;
            if (a.kind == Kind::DrawLine || a.kind == Kind::DrawArc || a.kind == Kind::DrawEllipse) {
                EXPECT_NEAR(b.pen.width, a.pen.width * size, 1e-5) << i;
            }
            EXPECT_EQ(b.fill.from, a.fill.from) << i;
            std::vector<std::pair<PointF, PointF>> points{{a.from, b.from}, {a.to, b.to}};
            if (a.kind != Kind::DrawLine)
                points = {{{a.rect.x, a.rect.y}, {b.rect.x, b.rect.y}},
                          {{a.rect.x + a.rect.width, a.rect.y + a.rect.height},
                           {b.rect.x + b.rect.width, b.rect.y + b.rect.height}}};
            if (a.fill.gradient)
                points.push_back({a.fill.start, b.fill.start});
            for (auto [p, q] : points) {
                EXPECT_NEAR(q.x, around(p).x, 1e-3) << i;
                EXPECT_NEAR(q.y, around(p).y, 1e-3) << i;
            }
        }
    }
}

std::vector<Operation> fader(double value, float x = 672, float t = 240, float travel = 86)
{
    RecordingSurface g;
    Skin::fader(g, x, t, value, scale, pointer, travel);
    return g.operations;
}

const Operation& capFace(const std::vector<Operation>& ops)
{
    for (const Operation& op : ops)
        if (op.kind == Kind::FillRectangle && op.fill.from == Color(0xFFFCFDFA))
            return op;
    throw std::runtime_error("no cap face");
}

TEST(Fader, CapTravelsEightySixPixels)
{
    struct Case {
        double value;
        float centre;
    } cases[] = {{1, 240}, {0, 326}, {0.5, 283}, {1.5, 197}, {-0.5, 369}};
    for (const Case& c : cases) {
        const auto ops = fader(c.value);
        const Operation& face = capFace(ops);
        EXPECT_FLOAT_EQ(face.rect.y, c.centre - 12) << c.value;
        EXPECT_FLOAT_EQ(face.rect.y + face.rect.height, c.centre + 10) << c.value;
        const auto index = linesWithPen(ops, pointer, 1.7f);
        ASSERT_EQ(index.size(), 1u);
        EXPECT_EQ(index[0].from, (PointF{656, c.centre - 1})) << c.value;
        EXPECT_EQ(index[0].to, (PointF{688, c.centre - 1})) << c.value;
    }
    // Value 1: the top of the cap body at t - 12; value 0: the face ends at t + 96.
    EXPECT_FLOAT_EQ(ofKind(fader(1), Kind::FillRectangle)[8].rect.y, 228);
    const auto low = fader(0);
    EXPECT_FLOAT_EQ(capFace(low).rect.y + capFace(low).rect.height, 336);
}

TEST(Fader, ScaleHasLongTicksAtEndsAndMiddle)
{
    const auto ops = fader(0.2);
    const auto major = linesWithPen(ops, scale, 1.0f);
    const auto minor = linesWithPen(ops, scale, 0.6f);
    ASSERT_EQ(major.size(), 6u);
    ASSERT_EQ(minor.size(), 16u);
    EXPECT_EQ(major[0].from, (PointF{642, 240}));
    EXPECT_EQ(major[1].to, (PointF{702, 240}));
    EXPECT_FLOAT_EQ(major[2].from.y, 240 + 43);
    EXPECT_FLOAT_EQ(major[5].from.y, 240 + 86);
    EXPECT_FLOAT_EQ(minor[0].from.x, 672 - 24);
}

// The Phase control's short fader: cap, plate, slot and scale follow the
// travel.
TEST(Fader, AShorterTravelShortensCapPathPlateSlotAndScale)
{
    for (auto [value, centre] : {std::pair{1.0, 452.0f}, {0.0, 492.0f}, {0.25, 482.0f}})
        EXPECT_FLOAT_EQ(capFace(fader(value, 738, 452, 40)).rect.y, centre - 12) << value;

    const auto ops = fader(0.5, 738, 452, 40);
    const auto fills = ofKind(ops, Kind::FillRectangle);
    EXPECT_EQ(fills[0].rect, (RectF{704, 441, 68, 64}));  // the plate
    EXPECT_EQ(fills[0].fill.end, (PointF{704, 505}));
    EXPECT_EQ(fills[1].rect, (RectF{735, 447, 7, 50}));  // the slot
    const auto major = linesWithPen(ops, scale, 1.0f);
    ASSERT_EQ(major.size(), 6u);
    EXPECT_FLOAT_EQ(major[2].from.y, 452 + 20);
    EXPECT_FLOAT_EQ(major[5].from.y, 452 + 40);
    EXPECT_FLOAT_EQ(linesWithPen(ops, scale, 0.6f)[0].from.y, 452 + 4);
}

}  // namespace
}  // namespace Sorvik::Hardware
