// SPDX-License-Identifier: GPL-3.0-or-later
#include "song.h"

#include <gtest/gtest.h>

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

// Positions come from the frame's index: no sum of block lengths drifts.
TEST(Song, PositionFromTheFrameIndex)
{
    const Song song(request(120.0, 13.5), rate);  // 24000 frames a beat
    struct Case {
        std::int64_t frame;
        double beat;
    } cases[] = {{0, 13.5}, {24000, 14.5}, {12000, 14.0}, {1, 13.5 + 1.0 / 24000}, {48000 * 3600, 13.5 + 7200}};
    for (const Case& c : cases) {
        const HostTransport t = song.at(c.frame);
        EXPECT_EQ(t.beat, 13.5 + static_cast<double>(c.frame) * (120.0 / (60.0 * rate))) << c.frame;
        EXPECT_NEAR(t.beat, c.beat, 1e-9) << c.frame;
        EXPECT_TRUE(t.playing);
        EXPECT_EQ(t.tempo, 120.0);
    }
    EXPECT_EQ(song.framesBeforeJump(0, 512), 512);
}

TEST(Song, StoppedStaysWhereItIs)
{
    const Song song(request(90.0, 2.0, true), rate);
    EXPECT_EQ(song.at(0).beat, 2.0);
    EXPECT_EQ(song.at(100000).beat, 2.0);
    EXPECT_FALSE(song.at(5).playing);
    EXPECT_EQ(song.at(5).tempo, 90.0);
}

// A loop from beat 4 to 8 at 120: entered at beat 2, it first reaches 8 after
// 6 beats (144000 frames), then every 4 beats (96000 frames); a block that
// spans a jump ends at it.
TEST(Song, LoopJumpsBackOnReachingItsEnd)
{
    const Song song(looped(120.0, 2.0, 4.0, 8.0), rate);
    struct Case {
        std::int64_t frame;
        double beat;
        std::int32_t beforeJump;  // of a 512-frame block from there
    } cases[] = {
        {0, 2.0, 512},
        {143999, 8.0 - 1.0 / 24000, 1},
        {143800, 8.0 - 200.0 / 24000, 200},
        {144000, 4.0, 512},
        {144000 + 95999, 8.0 - 1.0 / 24000, 1},
        {144000 + 96000, 4.0, 512},
        {144000 + 5 * 96000 + 12000, 4.5, 512},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(song.at(c.frame).beat, c.beat, 1e-12) << c.frame;
        EXPECT_EQ(song.framesBeforeJump(c.frame, 512), c.beforeJump) << c.frame;
    }
}

TEST(Song, LoopEdgeCases)
{
    // Entered past its end, the song never reaches it.
    const Song past(looped(120.0, 9.0, 4.0, 8.0), rate);
    EXPECT_EQ(past.at(48000).beat, 11.0);
    EXPECT_EQ(past.framesBeforeJump(48000, 512), 512);

    // A loop shorter than a frame jumps back on every frame.
    const Song tiny(looped(120.0, 4.0, 4.0, 4.00001), rate);
    EXPECT_EQ(tiny.framesBeforeJump(0, 512), 1);
    EXPECT_EQ(tiny.at(7).beat, 4.0);

    // A loop whose length is not a whole number of frames: every frame that
    // plays lies inside it.
    const Song odd(looped(93.7, 13.5, 13.5, 14.25), rate);
    for (std::int64_t f = 0; f < 200000; f += 997) {
        const double beat = odd.at(f).beat;
        EXPECT_TRUE(beat >= 13.5 && beat < 14.25) << f << ": " << beat;
    }
}

}  // namespace
}  // namespace Sorvik::Render
