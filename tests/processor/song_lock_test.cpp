// SPDX-License-Identifier: GPL-3.0-or-later
// The oscillator at Tempo against exact arithmetic (support/exact_cycles.h):
// locked to the song anywhere in it, from beat 0 to a million, at every note
// value, tempo and rate; running free for an hour while stopped; following a
// host that rounds its beat; looping inside a block as across blocks; and
// placing every frame's phase the same however the host cuts its blocks.
// A phase is measured on the circle, in cycles; the bound is 1e-12.
#include "support/exact_cycles.h"
#include "support/processor_host.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Sorvik::Testing {
namespace {

using Steinberg::Vst::ProcessContext;

constexpr Steinberg::uint32 rolling =
    ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
constexpr double bound = 1e-12;

double noteValue(std::size_t index) { return static_cast<double>(index) / Mini::specs[Note].stepCount; }

// A host that counts samples: the block's sample, and its beat as the
// nearest double (or rounded down to ticks of a beat).
ProcessContext hostAt(std::int64_t sample, double tempo, double rate, int ticks = 0)
{
    ProcessContext c{};
    c.state = rolling;
    c.sampleRate = rate;
    c.tempo = tempo;
    c.projectTimeSamples = sample;
    const Quad beat = static_cast<Quad>(sample) * static_cast<Quad>(tempo) / (60 * static_cast<Quad>(rate));
    c.projectTimeMusic = static_cast<double>(beat);
    if (ticks > 0)
        c.projectTimeMusic = std::floor(c.projectTimeMusic * ticks) / ticks;
    return c;
}

std::int64_t sampleOf(double beat, double tempo, double rate) { return std::llround(beat * 60.0 * rate / tempo); }

// Blocks of every kind of length, one after the other.
constexpr int blockLengths[] = {4096, 1000, 1, 333, 256, 4095};

struct Lock {
    double beat, tempo, rate;
};

// Plays `blocks` blocks from `lock`'s beat with Sync at Tempo on note
// `note`; gives the largest distance from the exact phase after any block.
double lockError(ProcessorHost& host, const Lock& lock, std::size_t note, int blocks)
{
    const Beats length = beatsOfNoteName(Mini::notes[note].name);
    host.settle({{Sync, 0, 1.0}, {Note, 0, noteValue(note)}, {Mode, 0, 0.5}}, 1);
    std::int64_t sample = sampleOf(lock.beat, lock.tempo, lock.rate);
    double worst = 0.0;
    for (int b = 0; b < blocks; ++b) {
        const int n = blockLengths[b % std::size(blockLengths)];
        ProcessContext context = hostAt(sample, lock.tempo, lock.rate);
        host.useContext(&context);
        host.runConstant(n, 0.5, 0.5);
        sample += n;
        worst =
            std::max(worst, cycleDistance(host.path().lfoPhase, phaseAtSample(sample, lock.tempo, lock.rate, length)));
    }
    host.useContext(nullptr);
    return worst;
}

TEST(SongLock, ExactAnywhereInTheSong)
{
    const double beats[] = {0.0, 13.5, 1024.0, 1e4, 1e5, 1e6};
    const double tempos[] = {20.5, 97.3, 300.0};
    const double rates[] = {44100.0, 48000.0, 192000.0};
    for (const double beat : beats) {
        double worst = 0.0;
        for (const double rate : rates) {
            ProcessorHost host({rate});
            for (const double tempo : tempos)
                for (std::size_t note = 0; note < Mini::notes.size(); ++note) {
                    const double error = lockError(host, {beat, tempo, rate}, note, 6);
                    EXPECT_LE(error, bound)
                        << "beat " << beat << ", " << tempo << " BPM, " << rate << " Hz, " << Mini::notes[note].name;
                    worst = std::max(worst, error);
                }
        }
        std::printf("song lock from beat %g: largest error %.2g of a cycle\n", beat, worst);
    }
}

// Stopped, the oscillator runs free at the tempo from where it started: a
// host that keeps time but no buffers (an unknown sample size) for an hour.
TEST(SongLock, StoppedForAnHourStaysOnCourse)
{
    for (const double tempo : {20.5, 300.0}) {
        const double rate = 192000.0;
        ProcessorHost host({rate});
        host.settle({{Sync, 0, 1.0}, {Note, 0, noteValue(17)}}, 1);  // 1/32
        host.processor().setActive(false);
        host.processor().setActive(true);  // the phase starts from 0
        ProcessContext stopped{};
        stopped.state = ProcessContext::kTempoValid;
        stopped.tempo = tempo;
        Steinberg::Vst::ProcessData data;
        data.symbolicSampleSize = -1;
        data.processContext = &stopped;
        const std::int64_t hour = static_cast<std::int64_t>(rate) * 3600;
        double worst = 0.0;
        for (std::int64_t done = 0, block = 0; done < hour; done += data.numSamples, ++block) {
            data.numSamples = static_cast<Steinberg::int32>(std::min<std::int64_t>(65536 - block % 3, hour - done));
            host.processor().process(data);
            const double exact = phaseAfterFrames(0.0, done + data.numSamples, tempo, rate, {1, 8});
            worst = std::max(worst, cycleDistance(host.path().lfoPhase, exact));
        }
        EXPECT_LE(worst, bound) << tempo << " BPM";
        std::printf("stopped at %g BPM for an hour: largest error %.2g of a cycle\n", tempo, worst);
    }
}

// Plays `frames` frames of a song cut into blocks by `lengths`, the host
// told by `contextAt` (the block's first frame), and gives the left output.
std::vector<double> play(ProcessorHost& host, std::int64_t frames, const std::vector<int>& lengths,
                         const std::function<ProcessContext(std::int64_t)>& contextAt,
                         std::vector<double>* phases = nullptr)
{
    std::vector<double> left;
    std::size_t i = 0;
    for (std::int64_t done = 0; done < frames; ++i) {
        const int n = static_cast<int>(std::min<std::int64_t>(lengths[i % lengths.size()], frames - done));
        ProcessContext context = contextAt(done);
        host.useContext(&context);
        const Block<double> out = host.runConstant(n, 0.5, 0.5);
        left.insert(left.end(), out.left.begin(), out.left.end());
        if (phases)
            phases->push_back(host.path().lfoPhase);
        done += n;
    }
    host.useContext(nullptr);
    return left;
}

// The first frame at which two renders differ; -1 where none does.
std::int64_t firstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return static_cast<std::int64_t>(std::min(a.size(), b.size()));
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    return at.first == a.end() ? -1 : at.first - a.begin();
}

const std::vector<Point> tempoSquare = {{Sync, 0, 1.0}, {Note, 0, noteValue(13)}, {Waveform, 0, 1.0},
                                        {Slew, 0, 0.0}, {Depth, 0, 1.0},          {Phase, 0, 0.1}};

// However a host cuts its blocks, every frame pans the same, to the bit:
// locked to the sample position, following a beat without one, stopped.
TEST(SongLock, TheBlocksDoNotChangeASample)
{
    const double rate = 48000.0, tempo = 97.0;
    const auto samples = [&](std::int64_t frame) { return hostAt(100 + frame, tempo, rate); };
    const auto beatsOnly = [&](std::int64_t frame) {
        ProcessContext c = hostAt(100 + frame, tempo, rate);
        c.projectTimeSamples = 0;  // a host whose samples say nothing
        return c;
    };
    const auto stopped = [&](std::int64_t) {
        ProcessContext c = hostAt(0, tempo, rate);
        c.state &= ~ProcessContext::kPlaying;
        return c;
    };
    const std::pair<const char*, std::function<ProcessContext(std::int64_t)>> hosts[] = {
        {"samples", samples}, {"beats", beatsOnly}, {"stopped", stopped}};
    for (const auto& [what, host] : hosts) {
        ProcessorHost whole({rate}), cut({rate});
        whole.settle(tempoSquare);
        cut.settle(tempoSquare);
        const auto a = play(whole, 96000, {4096}, host);
        const auto b = play(cut, 96000, {1, 100, 333, 7, 1000, 64}, host);
        EXPECT_EQ(firstDifference(a, b), -1) << what;
    }
}

// A loop that a host sends as its cycle, the block carried on across the
// jump, plays as the same loop cut at the jump does, and both follow the
// formula: the frames from the loop's end on continue from its start.
TEST(SongLock, ALoopInsideABlockPlaysAsOneAcrossBlocks)
{
    const double rate = 44100.0, tempo = 133.0, a = 13.5, b = 14.75;
    const std::int64_t start = sampleOf(12.0, tempo, rate), loopStart = sampleOf(a, tempo, rate),
                       loopEnd = sampleOf(b, tempo, rate);
    const auto sampleAt = [&](std::int64_t frame) {
        const std::int64_t s = start + frame;
        return s < loopEnd ? s : loopStart + (s - loopEnd) % (loopEnd - loopStart);
    };
    const auto withCycle = [&](std::int64_t frame) {
        ProcessContext c = hostAt(sampleAt(frame), tempo, rate);
        c.state |= ProcessContext::kCycleActive;
        c.cycleStartMusic = a;
        c.cycleEndMusic = b;
        return c;
    };
    const std::int64_t frames = 200000;
    // Whole blocks of 4096 across the jumps; and blocks cut at each jump.
    std::vector<double> phasesWhole;
    ProcessorHost whole({rate}), cut({rate});
    whole.settle(tempoSquare);
    cut.settle(tempoSquare);
    const auto inBlock = play(whole, frames, {4096}, withCycle, &phasesWhole);
    std::vector<int> cutLengths;
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t toJump = loopEnd - sampleAt(done);
        cutLengths.push_back(static_cast<int>(std::min<std::int64_t>({4096, toJump, frames - done})));
        done += cutLengths.back();
    }
    const auto split = play(cut, frames, cutLengths, withCycle);
    EXPECT_EQ(firstDifference(inBlock, split), -1);
    const Beats length = beatsOfNoteName(Mini::notes[13].name);
    for (std::size_t i = 0; i < phasesWhole.size(); ++i) {
        const auto end = static_cast<std::int64_t>(std::min<std::size_t>((i + 1) * 4096, frames));
        ASSERT_LE(cycleDistance(phasesWhole[i], phaseAtSample(sampleAt(end), tempo, rate, length)), bound)
            << "after frame " << end;
    }
}

// A host that sends its beat in ticks of 1/1920, with exact samples: songs
// started at beat 0 and at beat 8 pan every shared frame alike once the
// slew has settled, with no step at any block's start.
TEST(SongLock, BeatsInTicksLandOnTheSamples)
{
    const double rate = 48000.0, tempo = 97.0;
    const std::int64_t offset = sampleOf(8.0, tempo, rate);
    const auto fromZero = [&](std::int64_t frame) { return hostAt(frame, tempo, rate, 1920); };
    const auto fromEight = [&](std::int64_t frame) { return hostAt(offset + frame, tempo, rate, 1920); };
    ProcessorHost first({rate}), second({rate});
    first.settle(tempoSquare);
    second.settle(tempoSquare);
    std::vector<double> phases;
    const auto early = play(first, offset + 96000, {512}, fromZero, &phases);
    const auto late = play(second, 96000, {512}, fromEight);
    for (std::int64_t k = 4800; k < 96000; ++k)
        ASSERT_EQ(late[static_cast<std::size_t>(k)], early[static_cast<std::size_t>(offset + k)]) << "frame " << k;
    const Beats length = beatsOfNoteName(Mini::notes[13].name);
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(i + 1) * 512, offset + 96000);
        ASSERT_LE(cycleDistance(phases[i], phaseAtSample(end, tempo, rate, length)), bound) << "block " << i;
    }
}

// A host whose samples do not convert (a tempo map) and whose beat is
// rounded to ticks: the lock anchors to its first beat and follows from
// there, so no block starts with a step; a locate anchors anew.
TEST(SongLock, FollowsARoundedBeatAndAnchorsOnALocate)
{
    const double rate = 48000.0, tempo = 120.0;
    const int ticks = 1920;
    const auto host = [&](std::int64_t frame) {
        const std::int64_t sample = 1000007 + frame + (frame < 48000 ? 0 : 100000);  // a locate at 1 s
        ProcessContext c = hostAt(sample, tempo, rate, ticks);
        c.projectTimeSamples = 0;
        return c;
    };
    ProcessorHost p({rate});
    p.settle(tempoSquare);
    std::vector<double> phases;
    play(p, 96000, {480}, host, &phases);
    const Beats length = beatsOfNoteName(Mini::notes[13].name);
    const double firstBeat = host(0).projectTimeMusic, locatedBeat = host(48000).projectTimeMusic;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const auto end = static_cast<std::int64_t>((i + 1) * 480);
        const double anchor = end <= 48000 ? firstBeat : locatedBeat;
        const std::int64_t since = end <= 48000 ? end : end - 48000;
        const double expected = static_cast<double>(
            fracOf(static_cast<Quad>(phaseAtBeat(anchor, length)) +
                   static_cast<Quad>(since) * tempo * length.den / (60 * static_cast<Quad>(rate) * length.num)));
        ASSERT_LE(cycleDistance(phases[i], expected), bound) << "block " << i;
    }
}

// A Square's edges where the song position's c is exactly a half or a whole
// cycle at a frame: that frame turns, whichever way the blocks fall (one
// ends at the edge, one runs across it). At Slew's shortest the position
// has come to rest on one side before an edge, so the first frame that
// leaves it is the edge's. The frames are c = frame T / (60 r L) in whole numbers.
TEST(SongLock, ASquaresEdgesFallOnTheirExactFrames)
{
    const struct {
        double tempo, rate;
        std::size_t note;
        std::int64_t halfCycle;  // frames: 60 r L / (2 T)
    } cases[] = {
        {120.0, 48000.0, 9, 12000},  // 1/4
        {90.0, 44100.0, 12, 7350},   // 1/8
        {150.0, 96000.0, 15, 4800},  // 1/16
    };
    for (const auto& c : cases) {
        for (const int block : {4096, 1000, static_cast<int>(c.halfCycle)}) {
            ProcessorHost host({c.rate});
            host.settle({{Sync, 0, 1.0},
                         {Note, 0, noteValue(c.note)},
                         {Mode, 0, 0.5},
                         {Waveform, 0, 1.0},
                         {Depth, 0, 1.0},
                         {Slew, 0, 0.0}},
                        1);
            host.processor().setProcessing(false);
            host.processor().setProcessing(true);
            std::vector<double> left, right;
            for (std::int64_t at = 0; at < 4 * c.halfCycle + 10; at += block) {
                ProcessContext context = hostAt(at, c.tempo, c.rate);
                host.useContext(&context);
                const Block<double> b = host.runConstant(block, 0.5, 0.5);
                left.insert(left.end(), b.left.begin(), b.left.end());
                right.insert(right.end(), b.right.begin(), b.right.end());
            }
            host.useContext(nullptr);
            for (std::int64_t edge = c.halfCycle; edge <= 4 * c.halfCycle; edge += c.halfCycle) {
                // Rising at the half cycle (from the left), falling at the whole.
                const std::vector<double>& away = edge % (2 * c.halfCycle) != 0 ? right : left;
                const auto e = static_cast<std::size_t>(edge);
                EXPECT_LT(std::fabs(away[e - 1] - away[e - 2]), 1e-9)
                    << c.tempo << " BPM, block " << block << ", edge " << edge;
                EXPECT_GT(away[e] - away[e - 1], 1e-3) << c.tempo << " BPM, block " << block << ", edge " << edge;
            }
        }
    }
}

}  // namespace
}  // namespace Sorvik::Testing
