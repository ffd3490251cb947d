// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP plug-in sounds bit for bit as the VST 3 plug-in: every factory
// preset, Free and Tempo with a moving transport, parameter events at
// offsets, the host's modulation and the Trigger note-ons, in 64-bit and
// 32-bit blocks of uneven lengths, in each stereo mode.
#include "clap_host/modules.h"
#include "clap_host/twin_run.h"
#include "params/presets.h"
#include "support/blobs.h"

#include <gtest/gtest.h>

#include <iostream>

namespace Sorvik::ClapHost {
namespace {

using E = HostEvent;

// Uneven lengths, one frame and the longest the host announced among them.
std::vector<HostBlock> plainBlocks() { return {{256}, {1}, {333}, {4096}, {64}, {2000}, {17}, {1024}}; }

ParamValues with(ParamValues v, std::initializer_list<std::pair<ParamId, double>> changes)
{
    for (const auto& [tag, value] : changes)
        v[tag] = value;
    return v;
}

// A stepped parameter's normalized value at an index.
double at(ParamId tag, int index) { return static_cast<double>(index) / Mini::specs[tag].stepCount; }

TwinCase tempoCase(std::string name, ParamValues start, Song song)
{
    song.present = true;
    return {std::move(name), start, plainBlocks(), song};
}

std::vector<TwinCase> presetCases()
{
    std::vector<TwinCase> cases;
    for (const Preset& p : Mini::presets)
        for (const bool doubles : {true, false})
            cases.push_back({std::string("preset ") + std::string(p.name()) + (doubles ? " 64-bit" : " 32-bit"),
                             p.values,
                             plainBlocks(),
                             {},
                             false,
                             doubles});
    return cases;
}

std::vector<TwinCase> tempoCases()
{
    const ParamValues tempo = with(Mini::defaults(), {{Sync, 1.0}, {Note, at(Note, 12)}});
    Song looped{true, 97.5, 0, 4 * 48000, true, 4.0, 8.5, 4, 200000};
    Song stoppedFirst{true, 120.0, 2, 30000};
    TwinCase jumping = tempoCase("tempo with phase, a loop and a jump back", with(tempo, {{Phase, 0.25}}), looped);
    jumping.blocks[6].events = {{E::Value, 9, Phase, 0.75}};
    std::vector<TwinCase> cases{
        tempoCase("tempo 1/8 playing", tempo, {true, 120.0, 0, 12345}),
        jumping,
        tempoCase("tempo retrigger on play after two stopped blocks", with(tempo, {{Retrigger, at(Retrigger, 1)}}),
                  stoppedFirst),
        {"tempo without a transport", tempo, plainBlocks()},
    };
    Song beatsOnly{true, 91.0, 1, 5000};
    beatsOnly.seconds = false;
    cases.push_back(tempoCase("tempo from a host that tells beats only, retrigger on play",
                              with(tempo, {{Retrigger, at(Retrigger, 1)}, {Note, at(Note, 9)}}), beatsOnly));
    TwinCase fast = tempoCase("tempo 1/16T at 96 kHz, 32-bit", with(tempo, {{Note, at(Note, 16)}}), {true, 140.0});
    fast.rate = 96000.0;
    fast.doubles = false;
    cases.push_back(fast);
    return cases;
}

std::vector<TwinCase> automationCases()
{
    std::vector<HostBlock> blocks = plainBlocks();
    blocks[0].events = {{E::Value, 10, Rate, 0.8}, {E::Value, 200, Rate, 0.3}, {E::Value, 100, Depth, 0.4}};
    blocks[2].events = {{E::Value, 100, Waveform, 2}, {E::Value, 101, Contour, 0.9}, {E::Value, 300, Smooth, 0.3}};
    blocks[3].events = {
        {E::Value, 5, Mode, 0}, {E::Value, 5, Pan, 0.1}, {E::Value, 2000, Pan, 0.95}, {E::Value, 4095, Input, 0.2}};
    blocks[4].events = {{E::Value, 0, Bypass, 1}, {E::Value, 30, Output, 0.5}};
    blocks[5].events = {{E::Value, 1000, Bypass, 0}, {E::Value, 1000, Mode, 1}, {E::Value, 1500, Mix, 0.5}};
    blocks[7].events = {{E::Value, 512, Slew, 1.0}, {E::Value, 600, Range, 1}};
    TwinCase floats{"automation at offsets, 32-bit", Mini::defaults(), blocks, {}, false, false};
    std::vector<HostBlock> side = plainBlocks();
    side[3].events = {{E::Value, 77, Contour, 0.0}};
    return {
        {"automation at offsets", Mini::defaults(), blocks},
        floats,
        {"external control from the side-chain", with(Mini::defaults(), {{Mode, 1.0}}), side, {}, true},
    };
}

std::vector<TwinCase> modulationCases()
{
    const ParamValues manual = with(Mini::defaults(), {{Mode, 0.0}});
    std::vector<HostBlock> pan = plainBlocks();
    pan[1].events = {{E::Mod, 0, Pan, 0.3}};
    pan[2].events = {{E::Value, 10, Pan, 0.2}, {E::Mod, 200, Pan, -0.45}};
    pan[3].events = {{E::Mod, 100, Pan, 0.0}, {E::Value, 3000, Pan, 0.7}};
    std::vector<HostBlock> clamped = plainBlocks();
    clamped[0].events = {{E::Mod, 50, Depth, 0.8}, {E::Mod, 60, Rate, -2.0}};
    clamped[3].events = {{E::Value, 7, Depth, 0.5}, {E::Mod, 3000, Mix, -0.25}};
    clamped[6].events = {{E::Mod, 3, Rate, 0.0}};
    std::vector<HostBlock> ignored = plainBlocks();
    ignored[0].events = {{E::Mod, 10, Waveform, 1.0}, {E::Mod, 20, Pan, 0.5, 5}, {E::Mod, 30, Mode, -1.0}};
    TwinCase floats{"modulation of Pan, 32-bit", manual, pan, {}, false, false};
    return {
        {"modulation of Pan over automation", manual, pan},
        floats,
        {"modulation held to the range", Mini::defaults(), clamped},
        {"modulation of stepped or one voice's values ignored", manual, ignored},
    };
}

std::vector<TwinCase> triggerCases()
{
    const ParamValues onNote = with(Mini::defaults(), {{Retrigger, at(Retrigger, 2)}});
    std::vector<HostBlock> blocks = plainBlocks();
    blocks[0].events = {{E::Note, 100, 0, 1.0}, {E::Note, 100, 0, 0.5}, {E::Note, 180, 0, 0.0}};
    blocks[3].events = {{E::Note, 5, 0, 0.8}, {E::Midi, 3000, 0, 100}, {E::Midi, 3500, 0, 0}};
    blocks[5].events = {{E::Note, 1999, 0, 1.0}, {E::Note, 10, 0, 1.0, -1, 1}, {E::Value, 10, Rate, 0.9}};
    std::vector<HostBlock> tempoBlocks = plainBlocks();
    tempoBlocks[2].events = {{E::Note, 40, 0, 1.0}};
    tempoBlocks[5].events = {{E::Midi, 0, 0, 1}};
    return {
        {"trigger note-ons in both dialects", onNote, blocks},
        tempoCase("trigger note-ons at tempo", with(onNote, {{Sync, 1.0}}), {true, 133.0, 0, 777}),
    };
}

// Each stereo mode, moved by the oscillator and the side-chain, Width
// automated and modulated, Stereo switched at an offset.
std::vector<TwinCase> stereoCases()
{
    std::vector<TwinCase> cases;
    for (int mode = 0; mode < 3; ++mode) {
        const std::string name = std::string("stereo ") + Mini::stereoNames[static_cast<std::size_t>(mode)];
        const ParamValues start = with(Mini::defaults(), {{Stereo, at(Stereo, mode)}, {Width, 0.4}, {Contour, 0.3}});
        std::vector<HostBlock> blocks = plainBlocks();
        blocks[0].events = {{E::Value, 10, Width, 0.9}, {E::Mod, 100, Width, -0.6}};
        blocks[2].events = {{E::Value, 50, Pan, 0.2}, {E::Mod, 200, Width, 0.3}, {E::Value, 300, Mix, 0.6}};
        blocks[3].events = {{E::Value, 1000, Stereo, 2.0 - mode}, {E::Value, 3000, Stereo, static_cast<double>(mode)}};
        blocks[5].events = {
            {E::Value, 700, Contour, 1.0 / 6.0}, {E::Value, 900, Bypass, 1}, {E::Value, 1200, Bypass, 0}};
        cases.push_back({name, start, blocks});
        TwinCase floats{name + ", 32-bit, external control", with(start, {{Mode, 1.0}}), blocks, {}, true, false};
        cases.push_back(floats);
    }
    cases.push_back(tempoCase("stereo Dual at tempo",
                              with(Mini::defaults(), {{Stereo, 1.0}, {Sync, 1.0}, {Width, 0.7}}),
                              {true, 120.0, 0, 12345}));
    return cases;
}

// Random at work, free and on the song: automated and modulated, Seed
// switched at an offset, Smooth gliding, a note restarting the count.
std::vector<TwinCase> randomCases()
{
    const ParamValues start =
        with(Mini::defaults(), {{Random, 0.7}, {Seed, 41.0 / 999.0}, {Range, 1.0}, {Smooth, 0.4}, {Retrigger, 1.0}});
    std::vector<HostBlock> blocks = plainBlocks();
    blocks[0].events = {{E::Value, 10, Random, 1.0}, {E::Mod, 100, Random, -0.5}};
    blocks[2].events = {{E::Value, 50, Seed, 998.0}, {E::Value, 300, Smooth, 1.0}, {E::Note, 400, 0, 1.0}};
    blocks[4].events = {{E::Value, 20, Random, 0.0}, {E::Value, 2000, Random, 0.3}};
    std::vector<HostBlock> songBlocks = plainBlocks();
    songBlocks[3].events = {{E::Note, 40, 0, 1.0}, {E::Value, 600, Seed, 3.0}};
    TwinCase song = tempoCase("random on the song", with(start, {{Sync, 1.0}, {Note, 15.0 / 17.0}, {Phase, 0.4}}),
                              {true, 133.0, 0, 4000000});
    song.blocks = songBlocks;
    return {
        {"random free", start, blocks},
        {"random free, 32-bit", with(start, {{Waveform, 1.0}}), blocks, {}, false, false},
        song,
    };
}

std::vector<TwinCase> allCases()
{
    std::vector<TwinCase> all;
    for (auto part : {presetCases(), tempoCases(), automationCases(), modulationCases(), triggerCases(), stereoCases(),
                      randomCases()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ClapTwin, EveryCaseSoundsBitForBitAsTheVst3PlugInAndSavesItsState)
{
    ASSERT_TRUE(clapModule().factory()) << "cannot open " << clapPath();
    ASSERT_TRUE(vst3Factory());
    long long samples = 0;
    int cases = 0;
    for (const TwinCase& c : allCases()) {
        SCOPED_TRACE(c.name);
        const TwinOutcome o = runTwins(clapModule(), *vst3Factory(), c);
        ASSERT_EQ(o.fault, "");
        EXPECT_EQ(o.clapMeter, o.vstMeter);
        const std::size_t header = 16;
        ASSERT_GE(o.clapState.size(), header);
        const Bytes processorBlob(o.clapState.begin() + header, o.clapState.end() - 12);
        const Bytes controllerBlob(o.clapState.end() - 12, o.clapState.end());
        // The VST 3 processor saved what it played, modulation included;
        // the CLAP state holds the automated values only.
        EXPECT_EQ(processorBlob, o.modulatedAtEnd ? Testing::documentedBlob(o.base) : o.vstProcessor);
        EXPECT_EQ(controllerBlob, o.vstController);
        samples += o.samplesCompared;
        ++cases;
    }
    std::cout << "compared " << samples << " output samples bit for bit in " << cases << " cases\n";
}

}  // namespace
}  // namespace Sorvik::ClapHost
