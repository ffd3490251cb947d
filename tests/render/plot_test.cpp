// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"
#include "picture.h"
#include "plot.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <cmath>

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
