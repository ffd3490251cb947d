// SPDX-License-Identifier: GPL-3.0-or-later
// One scripted session played to the CLAP plug-in and to the VST 3 plug-in
// at once: the same input, the same parameter changes (CLAP events on one
// side, the points a VST 3 host would send for them on the other), the same
// note-ons and the same transport, block by block, with both outputs
// compared bit for bit.
#pragma once

#include "clap_host/clap_instance.h"
#include "params/params.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sorvik::ClapHost {

struct HostEvent {
    enum Kind { Value, Mod, Note, Midi } kind;
    std::uint32_t time;
    std::uint32_t tag = 0;
    double value = 0.0;  // CLAP's value, a modulation amount, or a note's velocity (MIDI: 0 to 127)
    std::int32_t noteId = -1;
    std::int16_t port = 0;
};

struct HostBlock {
    std::uint32_t frames;
    std::vector<HostEvent> events{};
};

// The host's transport: stopped for the first blocks, then playing on from
// a song position, maybe jumping back once as a loop does.
struct Song {
    bool present = false;
    double tempo = 120.0;
    int stoppedBlocks = 0;
    std::int64_t startSample = 0;
    bool loop = false;
    double loopStartBeats = 0.0;  // whole or dyadic, exact in CLAP's fixed point
    double loopEndBeats = 0.0;
    int jumpBlock = -1;  // the block that starts at jumpTo
    std::int64_t jumpTo = 0;
    bool seconds = true;  // the CLAP host tells the position in seconds too
};

struct TwinCase {
    std::string name;
    ParamValues start;  // sent as value events at the first frame
    std::vector<HostBlock> blocks;
    Song song{};
    bool sideChain = false;
    bool doubles = true;
    double rate = 48000.0;
};

struct TwinOutcome {
    std::string fault;  // empty when both ran and every block matched
    long long samplesCompared = 0;
    bool modulatedAtEnd = false;
    ParamValues base{};  // the automated values at the end, as the host sent them
    Bytes clapState, vstProcessor, vstController;
    double clapMeter = 0.0, vstMeter = 0.0;
};

TwinOutcome runTwins(const ClapModule& clap, Steinberg::IPluginFactory& vst3, const TwinCase& c);

// The value CLAP gives a table parameter whose normalized value is `n`: a
// stepped parameter's index, a continuous one's normalized value.
double clapValueOf(std::uint32_t tag, double n);

// The deterministic input of frame `k` of a session on channel `channel`
// (0, 1: main; 2: side-chain): a mix of tones and noise in -1...1.
double inputAt(std::int64_t k, int channel);

}  // namespace Sorvik::ClapHost
