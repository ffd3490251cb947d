// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render with preset files: the built tool, the built bundle and the
// factory presets as sorvik-presets writes them.
#include "bad_preset_files.h"
#include "preset_file.h"
#include "sound_files.h"
#include "tool_run.h"

#include "params/presets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Sorvik::Render {
namespace {

using namespace Testing;
using Presets::Bytes;
using Presets::Testing::controllerBlob;
using Presets::Testing::processorBlob;

constexpr int rate = 48000;

ToolRun render(const ScratchDir& dir, const std::vector<std::string>& args)
{
    return runTool(SORVIK_RENDER_TOOL, dir, args);
}

Bytes bytesOf(const std::string& path)
{
    const std::string text = readText(path);
    return Bytes(text.begin(), text.end());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    writeText(path, std::string(bytes.begin(), bytes.end()));
}

// The factory presets in dir/factory, a short test signal in dir/in.wav.
class PresetFileRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ToolRun run = runTool(SORVIK_PRESETS_TOOL, dir, {dir.path("factory")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Sound in;
        in.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        in.samples = testSignal(rate / 2, 2, rate);
        writeSound(dir.path("in.wav"), in);
    }
    std::string factory(const std::string& name) const { return dir.path("factory/" + name + ".vstpreset"); }

    // The samples of a render with `args` into dir/NAME.wav, as written (the
    // file's other bytes hold the time it was written).
    std::vector<double> rendered(const std::string& name, std::vector<std::string> args)
    {
        args.insert(args.end(), {dir.path("in.wav"), dir.path(name + ".wav")});
        const ToolRun run = render(dir, args);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        return readSound(dir.path(name + ".wav")).samples;
    }

    ScratchDir dir;
};

TEST_F(PresetFileRender, RendersAsTheSameSettingsGivenOtherwise)
{
    // A preset file comes first; --preset, then --set apply over it.
    struct Case {
        const char* what;
        std::vector<std::string> args, same;
    } cases[] = {
        {"the factory file", {"--preset-file", factory("CHOP")}, {"--preset", "CHOP"}},
        {"--set over it",
         {"--set", "Rate=1.50 Hz", "--preset-file", factory("CHOP")},
         {"--preset", "CHOP", "--set", "Rate=1.50 Hz"}},
        {"--preset over it", {"--preset-file", factory("CHOP"), "--preset", "CLOSE"}, {"--preset", "CLOSE"}},
    };
    const std::vector<double> plain = rendered("plain", {});
    for (const Case& c : cases) {
        const std::vector<double> out = rendered("file", c.args);
        EXPECT_TRUE(out == rendered("same", c.same)) << c.what;
        EXPECT_FALSE(out == plain) << c.what;
    }
}

TEST_F(PresetFileRender, SavedPresetBringsTheSettingsBack)
{
    const std::vector<std::string> settings = {"--preset", "DISTANT", "--set", "Mode=Manual", "--set", "Pan=-30 %"};
    std::vector<std::string> saving = settings;
    // The ramp moves the render, not the saved settings.
    saving.insert(saving.end(), {"--ramp", "Pan=1:0", "--save-preset", dir.path("saved.vstpreset")});
    const std::vector<double> ramped = rendered("saving", saving);
    EXPECT_NE(readText(dir.path("saved.vstpreset")).find("<Attr id=\"Name\" value=\"saved\""), std::string::npos);
    const std::vector<double> direct = rendered("direct", settings);
    EXPECT_TRUE(rendered("loaded", {"--preset-file", dir.path("saved.vstpreset")}) == direct);
    EXPECT_FALSE(ramped == direct);

    // Without files to render, the same preset and nothing else.
    std::filesystem::create_directory(dir.path("alone"));
    std::vector<std::string> alone = settings;
    alone.insert(alone.end(), {"--save-preset", dir.path("alone/saved.vstpreset")});
    const ToolRun run = render(dir, alone);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(bytesOf(dir.path("alone/saved.vstpreset")), bytesOf(dir.path("saved.vstpreset")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("alone")), {}), 1);
}

TEST_F(PresetFileRender, PresetFileSavedAgainIsTheSameFile)
{
    // The plug-in's own states, saved by the tool as a host would, are the
    // bytes the generator wrote with the state writers; a look other than
    // the default shows that the controller's chunk went in and came out.
    writeBytes(dir.path("factory/SILVER CHOP.vstpreset"),
               Presets::presetFile(processorBlob(Mini::presets[2].values), controllerBlob(2), "SILVER CHOP"));
    std::vector<std::string> names{"SILVER CHOP"};
    for (const Preset& preset : Mini::presets)
        names.emplace_back(preset.name());
    std::filesystem::create_directory(dir.path("again"));
    for (const std::string& name : names) {
        const ToolRun run =
            render(dir, {"--preset-file", factory(name), "--save-preset", dir.path("again/" + name + ".vstpreset")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(bytesOf(dir.path("again/" + name + ".vstpreset")), bytesOf(factory(name))) << name;
    }
}

TEST_F(PresetFileRender, BadPresetFileGetsOneLineAndWritesNothing)
{
    struct Case {
        std::string what;
        std::optional<Bytes> file;  // none: no file at all
        std::string says;
    };
    std::vector<Case> cases = {{"missing file", std::nullopt, "no such file"}};
    for (Presets::Testing::BadPresetFile& bad : Presets::Testing::badPresetFiles())
        cases.push_back({bad.what, std::move(bad.file), bad.says});
    for (const Case& c : cases) {
        ScratchDir scratch;
        if (c.file)
            writeBytes(scratch.path("bad.vstpreset"), *c.file);
        std::filesystem::copy_file(dir.path("in.wav"), scratch.path("in.wav"));
        writeText(scratch.path("out.wav"), "an earlier render");
        const auto before = scratch.entries();

        for (const bool rendering : {true, false}) {
            std::vector<std::string> args = {"--preset-file", scratch.path("bad.vstpreset"), "--save-preset",
                                             scratch.path("saved.vstpreset")};
            if (rendering)
                args.insert(args.end(),
                            {"--plot", scratch.path("plot.png"), scratch.path("in.wav"), scratch.path("out.wav")});
            const ToolRun run = render(scratch, args);
            const std::string line = "sorvik-render: " + scratch.path("bad.vstpreset") + ": ";
            EXPECT_EQ(run.exitCode, 1) << c.what;
            EXPECT_EQ(run.err.rfind(line, 0), 0u) << c.what << ": " << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
            EXPECT_EQ(readText(scratch.path("out.wav")), "an earlier render") << c.what;
            EXPECT_EQ(scratch.entries(), before) << c.what;
        }
    }
}

}  // namespace
}  // namespace Sorvik::Render
