// SPDX-License-Identifier: GPL-3.0-or-later
// Stereo and Width: Sum, Balance and Dual against the plain transcription of
// their formulas (support/reference_path.h), frame by frame, to 1e-9, with
// signals that tell the channels apart, at every contour and width, moved by
// hand, by the oscillator (free and at the tempo) and by the side-chain,
// under Mix and the trims, on a mono bus and at each instruction-set level.
// Then the levels a musician is promised, the switch at its sample, the
// output whichever way a host cuts its blocks, and no sample that is not a
// number whatever comes in.
#include "processor/denormals.h"
#include "simd/vector_level.h"
#include "support/blobs.h"
#include "support/processor_host.h"
#include "support/reference_path.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Sorvik::Testing {
namespace {

using Steinberg::Vst::ProcessContext;

constexpr double rate = 48000.0;
constexpr double bound = 1e-9;
constexpr double sum = 0.0, balance = 0.5, dual = 1.0;  // Stereo's normalized values

const char* modeName(double stereo) { return Mini::stereoNames[static_cast<std::size_t>(std::round(2.0 * stereo))]; }

// Signals that tell the channels apart.
enum class Signal { LeftOnly, RightOnly, AntiPhase, Both };
constexpr Signal signals[] = {Signal::LeftOnly, Signal::RightOnly, Signal::AntiPhase, Signal::Both};

void fill(Signal s, int from, std::vector<double>& left, std::vector<double>& right)
{
    for (std::size_t k = 0; k < left.size(); ++k) {
        const double t = static_cast<double>(from) + static_cast<double>(k);
        const double a = 0.8 * std::sin(0.013 * t);
        left[k] = s == Signal::RightOnly ? 0.0 : a;
        right[k] = s == Signal::LeftOnly ? 0.0 : s == Signal::AntiPhase ? -a : 0.6 * std::cos(0.021 * t) - 0.1;
    }
}

ProcessContext songAt(std::int64_t frame)
{
    const double tempo = 121.7;
    ProcessContext c{};
    c.sampleRate = rate;
    c.tempo = tempo;
    c.state = ProcessContext::kTempoValid | ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid;
    c.projectTimeSamples = frame;
    c.projectTimeMusic = static_cast<double>(frame) * tempo / (60.0 * rate);
    return c;
}

ParamValues settings(std::initializer_list<std::pair<ParamId, double>> changes)
{
    ParamValues v = Mini::defaults();
    v[Depth] = 1.0;
    v[Slew] = 0.0;
    for (const auto& [tag, value] : changes)
        v[tag] = value;
    return v;
}

struct Stretch {
    int frames;
    Signal signal = Signal::Both;
    std::vector<Point> points{};
};

// A host and the transcription fed alike: the same settings (loaded as a
// state), input, side-chain, song and points.
struct Pair {
    ProcessorHost host;
    ReferencePath ref;
    bool mono;
    bool tempo;
    std::int64_t frame = 0;

    Pair(const ParamValues& values, bool monoBus, bool atTempo)
        : host({rate, Steinberg::Vst::kSample64, monoBus, true}), mono(monoBus), tempo(atTempo)
    {
        BlobStream state(documentedBlob(values));
        host.processor().setState(&state);
        host.processor().setProcessing(true);
        ref.setupProcessing(rate);
        ref.params = values;
        ref.reset();
    }

    double run(const Stretch& s)
    {
        ProcessContext context = songAt(frame);
        host.useContext(tempo ? &context : nullptr);
        ref.beginBlock(tempo ? &context : nullptr);
        std::vector<double> left(static_cast<std::size_t>(s.frames)), right(left.size()), sc(left.size());
        fill(s.signal, static_cast<int>(frame), left, right);
        for (std::size_t k = 0; k < sc.size(); ++k)
            sc[k] = 1.3 * std::sin(0.002 * (static_cast<double>(frame) + static_cast<double>(k)));
        const Block<double> out = host.run(left, right, s.points, &sc);

        std::vector<Point> due = s.points;
        std::stable_sort(due.begin(), due.end(), [](const Point& a, const Point& b) { return a.offset < b.offset; });
        std::size_t next = 0;
        const DenormalGuard flushLikeProcess;
        double worst = 0.0;
        for (int k = 0; k < s.frames; ++k) {
            for (; next < due.size() && due[next].offset <= k; ++next)
                ref.applyPoint(due[next].tag, due[next].value);
            const auto i = static_cast<std::size_t>(k);
            const StereoFrame f = ref.step(left[i], mono ? left[i] : right[i], sc[i]);
            worst = std::max({worst, std::fabs(out.left[i] - f.left), std::fabs(out.right[i] - f.right)});
        }
        frame += s.frames;
        return worst;
    }
};

// Each instruction-set level this machine has, the narrower one forced.
struct StereoFormulas : ::testing::TestWithParam<Simd::VectorLevel> {
    void SetUp() override
    {
        if (GetParam() == Simd::VectorLevel::Avx2 && Simd::vectorLevel() != Simd::VectorLevel::Avx2)
            GTEST_SKIP() << "no AVX2 with FMA here";
        Simd::limitVectorLevel(GetParam());
    }
    void TearDown() override { Simd::limitVectorLevel(Simd::VectorLevel::Avx2); }
};

// Each mode at each contour and width: the position walked across the field
// by hand, then each signal under the oscillator or the side-chain, free and
// at the tempo, the width and the position gliding, Mix and the trims.
TEST_P(StereoFormulas, EveryModeContourAndWidth)
{
    int n = 0;
    for (const double stereo : {sum, balance, dual}) {
        for (const double contour : {0.0, 1.0 / 6.0, 0.5, 1.0}) {
            for (const double width : {0.0, 0.5, 1.0}) {
                const double mode = std::array{0.5, 1.0}[n % 2];  // LFO, External
                const bool tempo = n % 3 == 0;
                const bool mono = n % 5 == 0;
                ++n;
                const std::string name = std::string(modeName(stereo)) + ", Contour " + std::to_string(contour) +
                                         ", Width " + std::to_string(width) + (tempo ? ", Tempo" : ", Free") +
                                         (mono ? ", mono bus" : "");
                Pair pair(settings({{Stereo, stereo}, {Contour, contour}, {Width, width}, {Mode, 0.0}, {Rate, 0.9}}),
                          mono, tempo);
                // By hand across the field: hard left to hard right.
                for (const double pan : {0.0, 0.1, 0.3, 0.5, 0.62, 0.9, 1.0})
                    EXPECT_LE(pair.run({600, Signal::Both, {{Pan, 0, pan}}}), bound) << name << ", Pan " << pan;
                for (const Signal s : signals)
                    EXPECT_LE(pair.run({700, s, {{Mode, 0, mode}}}), bound) << name << ", signal " << int(s);
                const std::vector<Point> moves = {
                    {Width, 10, 1.0 - width}, {Pan, 300, 0.2}, {Mix, 20, 0.6}, {Input, 5, 0.8}, {Output, 90, 0.5}};
                EXPECT_LE(pair.run({1500, Signal::Both, moves}), bound) << name << ", gliding";
                EXPECT_LE(pair.run({4096, Signal::AntiPhase, {{Mode, 0, 0.0}, {Contour, 0, 0.3}}}), bound)
                    << name << ", contour gliding";
                EXPECT_LE(pair.run({333, Signal::Both, {{Bypass, 100, 1.0}, {Bypass, 200, 0.0}}}), bound)
                    << name << ", bypassed";
            }
        }
    }
}

// Stereo switched inside a block, and back, at any frame.
TEST_P(StereoFormulas, SwitchedInsideABlock)
{
    Pair pair(settings({{Width, 0.3}}), false, false);
    const std::vector<Point> switches = {{Stereo, 17, dual},  {Stereo, 200, balance}, {Stereo, 201, sum},
                                         {Stereo, 450, dual}, {Width, 451, 0.9},      {Stereo, 900, balance}};
    EXPECT_LE(pair.run({1000, Signal::Both, switches}), bound);
    EXPECT_LE(pair.run({1, Signal::Both, {{Stereo, 0, dual}}}), bound);
    EXPECT_LE(pair.run({2000, Signal::LeftOnly, {}}), bound);
}

INSTANTIATE_TEST_SUITE_P(Levels, StereoFormulas, ::testing::Values(Simd::VectorLevel::Sse2, Simd::VectorLevel::Avx2),
                         [](const auto& level) {
                             return level.param == Simd::VectorLevel::Avx2 ? std::string("Avx2") : std::string("Sse2");
                         });

// Settled at the centre, by hand: each mode's levels of a centred mono
// source (Sum -3 dB a side, Balance 0 dB, Dual at Width 0 +3 dB) and what
// becomes of each channel, anti-phase content among them.
TEST(Stereo, LevelsAtTheCentre)
{
    const double r = std::sqrt(0.5);
    struct Case {
        const char* what;
        double stereo, width, in0, in1, left, right;
    } cases[] = {
        {"Sum, mono source", sum, 1.0, 0.5, 0.5, 0.5 * r, 0.5 * r},
        {"Sum, anti-phase cancels", sum, 1.0, 0.5, -0.5, 0.0, 0.0},
        {"Balance, mono source", balance, 1.0, 0.5, 0.5, 0.5, 0.5},
        {"Balance, anti-phase survives", balance, 1.0, 0.5, -0.5, 0.5, -0.5},
        {"Balance, left only stays left", balance, 0.3, 0.5, 0.0, 0.5, 0.0},
        {"Dual 100 %, the input itself", dual, 1.0, 0.5, -0.25, 0.5, -0.25},
        {"Dual 0 %, mono source +3 dB", dual, 0.0, 0.5, 0.5, 0.5 / r, 0.5 / r},
        {"Dual 0 %, left only on both", dual, 0.0, 0.5, 0.0, 0.5 * r, 0.5 * r},
        {"Dual 50 %, right only", dual, 0.5, 0.0, 0.5, 0.5 * std::sqrt(0.25), 0.5 * std::sqrt(0.75)},
    };
    for (const Case& c : cases) {
        ProcessorHost host;
        BlobStream state(documentedBlob(settings({{Mode, 0.0}, {Stereo, c.stereo}, {Width, c.width}})));
        host.processor().setState(&state);
        host.processor().setProcessing(true);
        const Block<double> out = host.runConstant(64, c.in0, c.in1);
        EXPECT_NEAR(out.left.back(), c.left, 1e-15) << c.what;
        EXPECT_NEAR(out.right.back(), c.right, 1e-15) << c.what;
    }
}

// Balance at the edges: the side the image moves to stays at unity, the far
// one is silent at the edge.
TEST(Stereo, BalanceAtTheEdges)
{
    for (const double pan : {0.0, 1.0}) {
        ProcessorHost host;
        BlobStream state(documentedBlob(settings({{Mode, 0.0}, {Stereo, balance}, {Pan, pan}, {Contour, 1.0}})));
        host.processor().setState(&state);
        host.processor().setProcessing(true);
        const Block<double> out = host.runConstant(64, 0.5, -0.25);
        EXPECT_EQ(out.left.back(), pan == 0.0 ? 0.5 : 0.0) << pan;
        EXPECT_EQ(out.right.back(), pan == 0.0 ? 0.0 : -0.25) << pan;
    }
}

// The switch acts at its sample, past the slew: left only, from Sum to
// Balance at the centre, the right output falls silent at once.
TEST(Stereo, SwitchActsAtItsSample)
{
    ProcessorHost host;
    BlobStream state(documentedBlob(settings({{Mode, 0.0}, {Slew, 1.0}})));
    host.processor().setState(&state);
    host.processor().setProcessing(true);
    const Block<double> out = host.runConstant(256, 0.5, 0.0, {{Stereo, 100, balance}, {Stereo, 180, dual}});
    EXPECT_NEAR(out.right[99], 0.25 * std::sqrt(0.5), 1e-15);
    EXPECT_EQ(out.right[100], 0.0);
    EXPECT_EQ(out.left[100], 0.5);
    EXPECT_EQ(out.right[179], 0.0);
    EXPECT_EQ(out.left[180], 0.5);  // Width 100 % at the centre: the input itself
}

// Every block length from 1 to 4096 gives the same output to the bit, the
// width and the position gliding, at the exponents whose law both
// instruction sets compute alike.
TEST(Stereo, SameOutputHoweverTheBlocksAreCut)
{
    for (const double stereo : {balance, dual}) {
        for (const double contour : {1.0 / 6.0, 0.5}) {
            const ParamValues v = settings({{Stereo, stereo}, {Contour, contour}, {Width, 0.2}, {Mix, 0.8}});
            const int total = 9000;
            const auto render = [&](int cut) {
                ProcessorHost host;
                BlobStream state(documentedBlob(v));
                host.processor().setState(&state);
                host.processor().setProcessing(true);
                std::vector<double> out;
                for (int start = 0; start < total; start += cut) {
                    const int frames = std::min(cut, total - start);
                    std::vector<Point> points;
                    if (start <= 1000 && 1000 < start + frames)
                        points.push_back({Width, 1000 - start, 0.95});
                    std::vector<double> left(static_cast<std::size_t>(frames)), right(left.size());
                    fill(Signal::Both, start, left, right);
                    const Block<double> b = host.run(left, right, points);
                    for (std::size_t k = 0; k < b.left.size(); ++k)
                        out.insert(out.end(), {b.left[k], b.right[k]});
                }
                return out;
            };
            const std::vector<double> whole = render(4096);
            for (const int cut : {1, 7, 32, 256, 1000})
                EXPECT_EQ(render(cut), whole) << modeName(stereo) << ", contour " << contour << ", blocks of " << cut;
        }
    }
}

// Whatever comes in, both new modes give numbers: not finite inputs, peaks
// far beyond the limit, at every edge of the position, width and contour.
TEST(Stereo, NoSampleThatIsNotANumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> wild = {inf, -inf, nan, 1e308, -1e308, 5e-324, 0.0, -0.0, 33.0};
    for (const double stereo : {balance, dual})
        for (const double pan : {0.0, 0.5, 1.0})
            for (const double width : {0.0, 1.0})
                for (const double contour : {0.0, 1.0}) {
                    ProcessorHost host;
                    BlobStream state(documentedBlob(
                        settings({{Stereo, stereo}, {Pan, pan}, {Width, width}, {Contour, contour}, {Input, 1.0}})));
                    host.processor().setState(&state);
                    host.processor().setProcessing(true);
                    std::vector<double> left, right;
                    for (const double a : wild)
                        for (const double b : wild) {
                            left.push_back(a);
                            right.push_back(b);
                        }
                    const Block<double> out = host.run(left, right, {{Width, 3, 1.0 - width}});
                    for (std::size_t k = 0; k < left.size(); ++k)
                        ASSERT_TRUE(std::isfinite(out.left[k]) && std::isfinite(out.right[k]))
                            << modeName(stereo) << " at " << k << ": " << left[k] << ", " << right[k];
                }
}

}  // namespace
}  // namespace Sorvik::Testing
