// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"
#include "fonts.h"
#include "picture.h"
#include "plot.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Sorvik::Render {
namespace {

using namespace Testing;

bool isWhite(std::uint32_t c) { return c == 0xFFFFFF; }

TEST(Plot, MeterLaneRunsFromLeftAtTheBottomToRightAtTheTop)
{
    const PlotLayout l;
    EXPECT_EQ(l.meterY(0.0), l.meterBottom);
    EXPECT_EQ(l.meterY(1.0), l.meterTop);
    EXPECT_EQ(l.meterY(0.5), (l.meterTop + l.meterBottom) / 2);
    EXPECT_EQ(l.sampleY(1.0, 100, 200), 100);
    EXPECT_EQ(l.sampleY(-1.0, 100, 200), 200);
    EXPECT_EQ(l.sampleY(5.0, 100, 200), 100);
}

TEST(Plot, DrawsTheMeterAndBothEnvelopesWhereTheyBelong)
{
    // One second, some ten frames to a column: the meter at 0.7 (off the
    // grid lines), a loud
    // left and a silent right.
    const int rate = 10000;
    PlotRecorder rec(rate, rate);
    std::vector<double> left(1000), right(1000, 0.0);
    for (std::size_t k = 0; k < left.size(); ++k)
        left[k] = (k % 2 ? 0.8 : -0.8);
    for (int block = 0; block < 10; ++block) {
        rec.addOutput(block * 1000, left.data(), right.data(), 1000);
        rec.addMeter(block * 1000 + 999, 0.7);
    }
    ScratchDir dir;
    {
        AtomicOutput out(dir.path("p.png"));
        writePlot(rec, "test", out);
        out.commit();
    }
    const auto picture = readPicture(dir.path("p.png"));
    ASSERT_TRUE(picture);
    const Picture& png = *picture;
    const PlotLayout& l = rec.layout();
    ASSERT_EQ(png.width, l.width);
    ASSERT_EQ(png.height, l.height);

    const double x = (l.plotLeft + l.plotRight) / 2 + 3.5;  // off the time grid
    EXPECT_FALSE(isWhite(png.at(x, l.meterY(0.7))));
    EXPECT_TRUE(isWhite(png.at(x, l.meterY(0.6))));
    EXPECT_TRUE(isWhite(png.at(x, l.meterY(0.8))));

    const double leftMiddle = (l.leftLaneTop + l.leftLaneBottom) / 2;
    EXPECT_FALSE(isWhite(png.at(x, l.sampleY(0.7, l.leftLaneTop, l.leftLaneBottom))));
    EXPECT_FALSE(isWhite(png.at(x, l.sampleY(-0.7, l.leftLaneTop, l.leftLaneBottom))));
    EXPECT_TRUE(isWhite(png.at(x, l.sampleY(0.9, l.leftLaneTop, l.leftLaneBottom))));
    EXPECT_FALSE(isWhite(png.at(x, leftMiddle)));

    const double rightMiddle = (l.rightLaneTop + l.rightLaneBottom) / 2;
    EXPECT_TRUE(isWhite(png.at(x, rightMiddle - 6)));
    EXPECT_TRUE(isWhite(png.at(x, rightMiddle + 6)));
}

// Each input channel's envelope lies paler beneath its output's: a left
// channel the mode faces out (Balance, hard right) shows as tint alone, one
// that passes shows the output's ink; and the key names the mode.
TEST(Plot, DrawsEachInputPaleBeneathItsOutput)
{
    const int rate = 10000;
    PlotRecorder rec(rate, rate);
    rec.setStereo("Balance");
    std::vector<double> loud(1000), silent(1000, 0.0);
    for (std::size_t k = 0; k < loud.size(); ++k)
        loud[k] = (k % 2 ? 0.8 : -0.8);
    for (int block = 0; block < 10; ++block) {
        rec.addInput(block * 1000, loud.data(), loud.data(), 1000);
        rec.addOutput(block * 1000, silent.data(), loud.data(), 1000);
    }
    ScratchDir dir;
    {
        AtomicOutput out(dir.path("p.png"));
        writePlot(rec, "", out);
        out.commit();
    }
    const auto picture = readPicture(dir.path("p.png"));
    ASSERT_TRUE(picture);
    const PlotLayout& l = rec.layout();
    const double x = (l.plotLeft + l.plotRight) / 2 + 3.5;
    const auto at = [&](double sample, double top, double bottom) {
        return picture->at(x, l.sampleY(sample, top, bottom));
    };
    const std::uint32_t leftTint = at(0.7, l.leftLaneTop, l.leftLaneBottom);
    const std::uint32_t rightInk = at(0.7, l.rightLaneTop, l.rightLaneBottom);
    EXPECT_FALSE(isWhite(leftTint));
    EXPECT_GT(leftTint & 0xFF, 0xC0u) << std::hex << leftTint;         // pale
    EXPECT_LT((rightInk >> 8) & 0xFF, 0xA0u) << std::hex << rightInk;  // the output's green
    EXPECT_TRUE(isWhite(at(0.9, l.leftLaneTop, l.leftLaneBottom)));

    // The key's text beneath the time axis: ink right of its swatches.
    int inked = 0;
    const double row = l.rightLaneBottom + 34.0;
    for (int column = static_cast<int>(l.plotLeft) + 24; column < static_cast<int>(l.plotLeft) + 200; ++column)
        inked += (picture->at(column, row) & 0xFF) < 0x80 ? 1 : 0;
    EXPECT_GT(inked, 0);
}

// A note-on hangs a dark tick from the top of the meter's lane at its
// column, on a time grid line or off it; one at the end is never sent.
TEST(Plot, MarksTheNoteOnsAlongTheMetersTop)
{
    const int rate = 10000;  // one second: 888 columns
    PlotRecorder rec(rate, rate);
    for (const std::int64_t frame : {std::int64_t{5000}, std::int64_t{1234}, std::int64_t{rate}})
        rec.addNoteOn(frame);
    ScratchDir dir;
    {
        AtomicOutput out(dir.path("p.png"));
        writePlot(rec, "", out);
        out.commit();
    }
    const auto picture = readPicture(dir.path("p.png"));
    ASSERT_TRUE(picture);
    const PlotLayout& l = rec.layout();
    const auto dark = [&](int column, double below = 5.0) {
        const std::uint32_t pixel = picture->at(l.columnX(column), l.meterTop + below);
        return ((pixel >> 16) & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100;
    };
    EXPECT_TRUE(dark(444));  // 0.5 s, on a grid line
    EXPECT_TRUE(dark(109));  // 0.1234 s
    for (const int column : {0, 100, 105, 113, 440, 448, 700, 887})
        EXPECT_FALSE(dark(column)) << column;
    EXPECT_FALSE(dark(444, 20.0));  // a tick, not a line down the lane
}

Picture plotWithTitle(const std::string& title)
{
    PlotRecorder rec(1000, 1000);
    ScratchDir dir;
    {
        AtomicOutput out(dir.path("p.png"));
        writePlot(rec, title, out);
        out.commit();
    }
    auto picture = readPicture(dir.path("p.png"));
    EXPECT_TRUE(picture);
    return picture.value_or(Picture{});
}

// The pixels of a glyph, inclusive.
struct Cell {
    int left, top, right, bottom;
};

// Clearly darker than the background (blue 242; the ink's is 38): a
// missing-glyph box's hairlines are drawn grey.
bool inked(const Picture& p, int x, int y) { return (p.at(x, y) & 0xFF) < 200; }

// The glyphs of the title in the band above the meter lane, told apart by
// columns without ink.
std::vector<Cell> titleGlyphs(const Picture& p)
{
    const PlotLayout l;
    std::vector<Cell> cells;
    std::optional<Cell> open;
    for (int x = static_cast<int>(l.plotLeft) - 2; x < static_cast<int>(l.plotLeft) + 120; ++x) {
        std::optional<std::pair<int, int>> rows;
        for (int y = 0; y < static_cast<int>(l.meterTop); ++y)
            if (inked(p, x, y))
                rows = {rows ? rows->first : y, y};
        if (rows && open) {
            open->right = x;
            open->top = std::min(open->top, rows->first);
            open->bottom = std::max(open->bottom, rows->second);
        } else if (rows) {
            open = Cell{x, rows->first, x, rows->second};
        } else if (open) {
            cells.push_back(*open);
            open.reset();
        }
    }
    return cells;
}

// How many rows of the cell have ink in its two columns at one side: a box's
// side runs all the way down, a character's outermost strokes do not.
int sideRows(const Picture& p, const Cell& c, bool right)
{
    const int x = right ? c.right - 1 : c.left;
    int rows = 0;
    for (int y = c.top; y <= c.bottom; ++y)
        rows += inked(p, x, y) || inked(p, x + 1, y) ? 1 : 0;
    return rows;
}

bool boxed(const Picture& p, const Cell& c)
{
    const int height = c.bottom - c.top + 1;
    return sideRows(p, c, false) * 10 >= height * 8 && sideRows(p, c, true) * 10 >= height * 8;
}

// A file name in another script: its characters come from a font that has
// them, not as the title face's missing-glyph box.
TEST(Plot, ATitleInAnotherScriptDrawsItsCharactersNotBoxes)
{
    struct Case {
        const char* name;
        char32_t character;
        const char* utf8;
        bool box;
    };
    const Case cases[] = {
        {"a Han character (a CJK font has it)", U'\u97F3', "\u97F3", false},
        {"an unassigned code point (no font has it)", U'\u0378', "\u0378", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.box && !someFontHas(c.character)) {
            ADD_FAILURE() << "no installed font has the character; scripts/bootstrap.sh installs one";
            continue;
        }
        const Picture p = plotWithTitle(c.utf8);
        const std::vector<Cell> glyphs = titleGlyphs(p);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_GE(glyphs[0].bottom - glyphs[0].top, 7);
        EXPECT_EQ(boxed(p, glyphs[0]), c.box)
            << "side rows " << sideRows(p, glyphs[0], false) << " and " << sideRows(p, glyphs[0], true) << " of "
            << glyphs[0].bottom - glyphs[0].top + 1;
    }
}

// Runs in two fonts stand on one baseline, each after the one before, and
// the face's characters where they stand in a title without the other
// script.
TEST(Plot, ATitleMixingScriptsKeepsItsOrderAndBaseline)
{
    if (!someFontHas(U'\u97F3'))
        GTEST_FAIL() << "no installed font has U+97F3; scripts/bootstrap.sh installs one";
    const Picture p = plotWithTitle("H \u97F3 H");
    const std::vector<Cell> glyphs = titleGlyphs(p);
    ASSERT_EQ(glyphs.size(), 3u);
    const std::vector<Cell> plain = titleGlyphs(plotWithTitle("H H"));
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(glyphs[0].left, plain[0].left);
    EXPECT_EQ(glyphs[0].top, plain[0].top);
    EXPECT_EQ(glyphs[0].bottom, plain[0].bottom);
    EXPECT_EQ(glyphs[0].top, glyphs[2].top);
    EXPECT_EQ(glyphs[0].bottom, glyphs[2].bottom);
    EXPECT_FALSE(boxed(p, glyphs[1]));
    // The Han character sits on the H's baseline, within its descent.
    EXPECT_GE(glyphs[1].bottom, glyphs[0].bottom - 1);
    EXPECT_LE(glyphs[1].bottom, glyphs[0].bottom + 3);
}

TEST(Plot, ALongTitleRunsOnToTheEdge)
{
    PlotRecorder rec(1000, 1000);
    ScratchDir dir;
    {
        AtomicOutput out(dir.path("p.png"));
        writePlot(rec, std::string(200, 'W'), out);
        out.commit();
    }
    const auto picture = readPicture(dir.path("p.png"));
    ASSERT_TRUE(picture);
    const double row = rec.layout().meterTop * 0.5;
    int inked = 0;
    for (int x = picture->width - 40; x < picture->width; ++x)
        inked += (picture->at(x, row) & 0xFF) < 0x80 ? 1 : 0;
    EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace Sorvik::Render
