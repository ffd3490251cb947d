// SPDX-License-Identifier: GPL-3.0-or-later
// The oscillator on the host's tempo, against the literal formulas
// (support/reference_path.h) with the host's transport fed block by block:
// locked to the song position while it plays (from its start, mid-song, in a
// count-in, looped), free-running at the tempo otherwise, whatever a host
// leaves out or breaks; and the Phase control in both Sync settings.
//
// The processor anchors phi to the song position once a chunk and steps in
// between, so its phase may differ from the formula's in the last bits: at
// most 1e-12 of a cycle (measured on the circle, where 0 and 1 meet). With
// the triangle, whose slope is bounded, the outputs follow within 1e-9.
#include "processor/denormals.h"
#include "support/processor_host.h"
#include "support/reference_path.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Sorvik::Testing {
namespace {

using Steinberg::Vst::ProcessContext;

constexpr double rate = 48000.0;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr Steinberg::uint32 rolling =
    ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;

double noteValue(const char* name)
{
    for (std::size_t i = 0; i < Mini::notes.size(); ++i)
        if (std::string(Mini::notes[i].name) == name)
            return static_cast<double>(i) / Mini::specs[Note].stepCount;
    ADD_FAILURE() << "no note " << name;
    return 0.0;
}

double circularDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 1.0 - d);
}

// What the host says at the start of a block, by the frame index of the
// block's first frame in the passage; nothing is no context at all.
using Timeline = std::function<std::optional<ProcessContext>(std::int64_t frame)>;

ProcessContext contextOf(Steinberg::uint32 state, double tempo, double beat)
{
    ProcessContext c{};
    c.state = state;
    c.sampleRate = rate;
    c.tempo = tempo;
    c.projectTimeMusic = beat;
    return c;
}

// The song from `start` at `tempo`, its position computed from the frame
// index rather than summed block by block, as hosts do.
Timeline song(double tempo, double start, Steinberg::uint32 state = rolling)
{
    return [=](std::int64_t frame) {
        return contextOf(state, tempo, start + static_cast<double>(frame) * tempo / (60.0 * rate));
    };
}

Timeline noContext()
{
    return [](std::int64_t) { return std::optional<ProcessContext>(); };
}

// Frames of the passage per block: random lengths from 1 to 1000, cut where
// the song loops so that a block never spans the jump.
std::vector<int> blockLengths(unsigned seed, std::int64_t total, const std::function<int(std::int64_t)>& untilJump)
{
    std::mt19937 rng(seed);
    std::vector<int> lengths;
    for (std::int64_t done = 0; done < total;) {
        int n = 1 + static_cast<int>(rng() % 1000);
        n = static_cast<int>(std::min<std::int64_t>({n, total - done, untilJump(done)}));
        lengths.push_back(n);
        done += n;
    }
    return lengths;
}

// A loop from beat a to beat b at `tempo`, entered at a: the position of
// each frame, and how many frames remain until the next jump.
struct Loop {
    double tempo, a, b;
    double beatsPerFrame() const { return tempo / (60.0 * rate); }
    std::int64_t passFrames() const { return static_cast<std::int64_t>(std::ceil((b - a) / beatsPerFrame())); }
    double positionAt(std::int64_t frame) const
    {
        return a + static_cast<double>(frame % passFrames()) * beatsPerFrame();
    }
    int untilJump(std::int64_t frame) const { return static_cast<int>(passFrames() - frame % passFrames()); }
    Timeline timeline() const
    {
        return [*this](std::int64_t frame) { return contextOf(rolling, tempo, positionAt(frame)); };
    }
};

// A passage: settings, what the host says at each block, how long.
struct Scenario {
    const char* what;
    std::vector<Point> settings;  // offsets count from the passage's first frame
    Timeline timeline;
    std::int64_t frames = 96000;
    bool compareOutputs = true;  // the triangle's; a jumping waveform shows only its phase
    std::function<int(std::int64_t)> untilJump = [](std::int64_t) { return 1 << 30; };
};

// Plays the passage through the processor and the formulas side by side,
// checks each block against them, and gives the processor's left output.
std::vector<double> play(const Scenario& s, unsigned seed, bool checkAgainstFormulas = true)
{
    ProcessorHost host({rate});
    ReferencePath ref;
    ref.setupProcessing(rate);
    const DenormalGuard flushLikeProcess;
    std::vector<double> left;
    std::int64_t done = 0;
    for (const int n : blockLengths(seed, s.frames, s.untilJump)) {
        std::optional<ProcessContext> context = s.timeline(done);
        host.useContext(context ? &*context : nullptr);
        ref.beginBlock(context ? &*context : nullptr);
        std::vector<Point> points;
        for (const Point& p : s.settings)
            if (p.offset >= done && p.offset < done + n)
                points.push_back({p.tag, static_cast<std::int32_t>(p.offset - done), p.value});
        const Block<double> out = host.runConstant(n, 0.5, 0.5, points);
        for (int k = 0; k < n; ++k) {
            for (const Point& p : points)
                if (p.offset == k)
                    ref.applyPoint(p.tag, p.value);
            const StereoFrame f = ref.step(0.5, 0.5, 0.0);
            const double got = out.left[static_cast<std::size_t>(k)];
            EXPECT_TRUE(std::isfinite(got) && std::fabs(got) <= 1.0) << s.what << ": frame " << done + k;
            if (checkAgainstFormulas && s.compareOutputs && std::fabs(got - f.left) > 1e-9) {
                ADD_FAILURE() << s.what << ": frame " << done + k << ": " << got << " vs " << f.left;
                return left;
            }
        }
        const double phase = host.path().lfoPhase;
        EXPECT_TRUE(phase >= 0.0 && phase <= 1.0) << s.what << ": " << phase;
        if (checkAgainstFormulas && circularDistance(phase, ref.lfoPhase) > 1e-12) {
            ADD_FAILURE() << s.what << ": after frame " << done + n << " the phase is " << phase << ", the formula's "
                          << ref.lfoPhase;
            return left;
        }
        left.insert(left.end(), out.left.begin(), out.left.end());
        done += n;
    }
    return left;
}

std::vector<Point> tempo(const char* note, double phaseDegrees = 0.0, double waveform = 0.0)
{
    return {{Sync, 0, 1.0}, {Note, 0, noteValue(note)}, {Phase, 0, phaseDegrees / 360.0}, {Waveform, 0, waveform}};
}

TEST(TempoSync, FollowsTheFormulas)
{
    const Loop loop{120.0, 4.0, 8.0};
    const Loop oddLoop{93.7, 13.5, 14.25};
    // Stopped for a second, then playing from beat 13.5, then stopped again.
    const Timeline stopAndGo = [](std::int64_t frame) {
        const bool playing = frame >= 48000 && frame < 96000;
        return contextOf(playing ? rolling : rolling & ~ProcessContext::kPlaying, 90.0,
                         13.5 + static_cast<double>(frame - 48000) * 90.0 / (60.0 * rate));
    };
    const std::vector<Scenario> scenarios = {
        {"1/4 at 120 from beat 0", tempo("1/4"), song(120.0, 0.0)},
        {"1/8T at 93.7 from beat 13.5, Phase 90", tempo("1/8T", 90.0), song(93.7, 13.5)},
        {"1/1. at 140 in a count-in from beat -4", tempo("1/1."), song(140.0, -4.0)},
        {"4/1 at 60 from 13.5, Saw up", tempo("4/1", 0.0, 1.0 / 3.0), song(60.0, 13.5), 96000, false},
        {"1/32 at 200, Square, Phase 359", tempo("1/32", 359.0, 1.0), song(200.0, 0.0), 96000, false},
        {"1/16. at 171.3, Phase 360", tempo("1/16.", 360.0), song(171.3, 0.25)},
        {"looped 4 to 8, 1/8", tempo("1/8"), loop.timeline(), 192000, true,
         [loop](std::int64_t f) { return loop.untilJump(f); }},
        {"looped 13.5 to 14.25, 1/2T, Phase 45", tempo("1/2T", 45.0), oddLoop.timeline(), 96000, true,
         [oddLoop](std::int64_t f) { return oddLoop.untilJump(f); }},
        {"stopped, playing, stopped", tempo("1/4."), stopAndGo, 144000},
        {"stopped", tempo("1/4", 30.0), song(90.0, 13.5, ProcessContext::kTempoValid)},
        {"without a context", tempo("1/2"), noContext()},
        {"playing without a song position", tempo("1/2"),
         song(150.0, 13.5, ProcessContext::kPlaying | ProcessContext::kTempoValid)},
        {"a song position without a tempo", tempo("1/4"),
         song(150.0, 2.0, ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid)},
        {"Sync, Note and Phase change at once mid-passage",
         {{Sync, 0, 1.0},
          {Phase, 30000, 0.5},
          {Note, 50000, noteValue("1/16")},
          {Phase, 60000, 0.99},
          {Sync, 70000, 0.0},
          {Sync, 80000, 1.0}},
         song(120.0, 0.0)},
        {"Free ignores the song, Phase 90", {{Phase, 0, 0.25}, {Rate, 0, 0.9}}, song(120.0, 13.5)},
        {"Free, Phase 270, Rate gliding",
         {{Phase, 0, 0.75}, {Rate, 0, 0.2}, {Rate, 20000, 1.0}, {Rate, 40000, 0.5}},
         song(120.0, 13.5),
         48000},
    };
    for (const Scenario& s : scenarios)
        for (unsigned seed : {1u, 2u})
            play(s, seed);
}

// Whatever the host sends, nothing breaks and no NaN comes out. Where the
// rules fall back (120 BPM, running free) the formulas do too. A tempo or a
// position so large that a frame's step is lost in its rounding has no
// phase worth matching: there only the output's sanity counts.
TEST(TempoSync, ToleratesBrokenTransports)
{
    struct Case {
        const char* what;
        double tempo, beat;
        const char* note;
        bool meaningful;
    } cases[] = {
        {"tempo 0", 0.0, 13.5, "1/4", true},
        {"negative tempo", -120.0, 13.5, "1/4", true},
        {"NaN tempo", nan, 13.5, "1/4", true},
        {"infinite tempo", inf, 13.5, "1/4", true},
        {"tiny tempo", 1e-300, 13.5, "1/4", true},
        {"NaN position", 120.0, nan, "1/4", true},
        {"infinite position", 120.0, -inf, "1/4", true},
        {"position beyond dividing", 120.0, std::numeric_limits<double>::max(), "1/32", true},
        {"a hair before a cycle", 120.0, -1e-300, "1/4", true},
        {"huge tempo", 1e300, 13.5, "1/32", false},
        {"largest tempo", std::numeric_limits<double>::max(), 0.0, "1/32", false},
        {"huge position", 120.0, 1e300, "1/4", false},
        {"huge negative position", 120.0, -1e300, "1/16T", false},
    };
    for (const Case& c : cases) {
        const Timeline still = [c](std::int64_t) { return contextOf(rolling, c.tempo, c.beat); };
        for (const double waveform : {0.0, 1.0})
            play({c.what, tempo(c.note, 90.0, waveform), still, 24000, waveform == 0.0}, 3, c.meaningful);
    }
}

// With Sync at Free the context changes nothing, to the bit.
TEST(TempoSync, FreeIgnoresTheContext)
{
    const std::vector<Point> settings = {{Rate, 0, 0.8}, {Waveform, 0, 1.0 / 3.0}, {Phase, 0, 0.5}};
    const Scenario without{"without", settings, noContext(), 48000};
    const Scenario with{"with", settings, song(133.0, 13.5), 48000};
    EXPECT_EQ(play(without, 4), play(with, 4));
}

// The same passage entered at two different song positions, or with other
// block lengths, sounds the same once the slew has forgotten the entry. (The
// phase keeps the square's edges off the frames: an edge that falls on a
// frame exactly may land on either side of it by the last bit.)
TEST(TempoSync, APassageSoundsTheSameFromAnyStartPoint)
{
    const std::vector<Point> settings = {{Sync, 0, 1.0},     {Note, 0, noteValue("1/8T")},
                                         {Waveform, 0, 1.0}, {Slew, 0, 0.0},
                                         {Depth, 0, 1.0},    {Phase, 0, 0.1234}};
    const std::int64_t lead = 48000;  // beat 13.5 lies a second after beat 11.5 at 120
    const std::vector<double> fromEarlier = play({"from 11.5", settings, song(120.0, 11.5), 3 * lead}, 5, false);
    const std::vector<double> fromLater = play({"from 13.5", settings, song(120.0, 13.5), 2 * lead}, 6, false);
    // Past the glides of the settings (5 ms each) and the slew's memory of
    // the entry.
    const std::int64_t settled = 12000;
    for (std::int64_t k = settled; k < 2 * lead; ++k) {
        const auto later = static_cast<std::size_t>(k);
        ASSERT_NEAR(fromLater[later], fromEarlier[later + lead], 1e-9) << "frame " << k;
    }
}

// A loop's second pass repeats its first, and every later one the second.
TEST(TempoSync, ALoopRepeatsItself)
{
    const Loop loop{120.0, 4.0, 6.0};
    const std::vector<Point> settings = {
        {Sync, 0, 1.0}, {Note, 0, noteValue("1/4.")}, {Waveform, 0, 2.0 / 3.0}, {Slew, 0, 0.0}, {Depth, 0, 1.0}};
    const std::int64_t pass = loop.passFrames();
    const std::vector<double> run =
        play({"loop", settings, loop.timeline(), 3 * pass, false, [loop](std::int64_t f) { return loop.untilJump(f); }},
             7, false);
    for (std::int64_t k = 0; k < pass; ++k) {
        const auto first = static_cast<std::size_t>(k);
        const auto second = static_cast<std::size_t>(k + pass), third = static_cast<std::size_t>(k + 2 * pass);
        ASSERT_NEAR(run[second], run[third], 1e-9) << "frame " << k;
        if (k >= 12000) {  // past the glides and the slew's memory of the entry
            ASSERT_NEAR(run[first], run[second], 1e-9) << "frame " << k;
        }
    }
}

}  // namespace
}  // namespace Sorvik::Testing
