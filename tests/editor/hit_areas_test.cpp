// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/hit_areas.h"

#include "skin/recording_queries.h"
#include "skin/skin.h"

#include <gtest/gtest.h>

#include <map>

namespace Sorvik::Editor {
namespace {

struct HitCase {
    int x, y;
    Hit expected;
};

std::ostream& operator<<(std::ostream& os, const HitCase& c) { return os << "(" << c.x << ", " << c.y << ")"; }

class HitAreas : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitAreas, FindTheControlUnderThePointer)
{
    const HitCase& c = GetParam();
    const Hit hit = hitTest(c.x, c.y);
    EXPECT_EQ(hit.area, c.expected.area);
    EXPECT_EQ(hit.index, c.expected.index);
}

constexpr Hit none{};
constexpr Hit appearance(int i) { return {Area::AppearanceKey, i}; }
constexpr Hit preset(int i) { return {Area::PresetKey, i}; }
constexpr Hit column(int k) { return {Area::Column, k}; }
constexpr Hit small(int i) { return {Area::SmallControl, i}; }

// Every edge of every area from both sides, and the gaps.
INSTANTIATE_TEST_SUITE_P(
    Edges, HitAreas,
    ::testing::Values(
        // Appearance keys: the gaps belong to the key on their left, the last
        // area runs on to 863.
        HitCase{600, 44, appearance(0)}, HitCase{687, 74, appearance(0)}, HitCase{688, 60, appearance(1)},
        HitCase{775, 60, appearance(1)}, HitCase{776, 60, appearance(2)}, HitCase{862, 60, appearance(2)},
        HitCase{863, 74, appearance(2)}, HitCase{864, 60, none}, HitCase{599, 60, none}, HitCase{700, 43, none},
        HitCase{700, 75, none},
        // Preset keys: k = (x - 40) / 164 up to x 859.
        HitCase{40, 128, preset(0)}, HitCase{200, 140, preset(0)}, HitCase{203, 157, preset(0)},
        HitCase{204, 140, preset(1)}, HitCase{532, 140, preset(3)}, HitCase{859, 140, preset(4)},
        HitCase{860, 140, none}, HitCase{39, 140, none}, HitCase{200, 127, none}, HitCase{200, 158, none},
        // Control columns: 104 wide, 116 apart, dead gaps between them.
        HitCase{40, 203, column(0)}, HitCase{143, 369, column(0)}, HitCase{144, 250, none}, HitCase{150, 250, none},
        HitCase{155, 250, none}, HitCase{156, 250, column(1)}, HitCase{259, 250, column(1)},
        HitCase{620, 300, column(5)}, HitCase{736, 203, column(6)}, HitCase{839, 369, column(6)},
        HitCase{840, 250, none}, HitCase{39, 250, none}, HitCase{100, 180, none}, HitCase{100, 202, none},
        HitCase{100, 370, none},
        // Bypass rocker.
        HitCase{706, 396, {Area::BypassRocker, 0}}, HitCase{851, 433, {Area::BypassRocker, 0}}, HitCase{705, 410, none},
        HitCase{852, 410, none}, HitCase{780, 395, none}, HitCase{780, 434, none},
        // The row of selector keys: each area runs on over the gap after its
        // key; Seed's window ends the row.
        HitCase{40, 399, {Area::ModeKey, 0}}, HitCase{129, 428, {Area::ModeKey, 0}},
        HitCase{130, 399, {Area::WaveformKey, 0}}, HitCase{213, 428, {Area::WaveformKey, 0}},
        HitCase{214, 410, {Area::RangeKey, 0}}, HitCase{285, 410, {Area::RangeKey, 0}},
        HitCase{286, 410, {Area::SyncKey, 0}}, HitCase{347, 428, {Area::SyncKey, 0}},
        HitCase{348, 399, {Area::RetriggerKey, 0}}, HitCase{417, 428, {Area::RetriggerKey, 0}},
        HitCase{418, 399, {Area::StereoKey, 0}}, HitCase{493, 428, {Area::StereoKey, 0}},
        HitCase{494, 399, {Area::SeedDisplay, 0}}, HitCase{555, 428, {Area::SeedDisplay, 0}}, HitCase{556, 410, none},
        HitCase{39, 410, none}, HitCase{100, 398, none}, HitCase{100, 429, none}, HitCase{450, 398, none},
        HitCase{450, 429, none},
        // The Phase control under the rocker, running on to the panel's right
        // margin.
        HitCase{704, 436, small(0)}, HitCase{853, 511, small(0)}, HitCase{703, 470, none}, HitCase{854, 470, none},
        HitCase{780, 434, none}, HitCase{780, 435, none}, HitCase{780, 512, none},
        // The row of small controls under the keys, 126 wide and 130 apart:
        // Smooth, Mix, Width and Random with dead gaps between them.
        HitCase{40, 436, small(1)}, HitCase{165, 511, small(1)}, HitCase{39, 470, none}, HitCase{166, 470, none},
        HitCase{169, 470, none}, HitCase{170, 436, small(2)}, HitCase{295, 511, small(2)}, HitCase{296, 470, none},
        HitCase{300, 436, small(3)}, HitCase{425, 511, small(3)}, HitCase{426, 470, none}, HitCase{100, 435, none},
        HitCase{100, 512, none}, HitCase{240, 435, none}, HitCase{240, 512, none}, HitCase{350, 435, none},
        HitCase{429, 470, none}, HitCase{430, 436, small(4)}, HitCase{555, 511, small(4)}, HitCase{556, 470, none},
        // Outside the window, as a captured mouse reports it.
        HitCase{-5, -5, none}, HitCase{-100, 250, none}, HitCase{1000, 60, none}));

// The painter and the hit areas both read the panel's table; this catches
// either drifting from it. Every element the faceplate draws, in every look,
// at the defaults, with Sync at Tempo and at both ends of the values: a press
// at the centre of what was drawn for it finds that element, and the meter,
// which edits nothing, finds nothing; and the centre of each hit area lies on
// what was drawn for it.
TEST(HitAreas, ThePressAtTheCentreOfEachDrawnElementFindsIt)
{
    using namespace Hardware;
    ParamValues zeros{}, ones{};
    ones.fill(1.0);
    ParamValues tempo = Mini::defaults();
    tempo[Sync] = 1;
    tempo[Note] = 13.0 / 17;
    tempo[Phase] = 0.25;
    Skin skin;
    for (int appearance : {0, 1, 2}) {
        for (const ParamValues& values : {Mini::defaults(), tempo, zeros, ones}) {
            RecordingSurface g;
            skin.paint(g, appearance, values, values[Pan]);
            std::map<const Panel::Element*, RectF> drawn;
            for (const Operation& op : g.operations) {
                if (!op.element)
                    continue;
                const auto [at, first] = drawn.try_emplace(op.element, Testing::boundsOf(op));
                if (!first)
                    at->second = Testing::unite(at->second, Testing::boundsOf(op));
            }

            EXPECT_EQ(drawn.size(), Panel::elements.size()) << "every element of the table is drawn";
            for (const auto& [element, box] : drawn) {
                const int x = static_cast<int>(box.x + box.width / 2);
                const int y = static_cast<int>(box.y + box.height / 2);
                const Hit expected = element->area == Area::Meter ? none : Hit{element->area, element->index};
                EXPECT_EQ(hitTest(x, y), expected)
                    << "appearance " << appearance << ", element " << static_cast<int>(element->area) << " "
                    << element->index << " drawn around (" << x << ", " << y << ")";
                if (element->hit.empty())
                    continue;
                const Panel::Point c = element->hit.centre();
                EXPECT_TRUE(c.x >= box.x && c.x <= box.x + box.width && c.y >= box.y && c.y <= box.y + box.height)
                    << "the area of element " << static_cast<int>(element->area) << " " << element->index
                    << " is centred off what is drawn for it";
            }
        }
    }
}

}  // namespace
}  // namespace Sorvik::Editor
