// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built sorvik-render on small generated files, with the built
// Sorvik.vst3, and checks what comes out against the signal path.
#include "picture.h"
#include "plot.h"
#include "sound_files.h"
#include "tool_run.h"

#include "utf8_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>

namespace Sorvik::Render {
namespace {

using namespace Testing;

constexpr int rate = 48000;

ToolRun render(const ScratchDir& dir, const std::vector<std::string>& args)
{
    return runTool(SORVIK_RENDER_TOOL, dir, args);
}

Sound stereo(std::vector<double> samples, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, int channels = 2)
{
    Sound s;
    s.format = format;
    s.channels = channels;
    s.samples = std::move(samples);
    return s;
}

double monoOf(const Sound& in, std::int64_t frame)
{
    const auto i = static_cast<std::size_t>(frame * in.channels);
    return in.channels == 1 ? in.samples[i] : (in.samples[i] + in.samples[i + 1]) * 0.5;
}

double left(const Sound& out, std::int64_t frame) { return out.samples[static_cast<std::size_t>(2 * frame)]; }
double right(const Sound& out, std::int64_t frame) { return out.samples[static_cast<std::size_t>(2 * frame + 1)]; }

TEST(RenderTool, ConstantPanFollowsThePanLawFromTheFirstFrame)
{
    // Pan +50 % puts the position at x = 0.75; the default contour is the
    // equal-power law, so the sides get sqrt(0.25) and sqrt(0.75).
    for (const char* block : {"512", "100"}) {
        ScratchDir dir;
        writeSound(dir.path("in.wav"), stereo(testSignal(rate / 2, 2, rate)));
        const ToolRun run = render(dir, {"--set", "Mode=Manual", "--set", "Pan=50 %", "--block", block,
                                         dir.path("in.wav"), dir.path("out.wav")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const Sound in = readSound(dir.path("in.wav"));
        const Sound out = readSound(dir.path("out.wav"));
        ASSERT_EQ(out.channels, 2);
        ASSERT_EQ(out.frames(), in.frames());
        EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        for (std::int64_t k = 0; k < in.frames(); ++k) {
            ASSERT_NEAR(left(out, k), 0.5 * monoOf(in, k), 1e-6) << "frame " << k << ", block " << block;
            ASSERT_NEAR(right(out, k), std::sqrt(0.75) * monoOf(in, k), 1e-6) << "frame " << k;
        }
    }
}

// Whether the meter trace passes through a value at the plot's last column.
bool meterDrawnAt(const std::string& png, double value)
{
    const auto picture = readPicture(png);
    const PlotLayout l;
    if (!picture)
        return false;
    const std::uint32_t pixel = picture->at(l.plotRight - 2, l.meterY(value));
    // The trace is orange; the grid beneath it grey.
    const auto r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > 0xA0 && g < 0x90 && b < 0x60;
}

TEST(RenderTool, SideChainAtHalfSettlesAtThreeQuarters)
{
    ScratchDir dir;
    writeSound(dir.path("in.wav"), stereo(testSignal(rate / 2, 2, rate)));
    Sound control = stereo(constantSignal(rate / 2, 1, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1);
    writeSound(dir.path("sc.wav"), control);
    const ToolRun run =
        render(dir, {"--set", "Mode=External", "--set", "Depth=100 %", "--sidechain", dir.path("sc.wav"), "--plot",
                     dir.path("plot.png"), dir.path("in.wav"), dir.path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Sound in = readSound(dir.path("in.wav"));
    const Sound out = readSound(dir.path("out.wav"));
    // Settled after the slew's many time constants: x = 0.75.
    for (std::int64_t k = rate / 10; k < in.frames(); ++k) {
        ASSERT_NEAR(left(out, k), 0.5 * monoOf(in, k), 1e-6) << "frame " << k;
        ASSERT_NEAR(right(out, k), std::sqrt(0.75) * monoOf(in, k), 1e-6) << "frame " << k;
    }
    EXPECT_TRUE(meterDrawnAt(dir.path("plot.png"), 0.75));
    EXPECT_FALSE(meterDrawnAt(dir.path("plot.png"), 0.5));
}

// A signal on the left channel alone through Balance at hard right: the
// plot's left lane shows the input's pale tint with no output over it, and
// the right lane nothing but its silent line.
TEST(RenderTool, PlotShowsEachInputChannelBeneathWhatTheStereoModeMadeOfIt)
{
    ScratchDir dir;
    std::vector<double> samples = constantSignal(rate / 2, 2, 0.0);
    for (std::size_t k = 0; k < samples.size(); k += 2)
        samples[k] = (k / 2) % 2 ? 0.6 : -0.6;
    writeSound(dir.path("in.wav"), stereo(samples));
    const ToolRun run = render(dir, {"--set", "stereo=balance", "--set", "Mode=Manual", "--set", "Pan=100 %", "--plot",
                                     dir.path("plot.png"), dir.path("in.wav"), dir.path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto picture = readPicture(dir.path("plot.png"));
    ASSERT_TRUE(picture);
    const PlotLayout l;
    const double x = l.plotRight - 20.5;
    const std::uint32_t leftLane = picture->at(x, l.sampleY(0.5, l.leftLaneTop, l.leftLaneBottom));
    const std::uint32_t rightLane = picture->at(x, l.sampleY(0.5, l.rightLaneTop, l.rightLaneBottom));
    EXPECT_NE(leftLane, 0xFFFFFFu);                             // the input's tint
    EXPECT_GT(leftLane & 0xFF, 0xC0u) << std::hex << leftLane;  // pale: no output over it
    EXPECT_EQ(rightLane, 0xFFFFFFu) << std::hex << rightLane;
}

TEST(RenderTool, ShortSideChainIsPaddedWithSilence)
{
    ScratchDir dir;
    writeSound(dir.path("in.wav"), stereo(constantSignal(rate / 2, 2, 0.5)));
    // A quarter of the input's length, stereo: only its first channel counts.
    Sound control = stereo({});
    for (int k = 0; k < rate / 8; ++k)
        control.samples.insert(control.samples.end(), {-1.0, 1.0});
    writeSound(dir.path("sc.wav"), control);
    const ToolRun run = render(dir, {"--set", "Mode=External", "--set", "Depth=100 %", "--set", "Contour=50 %",
                                     "--sidechain", dir.path("sc.wav"), dir.path("in.wav"), dir.path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Sound out = readSound(dir.path("out.wav"));
    // Hard left while the control lasts, back to the centre after it.
    EXPECT_NEAR(left(out, rate / 10), 0.5, 1e-6);
    EXPECT_NEAR(right(out, rate / 10), 0.0, 1e-6);
    EXPECT_NEAR(left(out, out.frames() - 1), 0.25, 1e-6);
    EXPECT_NEAR(right(out, out.frames() - 1), 0.25, 1e-6);
}

TEST(RenderTool, BypassPassesTheInputBitExactly)
{
    struct Case {
        const char* name;
        int format;
        int channels;
    } cases[] = {
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},   {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1},
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2}, {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        writeSound(dir.path(c.name), stereo(testSignal(10007, c.channels, rate), c.format, c.channels));
        const ToolRun run = render(
            dir, {"--set", "Bypass=On", "--preset", "CHOP", "--block", "333", dir.path(c.name), dir.path("out.wav")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Sound in = readSound(dir.path(c.name));
        const Sound out = readSound(dir.path("out.wav"));
        EXPECT_EQ(out.format & SF_FORMAT_SUBMASK, c.format & SF_FORMAT_SUBMASK) << c.name;
        ASSERT_EQ(out.frames(), in.frames());
        for (std::int64_t k = 0; k < in.frames(); ++k) {
            const auto i = static_cast<std::size_t>(k * c.channels);
            const std::int32_t inRight = in.ints[c.channels == 1 ? i : i + 1];
            ASSERT_EQ(out.ints[static_cast<std::size_t>(2 * k)], in.ints[i]) << c.name << " frame " << k;
            ASSERT_EQ(out.ints[static_cast<std::size_t>(2 * k + 1)], inRight) << c.name << " frame " << k;
        }
    }
}

TEST(RenderTool, RampAndPresetMoveThePosition)
{
    ScratchDir dir;
    writeSound(dir.path("in.wav"), stereo(constantSignal(rate, 2, 0.5), SF_FORMAT_WAV | SF_FORMAT_PCM_24));
    // Pan swept from hard left to hard right, linear law: out = x and 1 - x.
    ToolRun run = render(dir, {"--set", "Mode=Manual", "--set", "Contour=50 %", "--ramp", "Pan=0:1", dir.path("in.wav"),
                               dir.path("ramp.wav"), "--format", "float32"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Sound ramp = readSound(dir.path("ramp.wav"));
    EXPECT_EQ(ramp.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_NEAR(left(ramp, 0), 0.5, 1e-6);
    EXPECT_NEAR(right(ramp, 0), 0.0, 1e-6);
    // The glide and the slew trail the ramp by some 10 ms.
    EXPECT_NEAR(right(ramp, rate / 2), 0.25, 0.01);
    EXPECT_NEAR(right(ramp, rate - 1), 0.5, 0.01);
    for (std::int64_t k = 1; k < ramp.frames(); ++k)
        ASSERT_GE(right(ramp, k), right(ramp, k - 1) - 1e-9) << "frame " << k;

    // CHOP: a square wave at 0.795 Hz, from phase 0 (hard left) to hard
    // right half a period later.
    run = render(dir, {"--preset", "3", dir.path("in.wav"), dir.path("chop.wav"), "--format", "float32"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Sound chop = readSound(dir.path("chop.wav"));
    EXPECT_NEAR(left(chop, rate * 3 / 10), 0.5, 1e-6);
    EXPECT_NEAR(right(chop, rate * 3 / 10), 0.0, 1e-6);
    EXPECT_NEAR(left(chop, rate * 95 / 100), 0.0, 1e-6);
    EXPECT_NEAR(right(chop, rate * 95 / 100), 0.5, 1e-6);
}

TEST(RenderTool, RateThePlugInDoesNotTakeGetsOneWarning)
{
    struct Case {
        int rate;
        std::string warning;  // after "sorvik-render: warning: IN "
    } cases[] = {
        {7999,
         "runs at 7999 Hz, below the 8000 Hz the plug-in takes; it rendered with its 44100 Hz timing, so its "
         "LFO, glides and slew run 5.51 times slower than set"},
        {8000, ""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        Sound in = stereo(testSignal(c.rate / 4, 2, c.rate));
        in.sampleRate = c.rate;
        writeSound(dir.path("in.wav"), in);
        const ToolRun run = render(dir, {dir.path("in.wav"), dir.path("out.wav")});
        ASSERT_EQ(run.exitCode, 0) << c.rate << ": " << run.err;
        const std::string expected =
            c.warning.empty() ? "" : "sorvik-render: warning: " + dir.path("in.wav") + " " + c.warning + lineEnd;
        EXPECT_EQ(run.err, expected) << c.rate;
        const Sound out = readSound(dir.path("out.wav"));
        EXPECT_EQ(out.sampleRate, c.rate);
        EXPECT_EQ(out.frames(), in.frames()) << c.rate;
    }
}

TEST(RenderTool, ListsTheParametersWithTheirTexts)
{
    ScratchDir dir;
    const ToolRun run = render(dir, {"--list-params"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* text :
         {"Rate", "0.05 Hz to 2.00 Hz", "0.49 Hz", "Triangle, Saw up, Saw down, Square", "Manual, LFO, External",
          "-24.00 dB to 6.00 dB", "Sum, Balance, Dual", "Width", "Random", "Seed", "1 to 1000", "Control meter"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

TEST(RenderTool, BadInputGetsOneLineAndWritesNothing)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "@" stands for the scratch folder
        const char* says;
        int exitCode;
    } cases[] = {
        {"missing input", {"@/missing.wav", "@/out.wav"}, "no such file", 1},
        {"not audio", {"@/notes.txt", "@/out.wav"}, "not an audio file", 1},
        {"three channels", {"@/three.wav", "@/out.wav"}, "3 channels", 1},
        {"unknown parameter", {"@/in.wav", "@/out.wav", "--set", "Speed=1"}, "unknown parameter \"Speed\"", 1},
        {"rejected text",
         {"@/in.wav", "@/out.wav", "--set", "Rate=fast"},
         "Rate: the plug-in does not take the value \"fast\" (it takes a number from 0.05 Hz to 2.00 Hz, alone or "
         "followed by Hz)",
         1},
        {"another unit",
         {"@/in.wav", "@/out.wav", "--set", "Rate=1.5 kHz"},
         "Rate: the plug-in does not take the value \"1.5 kHz\" (it takes a number from 0.05 Hz to 2.00 Hz, alone "
         "or followed by Hz)",
         1},
        {"more after the unit",
         {"@/in.wav", "@/out.wav", "--set", "Depth=50 % deep"},
         "Depth: the plug-in does not take the value \"50 % deep\" (it takes a number from 0.00 % to 100.00 %, "
         "alone or followed by %)",
         1},
        {"not a number",
         {"@/in.wav", "@/out.wav", "--set", "Waveform=nan"},
         "Waveform: the plug-in does not take the value \"nan\" (the values are Triangle, Saw up, Saw down, Square)",
         1},
        {"no stereo mode",
         {"@/in.wav", "@/out.wav", "--set", "Stereo=Wide"},
         "Stereo: the plug-in does not take the value \"Wide\" (the values are Sum, Balance, Dual)",
         1},
        {"no note value",
         {"@/in.wav", "@/out.wav", "--set", "Note=1/7"},
         "Note: the plug-in does not take the value \"1/7\" (the values are 4/1, 2/1, 1/1., 1/1, 1/1T, 1/2., 1/2, "
         "1/2T, 1/4., 1/4, 1/4T, 1/8., 1/8, 1/8T, 1/16., 1/16, 1/16T, 1/32)",
         1},
        {"a list's index", {"@/in.wav", "@/out.wav", "--set", "Sync=1"}, "\"1\" (the values are Free, Tempo)", 1},
        {"a seed in words",
         {"@/in.wav", "@/out.wav", "--set", "Seed=seven"},
         "\"seven\" (it takes a whole number from 1 to 1000)",
         1},
        {"wrong case name text", {"@/in.wav", "@/out.wav", "--set", "Waveform=saw up"}, "saw up", 1},
        {"read-only meter", {"@/in.wav", "@/out.wav", "--set", "Control meter=1"}, "read-only", 1},
        {"unknown preset", {"@/in.wav", "@/out.wav", "--preset", "LOUD"}, "unknown preset", 1},
        {"side-chain rate", {"@/in.wav", "@/out.wav", "--sidechain", "@/sc44.wav"}, "44100 Hz", 1},
        {"missing side-chain", {"@/in.wav", "@/out.wav", "--sidechain", "@/nosc.wav"}, "no such file", 1},
        {"broken bundle", {"@/in.wav", "@/out.wav", "--bundle", "@/Broken.vst3"}, "cannot load the bundle", 1},
        {"no bundle", {"@/in.wav", "@/out.wav", "--bundle", "@/Nowhere.vst3"}, "not a folder", 1},
        {"plot folder missing", {"@/in.wav", "@/out.wav", "--plot", "@/no/plot.png"}, "cannot create", 1},
        {"output folder missing", {"@/in.wav", "@/no/out.wav"}, "cannot create", 1},
        {"read-only output", {"@/in.wav", "@/out.wav"}, "is read-only", 1},
        {"truncated input", {"@/cut.wav", "@/out.wav"}, "not an audio file", 1},
        {"bad block", {"@/in.wav", "@/out.wav", "--block", "0"}, "--block", 2},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        writeSound(dir.path("in.wav"), stereo(testSignal(4800, 2, rate)));
        writeText(dir.path("notes.txt"), "RIFF? no.\n");
        writeSound(dir.path("three.wav"), stereo(testSignal(480, 3, rate), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3));
        Sound sc44 = stereo(constantSignal(4410, 1, 0.5), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1);
        sc44.sampleRate = 44100;
        writeSound(dir.path("sc44.wav"), sc44);
        const std::string broken = dir.path("Broken.vst3/" + bundleLibrary("Broken"));
        std::filesystem::create_directories(std::filesystem::path(broken).parent_path());
        writeText(broken, "not a shared object");
        writeText(dir.path("cut.wav"), readText(dir.path("in.wav")).substr(0, 40));
        writeText(dir.path("out.wav"), "an earlier render");
        const bool readOnly = std::string(c.what) == "read-only output";
        if (readOnly)
            std::filesystem::permissions(utf8Path(dir.path("out.wav")), std::filesystem::perms::all,
                                         std::filesystem::perm_options::remove);
        const auto before = dir.entries();

        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a.rfind("@/", 0) == 0)
                a = dir.path(a.substr(2));
        if (std::string(c.what) != "plot folder missing")
            args.insert(args.end(), {"--plot", dir.path("plot.png")});
        const ToolRun run = render(dir, args);

        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(readText(dir.path("out.wav")), "an earlier render") << c.what;
        EXPECT_EQ(dir.entries(), before) << c.what;
        if (readOnly)
            std::filesystem::permissions(utf8Path(dir.path("out.wav")), std::filesystem::perms::owner_all);
    }
}

TEST(RenderTool, AnOutputThatIsAFileItReadsIsRefusedAndNothingChanges)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;  // names in the scratch folder, which is the current one
        const char* says;
    } cases[] = {
        {"the same name", {"in.wav", "in.wav"}, "the output in.wav is the same file as the input in.wav"},
        {"another name for it", {"in.wav", "./sub/../in.wav"}, "the output ./sub/../in.wav is the same file as the"},
        {"a hard link", {"in.wav", "hard.wav"}, "the output hard.wav is the same file as the input in.wav"},
        {"a symbolic link", {"in.wav", "link.wav"}, "the output link.wav is the same file as the input in.wav"},
#ifdef _WIN32
        {"other letter case", {"in.wav", "IN.WAV"}, "the output IN.WAV is the same file as the input in.wav"},
#endif
        {"the plot over the input", {"in.wav", "out.wav", "--plot", "hard.wav"}, "the plot hard.wav is the same"},
        {"the plot over the output", {"in.wav", "out.wav", "--plot", "out.wav"}, "the plot out.wav is the same file"},
        {"the plot over the output to be", {"in.wav", "new.wav", "--plot", "new.wav"}, "as the output new.wav"},
        {"the preset over the input",
         {"in.wav", "out.wav", "--save-preset", "in.vstpreset"},
         "the saved preset in.vstpreset is the same file as the input in.wav"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        namespace fs = std::filesystem;
        writeSound(dir.path("in.wav"), stereo(testSignal(4800, 2, rate)));
        writeText(dir.path("out.wav"), "an earlier render");
        fs::create_directory(utf8Path(dir.path("sub")));
        fs::create_hard_link(utf8Path(dir.path("in.wav")), utf8Path(dir.path("hard.wav")));
        fs::create_hard_link(utf8Path(dir.path("in.wav")), utf8Path(dir.path("in.vstpreset")));
        std::error_code noLink;
        fs::create_symlink("in.wav", utf8Path(dir.path("link.wav")), noLink);
        if (noLink && std::string(c.what) == "a symbolic link")
            continue;
        const std::string recording = readText(dir.path("in.wav"));
        const auto before = dir.entries();
        InFolder here(dir.path(""));

        const ToolRun run = render(dir, c.args);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
        EXPECT_TRUE(readText(dir.path("in.wav")) == recording) << c.what;
        EXPECT_EQ(readText(dir.path("out.wav")), "an earlier render") << c.what;
        EXPECT_EQ(dir.entries(), before) << c.what;
    }
}

TEST(RenderTool, BlockSizeDoesNotChangeASample)
{
    ScratchDir dir;
    writeSound(dir.path("in.wav"), stereo(testSignal(rate * 3 / 2, 2, rate)));
    writeSound(dir.path("sc.wav"), stereo(testSignal(rate, 1, rate, 7), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1));
    const std::vector<std::vector<std::string>> setups = {
        {"--preset", "CHOP", "--ramp", "Rate=0.2:0.9", "--ramp", "Contour=1:0"},
        {"--set", "Mode=External", "--set", "Depth=100 %", "--sidechain", dir.path("sc.wav")},
    };
    for (const auto& setup : setups) {
        std::optional<Sound> first;
        for (const char* block : {"64", "100", "333", "512", "1000"}) {
            std::vector<std::string> args = setup;
            args.insert(args.end(), {"--block", block, "--format", "float32", dir.path("in.wav"), dir.path("out.wav")});
            const ToolRun run = render(dir, args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const Sound out = readSound(dir.path("out.wav"));
            if (!first)
                first = out;
            EXPECT_TRUE(out.samples == first->samples) << setup[1] << ", blocks of " << block;
        }
    }
}

TEST(RenderTool, ANullDeviceTakesTheRenderAndStays)
{
    ScratchDir dir;
    writeSound(dir.path("in.wav"), stereo(testSignal(rate / 2, 2, rate)));
    const std::string device = nullDevice(dir);
    const auto before = dir.entries();
    const ToolRun run = render(dir, {dir.path("in.wav"), device});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.entries(), before);
    // Still a device that gives nothing back, not a file with the render.
    EXPECT_EQ(readText(device), "");
}

TEST(RenderTool, AnInterruptedRenderLeavesNoFileBehind)
{
    ScratchDir dir;
    writeSound(dir.path("in.wav"), stereo(constantSignal(rate * 60, 2, 0.25), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    writeText(dir.path("out.wav"), "an earlier render");
    ASSERT_TRUE(interruptTool(SORVIK_RENDER_TOOL, {dir.path("in.wav"), dir.path("out.wav")}, writingAWhile(dir)));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
    EXPECT_EQ(readText(dir.path("out.wav")), "an earlier render");
}

TEST(RenderTool, ABundleNamedAsAUserTypesItLoads)
{
    ScratchDir dir;
    const std::string bundle = dir.path("plug-ins/Sorvik.vst3");
    std::filesystem::create_directories(utf8Path(bundle));
    std::filesystem::copy(utf8Path(SORVIK_RENDER_TOOL).parent_path() / "Sorvik.vst3", utf8Path(bundle),
                          std::filesystem::copy_options::recursive);
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    InFolder here(dir.path(""));
    for (const std::string& given :
         {bundle + "/", bundle + sep, std::string("plug-ins/Sorvik.vst3"), "plug-ins" + sep + "Sorvik.vst3" + sep}) {
        const ToolRun run = render(dir, {"--list-params", "--bundle", given});
        EXPECT_EQ(run.exitCode, 0) << given << ": " << run.err;
    }
}

TEST(RenderTool, ARelativeBundleIsTheOneInTheCurrentFolder)
{
    // A broken Sorvik.vst3 here; a working one beside the program, where a
    // search for the library would find it first.
    ScratchDir dir;
    const std::string broken = dir.path("Sorvik.vst3/" + bundleLibrary("Sorvik"));
    std::filesystem::create_directories(utf8Path(broken).parent_path());
    writeText(broken, "not a library");
    InFolder here(dir.path(""));
    const ToolRun run = render(dir, {"--list-params", "--bundle", "Sorvik.vst3"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot load the bundle " + dir.path("Sorvik.vst3")), std::string::npos) << run.err;
}

TEST(RenderTool, LooksForTheBundleInTheUsersPluginFolder)
{
    // A copy of the program with no bundle beside it.
    ScratchDir dir;
    const std::filesystem::path tool = utf8Path(SORVIK_RENDER_TOOL);
    std::filesystem::create_directory(utf8Path(dir.path("bin")));
    std::filesystem::copy_file(tool, utf8Path(dir.path("bin")) / tool.filename());
    const ToolRun run = runTool(dir.path("bin/" + utf8Text(tool.filename())), dir, {"--list-params"});
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    if (run.exitCode == 0)
        GTEST_SKIP() << "a Sorvik.vst3 is installed on this machine";
    EXPECT_NE(run.err.find(userPluginFolder() + sep + "Sorvik.vst3"), std::string::npos) << run.err;
}

TEST(RenderTool, NamesInAnyLanguageInAndOut)
{
    // As a user in any country names files: C:\Mixes\Ünïcødé\take 1.wav.
    ScratchDir dir;
    const std::string folder = dir.path("\u00dcn\u00efc\u00f8d\u00e9");
    std::filesystem::create_directory(utf8Path(folder));
    writeSound(dir.path("in.wav"), stereo(testSignal(rate / 2, 2, rate)));
    std::filesystem::copy_file(utf8Path(dir.path("in.wav")), utf8Path(folder + "/take 1.wav"));
    const std::string preset = folder + "/\u041c\u043e\u0439 \u0437\u0432\u0443\u043a.vstpreset";
    const std::string output = folder + "/Ausgabe \u97f3.wav";
    // The bundle too, as in the plug-in folder of a user named Zoë.
    const std::string bundle = folder + "/Sorvik.vst3";
    std::filesystem::copy(utf8Path(SORVIK_RENDER_TOOL).parent_path() / "Sorvik.vst3", utf8Path(bundle),
                          std::filesystem::copy_options::recursive);

    ToolRun run = render(dir, {"--bundle", bundle, "--preset", "CHOP", "--set", "Rate=1.50 Hz", "--save-preset", preset,
                               "--plot", folder + "/Bild \u00fc.png", folder + "/take 1.wav", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = render(dir, {"--preset-file", preset, dir.path("in.wav"), dir.path("again.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(readSound(output).samples == readSound(dir.path("again.wav")).samples);
    EXPECT_TRUE(readPicture(folder + "/Bild \u00fc.png"));
    EXPECT_NE(readText(preset).find("value=\"\u041c\u043e\u0439 \u0437\u0432\u0443\u043a\""), std::string::npos);

    // Named in an error too, as given.
    run = render(dir, {folder + "/missing \u00e9.wav", output});
    EXPECT_EQ(run.err, "sorvik-render: " + folder + "/missing \u00e9.wav: no such file" + lineEnd);
}

}  // namespace
}  // namespace Sorvik::Render
