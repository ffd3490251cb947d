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

}  // namespace
}  // namespace Sorvik::ClapHost
