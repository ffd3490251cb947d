// SPDX-License-Identifier: GPL-3.0-or-later
// --set as a user types it: a list's value by its name in any case and with
// spaces around it, a number with a decimal comma or its unit in any case, a
// number beyond a continuous parameter's range clamped with a warning that
// names the value used. What a value text refuses is in
// render_e2e_test's table of bad input.
#include "sound_files.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <string>

namespace Sorvik::Render {
namespace {

using namespace Testing;

struct Saved {
    ToolRun run;
    std::string file;  // the saved preset's bytes
};

// The preset that `--set TEXT` saves, in a folder of its own under `dir`
// (the preset's name is its file's, so both runs of a case save the same).
Saved saveWith(const ScratchDir& dir, const std::string& folder, const std::string& setting)
{
    std::filesystem::create_directory(dir.path(folder));
    const std::string file = dir.path(folder + "/set.vstpreset");
    Saved saved{runTool(SORVIK_RENDER_TOOL, dir, {"--set", setting, "--save-preset", file}), ""};
    if (saved.run.exitCode == 0)
        saved.file = readText(file);
    return saved;
}

TEST(RenderSetTexts, TypedAsAUserDoes)
{
    const std::string degree = "\xC2\xB0";
    struct Case {
        std::string typed, same;
        std::string warning;  // after "sorvik-render: warning: ", if any
    } cases[] = {
        {"Note= 1/4t ", "Note=1/4T", ""},
        {"Note=1/16.", "Note=1/16.", ""},
        {"Sync=tempo", "Sync=Tempo", ""},
        {"Rate=99", "Rate=2 Hz", "Rate=99 is outside 0.05 Hz to 2.00 Hz; using 2.00 Hz"},
        {"Rate=0", "Rate=0.05", "Rate=0 is outside 0.05 Hz to 2.00 Hz; using 0.05 Hz"},
        {"Phase=400", "Phase=360",
         "Phase=400 is outside 0.00 " + degree + " to 360.00 " + degree + "; using 360.00 " + degree},
        {"Depth=150 %", "Depth=100", "Depth=150 % is outside 0.00 % to 100.00 %; using 100.00 %"},
        {"Pan=-100 %", "Pan=-100", ""},
        {"Smooth=100", "Smooth=100 %", ""},
        {"Retrigger= note ", "Retrigger=Note", ""},
        {"Retrigger=PLAY", "Retrigger=Play", ""},
        {"Mix=150", "Mix=100 %", "Mix=150 is outside 0.00 % to 100.00 %; using 100.00 %"},
        {"Mix=50", "Mix=50.00 %", ""},
        {"Stereo= balance", "Stereo=Balance", ""},
        {"Stereo=DUAL", "Stereo=Dual", ""},
        {"Width=40", "Width=40.00 %", ""},
        {"Width=-5", "Width=0 %", "Width=-5 is outside 0.00 % to 100.00 %; using 0.00 %"},
        {"Random=60", "Random=60.00 %", ""},
        {"Seed=7", "Seed= 7 ", ""},
        {"Seed=1000", "Seed=1000", ""},
        {"Rate=1,5 Hz", "Rate=1.5", ""},
        {"Input=-6 DB", "Input=-6 dB", ""},
        {"Phase=90 deg", "Phase=90", ""},
        {"Rate=1e308", "Rate=2", "Rate=1e308 is outside 0.05 Hz to 2.00 Hz; using 2.00 Hz"},
        {"Pan=-inf %", "Pan=-100", "Pan=-inf % is outside -100.00 % to 100.00 %; using -100.00 %"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const Saved typed = saveWith(dir, "typed", c.typed);
        const Saved same = saveWith(dir, "same", c.same);
        ASSERT_EQ(typed.run.exitCode, 0) << c.typed << ": " << typed.run.err;
        ASSERT_EQ(same.run.exitCode, 0) << c.same << ": " << same.run.err;
        EXPECT_EQ(typed.file, same.file) << c.typed;
        EXPECT_EQ(typed.run.err, c.warning.empty() ? "" : "sorvik-render: warning: " + c.warning + lineEnd);
    }
    // The warning comes before a render, too, and the render goes on.
    ScratchDir dir;
    Sound in;
    in.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    in.samples = testSignal(4800, 2, 48000);
    writeSound(dir.path("in.wav"), in);
    const ToolRun run =
        runTool(SORVIK_RENDER_TOOL, dir, {"--set", "Phase=-90", dir.path("in.wav"), dir.path("out.wav")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "sorvik-render: warning: Phase=-90 is outside 0.00 " + degree + " to 360.00 " + degree +
                           "; using 0.00 " + degree + lineEnd);
    EXPECT_EQ(readSound(dir.path("out.wav")).frames(), 4800);
}

}  // namespace
}  // namespace Sorvik::Render
