// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-render with preset files: the built tool, the built bundle and the
// factory presets as sorvik-presets writes them.
#include "preset_file.h"
#include "sound_files.h"
#include "tool_run.h"

#include "params/presets.h"
#include "params/state.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace Sorvik::Render {
namespace {

using namespace Testing;
using Presets::Bytes;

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

void putLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes blobOf(const ParamValues& values)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    EXPECT_TRUE(writeState(stream, values));
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream->getData());
    return Bytes(data, data + stream->getSize());
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The controller blob: "SORI" (least significant byte first), version 1, a look.
Bytes lookBlob(std::uint8_t look) { return {'I', 'R', 'O', 'S', 1, 0, 0, 0, look, 0, 0, 0}; }

// A preset file around a given component blob, with the default look.
Bytes withComponent(const Bytes& component) { return Presets::presetFile(component, lookBlob(0), "odd"); }

TEST_F(PresetFileRender, PresetFileSavedAgainIsTheSameFile)
{
    // The plug-in's own states, saved by the tool as a host would, are the
    // bytes the generator wrote with the state writers; a look other than
    // the default shows that the controller's chunk went in and came out.
    writeBytes(dir.path("factory/SILVER CHOP.vstpreset"),
               Presets::presetFile(blobOf(Mini::presets[2].values), lookBlob(2), "SILVER CHOP"));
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
    const Bytes good = bytesOf(factory("CHOP"));
    const std::size_t list = good.size() - 8 - 3 * 20;  // component, controller, meta info
    const auto changed = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        Bytes bytes = good;
        putLittleEndian(bytes, at, value, width);
        return bytes;
    };
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    const Bytes chop = blobOf(Mini::presets[2].values);
    Bytes outOfRange = chop;
    putLittleEndian(outOfRange, 8, 0x3FF0000000000001, 8);  // just above 1
    Bytes otherClass = good;
    std::memcpy(otherClass.data() + 8, "0123456789ABCDEF0123456789ABCDEF", 32);

    struct Case {
        const char* what;
        std::optional<Bytes> file;  // none: no file at all
        const char* says;
    } cases[] = {
        {"missing file", std::nullopt, "no such file"},
        {"empty", Bytes{}, "is truncated: 0 bytes"},
        {"another plug-in's", otherClass, "another plug-in (class 0123456789ABCDEF0123456789ABCDEF)"},
        {"wrong magic", changed(0, 0x32545356, 4), "not a VST 3 preset"},
        {"cut in the header", cut(30), "is truncated: 30 bytes"},
        {"cut in the data", cut(100), "chunk list should begin at byte"},
        {"cut in the chunk list", cut(good.size() - 7), "is truncated: its chunk list of 3 chunks"},
        {"list offset into the header", changed(40, 8, 8), "chunk list offset (8) points into the header"},
        {"no list marker", changed(list, 0x7473694D, 4), "no chunk list at byte"},
        {"no chunks", changed(list + 4, 0, 4), "claims 0 chunks"},
        {"chunk beyond the data", changed(list + 8 + 4, list, 8), "puts the 'Comp' chunk at"},
        {"chunk of negative size", changed(list + 8 + 12, ~0ull, 8), "outside the data area"},
        {"no component chunk", changed(list + 8, 0x676F7250, 4), "no component state"},
        {"short component state", withComponent(Bytes(chop.begin(), chop.begin() + 95)),
         "95 bytes; Sorvik's is 96 or 128"},
        {"cut in the extension", withComponent(Bytes(chop.begin(), chop.end() - 1)),
         "127 bytes; Sorvik's is 96 or 128"},
        {"long component state", withComponent(chop + Bytes{0}), "129 bytes; Sorvik's is 96 or 128"},
        {"extension version",
         withComponent(Bytes(chop.begin(), chop.begin() + 100) + Bytes{2, 0, 0, 0} +
                       Bytes(chop.begin() + 104, chop.end())),
         "extension is version 2; this Sorvik reads version 1"},
        {"component magic", withComponent(Bytes{'2', 'R', 'O', 'S'} + Bytes(chop.begin() + 4, chop.end())),
         "component state is not Sorvik's"},
        {"component version", withComponent(Bytes(chop.begin(), chop.begin() + 4) + Bytes{2, 0, 0, 0}),
         "version 2; this Sorvik reads version 1"},
        {"value above 1", withComponent(outOfRange), "not a number from 0 to 1"},
        {"controller state", Presets::presetFile(chop, lookBlob(3), "odd"), "controller state is not Sorvik's"},
    };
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
