// SPDX-License-Identifier: GPL-3.0-or-later
#include "song.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Sorvik::Render {
namespace {

constexpr double rate = 48000.0;

TransportRequest request(double tempo, double start, bool stopped = false)
{
    TransportRequest r;
    r.tempo = tempo;
    r.startBeat = start;
    r.stopped = stopped;
    return r;
}

TransportRequest looped(double tempo, double start, double a, double b)
{
    TransportRequest r = request(tempo, start);
    r.looped = true;
    r.loopStart = a;
    r.loopEnd = b;
    return r;
}

// The nearest double to S T / (60 r): what a host that counts samples sends.
double beatOfSample(std::int64_t sample, double tempo)
{
    __extension__ typedef __float128 Quad;
    return static_cast<double>(static_cast<Quad>(sample) * static_cast<Quad>(tempo) / (60 * static_cast<Quad>(rate)));
}

// The first frame lies on the sample of the start beat; positions come from
// the frame's index, so no sum of block lengths drifts.
TEST(Song, CountsSamplesFromTheStartBeat)
{
    const Song song(request(120.0, 13.5), rate);  // 24000 frames a beat: beat 13.5 is sample 324000
    for (const std::int64_t frame :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{12000}, std::int64_t{24000}, std::int64_t{48000} * 3600}) {
        const HostTransport t = song.at(frame);
        EXPECT_EQ(t.sample, 324000 + frame) << frame;
        EXPECT_EQ(t.beat, beatOfSample(324000 + frame, 120.0)) << frame;
        EXPECT_TRUE(t.playing);
        EXPECT_FALSE(t.cycle);
        EXPECT_EQ(t.tempo, 120.0);
    }
    EXPECT_EQ(song.framesBeforeChange(0, 512), 512);

    // A beat between samples starts on the nearest one: 13.5 beats at 97 BPM
    // are 400824.74 samples.
    const Song between(request(97.0, 13.5), rate);
    EXPECT_EQ(between.at(0).sample, 400825);
    EXPECT_EQ(between.at(0).beat, beatOfSample(400825, 97.0));
}

// Ticks: the beat rounded down to 1/N, the samples exact.
TEST(Song, PositionTicksRoundTheBeatDown)
{
    TransportRequest r = request(97.0, 8.0);
    r.positionTicks = 1920;
    const Song song(r, rate);
    for (const std::int64_t frame : {0, 1, 511, 123456}) {
        const HostTransport t = song.at(frame);
        const double exact = beatOfSample(t.sample, 97.0);
        EXPECT_EQ(t.beat, std::floor(exact * 1920.0) / 1920.0) << frame;
        EXPECT_LE(t.beat, exact);
        EXPECT_GT(t.beat, exact - 1.0 / 1920.0);
    }
}

TEST(Song, StoppedStaysWhereItIs)
{
    const Song song(request(90.0, 2.0, true), rate);
    EXPECT_EQ(song.at(0).beat, 2.0);
    EXPECT_EQ(song.at(100000).beat, 2.0);
    EXPECT_EQ(song.at(100000).sample, 64000);
    EXPECT_FALSE(song.at(5).playing);
    EXPECT_EQ(song.at(5).tempo, 90.0);
}

// A loop from beat 4 to 8 at 120 (samples 96000 to 192000): entered at beat
// 2, it first reaches 8 after 6 beats (144000 frames), then every 4 beats
// (96000 frames); a block that spans a jump ends at it, unless the blocks
// run on across it. The loop goes to the plug-in as the host's cycle.
TEST(Song, LoopJumpsBackOnReachingItsEnd)
{
    TransportRequest r = looped(120.0, 2.0, 4.0, 8.0);
    const Song song(r, rate);
    r.loopInBlock = true;
    const Song whole(r, rate);
    struct Case {
        std::int64_t frame;
        std::int64_t sample;
        std::int32_t beforeJump;  // of a 512-frame block from there
    } cases[] = {
        {0, 48000, 512},
        {143999, 191999, 1},
        {143800, 191800, 200},
        {144000, 96000, 512},
        {144000 + 95999, 191999, 1},
        {144000 + 96000, 96000, 512},
        {144000 + 5 * 96000 + 12000, 108000, 512},
    };
    for (const Case& c : cases) {
        const HostTransport t = song.at(c.frame);
        EXPECT_EQ(t.sample, c.sample) << c.frame;
        EXPECT_EQ(t.beat, beatOfSample(c.sample, 120.0)) << c.frame;
        EXPECT_TRUE(t.cycle);
        EXPECT_EQ(t.cycleStart, 4.0);
        EXPECT_EQ(t.cycleEnd, 8.0);
        EXPECT_EQ(song.framesBeforeChange(c.frame, 512), c.beforeJump) << c.frame;
        EXPECT_EQ(whole.at(c.frame).sample, c.sample) << c.frame;
        EXPECT_EQ(whole.framesBeforeChange(c.frame, 512), 512) << c.frame;
    }
}

TEST(Song, LoopEdgeCases)
{
    // Entered past its end, the song never reaches it.
    const Song past(looped(120.0, 9.0, 4.0, 8.0), rate);
    EXPECT_EQ(past.at(48000).beat, 11.0);
    EXPECT_EQ(past.framesBeforeChange(48000, 512), 512);

    // A loop shorter than half a sample holds no sample: the song plays on.
    const Song tiny(looped(120.0, 4.0, 4.0, 4.00001), rate);
    EXPECT_EQ(tiny.framesBeforeChange(0, 512), 512);
    EXPECT_EQ(tiny.at(7).sample, 96007);

    // A loop whose ends fall between samples: every frame that plays lies on
    // a sample from the start's to the one before the end's.
    const Song odd(looped(93.7, 13.5, 13.5, 14.25), rate);
    const std::int64_t first = std::llround(13.5 * 60.0 * rate / 93.7), end = std::llround(14.25 * 60.0 * rate / 93.7);
    for (std::int64_t f = 0; f < 200000; f += 997) {
        const std::int64_t sample = odd.at(f).sample;
        EXPECT_TRUE(sample >= first && sample < end) << f << ": " << sample;
    }
}

// --play-from: stopped at the start beat until its frame, where a block
// begins, then counting samples from the start beat's as if the song had
// started there; a loop counts from there too.
TEST(Song, PlaysFromItsFrameOn)
{
    TransportRequest r = request(120.0, 2.0);
    r.playFrom = 0.75;  // frame 36000
    const Song song(r, rate);
    struct Case {
        std::int64_t frame;
        bool playing;
        std::int64_t sample;
        std::int32_t inBlock;  // of a 512-frame block from there
    } cases[] = {
        {0, false, 48000, 512},
        {35000, false, 48000, 512},
        {35700, false, 48000, 300},
        {35999, false, 48000, 1},
        {36000, true, 48000, 512},
        {36001, true, 48001, 512},
        {36000 + 48000, true, 96000, 512},
    };
    for (const Case& c : cases) {
        const HostTransport t = song.at(c.frame);
        EXPECT_EQ(t.playing, c.playing) << c.frame;
        EXPECT_EQ(t.sample, c.sample) << c.frame;
        EXPECT_EQ(t.beat, c.playing ? beatOfSample(c.sample, 120.0) : 2.0) << c.frame;
        EXPECT_EQ(t.tempo, 120.0);
        EXPECT_EQ(song.framesBeforeChange(c.frame, 512), c.inBlock) << c.frame;
    }

    // A time between frames starts on the nearest.
    for (const auto& [frames, first] : {std::pair{1.4, 1}, std::pair{1.6, 2}}) {
        r.playFrom = frames / rate;
        EXPECT_FALSE(Song(r, rate).at(first - 1).playing) << frames;
        EXPECT_TRUE(Song(r, rate).at(first).playing) << frames;
    }

    // A loop from beat 4 to 6, played from beat 5 at frame 1000: the jump
    // back comes a beat (24000 frames) later.
    TransportRequest loop = looped(120.0, 5.0, 4.0, 6.0);
    loop.playFrom = 1000.0 / rate;
    const Song looping(loop, rate);
    EXPECT_TRUE(looping.at(0).cycle);
    EXPECT_EQ(looping.framesBeforeChange(24800, 512), 200);
    EXPECT_EQ(looping.at(25000).sample, 96000);
    EXPECT_EQ(looping.at(24999).sample, 143999);
}

}  // namespace
}  // namespace Sorvik::Render
