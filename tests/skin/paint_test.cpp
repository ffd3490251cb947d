// SPDX-License-Identifier: GPL-3.0-or-later
// The whole panel as recorded: which keys are lit, what the selector keys
// and the rocker say, palettes, and repeatability.
#include "recording_queries.h"

#include "skin/skin.h"

#include <gtest/gtest.h>

#include <limits>

namespace Sorvik::Hardware {
namespace {

using namespace Testing;

constexpr Color litLabel = 0xFFF1DCA7;
constexpr TextRect modeKey{40, 399, 124, 426};
constexpr TextRect waveKey{130, 399, 208, 426};
constexpr TextRect rangeKey{214, 399, 280, 426};
constexpr TextRect stereoKey{418, 399, 488, 426};
constexpr TextRect rockerState{810, 398, 858, 426};

std::vector<Operation> paint(const ParamValues& values, int appearance = 0, double meter = 0.5,
                             PluginFormat format = PluginFormat::Vst3)
{
    Skin skin(format);
    RecordingSurface g;
    skin.paint(g, appearance, values, meter);
    return g.operations;
}

ParamValues with(ParamId tag, double value, ParamValues values = Mini::defaults())
{
    values[tag] = value;
    return values;
}

TEST(Paint, KeysAndRockerFollowTheValues)
{
    const double third = 1.0 / 3.0;
    struct Case {
        const char* what;
        ParamValues values;
        const wchar_t* litPreset;  // null: none
        const wchar_t *mode, *wave, *range, *rocker;
        const wchar_t* stereo = L"SUM";
    } cases[] = {
        {"defaults", Mini::defaults(), L"01  CLASSIC", L"LFO", L"TRIANGLE", L"x1", L"ON"},
        {"manual", with(Mode, 0), L"02  CENTRE", L"MANUAL", L"TRIANGLE", L"x1", L"ON"},
        {"external", with(Mode, 1), nullptr, L"EXTERNAL", L"TRIANGLE", L"x1", L"ON"},
        {"rate within tolerance", with(Rate, 0.62 + 0.5e-5), L"01  CLASSIC", L"LFO", L"TRIANGLE", L"x1", L"ON"},
        {"rate beyond tolerance", with(Rate, 0.62 + 2e-5), nullptr, L"LFO", L"TRIANGLE", L"x1", L"ON"},
        {"range x10", with(Range, 1), nullptr, L"LFO", L"TRIANGLE", L"x10", L"ON"},
        {"range at half", with(Range, 0.5), nullptr, L"LFO", L"TRIANGLE", L"x10", L"ON"},
        {"bypassed", with(Bypass, 1), nullptr, L"LFO", L"TRIANGLE", L"x1", L"BYPASS"},
        {"bypass at half", with(Bypass, 0.5), nullptr, L"LFO", L"TRIANGLE", L"x1", L"BYPASS"},
        {"bypass not a number", with(Bypass, std::numeric_limits<double>::quiet_NaN()), nullptr, L"LFO", L"TRIANGLE",
         L"x1", L"ON"},
        {"saw up", with(Waveform, third), nullptr, L"LFO", L"SAW UP", L"x1", L"ON"},
        {"saw down", with(Waveform, 2 * third), nullptr, L"LFO", L"SAW DOWN", L"x1", L"ON"},
        {"square", with(Waveform, 1), nullptr, L"LFO", L"SQUARE", L"x1", L"ON"},
        {"balance", with(Stereo, 0.5), nullptr, L"LFO", L"TRIANGLE", L"x1", L"ON", L"BALANCE"},
        {"dual", with(Stereo, 1), nullptr, L"LFO", L"TRIANGLE", L"x1", L"ON", L"DUAL"},
        {"off-grid stereo", with(Stereo, 0.7), nullptr, L"LFO", L"TRIANGLE", L"x1", L"ON", L"BALANCE"},
        {"stereo not a number", with(Stereo, std::numeric_limits<double>::quiet_NaN()), nullptr, L"LFO", L"TRIANGLE",
         L"x1", L"ON", L"SUM"},
        {"off-grid waveform", with(Waveform, 0.4), nullptr, L"LFO", L"SAW UP", L"x1", L"ON"},
        {"chop", Skin::presets[2].values, L"03  CHOP", L"LFO", L"SQUARE", L"x1", L"ON"},
        {"distant", Skin::presets[3].values, L"04  DISTANT", L"LFO", L"TRIANGLE", L"x1", L"ON"},
        {"close", Skin::presets[4].values, L"05  CLOSE", L"LFO", L"TRIANGLE", L"x1", L"ON"},
    };
    for (const Case& c : cases) {
        const auto ops = paint(c.values);
        // The lit keys: the appearance key, and the preset key if any.
        std::vector<std::wstring> lit{L"ORIGINAL"};
        if (c.litPreset != nullptr)
            lit.emplace_back(c.litPreset);
        EXPECT_EQ(textsIn(ops, litLabel), lit) << c.what;
        EXPECT_EQ(textAt(ops, modeKey), c.mode) << c.what;
        EXPECT_EQ(textAt(ops, waveKey), c.wave) << c.what;
        EXPECT_EQ(textAt(ops, rangeKey), c.range) << c.what;
        EXPECT_EQ(textAt(ops, rockerState), c.rocker) << c.what;
        EXPECT_EQ(textAt(ops, stereoKey), c.stereo) << c.what;
    }
}

// Sync at Tempo: the Sync key and the Rate column, which then shows the note
// value; Phase in its readout.
TEST(Paint, SyncShowsOnItsKeyAndTheRateColumn)
{
    constexpr TextRect syncKey{286, 399, 342, 426};
    constexpr TextRect rateReadout{45, 343, 139, 366};
    constexpr TextRect rateSubLabel{40, 216, 144, 231};
    constexpr TextRect phaseReadout{774, 471, 852, 494};
    ParamValues tempo = with(Sync, 1, with(Note, 13.0 / 17));
    struct Case {
        const char* what;
        ParamValues values;
        const wchar_t *key, *rate, *subLabel, *phase;
    } cases[] = {
        {"defaults", Mini::defaults(), L"FREE", L"0.49 Hz", L"P1 / BASE Hz", L"0.00 \u00B0"},
        {"tempo", tempo, L"TEMPO", L"1/8T", L"P1 / NOTE VALUE", L"0.00 \u00B0"},
        {"sync at half", with(Sync, 0.5), L"TEMPO", L"1/1", L"P1 / NOTE VALUE", L"0.00 \u00B0"},
        {"sync not a number", with(Sync, std::numeric_limits<double>::quiet_NaN()), L"FREE", L"0.49 Hz",
         L"P1 / BASE Hz", L"0.00 \u00B0"},
        {"note and phase at Free", with(Phase, 0.25, with(Note, 1)), L"FREE", L"0.49 Hz", L"P1 / BASE Hz",
         L"90.00 \u00B0"},
    };
    for (const Case& c : cases) {
        const auto ops = paint(c.values);
        EXPECT_EQ(textAt(ops, syncKey), c.key) << c.what;
        EXPECT_EQ(textAt(ops, rateReadout), c.rate) << c.what;
        EXPECT_EQ(textAt(ops, rateSubLabel), c.subLabel) << c.what;
        EXPECT_EQ(textAt(ops, phaseReadout), c.phase) << c.what;
        EXPECT_EQ(textAt(ops, {283, 379, 345, 396}), L"SYNC") << c.what;
    }
}

// The motion row: the Retrigger key's legend by the nearest of its three
// steps (not a number is Off, as the processor cleans it), Smooth's, Mix's
// and Width's titles and readouts beside their knobs.
TEST(Paint, TheMotionRowShowsRetriggerSmoothMixAndWidth)
{
    constexpr TextRect retriggerKey{348, 399, 412, 426};
    constexpr TextRect smoothReadout{90, 471, 164, 494};
    constexpr TextRect mixReadout{220, 471, 294, 494};
    constexpr TextRect widthReadout{350, 471, 424, 494};
    struct Case {
        const char* what;
        ParamValues values;
        const wchar_t *key, *smooth, *mix;
        const wchar_t* width = L"100.00 %";
    } cases[] = {
        {"defaults", Mini::defaults(), L"OFF", L"0.00 %", L"100.00 %"},
        {"play", with(Retrigger, 0.5), L"PLAY", L"0.00 %", L"100.00 %"},
        {"note", with(Retrigger, 1, with(Smooth, 1, with(Mix, 0, with(Width, 0)))), L"NOTE", L"100.00 %", L"0.00 %",
         L"0.00 %"},
        {"off-grid", with(Retrigger, 0.3, with(Smooth, 0.3, with(Mix, 0.5, with(Width, 0.25)))), L"PLAY", L"30.00 %",
         L"50.00 %", L"25.00 %"},
        {"not a number", with(Retrigger, std::numeric_limits<double>::quiet_NaN()), L"OFF", L"0.00 %", L"100.00 %"},
    };
    for (const Case& c : cases) {
        const auto ops = paint(c.values);
        EXPECT_EQ(textAt(ops, retriggerKey), c.key) << c.what;
        EXPECT_EQ(textAt(ops, smoothReadout), c.smooth) << c.what;
        EXPECT_EQ(textAt(ops, mixReadout), c.mix) << c.what;
        EXPECT_EQ(textAt(ops, widthReadout), c.width) << c.what;
        EXPECT_EQ(textAt(ops, {345, 379, 415, 396}), L"RETRIGGER") << c.what;
        EXPECT_EQ(textAt(ops, {415, 379, 491, 396}), L"STEREO") << c.what;
        EXPECT_EQ(textAt(ops, {90, 446, 164, 467}), L"SMOOTH") << c.what;
        EXPECT_EQ(textAt(ops, {220, 446, 294, 467}), L"MIX") << c.what;
        EXPECT_EQ(textAt(ops, {350, 446, 424, 467}), L"WIDTH") << c.what;
    }
}

TEST(Paint, MatchPresetWithinTolerance)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Skin::matchPreset(Skin::presets[static_cast<std::size_t>(i)].values), i);
    EXPECT_EQ(Skin::presets[0].values, Mini::defaults());
    EXPECT_EQ(Skin::matchPreset(with(Pan, 0.5 - 1e-5 + 1e-9)), 0);
    EXPECT_EQ(Skin::matchPreset(with(Pan, 0.5 - 1.1e-5)), std::nullopt);
    EXPECT_EQ(Skin::matchPreset(with(Slew, std::numeric_limits<double>::quiet_NaN())), std::nullopt);
}

TEST(Paint, AppearanceChoosesPaletteKeyAndControls)
{
    struct Case {
        int appearance;
        const wchar_t* key;
        Skin::Palette palette;
        std::size_t arcs;  // twelve knob scales (seven strips, Phase, Smooth, Mix, Width, Random) and the meter's, or
                           // the meter's alone
    } cases[] = {
        {0, L"ORIGINAL", {0xFFF3B24D, 0xFF86A0A7, 0xFFCBD7D6}, 13},
        {1, L"VINTAGE", {0xFFEFDDA7, 0xFFADAB89, 0xFFDCD2AA}, 13},
        {2, L"SILVER", {0xFF1F647D, 0xFF435A65, 0xFF2B3E46}, 1},
    };
    for (const Case& c : cases) {
        const Skin::Palette& palette = Skin::palette(c.appearance);
        EXPECT_EQ(palette.pointerColor, c.palette.pointerColor);
        EXPECT_EQ(palette.scaleColor, c.palette.scaleColor);
        EXPECT_EQ(palette.labelColor, c.palette.labelColor);

        const auto ops = paint(Mini::defaults(), c.appearance);
        const std::vector<std::wstring> lit{c.key, L"01  CLASSIC"};
        EXPECT_EQ(textsIn(ops, litLabel), lit);
        EXPECT_EQ(ofKind(ops, Kind::DrawArc).size(), c.arcs);
        EXPECT_EQ(textAt(ops, {600, 21, 770, 36}), L"APPEARANCE");
        EXPECT_EQ(ofKind(ops, Kind::Text)[0].color, c.appearance == 0 ? Color(0xFF090D0D) : Color(0xFFFFFFFF));
    }
}

TEST(Paint, TheLegendNamesTheFormatTheHostLoaded)
{
    struct Case {
        PluginFormat format;
        const wchar_t* legend;
    } cases[] = {
        {PluginFormat::Vst3, L"VST EFFECT"},
        {PluginFormat::Clap, L"CLAP EFFECT"},
    };
    for (const Case& c : cases)
        for (int appearance = 0; appearance < appearanceCount; ++appearance)
            EXPECT_EQ(textAt(paint(Mini::defaults(), appearance, 0.5, c.format), {774, 21, 859, 36}), c.legend);
}

TEST(Paint, BackgroundFirstThenEverythingElse)
{
    const auto ops = paint(Mini::defaults(), 1);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, Kind::DrawImage);
    EXPECT_EQ(ops[0].rect, (RectF{0, 0, 900, 560}));
    EXPECT_EQ(ofKind(ops, Kind::DrawImage).size(), 1u);

    // Six screws, vintage brass; the last one at the bottom-right corner.
    std::vector<Operation> heads;
    for (const Operation& op : ofKind(ops, Kind::FillEllipse))
        if (op.fill.from == Color(0xFFD4BD7F))
            heads.push_back(op);
    ASSERT_EQ(heads.size(), 6u);
    EXPECT_EQ(heads.back().rect, (RectF{861.5f, 543.5f, 9, 9}));

    EXPECT_EQ(textAt(ops, {431, 31, 503, 59}), L"SD");
    // The footer: the model's legend at its left end, the credit at its right.
    EXPECT_EQ(textAt(ops, {52, 522, 352, 541}), L"FUNCTIONAL MODEL  /  NOT A COMPONENT-LEVEL EMULATION");
    EXPECT_EQ(textAt(ops, {521, 521, 851, 541}),
              L"W ho\u0142dzie konstruktorom  \u00B7  Cyfrowa interpretacja: Sorvik DSP");
    const auto last = ops.back();
    EXPECT_EQ(last.kind, Kind::DrawLine);  // the slot highlight of the last screw
    EXPECT_NEAR(last.to.x, 866 + 2.8f, 1e-4);
}

TEST(Paint, SameArgumentsDrawTheSame)
{
    Skin skin;
    ParamValues values = Mini::defaults();
    values[Depth] = 0.37;
    RecordingSurface first, second;
    skin.paint(first, 2, values, 0.21);
    skin.paint(second, 2, values, 0.21);
    EXPECT_EQ(first.operations, second.operations);
    EXPECT_GT(first.operations.size(), 500u);
}

}  // namespace
}  // namespace Sorvik::Hardware
