// SPDX-License-Identifier: GPL-3.0-or-later
// Random's pass where nothing glides, which takes the phase and the levels a
// stretch at a time: at 100 % with Smooth at 0 it must give the bits of the
// frame-by-frame recursion, the level of floor(cycles + phi + Phase / 360) at
// each frame, phi stepping once a frame and its wraps counted, at the far
// ends of the phase, the step and the offset; blended with the waveform and
// smoothed, the bits of the frame-by-frame pass that runs while Rate glides
// (here gliding onto itself, so that it steps as far).
#include "processor/random_levels.h"
#include "processor/random_pass.h"
#include "processor/position_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Sorvik;

struct Case {
    std::string name;
    double phase;
    std::int64_t cycles;
    double step;
    double offset;
    int seed;
    int n;
};

struct Result {
    std::vector<double> control;
    double phase;
    std::int64_t cycles;
};

Result frameByFrame(const Case& c)
{
    Result r{{}, c.phase, c.cycles};
    for (int k = 0; k < c.n; ++k) {
        const double seen = r.phase + c.offset;
        const std::int64_t whole = seen >= 1.0 ? static_cast<std::int64_t>(std::floor(seen)) : 0;
        r.control.push_back(randomLevel(c.seed, r.cycles + whole));
        const double next = advancePhase(r.phase, c.step);
        if (next < r.phase)
            ++r.cycles;
        r.phase = next;
    }
    return r;
}

Result pass(const Case& c)
{
    const double rate = 0.3;
    const RandomSetup setup{0, c.seed, c.offset, 0.01, c.step, false, 1.0, 48000.0, rate, 0.0, 1.0};
    RandomMotion motion{c.phase, c.cycles, rate, 0.0, 1.0};
    DerivedControls derived;
    static RandomScratch scratch;
    Result r{std::vector<double>(static_cast<std::size_t>(c.n)), 0.0, 0};
    randomControls(setup, derived, motion, scratch, r.control.data(), c.n);
    EXPECT_EQ(motion.smooth, 0.0) << c.name;
    EXPECT_EQ(motion.random, 1.0) << c.name;
    r.phase = motion.phase;
    r.cycles = motion.cycles;
    return r;
}

void expectSameBits(const Case& c)
{
    const Result want = frameByFrame(c);
    const Result got = pass(c);
    EXPECT_EQ(got.phase, want.phase) << c.name;
    EXPECT_EQ(got.cycles, want.cycles) << c.name;
    for (int k = 0; k < c.n; ++k)
        ASSERT_EQ(got.control[static_cast<std::size_t>(k)], want.control[static_cast<std::size_t>(k)])
            << c.name << ", frame " << k;
}

TEST(RandomPass, HeldLevelsEqualTheFrameByFrameRecursion)
{
    const Case cases[] = {
        {"slow, inside one cycle", 0.3, 0, 1e-5, 0.0, 1, 256},
        {"phi wraps inside the chunk", 0.999, 4, 2e-5, 0.0, 2, 256},
        {"the seen phase passes a cycle before phi wraps", 0.74, 0, 1e-4, 0.25, 1, 256},
        {"Phase at 360 degrees", 0.9999, 7, 1e-5, 1.0, 3, 256},
        {"offset a hair below a cycle", 5e-7, 0, 1e-8, 1.0 - 1e-6, 1, 256},
        {"phi at 1 from a song position", 1.0, 9, 1e-5, 0.0, 1, 256},
        {"phi a hair below 1", 1.0 - 0x1p-53, 9, 1e-5, 0.0, 1, 256},
        {"fast, a cycle in a few frames", 0.0, 0, 0.3, 0.5, 1000, 256},
        {"a step lost in rounding", 0.5, 0, 1e-17, 0.0, 1, 256},
        {"a step lost in rounding a hair below 1", 1.0 - 0x1p-53, 0, 1e-17, 0.0, 1, 256},
        {"no step", 0.25, 3, 0.0, 0.0, 1, 256},
        {"tiny phase, binades crossed", 1e-300, 0, 1e-6, 0.0, 1, 256},
        {"one frame", 0.999999, 0, 1e-5, 0.0, 1, 1},
        {"an odd chunk", 0.99, 0, 1e-3, 0.0, 1, 37},
        {"far into the song", 0.5, std::int64_t{1} << 40, 3e-4, 0.1, 1000, 256},
        {"cycles below zero", 0.99, -3, 1e-3, 0.0, 500, 256},
    };
    for (const Case& c : cases)
        expectSameBits(c);
}

TEST(RandomPass, HeldLevelsEqualTheRecursionForRandomPhasesStepsAndOffsets)
{
    std::mt19937_64 gen(20270105);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> decades(-9.0, -0.5);
    std::uniform_int_distribution<int> frames(1, RandomScratch::frames);
    for (int i = 0; i < 3000; ++i) {
        const double offset = i % 3 == 0 ? 0.0 : unit(gen);
        const double phase = i % 5 == 0 ? 1.0 - unit(gen) * 1e-4 : unit(gen);
        const Case c{"random case " + std::to_string(i),
                     phase,
                     i,
                     std::pow(10.0, decades(gen)),
                     offset,
                     1 + i % 1000,
                     frames(gen)};
        expectSameBits(c);
    }
}

// A chunk of the blend at rest, and the same through the frame-by-frame
// pass: Rate "gliding" onto where it stands.
struct Blend {
    int waveform;
    double smooth, random;
    double rate, rangeFactor, sampleRate;
    double phase, offset;
    int n;
};

Result blendPass(const Blend& b, bool frameByFrame)
{
    DerivedControls derived;
    const double step = derived.phaseStep(b.rate, b.rangeFactor, b.sampleRate);
    const RandomSetup setup{b.waveform,   7,      b.offset, 0.01,    step, frameByFrame, b.rangeFactor,
                            b.sampleRate, b.rate, b.smooth, b.random};
    RandomMotion motion{b.phase, 11, b.rate, b.smooth, b.random};
    static RandomScratch scratch;
    Result r{std::vector<double>(static_cast<std::size_t>(b.n)), 0.0, 0};
    randomControls(setup, derived, motion, scratch, r.control.data(), b.n);
    r.phase = motion.phase;
    r.cycles = motion.cycles;
    return r;
}

TEST(RandomPass, BlendAtRestEqualsTheFrameByFramePass)
{
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double shares[][2] = {{0.0, 0.5}, {0.5, 0.0}, {0.5, 0.5}, {1.0, 0.5}, {0.3, 1.0}, {1.0, 1.0}};
    for (int i = 0; i < 400; ++i) {
        const auto [smooth, random] = shares[i % 6];
        const Blend b{i % 4,
                      smooth,
                      random,
                      unit(gen),
                      i % 7 == 0 ? 10.0 : 1.0,
                      i % 3 == 0 ? 8000.0 : 48000.0,
                      i % 5 == 0 ? 1.0 - unit(gen) * 1e-3 : unit(gen),
                      i % 2 == 0 ? 0.0 : unit(gen),
                      1 + i % RandomScratch::frames};
        const Result want = blendPass(b, true);
        const Result got = blendPass(b, false);
        EXPECT_EQ(got.phase, want.phase) << "case " << i;
        EXPECT_EQ(got.cycles, want.cycles) << "case " << i;
        for (int k = 0; k < b.n; ++k)
            ASSERT_EQ(got.control[static_cast<std::size_t>(k)], want.control[static_cast<std::size_t>(k)])
                << "case " << i << ", frame " << k;
    }
}

}  // namespace
