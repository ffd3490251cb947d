// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "formats_usage.h"

#include <gtest/gtest.h>

#include <optional>

namespace Sorvik::Render {
namespace {

using Args = std::vector<std::string>;

TEST(RenderOptions, ReadsEveryOptionInBothForms)
{
    const Options o = parseArgs({"in.flac", "--set", "Rate=1.5 Hz", "--set=Mode=External", "--preset", "CHOP", "--ramp",
                                 "Pan=0:1", "--ramp=Depth=1:0.25", "--block=64", "--sidechain", "sc.wav", "--plot",
                                 "p.png", "--format", "float32", "--bundle=/b/Sorvik.vst3", "out.wav"});
    EXPECT_EQ(o.input, "in.flac");
    EXPECT_EQ(o.output, "out.wav");
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0].name, "Rate");
    EXPECT_EQ(o.settings[0].text, "1.5 Hz");
    EXPECT_EQ(o.settings[1].name, "Mode");
    EXPECT_EQ(o.settings[1].text, "External");
    EXPECT_EQ(o.preset, "CHOP");
    ASSERT_EQ(o.ramps.size(), 2u);
    EXPECT_EQ(o.ramps[0].name, "Pan");
    EXPECT_EQ(o.ramps[0].from, 0.0);
    EXPECT_EQ(o.ramps[0].to, 1.0);
    EXPECT_EQ(o.ramps[1].from, 1.0);
    EXPECT_EQ(o.ramps[1].to, 0.25);
    EXPECT_EQ(o.blockSize, 64);
    EXPECT_EQ(o.sideChain, "sc.wav");
    EXPECT_EQ(o.plot, "p.png");
    EXPECT_EQ(o.format, OutputFormat::Float32);
    EXPECT_EQ(o.bundle, "/b/Sorvik.vst3");
}

TEST(RenderOptions, Defaults)
{
    const Options o = parseArgs({"a.wav", "b.wav"});
    EXPECT_EQ(o.blockSize, 512);
    EXPECT_EQ(o.format, OutputFormat::SameAsInput);
    EXPECT_TRUE(o.settings.empty());
    EXPECT_TRUE(o.plot.empty());
}

TEST(RenderOptions, ValueTextsKeepTheirEqualsSignsAndSpaces)
{
    const Options o = parseArgs({"--set", "Waveform=Saw up", "--set", "Pan= =x", "a", "b"});
    EXPECT_EQ(o.settings[0].text, "Saw up");
    EXPECT_EQ(o.settings[1].text, " =x");
}

TEST(RenderOptions, ListParamsAndHelpNeedNoFiles)
{
    EXPECT_TRUE(parseArgs({"--list-params"}).listParams);
    EXPECT_TRUE(parseArgs({"--help"}).help);
    EXPECT_EQ(parseArgs({"--", "-odd.wav", "out.wav"}).input, "-odd.wav");
}

// The help names the project's version, and says once which files this
// build reads: the paragraph libsndfile's list makes, and no other list.
TEST(RenderOptions, HelpNamesTheVersionAndOnceWhatThisBuildReads)
{
    const std::string help = usageText();
    EXPECT_EQ(help.rfind(std::string("sorvik-render, from Sorvik ") + SORVIK_PROJECT_VERSION + "\n", 0), 0u)
        << help.substr(0, help.find('\n'));
    const std::string formats = formatsUsage(readableFormats());
    const std::size_t at = help.find(formats);
    ASSERT_NE(at, std::string::npos) << help;
    for (const char* kind : {"AIFF", "FLAC", "Vorbis", "Opus", "MP3"}) {
        const std::size_t named = help.find(kind);
        if (named == std::string::npos)
            continue;
        EXPECT_TRUE(named >= at && named < at + formats.size()) << kind << " is named outside the paragraph";
        EXPECT_EQ(help.find(kind, named + 1), std::string::npos) << kind << " is named twice";
    }
}

TEST(RenderOptions, EveryFormatTakenIsInTheHelp)
{
    const std::pair<const char*, OutputFormat> formats[] = {
        {"same", OutputFormat::SameAsInput}, {"float32", OutputFormat::Float32}, {"float64", OutputFormat::Float64}};
    for (const auto& [name, format] : formats) {
        EXPECT_EQ(parseArgs({"a", "b", "--format", name}).format, format) << name;
        EXPECT_NE(usageText().find(std::string("\n  --format ") + name + " "), std::string::npos) << name;
    }
}

TEST(RenderOptions, FormatsParagraphListsWhatIsReadAndWhatIsNot)
{
    struct Case {
        const char* what;
        ReadableFormats formats;
        std::size_t width;
        std::string text;
    } cases[] = {
        {"one kind", {{"WAV"}, {}}, 78, "This build reads WAV files, mono or stereo.\n"},
        {"three, one missing",
         {{"WAV", "AIFF", "FLAC"}, {"MP3"}},
         78,
         "This build reads WAV, AIFF and FLAC files, mono or stereo; it reads no MP3\nfiles.\n"},
        {"two missing",
         {{"WAV"}, {"Opus", "MP3"}},
         40,
         "This build reads WAV files, mono or\nstereo; it reads no Opus or MP3 files.\n"},
    };
    for (const Case& c : cases) {
        const std::string text = formatsUsage(c.formats, c.width);
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(RenderOptions, PresetFilesInAndOut)
{
    Options o = parseArgs({"--preset-file", "in.vstpreset", "a.wav", "--save-preset=out/My Pan.vstpreset", "b.wav"});
    EXPECT_EQ(o.presetFile, "in.vstpreset");
    EXPECT_EQ(o.savePreset, "out/My Pan.vstpreset");
    EXPECT_TRUE(o.rendering());
    // Saving alone needs no files to render.
    o = parseArgs({"--preset", "CHOP", "--set", "Rate=1 Hz", "--save-preset", "chop.vstpreset"});
    EXPECT_FALSE(o.rendering());
    EXPECT_EQ(o.savePreset, "chop.vstpreset");
}

TransportRequest transport(double tempo, double start, bool stopped = false,
                           std::optional<std::pair<double, double>> loop = std::nullopt,
                           std::optional<double> playFrom = std::nullopt)
{
    TransportRequest t;
    t.tempo = tempo;
    t.startBeat = start;
    t.stopped = stopped;
    t.looped = loop.has_value();
    t.loopStart = loop ? loop->first : 0.0;
    t.loopEnd = loop ? loop->second : 0.0;
    t.playFrom = playFrom;
    return t;
}

TEST(RenderOptions, TransportFromTempo)
{
    struct Case {
        const char* what;
        Args args;
        std::optional<TransportRequest> transport;
    } cases[] = {
        {"none without --tempo", {"a", "b"}, std::nullopt},
        {"playing from beat 0", {"--tempo", "120", "a", "b"}, transport(120.0, 0.0)},
        {"from beat 13.5", {"--tempo=93.5", "--start-beat", "13.5", "a", "b"}, transport(93.5, 13.5)},
        {"in a count-in", {"--tempo", "60", "--start-beat=-4", "a", "b"}, transport(60.0, -4.0)},
        {"stopped", {"--tempo", "90", "--stopped", "a", "b"}, transport(90.0, 0.0, true)},
        {"looped", {"--tempo", "120", "--loop", "4:8", "a", "b"}, transport(120.0, 0.0, false, {{4.0, 8.0}})},
        {"playing from 1.5 s", {"--tempo", "97", "--play-from", "1.5", "a", "b"}, transport(97.0, 0.0, false, {}, 1.5)},
        {"playing from 0.25 s at 120 BPM without --tempo",
         {"--play-from=0.25", "a", "b"},
         transport(120.0, 0.0, false, {}, 0.25)},
        {"playing from 2 s into a loop from beat 8",
         {"--tempo", "120", "--start-beat", "8", "--loop", "8:12", "--play-from", "2", "a", "b"},
         transport(120.0, 8.0, false, {{8.0, 12.0}}, 2.0)},
    };
    for (const Case& c : cases) {
        const Options o = parseArgs(c.args);
        ASSERT_EQ(o.transport.has_value(), c.transport.has_value()) << c.what;
        if (!c.transport)
            continue;
        EXPECT_EQ(o.transport->tempo, c.transport->tempo) << c.what;
        EXPECT_EQ(o.transport->startBeat, c.transport->startBeat) << c.what;
        EXPECT_EQ(o.transport->stopped, c.transport->stopped) << c.what;
        EXPECT_EQ(o.transport->looped, c.transport->looped) << c.what;
        EXPECT_EQ(o.transport->loopStart, c.transport->loopStart) << c.what;
        EXPECT_EQ(o.transport->loopEnd, c.transport->loopEnd) << c.what;
        EXPECT_EQ(o.transport->playFrom, c.transport->playFrom) << c.what;
    }
}

// Times in any order, in one list or several, come out in time order; the
// MIDI file is only named here, read when rendering.
TEST(RenderOptions, TriggersAndTheirFile)
{
    const Options o = parseArgs(
        {"--trigger", "1.25,0.5", "--trigger=0,3e-3", "--trigger", "2, 1.5 ", "--trigger-file", "hits.mid", "a", "b"});
    EXPECT_EQ(o.triggers, (std::vector<double>{0.0, 0.003, 0.5, 1.25, 1.5, 2.0}));
    EXPECT_EQ(o.triggerFile, "hits.mid");
    EXPECT_FALSE(o.transport.has_value());
    const Options none = parseArgs({"a", "b"});
    EXPECT_TRUE(none.triggers.empty());
    EXPECT_TRUE(none.triggerFile.empty());
}

TEST(RenderOptions, RejectsBadCommandLines)
{
    const Args cases[] = {
        {},
        {"only-one.wav"},
        {"a", "b", "c"},
        {"--bogus", "a", "b"},
        {"a", "b", "--set"},
        {"a", "b", "--set", "NoEquals"},
        {"a", "b", "--set", "=1"},
        {"a", "b", "--ramp", "Pan=0"},
        {"a", "b", "--ramp", "Pan=0:1.5"},
        {"a", "b", "--ramp", "Pan=-0.1:1"},
        {"a", "b", "--ramp", "Pan=nan:1"},
        {"a", "b", "--ramp", "Pan=0:1x"},
        {"a", "b", "--block", "0"},
        {"a", "b", "--block", "65537"},
        {"a", "b", "--block", "12.5"},
        {"a", "b", "--block", ""},
        {"a", "b", "--format", "pcm16"},
        {"a", "b", "--plot", "p.png", "--plot", "q.png"},
        {"a", "b", "--plot="},
        {"--list-params", "a.wav"},
        {"a", "b", "--preset-file", "p.vstpreset", "--preset-file", "q.vstpreset"},
        {"a", "b", "--save-preset", "p.fxp"},
        {"a", "b", "--save-preset", "dir/.vstpreset"},
        {"--save-preset", "p.vstpreset", "a"},
        {"--save-preset", "p.vstpreset", "--ramp", "Pan=0:1"},
        {"--save-preset", "p.vstpreset", "--plot", "p.png"},
        {"--save-preset", "p.vstpreset", "--sidechain", "sc.wav"},
        {"--preset", "CHOP"},
        {"a", "b", "--tempo", "0"},
        {"a", "b", "--tempo", "0.5"},
        {"a", "b", "--tempo", "-120"},
        {"a", "b", "--tempo", "nan"},
        {"a", "b", "--tempo", "1001"},
        {"a", "b", "--tempo", "fast"},
        {"a", "b", "--start-beat", "4"},
        {"a", "b", "--stopped"},
        {"a", "b", "--loop", "0:4"},
        {"a", "b", "--tempo", "120", "--start-beat", "inf"},
        {"a", "b", "--tempo", "120", "--start-beat", "2e6"},
        {"a", "b", "--tempo", "120", "--loop", "8:4"},
        {"a", "b", "--tempo", "120", "--loop", "4:4"},
        {"a", "b", "--tempo", "120", "--loop", "4"},
        {"a", "b", "--tempo", "120", "--loop", "a:b"},
        {"a", "b", "--tempo", "120", "--loop", "0:4", "--stopped"},
        {"--save-preset", "p.vstpreset", "--tempo", "120"},
        {"a", "b", "--trigger", ""},
        {"a", "b", "--trigger", "0.5,"},
        {"a", "b", "--trigger", "0.5,,1"},
        {"a", "b", "--trigger", "0.5;1"},
        {"a", "b", "--trigger", " "},
        {"a", "b", "--trigger", "0.5, ,1"},
        {"a", "b", "--trigger", "-0.5"},
        {"a", "b", "--trigger", "nan"},
        {"a", "b", "--trigger", "inf"},
        {"a", "b", "--trigger", "2e6"},
        {"a", "b", "--trigger", "1 s"},
        {"a", "b", "--trigger-file", "a.mid", "--trigger-file", "b.mid"},
        {"a", "b", "--trigger-file="},
        {"a", "b", "--play-from", "-1"},
        {"a", "b", "--play-from", "nan"},
        {"a", "b", "--play-from", "soon"},
        {"a", "b", "--play-from", "1", "--stopped"},
        {"a", "b", "--tempo", "120", "--play-from", "1", "--stopped"},
        {"a", "b", "--play-from", "1", "--start-beat", "4"},
        {"--save-preset", "p.vstpreset", "--trigger", "1"},
        {"--save-preset", "p.vstpreset", "--trigger-file", "hits.mid"},
        {"--save-preset", "p.vstpreset", "--play-from", "1"},
    };
    for (const Args& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_THROW(parseArgs(args), UsageError) << line;
    }
}

// What means nothing together is refused with the reason.
TEST(RenderOptions, SaysWhyTriggersAndPlayFromAreRefused)
{
    struct Case {
        Args args;
        std::string message;
    } cases[] = {
        {{"a", "b", "--play-from", "1", "--stopped"}, "--stopped wants --tempo"},
        {{"a", "b", "--tempo", "90", "--play-from", "1", "--stopped"},
         "--play-from starts the transport, which --stopped keeps stopped"},
        {{"a", "b", "--play-from", "1", "--loop", "0:4"}, "--loop wants --tempo"},
        {{"--save-preset", "p.vstpreset", "--play-from", "1"},
         "--play-from wants an input and an output file to render"},
        {{"--save-preset", "p.vstpreset", "--trigger-file", "x.mid"},
         "--trigger-file wants an input and an output file to render"},
        {{"a", "b", "--trigger", "0.5,,1"},
         "--trigger wants times in seconds from 0 to 1000000, separated by commas, got '0.5,,1'"},
        {{"a", "b", "--play-from", "-2"}, "--play-from wants seconds from 0 to 1000000, got '-2'"},
    };
    for (const Case& c : cases) {
        try {
            parseArgs(c.args);
            ADD_FAILURE() << c.message;
        } catch (const UsageError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace Sorvik::Render
