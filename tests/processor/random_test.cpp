// SPDX-License-Identifier: GPL-3.0-or-later
// Random and Seed: the published level function against values computed
// with exact integers, the blend against the plain transcription of the
// formulas (support/reference_path.h) frame by frame, free, on the song's
// position far into it, stopped and retriggered, and the promises a musician
// is given: the same path from any start point, whatever the blocks, one
// path a seed.
#include "processor/denormals.h"
#include "processor/random_levels.h"
#include "support/blobs.h"
#include "support/processor_host.h"
#include "support/reference_path.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Sorvik::Testing {
namespace {

using Steinberg::Vst::ProcessContext;

constexpr double rate = 48000.0;
constexpr double bound = 1e-9;

// 2u - 1 of SplitMix64's output for Seed 2^32 + k, computed with Python's
// unbounded integers and written as the exact binary fractions they are.
TEST(RandomLevels, MatchValuesComputedWithExactIntegers)
{
    const struct {
        int seed;
        std::int64_t k;
        double level;
    } table[] = {
        {1, 0, 0x1.10b1686a8e080p-1},
        {1, 1, -0x1.7ef1b9640a99cp-1},
        {1, -1, -0x1.89d88baa01d00p-4},
        {1, std::int64_t{1} << 31, -0x1.5432724286dd4p-2},
        {1, -(std::int64_t{1} << 40), -0x1.3ffe53f551c3cp-1},
        {2, 0, 0x1.9ec96b49ef32cp-1},
        {2, 1, 0x1.12160c2396526p-1},
        {2, -1, 0x1.86576853dfce0p-2},
        {2, std::int64_t{1} << 31, 0x1.541b4250d3dfep-1},
        {2, -(std::int64_t{1} << 40), -0x1.1f18a751e5c7cp-2},
        {1000, 0, 0x1.78828cc4e1464p-1},
        {1000, 1, -0x1.52045d9616da4p-2},
        {1000, -1, 0x1.da99384634264p-2},
        {1000, std::int64_t{1} << 31, 0x1.0e26b9f13aba0p-3},
        {1000, -(std::int64_t{1} << 40), 0x1.bb0173639ec7ap-1},
    };
    for (const auto& row : table) {
        EXPECT_EQ(randomLevel(row.seed, row.k), row.level) << "seed " << row.seed << ", k " << row.k;
        EXPECT_EQ(ReferencePath::level(row.seed, row.k), row.level) << "seed " << row.seed << ", k " << row.k;
    }
    static_assert(randomLevel(1, 0) == 0x1.10b1686a8e080p-1, "the levels are a constant expression");
}

// How the oscillator is placed: free, on the song from a start beat, or at
// the tempo with the transport stopped.
struct Scenario {
    const char* name;
    bool tempo;
    bool playing;
    double startBeat;
    double note;  // Note's normalized value
};

constexpr double noteOf(int index) { return static_cast<double>(index) / 17.0; }

constexpr Scenario scenarios[] = {
    {"Free", false, false, 0.0, 0.0},
    {"Tempo from beat 0, 1/16", true, true, 0.0, noteOf(15)},
    {"Tempo from beat 13.5, 1/8T", true, true, 13.5, noteOf(13)},
    {"Tempo from beat 10^6, 1/4", true, true, 1e6, noteOf(9)},
    {"Tempo from beat 10^6, 1/32", true, true, 1e6, noteOf(17)},
    {"Tempo stopped, 1/16", true, false, 0.0, noteOf(15)},
};

// Off the round tempi, where cycles start a hair on either side of a frame
// and the plain transcription may round to the other side.
constexpr double formulaTempo = 121.7;

ProcessContext contextAt(const Scenario& s, std::int64_t frame, double tempoBpm = formulaTempo)
{
    ProcessContext c{};
    c.sampleRate = rate;
    c.tempo = tempoBpm;
    c.state = ProcessContext::kTempoValid;
    const double beatsPerFrame = tempoBpm / (60.0 * rate);
    const auto startFrame = static_cast<std::int64_t>(std::llround(s.startBeat * 60.0 * rate / tempoBpm));
    if (s.playing) {
        c.state |= ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid;
        c.projectTimeSamples = startFrame + frame;
        c.projectTimeMusic = static_cast<double>(startFrame + frame) * beatsPerFrame;
    }
    return c;
}

ParamValues settings(std::initializer_list<std::pair<ParamId, double>> changes)
{
    ParamValues v = Mini::defaults();
    v[Depth] = 1.0;
    v[Slew] = 0.0;
    v[Range] = 1.0;  // cycles of a few hundredths of a second in Free
    v[Rate] = 0.7;
    v[Phase] = 0.3;
    v[Seed] = 6.0 / 999.0;  // Seed 7
    for (const auto& [tag, value] : changes)
        v[tag] = value;
    return v;
}

// A host and the transcription fed alike, block by block.
struct Pair {
    ProcessorHost host{{rate, Steinberg::Vst::kSample64, false, false}};
    ReferencePath ref;
    Scenario scenario;
    std::int64_t frame = 0;

    Pair(const ParamValues& values, const Scenario& s) : scenario(s)
    {
        BlobStream state(documentedBlob(values));
        host.processor().setState(&state);
        host.processor().setProcessing(true);
        ref.setupProcessing(rate);
        ref.params = values;
        ref.reset();
    }

    // The largest difference over a block; a note at `noteAt` where not -1.
    double run(int frames, const std::vector<Point>& points = {}, int noteAt = -1)
    {
        ProcessContext context = contextAt(scenario, frame);
        host.useContext(scenario.tempo ? &context : nullptr);
        ref.beginBlock(scenario.tempo ? &context : nullptr);
        if (noteAt >= 0)
            host.noteOnsOnce({noteAt});
        std::vector<double> left(static_cast<std::size_t>(frames)), right(left.size());
        for (std::size_t k = 0; k < left.size(); ++k) {
            const double t = static_cast<double>(frame) + static_cast<double>(k);
            left[k] = 0.8 * std::sin(0.013 * t);
            right[k] = 0.6 * std::cos(0.021 * t) - 0.1;
        }
        const Block<double> out = host.run(left, right, points);
        const DenormalGuard flushLikeProcess;
        double worst = 0.0;
        std::size_t next = 0;
        for (int k = 0; k < frames; ++k) {
            for (; next < points.size() && points[next].offset <= k; ++next)
                ref.applyPoint(points[next].tag, points[next].value);
            if (k == noteAt)
                ref.noteOn();
            const auto i = static_cast<std::size_t>(k);
            const StereoFrame f = ref.step(left[i], right[i], 0.0);
            worst = std::max({worst, std::fabs(out.left[i] - f.left), std::fabs(out.right[i] - f.right)});
        }
        frame += frames;
        return worst;
    }
};

// Every waveform at Random 0, 1/2 and all, Smooth 0, 1/2 and all, with
// Phase, in every scenario; Random then glides to another value mid-block.
TEST(RandomFormulas, EveryWaveformRandomAndSmoothInEveryScenario)
{
    for (const Scenario& s : scenarios) {
        for (int wave = 0; wave < 4; ++wave) {
            for (const double random : {0.0, 0.5, 1.0}) {
                for (const double smooth : {0.0, 0.5, 1.0}) {
                    const std::string what = std::string(s.name) + ", " + Mini::waveNames[wave] + ", Random " +
                                             std::to_string(random) + ", Smooth " + std::to_string(smooth);
                    Pair pair(settings({{Waveform, wave / 3.0},
                                        {Random, random},
                                        {Smooth, smooth},
                                        {Sync, s.tempo ? 1.0 : 0.0},
                                        {Note, s.note}}),
                              s);
                    // A million beats in, the transcription's own beat / L
                    // is a double of a few ulps of 10^-9.
                    const double limit = s.startBeat >= 1e6 ? 1e-8 : bound;
                    EXPECT_LT(pair.run(6000), limit) << what;
                    EXPECT_LT(pair.run(5000, {{Random, 1200, 1.0 - random}, {Smooth, 3000, 1.0 - smooth}}), limit)
                        << what << ", gliding";
                    EXPECT_LT(pair.run(4000), limit) << what << ", after the glides";
                }
            }
        }
    }
}

// A note restarts the count at 0 (k from 0 again) free and on the song, and
// Retrigger Play restarts it when the song starts.
TEST(RandomFormulas, RetriggerCountsTheCyclesFromTheNote)
{
    for (const Scenario& s : {scenarios[0], scenarios[2], scenarios[3]}) {
        Pair pair(
            settings({{Random, 1.0}, {Smooth, 0.3}, {Retrigger, 1.0}, {Sync, s.tempo ? 1.0 : 0.0}, {Note, s.note}}), s);
        EXPECT_LT(pair.run(7000), bound) << s.name;
        EXPECT_LT(pair.run(7000, {}, 2500), bound) << s.name << ", the note";
        EXPECT_LT(pair.run(9000), bound) << s.name << ", after it";
    }
}

// The output of a song section rendered in one way or another.
std::vector<double> render(const ParamValues& values, double startBeat, int total, int blockFrames)
{
    ProcessorHost host({rate, Steinberg::Vst::kSample64, false, false});
    BlobStream state(documentedBlob(values));
    host.processor().setState(&state);
    host.processor().setProcessing(true);
    const Scenario s{"song", true, true, startBeat, values[Note]};
    std::vector<double> out;
    for (int at = 0; at < total; at += blockFrames) {
        const int n = std::min(blockFrames, total - at);
        ProcessContext context = contextAt(s, at, 120.0);
        host.useContext(&context);
        const Block<double> b = host.runConstant(n, 0.5, 0.5);
        out.insert(out.end(), b.left.begin(), b.left.end());
    }
    return out;
}

// Whatever the blocks, the same samples; from beat 8 the same as from beat 0
// once the slew has come from the centre; another seed another path.
TEST(RandomPromises, SamePathFromAnyStartWhateverTheBlocks)
{
    const ParamValues values = settings({{Random, 1.0}, {Sync, 1.0}, {Note, noteOf(12)}});
    const int beat8 = 8 * 24000;  // 120 BPM at 48 kHz
    const std::vector<double> whole = render(values, 0.0, beat8 + 48000, 4096);
    for (const int block : {1, 37, 256, 1000}) {
        if (block == 1)
            EXPECT_EQ(render(values, 0.0, 30000, block), std::vector<double>(whole.begin(), whole.begin() + 30000));
        else
            EXPECT_EQ(render(values, 0.0, beat8 + 48000, block), whole) << block;
    }
    // The slew from the centre comes within an ulp of the other render's in
    // 20 ms; a position an ulp from a level it has reached stays there, so
    // the two agree to the bit from the next cycle's level on (beat 8.35,
    // the cycle's start at Phase 108 degrees, 1/8).
    const std::vector<double> late = render(values, 8.0, 48000, 512);
    const int settled = 960, nextLevel = 8400 + 960;
    for (int k = settled; k < 48000; ++k) {
        const double a = late[static_cast<std::size_t>(k)], b = whole[static_cast<std::size_t>(beat8 + k)];
        if (k >= nextLevel)
            ASSERT_EQ(a, b) << k;
        else
            ASSERT_NEAR(a, b, 1e-15) << k;
    }

    ParamValues other = values;
    other[Seed] = 1.0 / 999.0;
    EXPECT_NE(render(other, 0.0, 48000, 4096), std::vector<double>(whole.begin(), whole.begin() + 48000));
}

}  // namespace
}  // namespace Sorvik::Testing
