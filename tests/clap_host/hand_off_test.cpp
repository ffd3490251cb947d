// SPDX-License-Identifier: GPL-3.0-or-later
// The host's main thread loads, saves and reads values while the audio
// thread processes under modulation: every save is the set just loaded, whole,
// and no modulation ever reaches it.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "params/params.h"
#include "support/blobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

namespace Sorvik::ClapHost {
namespace {

using Testing::operator+;

// Set k holds the same value in every place.
double valueOf(int k) { return (k % 1000) / 1000.0; }

Bytes streamOf(int k)
{
    ParamValues values;
    values.fill(valueOf(k));
    const Bytes processor = Testing::documentedBlob(values);
    const Bytes controller = Testing::le32(0x534F5249) + Testing::le32(1) + Testing::le32(k % 3);
    return Testing::le32(0x534F5243) + Testing::le32(1) + Testing::le32(static_cast<std::int32_t>(processor.size())) +
           Testing::le32(static_cast<std::int32_t>(controller.size())) + processor + controller;
}

TEST(ClapStateHandOff, LoadsSavesAndValuesWhileProcessingUnderModulation)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    ASSERT_TRUE(instance.activate(48000.0, 64) && instance.start());

    constexpr int loads = 3000;
    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::atomic<int> notFinite{0};
    std::thread audio([&] {
        BlockAudio<double> a;
        a.inL.assign(64, 0.25);
        a.inR.assign(64, -0.5);
        a.outL.assign(64, 0.0);
        a.outR.assign(64, 0.0);
        InputEvents on, off;
        on.mod(Pan, 3, 0.4);
        on.mod(Depth, 9, -0.3);
        off.mod(Pan, 30, 0.0);
        for (long b = 0; !done.load(std::memory_order_acquire); ++b) {
            instance.process(a, b % 3 == 0 ? &on : b % 3 == 1 ? &off : nullptr);
            if (!std::isfinite(a.outL[63]) || !std::isfinite(a.outR[63]))
                notFinite.fetch_add(1);
            blocks.fetch_add(1, std::memory_order_release);
        }
    });

    int badSaves = 0, badValues = 0;
    for (int k = 1; k <= loads; ++k) {
        const Bytes stream = streamOf(k);
        ASSERT_TRUE(instance.load(stream));
        if (instance.save() != stream)
            ++badSaves;
        if (instance.value(Rate) != valueOf(k) || instance.value(Pan) != valueOf(k))
            ++badValues;
        // Now and then wait for the audio thread, so that both really overlap.
        if (k % 50 == 0) {
            const long seen = blocks.load();
            while (blocks.load() < seen + 2)
                std::this_thread::yield();
        }
    }
    done.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(badSaves, 0);
    EXPECT_EQ(badValues, 0);
    EXPECT_EQ(notFinite.load(), 0);
    EXPECT_GT(blocks.load(), 0);
}

// A tag's value in a saved stream: the processor blob after the stream's
// 16-byte header, its doubles after its magic and version.
double savedValue(const Bytes& saved, std::uint32_t tag)
{
    double v = -1.0;
    const std::size_t at = 16 + 8 + 8 * static_cast<std::size_t>(tag);
    if (saved.size() >= at + 8)
        std::memcpy(&v, saved.data() + at, 8);
    return v;
}

// A host that breaks the threading rule: flushes from its main thread while
// its audio thread runs blocks on the active instance. Every flush returns,
// its value is the one the instance then reports and saves, and the blocks
// go on.
TEST(ClapStateHandOff, FlushFromTheMainThreadWhileProcessing)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    ASSERT_TRUE(instance.activate(48000.0, 64) && instance.start());

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        BlockAudio<double> a;
        a.inL.assign(64, 0.25);
        a.inR.assign(64, -0.5);
        a.outL.assign(64, 0.0);
        a.outR.assign(64, 0.0);
        // Values every block, so that every block publishes.
        InputEvents low, high;
        low.value(Depth, 5, 0.25);
        high.value(Depth, 5, 0.75);
        for (long b = 0; !done.load(std::memory_order_acquire); ++b) {
            instance.process(a, b % 2 ? &low : &high);
            blocks.fetch_add(1, std::memory_order_release);
        }
    });

    constexpr int flushes = 3000;
    int lost = 0, badSaves = 0;
    for (int k = 1; k <= flushes; ++k) {
        InputEvents events;
        events.value(Pan, 0, valueOf(k));
        instance.flush(events);
        if (instance.value(Pan) != valueOf(k))
            ++lost;
        if (k % 10 == 0) {
            const std::optional<Bytes> saved = instance.save();
            if (!saved || savedValue(*saved, Pan) != valueOf(k))
                ++badSaves;
        }
        if (k % 50 == 0) {
            const long seen = blocks.load();
            while (blocks.load() < seen + 2)
                std::this_thread::yield();
        }
    }
    done.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(badSaves, 0);
    EXPECT_GT(blocks.load(), 0);
}

}  // namespace
}  // namespace Sorvik::ClapHost
