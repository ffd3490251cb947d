// SPDX-License-Identifier: GPL-3.0-or-later
#include "triggers.h"

#include "midi_fixtures.h"
#include "render_error.h"
#include "sound_files.h"

#include <gtest/gtest.h>

namespace Sorvik::Render {
namespace {

using namespace Testing;

void writeBytes(const std::string& path, const MidiBytes& bytes)
{
    writeText(path, std::string(bytes.begin(), bytes.end()));
}

// Notes at 0.5 s and 1 s at the default 120 BPM.
const MidiBytes twoNotes = header(0, 1, 96) + track({0x60, 0x90, 60, 100, 0x60, 0x90, 60, 100});

TEST(Triggers, TheFilesNotesJoinTheTimesInOrder)
{
    ScratchDir dir;
    writeBytes(dir.path("hits.mid"), twoNotes);
    Options options;
    options.triggers = {0.25, 0.75, 3.0};
    EXPECT_EQ(triggerTimes(options), options.triggers);
    options.triggerFile = dir.path("hits.mid");
    EXPECT_EQ(triggerTimes(options), (std::vector<double>{0.25, 0.5, 0.75, 1.0, 3.0}));
    options.triggers.clear();
    EXPECT_EQ(triggerTimes(options), (std::vector<double>{0.5, 1.0}));
}

// One line that names the file and what is wrong with it.
TEST(Triggers, AFileThatGivesNoNotesIsRefusedByName)
{
    ScratchDir dir;
    writeBytes(dir.path("cut.mid"), header(1, 2, 96) + track({0x00, 0x90, 60, 100}));
    writeBytes(dir.path("empty.mid"), header(0, 1, 96) + track({0x00, 0x90, 60, 0}));
    writeBytes(dir.path("song.wav"), chunk("RIFF", {'W', 'A', 'V', 'E'}));
    const std::pair<std::string, std::string> cases[] = {
        {"cut.mid", "holds 1 of the 2 tracks its header gives"},
        {"empty.mid", "holds no note-on to trigger on"},
        {"song.wav", "is not a Standard MIDI File (it does not begin with MThd)"},
        {"missing.mid", "no such file"},
        {"", "is a folder, not a MIDI file"},
    };
    for (const auto& [name, why] : cases) {
        Options options;
        options.triggerFile = dir.path(name);
        try {
            triggerTimes(options);
            ADD_FAILURE() << name;
        } catch (const RenderError& e) {
            EXPECT_EQ(e.what(), options.triggerFile + ": " + why);
        }
    }
}

TEST(Triggers, WarnsOfWhatCannotAct)
{
    Options options;
    options.input = "in.wav";
    const std::vector<double> times = {0.5, 0.999, 1.0, 2.0};  // 1 s of input at 1000 Hz: the last two are past it
    struct Case {
        const char* what;
        std::vector<double> times;
        std::optional<double> playFrom;
        bool onNotes;
        std::vector<std::string> warnings;
    } cases[] = {
        {"all in time", {0.0, 0.5, 0.9994}, 0.5, true, {}},
        {"none", {}, std::nullopt, false, {}},
        {"two late",
         times,
         std::nullopt,
         true,
         {"2 of the 4 note-on times lie at or past the end of in.wav (1.000 s); they are not sent"}},
        {"the only one late",
         {2.0},
         std::nullopt,
         true,
         {"the note-on time lies at or past the end of in.wav (1.000 s); it is not sent"}},
        {"all late",
         {1.0, 2.0},
         std::nullopt,
         true,
         {"all 2 note-on times lie at or past the end of in.wav (1.000 s); they are not sent"}},
        // 1e20 frames: beyond what a frame count holds, still past the end.
        {"one far off",
         {0.5, 1e17},
         std::nullopt,
         true,
         {"1 of the 2 note-on times lies at or past the end of in.wav (1.000 s); it is not sent"}},
        {"playing too late",
         {},
         0.9996,
         false,
         {"--play-from lies at or past the end of in.wav (1.000 s); the transport stays stopped"}},
        {"Retrigger elsewhere",
         {0.5},
         std::nullopt,
         false,
         {"Retrigger is not at Note, so the plug-in ignores the note-ons (--set Retrigger=Note)"}},
    };
    for (const Case& c : cases) {
        options.transport.reset();
        if (c.playFrom) {
            options.transport.emplace();
            options.transport->playFrom = c.playFrom;
        }
        EXPECT_EQ(triggerWarnings(options, c.times, 1000, 1000.0, c.onNotes), c.warnings) << c.what;
    }
}

}  // namespace
}  // namespace Sorvik::Render
