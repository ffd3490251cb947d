// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render's note-ons (--trigger, --trigger-file) and a transport that
// starts playing (--play-from) on the built bundle: the transport stands
// until its frame and plays from there, note-ons reach the plug-in at their
// frames, and a bad MIDI file stops the run before anything is written.
#include "midi_fixtures.h"
#include "sound_files.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Sorvik::Render {
namespace {

using namespace Testing;

constexpr int rate = 48000;

// Once the slew (5.45 ms) has forgotten where the position came from.
constexpr std::size_t settled = 12000;

struct Rendered {
    ToolRun run;
    std::vector<double> right;  // of a constant 0.5: the position, through the pan law
};

Rendered renderRight(const ScratchDir& dir, const std::vector<std::string>& options, int seconds = 3)
{
    Sound in;
    in.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    in.samples = constantSignal(static_cast<std::int64_t>(seconds) * rate, 2, 0.5);
    writeSound(dir.path("in.wav"), in);
    std::vector<std::string> args = {"--block", "100"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {dir.path("in.wav"), dir.path("out.wav")});
    Rendered r{runTool(SORVIK_RENDER_TOOL, dir, args), {}};
    if (r.run.exitCode != 0)
        return r;
    const Sound out = readSound(dir.path("out.wav"));
    for (std::int64_t k = 0; k < out.frames(); ++k)
        r.right.push_back(out.samples[static_cast<std::size_t>(2 * k + 1)]);
    return r;
}

std::vector<double> rightOf(const std::vector<std::string>& options)
{
    ScratchDir dir;
    const Rendered r = renderRight(dir, options);
    EXPECT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.run.err, "");
    return r.right;
}

// Stopped until 0.9505 s (frame 45624, inside a block of 100): the
// oscillator runs free at the tempo as with --stopped; from there the song
// plays from beat 0, so the pan follows the song as a render playing from
// the first frame does, that frame later.
TEST(RenderPlayFrom, StandsUntilItsFrameThenPlaysTheSongFromTheStartBeat)
{
    const std::vector<std::string> song = {"--tempo", "120", "--set", "Sync=Tempo", "--set", "Note=1/4."};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), song.begin(), song.end());
        return rightOf(more);
    };
    const std::vector<double> started = with({"--play-from", "0.9505"});
    const std::vector<double> stopped = with({"--stopped"});
    const std::vector<double> playing = with({});
    constexpr std::size_t play = 45624;  // a quarter of a cycle (36000 frames) after the free oscillator's start
    ASSERT_EQ(started.size(), 3u * rate);
    for (std::size_t k = 0; k < play; ++k)
        ASSERT_EQ(started[k], stopped[k]) << "frame " << k;
    for (std::size_t k = play + settled; k < started.size(); ++k)
        ASSERT_NEAR(started[k], playing[k - play], 1e-9) << "frame " << k;
    double apart = 0.0;
    for (std::size_t k = play + settled; k < started.size(); ++k)
        apart = std::max(apart, std::fabs(started[k] - stopped[k]));
    EXPECT_GT(apart, 0.1);
}

// Without --tempo, --play-from gives the transport at 120 BPM.
TEST(RenderPlayFrom, WithoutATempoTheTransportRunsAt120)
{
    const std::vector<std::string> tempo = {"--set", "Sync=Tempo", "--set", "Note=1/8T", "--play-from", "0.3"};
    std::vector<std::string> at120 = tempo;
    at120.insert(at120.end(), {"--tempo", "120"});
    EXPECT_EQ(rightOf(tempo), rightOf(at120));
}

// A MIDI file: a note at 1 s at the default 120 BPM (96 ticks a beat).
MidiBytes noteAtOneSecond() { return header(0, 1, 96) + track({0x81, 0x40, 0x90, 60, 100}); }

// With Retrigger at Note, the note-ons of --trigger and of the MIDI file
// restart the movement at their frames: before the first, nothing changes;
// after each, the pan runs as from the first frame. Their frames fall in
// the middle of a block (0.5104 s: frame 24499, the last of its block of
// 100) and on a block's first frame (1 s: frame 48000).
TEST(RenderTriggers, NoteOnsRestartTheMovementAtTheirFrames)
{
    ScratchDir dir;
    const std::string midi = dir.path("hit.mid");
    const MidiBytes bytes = noteAtOneSecond();
    writeText(midi, std::string(bytes.begin(), bytes.end()));
    const std::vector<std::string> note = {"--set", "Retrigger=Note", "--set", "Rate=1.3 Hz"};
    std::vector<std::string> triggered = note;
    triggered.insert(triggered.end(), {"--trigger", "0.5104", "--trigger-file", midi});
    const Rendered r = renderRight(dir, triggered);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_EQ(r.run.err, "");
    const std::vector<double> plain = rightOf(note);
    constexpr std::size_t first = 24499, second = 48000;
    for (std::size_t k = 0; k < first; ++k)
        ASSERT_EQ(r.right[k], plain[k]) << "frame " << k;
    for (std::size_t k = first + settled; k < second; ++k)
        ASSERT_NEAR(r.right[k], plain[k - first], 1e-9) << "frame " << k;
    for (std::size_t k = second + settled; k < r.right.size(); ++k)
        ASSERT_NEAR(r.right[k], plain[k - second], 1e-9) << "frame " << k;

    // At Off the same note-ons change nothing, and the user is told.
    const Rendered off = renderRight(dir, {"--set", "Rate=1.3 Hz", "--trigger", "0.5104", "--trigger-file", midi});
    EXPECT_EQ(off.run.err, std::string("sorvik-render: warning: Retrigger is not at Note, so the plug-in ignores the "
                                       "note-ons (--set Retrigger=Note)") +
                               lineEnd);
    EXPECT_EQ(off.right, rightOf({"--set", "Rate=1.3 Hz"}));
}

// One line naming the file and what is wrong, exit code 1, and no output:
// an existing one stays as it was.
TEST(RenderTriggers, BadMidiFileGetsOneLineAndWritesNothing)
{
    struct Case {
        const char* name;
        MidiBytes file;
        std::string why;
    } cases[] = {
        {"take.wav", chunk("RIFF", {'W', 'A', 'V', 'E'}), "is not a Standard MIDI File (it does not begin with MThd)"},
        {"patterns.mid", header(2, 1, 96) + track({0x00, 0x90, 60, 100}),
         "is of format 2 (independent patterns), which has no one timeline; export it as format 0 or 1"},
        {"cut.mid", header(1, 2, 96) + track({}) + MidiBytes{'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x00, 0x90},
         "track 2 is 9 bytes long, past the end of the file"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        writeText(dir.path(c.name), std::string(c.file.begin(), c.file.end()));
        writeText(dir.path("out.wav"), "before");
        Sound in;
        in.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        in.samples = constantSignal(4800, 2, 0.5);
        writeSound(dir.path("in.wav"), in);
        const ToolRun run = runTool(SORVIK_RENDER_TOOL, dir,
                                    {"--trigger-file", dir.path(c.name), "--set", "Retrigger=Note", "--plot",
                                     dir.path("plot.png"), dir.path("in.wav"), dir.path("out.wav")});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.err, "sorvik-render: " + dir.path(c.name) + ": " + c.why + lineEnd);
        EXPECT_EQ(readText(dir.path("out.wav")), "before") << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.path("plot.png"))) << c.name;
    }
}

}  // namespace
}  // namespace Sorvik::Render
