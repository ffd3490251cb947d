// SPDX-License-Identifier: GPL-3.0-or-later
// Smooth, Retrigger and Mix against the plain transcription of their
// formulas (support/reference_path.h), frame by frame, to 1e-9: every
// waveform faded into its fundamental, with Phase and at Tempo; restarts on
// play and on notes at any frame of a block, running free and locked to the
// song; the input mixed back in under the trims. Then what must hold to the
// bit: the outputs whichever way a host cuts its blocks, and the note's lock
// against exact arithmetic far into a song.
#include "processor/denormals.h"
#include "simd/vector_level.h"
#include "support/blobs.h"
#include "support/exact_cycles.h"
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
constexpr double tempo = 121.7;  // no cycle a whole number of frames long: no wrap on a frame's edge
constexpr double bound = 1e-9;

// What the host's transport does in a block.
enum class Play {
    None,        // no process context at all
    Stopped,     // a context that does not play
    Song,        // plays with its position (beat and sample agree)
    NoPosition,  // plays without telling where
};

ProcessContext contextAt(Play play, std::int64_t frame)
{
    ProcessContext c{};
    c.sampleRate = rate;
    c.tempo = tempo;
    c.state = ProcessContext::kTempoValid;
    if (play == Play::Song || play == Play::NoPosition)
        c.state |= ProcessContext::kPlaying;
    if (play == Play::Song) {
        c.state |= ProcessContext::kProjectTimeMusicValid;
        c.projectTimeSamples = frame;
        c.projectTimeMusic = static_cast<double>(frame) * tempo / (60.0 * rate);
    }
    return c;
}

struct Stretch {
    int frames;
    Play play = Play::None;
    std::vector<std::int32_t> notes{};  // block frames of note-ons
    std::vector<Point> points{};
    std::int64_t songFrame = -1;  // where the song is, if not where the last block left it
};

double valueOf(ParamId tag, const char* text)
{
    const ParamSpec& row = Mini::specs[tag];
    for (std::size_t i = 0; i < row.names.size(); ++i)
        if (std::string(row.names[i]) == text)
            return static_cast<double>(i) / row.stepCount;
    ADD_FAILURE() << text;
    return 0.0;
}

ParamValues settings(std::initializer_list<std::pair<ParamId, double>> changes)
{
    ParamValues v = Mini::defaults();
    v[Depth] = 1.0;
    v[Slew] = 0.0;  // the position follows the oscillator closely
    for (const auto& [tag, value] : changes)
        v[tag] = value;
    return v;
}

// A host and the transcription fed alike: the same settings (loaded as a
// state, settled), the same input, transport, points and notes.
struct Pair {
    ProcessorHost host{{rate, Steinberg::Vst::kSample64, false, false}};
    ReferencePath ref;
    std::int64_t song = 0;
    int input = 0;

    explicit Pair(const ParamValues& values)
    {
        BlobStream state(documentedBlob(values));
        host.processor().setState(&state);
        host.processor().setProcessing(true);
        ref.setupProcessing(rate);
        ref.params = values;
        ref.reset();
    }

    // Runs a stretch on both; gives the largest difference of an output.
    double run(const Stretch& s)
    {
        if (s.songFrame >= 0)
            song = s.songFrame;
        ProcessContext context = contextAt(s.play, song);
        host.useContext(s.play == Play::None ? nullptr : &context);
        ref.beginBlock(s.play == Play::None ? nullptr : &context);
        if (!s.notes.empty())
            host.noteOnsOnce(s.notes);
        std::vector<double> left(static_cast<std::size_t>(s.frames)), right(left.size());
        for (std::size_t k = 0; k < left.size(); ++k, ++input) {
            left[k] = 0.8 * std::sin(0.013 * input);
            right[k] = 0.5 * std::cos(0.021 * input) - 0.2;
        }
        const Block<double> out = host.run(left, right, s.points);

        std::vector<Point> due = s.points;
        std::stable_sort(due.begin(), due.end(), [](const Point& a, const Point& b) { return a.offset < b.offset; });
        // A host should send its notes in order; one that comes after a
        // later one counts where the block has reached.
        std::vector<std::int32_t> restarts;
        for (const std::int32_t n : s.notes)
            restarts.push_back(std::clamp(std::max(n, restarts.empty() ? 0 : restarts.back()), 0, s.frames - 1));
        std::size_t next = 0;
        const DenormalGuard flushLikeProcess;
        double worst = 0.0;
        for (int k = 0; k < s.frames; ++k) {
            for (; next < due.size() && due[next].offset <= k; ++next)
                ref.applyPoint(due[next].tag, due[next].value);
            if (std::find(restarts.begin(), restarts.end(), k) != restarts.end())
                ref.noteOn();
            const auto i = static_cast<std::size_t>(k);
            const StereoFrame f = ref.step(left[i], right[i], 0.0);
            worst = std::max({worst, std::fabs(out.left[i] - f.left), std::fabs(out.right[i] - f.right)});
        }
        song += s.frames;
        return worst;
    }
};

struct MotionCase {
    std::string name;
    ParamValues values;
    std::vector<Stretch> stretches;
};

void expectMatches(const MotionCase& c)
{
    Pair pair(c.values);
    for (std::size_t i = 0; i < c.stretches.size(); ++i)
        EXPECT_LE(pair.run(c.stretches[i]), bound) << c.name << ", stretch " << i;
}

TEST(Smooth, FadesEveryWaveformIntoItsFundamental)
{
    std::vector<MotionCase> cases;
    for (int wave = 0; wave < 4; ++wave) {
        for (const double s : {0.0, 0.3, 1.0}) {
            for (const double phase : {0.0, 0.3}) {
                for (const bool atTempo : {false, true}) {
                    const std::string name = std::string(Mini::waveNames[static_cast<std::size_t>(wave)]) +
                                             ", Smooth " + std::to_string(s) + ", Phase " + std::to_string(phase) +
                                             (atTempo ? ", Tempo" : ", Free");
                    const ParamValues v = settings({{Waveform, wave / 3.0},
                                                    {Smooth, s},
                                                    {Phase, phase},
                                                    {Rate, 0.9},
                                                    {Sync, atTempo ? 1.0 : 0.0},
                                                    {Note, 15.0 / 17.0}});
                    const Play play = atTempo ? Play::Song : Play::None;
                    cases.push_back({name, v, {{1000, play}, {1, play}, {4096, play}, {777, play}}});
                }
            }
        }
    }
    // Turned while it plays: Smooth glides like the other continuous ones.
    cases.push_back(
        {"Smooth turned up and down",
         settings({{Waveform, 1.0}, {Rate, 0.9}}),
         {{600, Play::None, {}, {{Smooth, 100, 0.8}}}, {3000}, {500, Play::None, {}, {{Smooth, 10, 0.0}}}, {4000}}});
    for (const MotionCase& c : cases)
        expectMatches(c);
}

TEST(Mix, BlendsTheTrimmedInputUnderTheMovement)
{
    std::vector<MotionCase> cases;
    for (const double m : {0.0, 0.5, 1.0})
        for (const double input : {2.0 / 3.0, 0.9})
            cases.push_back({"Mix " + std::to_string(m) + ", Input " + std::to_string(input),
                             settings({{Mix, m}, {Input, input}, {Output, 0.3}, {Contour, 0.7}, {Rate, 0.8}}),
                             {{1000}, {1}, {4096}, {333}}});
    cases.push_back({"Mix and the trims glide together",
                     settings({{Mix, 0.2}}),
                     {{500, Play::None, {}, {{Mix, 20, 0.9}, {Input, 20, 0.2}, {Output, 300, 1.0}}}, {4000}}});
    cases.push_back({"Manual, Mix 0.4", settings({{Mode, 0.0}, {Mix, 0.4}, {Pan, 0.1}}), {{1000}, {2000}}});
    for (const MotionCase& c : cases)
        expectMatches(c);
}

// Mix at rest, to the bit: m times the panned output plus (1 - m) times
// the cleaned input (the trims at 0 dB, a gain of exactly 1), in both
// sample sizes, for inputs beyond the peak, not finite and a block that
// ends on half a register.
template <typename Sample>
void expectMixAtRestExact(double m)
{
    const double inf = __builtin_huge_val();
    const std::vector<double> specials = {0.25, -0.0, 40.0, -33.0, inf, -inf, __builtin_nan(""), 31.5, -0.7};
    std::vector<Sample> left, right;
    for (int k = 0; k < 301; ++k) {
        left.push_back(static_cast<Sample>(specials[static_cast<std::size_t>(k) % specials.size()]));
        right.push_back(static_cast<Sample>(std::sin(0.01 * k)));
    }
    const auto clean = [](double v) { return std::isfinite(v) ? std::clamp(v, -32.0, 32.0) : 0.0; };
    const HostSetup setup{rate, sizeof(Sample) == 4 ? Steinberg::Vst::kSample32 : Steinberg::Vst::kSample64};
    ProcessorHost wet(setup), mixed(setup);
    // Long enough for a glide toward 0 to come to rest as well.
    wet.settle({{Rate, 0, 0.8}, {Contour, 0, 0.7}}, 4 * 48000);
    mixed.settle({{Rate, 0, 0.8}, {Contour, 0, 0.7}, {Mix, 0, m}}, 4 * 48000);
    ASSERT_EQ(mixed.path().smoothed[Mix], m);
    for (int round = 0; round < 2; ++round) {
        const Block<Sample> w = wet.run(left, right);
        const Block<Sample> x = mixed.run(left, right);
        for (std::size_t k = 0; k < left.size(); ++k) {
            const auto expected = [&](Sample out, Sample in) {
                return static_cast<Sample>(m * static_cast<double>(out) + (1.0 - m) * clean(static_cast<double>(in)));
            };
            ASSERT_EQ(x.left[k], expected(w.left[k], left[k])) << "Mix " << m << ", frame " << k;
            ASSERT_EQ(x.right[k], expected(w.right[k], right[k])) << "Mix " << m << ", frame " << k;
        }
    }
}

// Each instruction-set level this machine has, the narrower one forced.
struct MixAtRest : ::testing::TestWithParam<Simd::VectorLevel> {
    void SetUp() override
    {
        if (GetParam() == Simd::VectorLevel::Avx2 && Simd::vectorLevel() != Simd::VectorLevel::Avx2)
            GTEST_SKIP() << "no AVX2 with FMA here";
        Simd::limitVectorLevel(GetParam());
    }
    void TearDown() override { Simd::limitVectorLevel(Simd::VectorLevel::Avx2); }
};

TEST_P(MixAtRest, MixesTheCleanedInputToTheBit)
{
    for (const double m : {0.0, 0.3, 0.5, 0.95}) {
        expectMixAtRestExact<double>(m);
        expectMixAtRestExact<float>(m);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MixAtRest, ::testing::Values(Simd::VectorLevel::Sse2, Simd::VectorLevel::Avx2),
                         [](const auto& level) {
                             return level.param == Simd::VectorLevel::Avx2 ? std::string("Avx2") : std::string("Sse2");
                         });

TEST(Retrigger, RestartsOnPlayAndOnNotes)
{
    const double play = valueOf(Retrigger, "Play");
    const double note = valueOf(Retrigger, "Note");
    const ParamValues tempoSine = settings({{Retrigger, note}, {Sync, 1.0}, {Note, 12.0 / 17.0}, {Smooth, 1.0}});
    const std::vector<MotionCase> cases = {
        {"Play, Free",
         settings({{Retrigger, play}, {Rate, 0.7}}),
         {{700, Play::Stopped}, {300, Play::Stopped}, {900, Play::NoPosition}, {900, Play::NoPosition}}},
        {"Play, Free, the first block after activation plays",
         settings({{Retrigger, play}, {Rate, 0.7}}),
         {{700, Play::Song}, {300, Play::Stopped}, {900, Play::Song}}},
        {"Play, Tempo without a position",
         settings({{Retrigger, play}, {Sync, 1.0}}),
         {{1000, Play::Stopped}, {1000, Play::NoPosition}, {500, Play::Stopped}, {800, Play::NoPosition}}},
        {"Play, Tempo with the song: the song places it",
         settings({{Retrigger, play}, {Sync, 1.0}}),
         {{1000, Play::Stopped}, {1000, Play::Song, {}, {}, 7777}}},
        {"Note at the first, a middle and the last frame, Free",
         settings({{Retrigger, note}, {Rate, 0.8}}),
         {{1000, Play::None, {0}}, {1000, Play::None, {500}}, {1000, Play::None, {999}}, {1000}}},
        {"Several notes in one block, out of order",
         settings({{Retrigger, note}, {Rate, 0.8}}),
         {{1000, Play::None, {10, 10, 400, 401, 990}}, {1, Play::None, {0}}, {1000, Play::None, {600, 300}}}},
        {"Notes at Tempo while stopped",
         settings({{Retrigger, note}, {Sync, 1.0}}),
         {{1000, Play::Stopped, {250}}, {1000, Play::Stopped}, {1000, Play::Stopped, {999}}}},
        {"Notes locked to the song, then a locate, then a stop",
         tempoSine,
         {{1000, Play::Song, {}, {}, 96000},
          {1000, Play::Song, {437}},
          {4096, Play::Song},
          {1000, Play::Song, {0, 999}},
          {1000, Play::Song, {}, {}, 300000},
          {1000, Play::Stopped},
          {1000, Play::Song, {}, {}, 500000}}},
        {"Off ignores notes, Manual ignores Retrigger",
         settings({{Mode, 0.0}, {Retrigger, note}}),
         {{1000, Play::None, {100}}, {1000, Play::Song, {5}}}},
        {"Note-ons with Retrigger switched to Note in the block",
         settings({{Rate, 0.8}}),
         {{1000, Play::None, {100, 700}, {{Retrigger, 300, note}}}}},
    };
    for (const MotionCase& c : cases)
        expectMatches(c);
}

// The events that must not restart anything, and a Trigger bus the host left
// off: the output is Retrigger Off's.
TEST(Retrigger, IgnoresWhatIsNotANoteOnOfItsBus)
{
    const auto render = [](bool retrigger, bool busActive, Steinberg::Vst::IEventList* events) {
        ProcessorHost host;
        host.processor().activateBus(Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, busActive);
        host.runConstant(1, 0.0, 0.0, {{Rate, 0, 0.9}, {Retrigger, 0, retrigger ? 1.0 : 0.0}});
        host.useEventsOnce(events);
        return host.runConstant(2000, 0.5, 0.5).left;
    };
    Steinberg::Vst::EventList quiet(8);
    const auto add = [&](Steinberg::Vst::Event::EventTypes type, float velocity, std::int32_t bus) {
        Steinberg::Vst::Event e{};
        e.type = type;
        e.busIndex = bus;
        e.sampleOffset = 700;
        e.noteOn.velocity = velocity;
        quiet.addEvent(e);
    };
    add(Steinberg::Vst::Event::kNoteOnEvent, 0.0f, 0);  // a note-off in disguise
    add(Steinberg::Vst::Event::kNoteOffEvent, 1.0f, 0);
    add(Steinberg::Vst::Event::kPolyPressureEvent, 1.0f, 0);
    add(Steinberg::Vst::Event::kNoteOnEvent, 1.0f, 1);  // a bus it does not have
    const auto off = render(false, true, nullptr);
    EXPECT_EQ(render(true, true, &quiet), off);
    Steinberg::Vst::EventList one(1);
    Steinberg::Vst::Event e{};
    e.type = Steinberg::Vst::Event::kNoteOnEvent;
    e.sampleOffset = 700;
    e.noteOn.velocity = 0.5f;
    one.addEvent(e);
    EXPECT_EQ(render(true, false, &one), off) << "the Trigger bus is off";
    EXPECT_NE(render(true, true, &one), off) << "the same note restarts it on the bus";
}

// The same song, settings, automation and notes give the same output to the
// bit whichever way the blocks are cut.
TEST(Motion, SameOutputHoweverTheBlocksAreCut)
{
    const ParamValues v = settings({{Retrigger, 1.0}, {Sync, 1.0}, {Note, 13.0 / 17.0}, {Smooth, 0.6}, {Mix, 0.7}});
    const std::vector<std::int64_t> notes = {123, 2000, 2001, 4999, 8191};
    const int total = 9000;
    const auto render = [&](int cut) {
        ProcessorHost host;
        BlobStream state(documentedBlob(v));
        host.processor().setState(&state);
        host.processor().setProcessing(true);
        std::vector<double> out, outRight;
        for (int start = 0; start < total; start += cut) {
            const int frames = std::min(cut, total - start);
            ProcessContext context = contextAt(Play::Song, 480000 + start);
            host.useContext(&context);
            std::vector<std::int32_t> here;
            for (const std::int64_t n : notes)
                if (n >= start && n < start + frames)
                    here.push_back(static_cast<std::int32_t>(n - start));
            host.noteOnsOnce(here);
            std::vector<double> left(static_cast<std::size_t>(frames)), right(left.size());
            for (int k = 0; k < frames; ++k) {
                left[static_cast<std::size_t>(k)] = std::sin(0.01 * (start + k));
                right[static_cast<std::size_t>(k)] = 0.3;
            }
            const Block<double> b = host.run(left, right);
            out.insert(out.end(), b.left.begin(), b.left.end());
            outRight.insert(outRight.end(), b.right.begin(), b.right.end());
        }
        out.insert(out.end(), outRight.begin(), outRight.end());
        return out;
    };
    const std::vector<double> whole = render(4096);
    for (const int cut : {1, 7, 64, 1000})
        EXPECT_EQ(render(cut), whole) << "blocks of " << cut;
}

// Hours into a song a note's lock counts from the note exactly:
// phi = frac((S - S at the note) T / (60 r L)).
TEST(Retrigger, NoteLockIsExactFarIntoTheSong)
{
    const std::int64_t start = 48000LL * 3600 * 5;  // five hours in
    for (const std::size_t noteIndex : {std::size_t{4}, std::size_t{13}, std::size_t{16}}) {
        ProcessorHost host;
        host.runConstant(1, 0.0, 0.0,
                         {{Sync, 0, 1.0}, {Retrigger, 0, 1.0}, {Note, 0, static_cast<double>(noteIndex) / 17.0}});
        std::int64_t at = start;
        for (const std::int32_t frames : {4096, 333, 4096, 1000}) {
            ProcessContext context = contextAt(Play::Song, at);
            host.useContext(&context);
            if (at == start)
                host.noteOnsOnce({100});
            host.runConstant(frames, 0.0, 0.0);
            at += frames;
        }
        const double expected =
            phaseAtSample(at - (start + 100), tempo, rate, beatsOfNoteName(Mini::notes[noteIndex].name));
        EXPECT_LE(cycleDistance(host.path().lfoPhase, expected), 1e-12) << Mini::notes[noteIndex].name;
    }
}

// A control turned back to its default lands on it exactly, so the signal
// path runs the default's code again: no fade, no mix.
TEST(Motion, ControlsTurnedBackComeToRestOnTheirDefaults)
{
    ProcessorHost host;
    host.settle({{Smooth, 0, 0.7}, {Mix, 0, 0.3}});
    host.settle({{Smooth, 0, 0.0}, {Mix, 0, 1.0}}, 4 * 48000);
    EXPECT_EQ(host.path().smoothed[Smooth], 0.0);
    EXPECT_EQ(host.path().smoothed[Mix], 1.0);
    // Where the oscillator does not read it, Smooth takes its target at once.
    host.settle({{Mode, 0, 0.0}, {Smooth, 0, 0.4}}, 1);
    EXPECT_EQ(host.path().smoothed[Smooth], 0.4);
}

}  // namespace
}  // namespace Sorvik::Testing
