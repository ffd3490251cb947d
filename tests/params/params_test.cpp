// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

namespace Sorvik {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(ParamTable, RowsAndDefaultsAsPublished)
{
    // Written out in full: a row added without its place here does not compile.
    constexpr double expected[] = {0.62, 0.5,        0.9, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0.0, 0.0, 0.5, 0.0,
                                   0.0,  3.0 / 17.0, 0.0, 0.0,       0.0,       1.0, 0.0, 1.0, 0.0, 0.0};
    static_assert(std::size(expected) == kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(Mini::defaults()[static_cast<std::size_t>(i)], expected[i]) << Mini::specs[i].name;

    EXPECT_STREQ(Mini::specs[Rate].name, "Rate");
    EXPECT_STREQ(Mini::specs[Slew].unit, "ms");
    EXPECT_STREQ(Mini::specs[Mode].unit, "");
    EXPECT_STREQ(Mini::specs[Phase].unit, "\xC2\xB0");  // the degree sign in UTF-8
    EXPECT_EQ(Mini::specs[Phase].max, 360.0);
    constexpr int steps[] = {0, 0, 0, 0, 0, 0, 0, 1, 3, 2, 1, 1, 17, 0, 0, 2, 0, 2, 0, 0, 999};
    static_assert(std::size(steps) == kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(Mini::specs[i].stepCount, steps[i]) << Mini::specs[i].name;

    EXPECT_STREQ(Mini::modeNames[2], "External");
    EXPECT_STREQ(Mini::waveNames[1], "Saw up");
    EXPECT_STREQ(Mini::syncNames[1], "Tempo");
    EXPECT_STREQ(Mini::retriggerNames[2], "Note");
    EXPECT_STREQ(Mini::specs[Smooth].unit, "%");
    EXPECT_EQ(Mini::specs[Mix].max, 100.0);
    EXPECT_STREQ(Mini::stereoNames[1], "Balance");
    EXPECT_STREQ(Mini::specs[Width].unit, "%");
    EXPECT_TRUE(Mini::specs[Width].glides);
    EXPECT_FALSE(Mini::specs[Stereo].glides);
    EXPECT_TRUE(isList(Stereo));
    EXPECT_TRUE(Mini::specs[Random].glides);
    EXPECT_STREQ(Mini::specs[Random].unit, "%");
    EXPECT_FALSE(Mini::specs[Seed].glides);
    EXPECT_FALSE(isList(Seed));
    EXPECT_EQ(normalizedToPlain(Seed, 6.0 / 999.0), 7.0);
    EXPECT_STREQ(Mini::notes[static_cast<std::size_t>(stepIndex(Note, Mini::specs[Note].defaultNormalized))].name,
                 "1/1");
}

// A quarter note is one beat; a dot makes a value half as long again, a
// triplet two thirds as long.
TEST(ParamTable, NoteLengthsInBeats)
{
    const auto beats = [](const char* name) {
        for (const Mini::NoteValue& note : Mini::notes)
            if (std::string(note.name) == name)
                return note.beats;
        return -1.0;
    };
    struct Case {
        const char* name;
        double beats;
    } cases[] = {{"4/1", 16}, {"1/1", 4},        {"1/1.", 6},    {"1/2T", 4.0 / 3},
                 {"1/4", 1},  {"1/8T", 1.0 / 3}, {"1/32", 0.125}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(beats(c.name), c.beats) << c.name;
}

TEST(ParamCleaning, Clamp01)
{
    struct Case {
        double in, out;
    } cases[] = {{nan, 0}, {inf, 0}, {-inf, 0}, {-0.1, 0}, {1.0000001, 1}, {0.25, 0.25}, {1, 1}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(clamp01(c.in), c.out) << c.in;
}

TEST(ParamCleaning, SnapToStepAndIndex)
{
    struct Case {
        ParamId tag;
        double in, snapped;
        int index;
    } cases[] = {
        {Bypass, 0.5, 1.0, 1},
        {Bypass, 0.49, 0.0, 0},
        {Mode, 0.2, 0.0, 0},
        {Mode, 0.26, 0.5, 1},
        {Mode, 0.25, 0.5, 1},
        {Waveform, 0.2, 1.0 / 3.0, 1},
        {Waveform, 1.0 / 6.0, 1.0 / 3.0, 1},
        {Waveform, nan, 0.0, 0},
        {Range, 7.0, 1.0, 1},
        {Sync, 0.5, 1.0, 1},
        {Note, 0.2, 3.0 / 17.0, 3},
        {Note, 1.0, 1.0, 17},
        {Phase, 0.123, 0.123, 0},
        {Pan, 0.3, 0.3, 0},
        {Pan, -inf, 0.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snapToStep(c.tag, c.in), c.snapped) << Mini::specs[c.tag].name << " " << c.in;
        if (Mini::specs[c.tag].stepCount) {
            EXPECT_EQ(stepIndex(c.tag, c.in), c.index) << Mini::specs[c.tag].name << " " << c.in;
        }
    }
}

TEST(ParamConversion, NormalizedToPlain)
{
    struct Case {
        std::uint32_t tag;
        double normalized, plain;
    } cases[] = {
        {Rate, 0.0, 0.05},       {Rate, 1.0, 2.0},        {Rate, nan, 0.05},          {Rate, inf, 0.05},
        {Pan, -inf, -100.0},     {Pan, 1.0000001, 100.0}, {Pan, -0.1, -100.0},        {Pan, 0.5, 0.0},
        {Input, 2.0 / 3.0, 0.0}, {Output, 0.8, 0.0},      {Slew, 1.0, 50.0},          {Waveform, 0.5, 1.5},
        {Phase, 0.25, 90.0},     {Note, 1.0, 17.0},       {ControlMeter, 0.37, 0.37}, {ControlMeter, 5.0, 5.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(normalizedToPlain(c.tag, c.normalized), c.plain) << c.tag << " " << c.normalized;

    EXPECT_NEAR(normalizedToPlain(Rate, 0.5), 0.316, 0.001);
    EXPECT_NEAR(normalizedToPlain(Rate, 0.62), 0.492, 0.001);
    // The default trims are exactly 0 dB, so their texts carry no minus sign.
    EXPECT_FALSE(std::signbit(normalizedToPlain(Input, Mini::specs[Input].defaultNormalized)));
    EXPECT_FALSE(std::signbit(normalizedToPlain(Output, Mini::specs[Output].defaultNormalized)));
}

TEST(ParamConversion, PlainToNormalized)
{
    struct Case {
        std::uint32_t tag;
        double plain, normalized;
    } cases[] = {
        {Rate, 2.0, 1.0},
        {Rate, 0.05, 0.0},
        {Rate, 10.0, 1.0},
        {Rate, 0.01, 0.0},
        {Rate, 0.0, 0.0},
        {Rate, -3.0, 0.0},
        {Rate, nan, 0.0},
        {Pan, 0.0, 0.5},
        {Input, 0.0, 2.0 / 3.0},
        {Output, 0.0, 0.8},
        {Mode, 1.0, 0.5},
        {Waveform, 7.0, 1.0},
        {ControlMeter, -2.5, -2.5},
        // However far beyond the range: the nearest end.
        {Rate, 1e308, 1.0},
        {Rate, inf, 1.0},
        {Rate, -inf, 0.0},
        {Pan, inf, 1.0},
        {Pan, -inf, 0.0},
        {Pan, -1e308, 0.0},
        {Slew, 1e308, 1.0},
        {Phase, inf, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(plainToNormalized(c.tag, c.plain), c.normalized) << c.tag << " " << c.plain;
    EXPECT_EQ(plainToNormalized(Rate, 2.0), 1.0);
    EXPECT_EQ(plainToNormalized(Rate, 0.05), 0.0);
}

TEST(ParamConversion, RoundTripsOverTheWholeRange)
{
    for (const std::uint32_t tag : {Rate, Pan, Depth, Contour, Input, Output, Slew, Phase})
        for (double n = 0.0; n <= 1.0; n += 1.0 / 64)
            EXPECT_NEAR(plainToNormalized(tag, normalizedToPlain(tag, n)), n, 1e-12) << tag;
}

}  // namespace
}  // namespace Sorvik
