// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render's host transport (--tempo, --start-beat, --stopped, --loop,
// --loop-in-block, --position-ticks) driving Sync=Tempo in the built bundle:
// the pan lands on the same side on every beat, repeats with a loop however
// the blocks fall, and follows the song position, rounded or not.
#include "sound_files.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Sorvik::Render {
namespace {

using namespace Testing;

constexpr int rate = 48000;
constexpr int framesPerBeat = rate / 2;  // at 120 BPM

// The right channel of a render of a constant 0.5 through Sync=Tempo.
std::vector<double> renderRight(const std::vector<std::string>& options, int seconds = 3, Sound* whole = nullptr)
{
    ScratchDir dir;
    Sound in;
    in.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    in.samples = constantSignal(static_cast<std::int64_t>(seconds) * rate, 2, 0.5);
    writeSound(dir.path("in.wav"), in);
    std::vector<std::string> args = {"--set", "Sync=Tempo", "--block", "100"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {dir.path("in.wav"), dir.path("out.wav")});
    const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Sound out = readSound(dir.path("out.wav"));
    if (whole)
        *whole = out;
    std::vector<double> right;
    for (std::int64_t k = 0; k < out.frames(); ++k)
        right.push_back(out.samples[static_cast<std::size_t>(2 * k + 1)]);
    return right;
}

// Once the slew (5.45 ms) has forgotten the first frame.
constexpr std::size_t settled = 12000;

// A quarter note at 120 BPM: one cycle every half second, from its start
// (the triangle's lowest point, the left) on every beat.
TEST(RenderTempo, QuarterNotesLandOnTheSameSideOnEveryBeat)
{
    const std::vector<double> right = renderRight({"--tempo", "120", "--set", "Note=1/4"});
    ASSERT_EQ(right.size(), 3u * rate);
    const double onBeat = right[framesPerBeat];
    const double offBeat = right[framesPerBeat + framesPerBeat / 2];
    EXPECT_LT(onBeat, 0.2);
    EXPECT_GT(offBeat, 0.45);
    for (std::size_t beat = 1; beat < 6; ++beat) {
        EXPECT_NEAR(right[beat * framesPerBeat], onBeat, 1e-9) << "beat " << beat;
        EXPECT_NEAR(right[beat * framesPerBeat + framesPerBeat / 2], offBeat, 1e-9) << "beat " << beat;
    }
}

// A loop of one beat around a note of a beat and a half: what plays repeats
// every beat, though the note alone would not.
TEST(RenderTempo, ALoopRepeats)
{
    const std::vector<double> looped = renderRight({"--tempo", "120", "--loop", "0:1", "--set", "Note=1/4."});
    const std::vector<double> straight = renderRight({"--tempo", "120", "--set", "Note=1/4."});
    for (std::size_t k = settled; k < looped.size() - framesPerBeat; ++k)
        ASSERT_NEAR(looped[k], looped[k + framesPerBeat], 1e-9) << "frame " << k;
    EXPECT_GT(std::fabs(straight[settled] - straight[settled + framesPerBeat]), 0.01);
}

// A loop that the blocks run across (the plug-in jumps inside a block)
// renders as the loop at whose jump the blocks end, to the bit; what plays
// repeats every pass, from the sample of its start to the sample of its end.
TEST(RenderTempo, ALoopInsideTheBlocksRendersAsTheSplitLoop)
{
    const std::vector<std::string> loop = {"--tempo",  "97",      "--start-beat", "0.3",   "--loop",
                                           "0.5:1.75", "--set",   "Note=1/8T",    "--set", "Waveform=Square",
                                           "--set",    "Phase=10"};
    std::vector<std::string> inBlock = loop;
    inBlock.insert(inBlock.end(), {"--loop-in-block", "--block", "4096"});
    const std::vector<double> split = renderRight(loop);
    EXPECT_EQ(renderRight(inBlock), split);
    const auto sampleOf = [](double beat) { return std::llround(beat * 60.0 * rate / 97.0); };
    const auto pass = static_cast<std::size_t>(sampleOf(1.75) - sampleOf(0.5));
    for (std::size_t k = settled; k + pass < split.size(); ++k)
        ASSERT_EQ(split[k], split[k + pass]) << "frame " << k;
}

// A host that sends its beat in ticks of 1/1920 with exact samples: renders
// started at beat 0 and at beat 8 pan every shared frame alike.
TEST(RenderTempo, BeatsInTicksLandOnTheSameSamplesFromAnyStart)
{
    const std::vector<std::string> song = {"--tempo",   "97",    "--position-ticks", "1920", "--set",
                                           "Note=1/32", "--set", "Waveform=Triangle"};
    std::vector<std::string> later = song;
    later.insert(later.end(), {"--start-beat", "8"});
    const std::vector<double> fromZero = renderRight(song, 8);
    const std::vector<double> fromEight = renderRight(later, 3);
    const auto offset = static_cast<std::size_t>(std::llround(8 * 60.0 * rate / 97.0));
    for (std::size_t k = settled; k < fromEight.size(); ++k)
        ASSERT_EQ(fromEight[k], fromZero[k + offset]) << "frame " << k;
}

// --format float64 writes what the plug-in computes; float32 is that,
// rounded to 32 bits.
TEST(RenderTempo, Float64KeepsTheLocksPrecision)
{
    const std::vector<std::string> song = {"--tempo", "120", "--start-beat", "1000000", "--set", "Note=1/32"};
    std::vector<std::string> wide = song;
    wide.insert(wide.end(), {"--format", "float64"});
    Sound sound;
    const std::vector<double> right64 = renderRight(wide, 1, &sound);
    EXPECT_EQ(sound.format & SF_FORMAT_SUBMASK, SF_FORMAT_DOUBLE);
    const std::vector<double> right32 = renderRight(song, 1);
    ASSERT_EQ(right64.size(), right32.size());
    for (std::size_t k = 0; k < right64.size(); ++k)
        ASSERT_EQ(static_cast<double>(static_cast<float>(right64[k])), right32[k]) << "frame " << k;
}

// Started a beat later in the song, the render is the one from beat 0 a
// beat on.
TEST(RenderTempo, FollowsTheStartBeat)
{
    const std::vector<double> fromZero = renderRight({"--tempo", "120", "--set", "Note=1/8T", "--set", "Phase=33"});
    const std::vector<double> fromOne =
        renderRight({"--tempo", "120", "--start-beat", "1", "--set", "Note=1/8T", "--set", "Phase=33"});
    for (std::size_t k = settled; k < fromOne.size() - framesPerBeat; ++k)
        ASSERT_NEAR(fromOne[k], fromZero[k + framesPerBeat], 1e-9) << "frame " << k;
}

// Stopped, the oscillator runs free at the tempo from phase 0: at 60 BPM a
// quarter note lasts a second, right at its middle, left at its end.
TEST(RenderTempo, StoppedRunsFreeAtTheTempo)
{
    const std::vector<double> right = renderRight({"--tempo", "60", "--stopped", "--set", "Note=1/4"});
    EXPECT_GT(right[rate / 2], 0.45);
    EXPECT_LT(right[rate], 0.2);
    EXPECT_NEAR(right[rate], right[2 * rate], 1e-9);
}

// Phase by any of its texts; without --tempo the oscillator runs free at 120.
TEST(RenderTempo, PhaseTakesItsTextsAndNoTransportIsFreeAt120)
{
    const std::vector<double> shifted = renderRight({"--tempo", "120", "--set", "Note=1/4", "--set", "Phase=90"}, 1);
    for (const char* text : {"Phase=90 \xC2\xB0", "Phase=90\xC2\xB0", "Phase=90.00 \xC2\xB0"})
        EXPECT_EQ(renderRight({"--tempo", "120", "--set", "Note=1/4", "--set", text}, 1), shifted) << text;
    EXPECT_EQ(renderRight({"--set", "Note=1/4"}, 1),
              renderRight({"--tempo", "120", "--stopped", "--set", "Note=1/4"}, 1));
}

TEST(RenderTempo, ListsTheNewParameters)
{
    ScratchDir dir;
    const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir, {"--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* text :
         {"Free, Tempo", "4/1, 2/1, 1/1., 1/1, 1/1T, 1/2., 1/2", "1/16T, 1/32", "0.00 \xC2\xB0 to 360.00 \xC2\xB0",
          "\nSmooth ", "\nRetrigger ", "Off, Play, Note", "\nMix "})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    // The degree sign is one character wide: the defaults' column stays in
    // line.
    const auto column = [&](const std::string& name, const std::string& defaultText) {
        const std::size_t line = run.out.find("\n" + name + " ") + 1;
        const std::string row = run.out.substr(line, run.out.find('\n', line) - line);
        std::size_t characters = 0;
        for (std::size_t i = 0; i < row.rfind(defaultText); ++i)
            characters += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
        return characters;
    };
    EXPECT_EQ(column("Phase", "0.00 \xC2\xB0"), column("Rate", "0.49 Hz"));
}

}  // namespace
}  // namespace Sorvik::Render
