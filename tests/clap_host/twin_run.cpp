// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/twin_run.h"

#include "clap_host/vst3_reference.h"

#include "clap/fixedpoint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Sorvik::ClapHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double fixedOne = static_cast<double>(CLAP_BEATTIME_FACTOR);

// What a VST 3 host sends for the CLAP host's events, written from the
// rules: a stepped parameter's index over its step count; a modulation
// offset on the automated value, held to 0...1, that ends at 0; only
// modulations of every voice on continuous parameters count; note-ons with
// a velocity on the one note port.
struct Vst3Translation {
    ParamValues base;
    ParamValues offsets{};

    double target(std::uint32_t tag) const
    {
        return offsets[tag] == 0.0 ? base[tag] : std::clamp(base[tag] + offsets[tag], 0.0, 1.0);
    }

    void add(const HostEvent& e, std::vector<Vst3Point>& points, std::vector<std::int32_t>& notes)
    {
        const auto offset = static_cast<std::int32_t>(e.time);
        const std::int32_t steps = isTableTag(e.tag) ? Mini::specs[e.tag].stepCount : 0;
        switch (e.kind) {
        case HostEvent::Value:
            base[e.tag] = steps == 0 ? e.value : e.value / steps;
            points.push_back({e.tag, offset, target(e.tag)});
            break;
        case HostEvent::Mod:
            if (steps != 0 || e.noteId != -1)
                break;
            offsets[e.tag] = e.value;
            points.push_back({e.tag, offset, target(e.tag)});
            break;
        case HostEvent::Note:
        case HostEvent::Midi:
            if (e.port == 0 && e.value > 0.0)
                notes.push_back(offset);
            break;
        }
    }
};

void addToClap(const HostEvent& e, InputEvents& events)
{
    switch (e.kind) {
    case HostEvent::Value:
        events.value(e.tag, e.time, e.value);
        break;
    case HostEvent::Mod:
        events.mod(e.tag, e.time, e.value, e.noteId);
        break;
    case HostEvent::Note:
        events.noteOn(e.time, 60, e.value, e.port);
        break;
    case HostEvent::Midi:
        events.midi(e.time, 0x90, 60, static_cast<std::uint8_t>(e.value));
        break;
    }
}

struct Transports {
    clap_event_transport_t clap{};
    ProcessContext vst{};
};

// The same place in the song both ways: the CLAP host keeps beats and
// seconds in fixed point, and the VST 3 host gets those beats exactly and
// the sample count they came from.
Transports transportAt(const Song& song, bool playing, std::int64_t position, double rate)
{
    Transports t;
    const auto beats = std::llround(static_cast<double>(position) * song.tempo / 60.0 / rate * fixedOne);
    t.clap.header = {sizeof(clap_event_transport_t), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    t.clap.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                   (song.seconds ? +CLAP_TRANSPORT_HAS_SECONDS_TIMELINE : 0u) |
                   (playing ? +CLAP_TRANSPORT_IS_PLAYING : 0u) | (song.loop ? +CLAP_TRANSPORT_IS_LOOP_ACTIVE : 0u);
    t.clap.song_pos_beats = beats;
    t.clap.song_pos_seconds = std::llround(static_cast<double>(position) / rate * fixedOne);
    t.clap.tempo = song.tempo;
    t.clap.loop_start_beats = std::llround(song.loopStartBeats * fixedOne);
    t.clap.loop_end_beats = std::llround(song.loopEndBeats * fixedOne);

    t.vst.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                  (playing ? +ProcessContext::kPlaying : 0u) | (song.loop ? +ProcessContext::kCycleActive : 0u);
    t.vst.sampleRate = rate;
    t.vst.tempo = song.tempo;
    t.vst.projectTimeMusic = static_cast<double>(beats) / fixedOne;
    t.vst.projectTimeSamples = position;
    t.vst.cycleStartMusic = song.loopStartBeats;
    t.vst.cycleEndMusic = song.loopEndBeats;
    return t;
}

template <typename Sample>
BlockAudio<Sample> inputBlock(std::int64_t first, std::uint32_t frames, bool sideChain)
{
    BlockAudio<Sample> a;
    for (std::uint32_t i = 0; i < frames; ++i) {
        a.inL.push_back(static_cast<Sample>(inputAt(first + i, 0)));
        a.inR.push_back(static_cast<Sample>(inputAt(first + i, 1)));
        if (sideChain)
            a.side.push_back(static_cast<Sample>(inputAt(first + i, 2)));
    }
    a.outL.assign(frames, Sample(-9));
    a.outR.assign(frames, Sample(-9));
    return a;
}

template <typename Sample>
bool sameBits(const std::vector<Sample>& a, const std::vector<Sample>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Sample)) == 0;
}

template <typename Sample>
void play(ClapInstance& clap, Vst3Reference& vst, const TwinCase& c, TwinOutcome& outcome)
{
    Vst3Translation translation{Mini::defaults()};
    std::int64_t frame = 0, position = c.song.startSample;
    for (std::size_t b = 0; b < c.blocks.size(); ++b) {
        const HostBlock& block = c.blocks[b];
        InputEvents events;
        std::vector<Vst3Point> points;
        std::vector<std::int32_t> notes;
        std::vector<HostEvent> all;
        if (b == 0)
            for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
                all.push_back({HostEvent::Value, 0, tag, clapValueOf(tag, c.start[tag])});
        all.insert(all.end(), block.events.begin(), block.events.end());
        std::stable_sort(all.begin(), all.end(),
                         [](const HostEvent& x, const HostEvent& y) { return x.time < y.time; });
        for (const HostEvent& e : all) {
            addToClap(e, events);
            translation.add(e, points, notes);
        }

        const bool playing = static_cast<int>(b) >= c.song.stoppedBlocks;
        if (static_cast<int>(b) == c.song.jumpBlock)
            position = c.song.jumpTo;
        Transports t = transportAt(c.song, playing, position, c.rate);
        BlockAudio<Sample> clapAudio = inputBlock<Sample>(frame, block.frames, c.sideChain);
        BlockAudio<Sample> vstAudio = clapAudio;
        clap.process(clapAudio, &events, c.song.present ? &t.clap : nullptr);
        vst.process(vstAudio, points, notes, c.song.present ? &t.vst : nullptr);
        if (!sameBits(clapAudio.outL, vstAudio.outL) || !sameBits(clapAudio.outR, vstAudio.outR)) {
            outcome.fault = "block " + std::to_string(b) + " differs";
            return;
        }
        outcome.samplesCompared += 2 * static_cast<long long>(block.frames);
        frame += block.frames;
        if (playing)
            position += block.frames;
    }
    outcome.base = translation.base;
    outcome.modulatedAtEnd =
        std::any_of(translation.offsets.begin(), translation.offsets.end(), [](double o) { return o != 0.0; });
}

}  // namespace

double clapValueOf(std::uint32_t tag, double n)
{
    const std::int32_t steps = Mini::specs[tag].stepCount;
    return steps == 0 ? n : std::round(n * steps);
}

double inputAt(std::int64_t k, int channel)
{
    // A fixed linear congruential sequence, the same on every machine.
    std::uint64_t x = static_cast<std::uint64_t>(k) * 6364136223846793005ull + 1442695040888963407ull * (channel + 1);
    x ^= x >> 29;
    const double noise = static_cast<double>(x % 2000001) / 1000000.0 - 1.0;
    const double tone = std::sin(0.0123 * static_cast<double>(k) * (channel + 1));
    return 0.6 * tone + 0.3 * noise;
}

TwinOutcome runTwins(const ClapModule& module, IPluginFactory& factory, const TwinCase& c)
{
    TwinOutcome outcome;
    ClapInstance clap(module);
    Vst3Reference vst(factory, c.rate, c.doubles ? kSample64 : kSample32);
    if (!clap.plugin() || !clap.activate(c.rate) || !clap.start())
        outcome.fault = "the CLAP plug-in did not start";
    else if (!vst.fault().empty())
        outcome.fault = vst.fault();
    else if (c.doubles)
        play<double>(clap, vst, c, outcome);
    else
        play<float>(clap, vst, c, outcome);
    if (!outcome.fault.empty())
        return outcome;
    outcome.clapMeter = clap.value(ControlMeter).value_or(-1.0);
    outcome.vstMeter = vst.meter();
    outcome.clapState = clap.save().value_or(Bytes{});
    outcome.vstProcessor = vst.processorState();
    outcome.vstController = vst.controllerState();
    return outcome;
}

}  // namespace Sorvik::ClapHost
