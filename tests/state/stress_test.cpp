// SPDX-License-Identifier: GPL-3.0-or-later
// The host's main thread loads and saves state while the audio thread
// processes. Every set of targets the audio thread uses must be one that was
// loaded whole, and every save must be one coherent set: the one just loaded.
#include "params/state.h"
#include "processor/processor.h"
#include "processor/state_exchange.h"
#include "support/blobs.h"
#include "support/fake_changes.h"
#include "support/streams.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Set k holds the same value in every place.
double valueOf(int k) { return (k % 1000) / 1000.0; }

Bytes blobOf(int k)
{
    ParamValues values;
    values.fill(valueOf(k));
    return documentedBlob(values);
}

bool isOneWrittenSet(const ParamValues& v)
{
    if (v == Mini::defaults())
        return true;
    for (double x : v)
        if (x != v[0])
            return false;
    return true;
}

TEST(StateHandOff, LoadsAndSavesWhileProcessing)
{
    IPtr<Processor> proc = owned(new Processor());
    proc->initialize(nullptr);
    ProcessSetup setup{kRealtime, kSample64, 64, 48000.0};
    proc->setupProcessing(setup);
    proc->setActive(true);
    proc->setProcessing(true);

    constexpr int loads = 20000;
    std::atomic<bool> done{false};
    std::atomic<int> tornSets{0};
    std::atomic<long> blocks{0};
    std::atomic<double> lastSeen{-1.0};

    std::thread audio([&] {
        std::vector<double> l(64, 0.25), r(64, 0.25), outL(64), outR(64);
        double* in[2] = {l.data(), r.data()};
        double* out[2] = {outL.data(), outR.data()};
        AudioBusBuffers inBus, outBus;
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers64 = in;
        outBus.channelBuffers64 = out;
        ProcessData data;
        data.symbolicSampleSize = kSample64;
        data.numSamples = 64;
        data.numInputs = 1;
        data.inputs = &inBus;
        data.numOutputs = 1;
        data.outputs = &outBus;
        while (!done.load(std::memory_order_acquire)) {
            proc->process(data);
            // A loaded set replaces targets and glides together.
            const SignalPath& path = proc->path();
            bool whole = isOneWrittenSet(path.params);
            for (std::size_t i = 0; i <= Slew; ++i)
                whole = whole && path.smoothed[i] == path.params[i];
            if (!whole)
                tornSets.fetch_add(1);
            lastSeen.store(path.params[0], std::memory_order_release);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    int badSaves = 0;
    for (int k = 1; k <= loads; ++k) {
        BlobStream in(blobOf(k));
        ASSERT_EQ(proc->setState(&in), kResultOk);
        BlobStream out;
        ASSERT_EQ(proc->getState(&out), kResultOk);
        if (out.bytes() != blobOf(k))
            ++badSaves;
        // Now and then wait for the audio thread, so that both really overlap.
        if (k % 50 == 0) {
            const long seen = blocks.load();
            while (blocks.load() < seen + 2)
                std::this_thread::yield();
        }
    }
    // Wait until the audio thread has taken the last set.
    while (lastSeen.load(std::memory_order_acquire) != valueOf(loads))
        std::this_thread::yield();
    done.store(true, std::memory_order_release);
    audio.join();

    EXPECT_EQ(badSaves, 0);
    EXPECT_EQ(tornSets.load(), 0);
    EXPECT_GT(blocks.load(), 0);
    proc->setProcessing(false);
    proc->setActive(false);
    proc->terminate();
}

// What the SDK allows: setProcessing on the main thread while process() runs
// on the audio thread, with automation in every block (so every block
// publishes). Every getState returns, with the values the blocks set.
TEST(StateHandOff, SetProcessingOnTheMainThreadWhileProcessing)
{
    IPtr<Processor> proc = owned(new Processor());
    proc->initialize(nullptr);
    ProcessSetup setup{kRealtime, kSample64, 64, 48000.0};
    proc->setupProcessing(setup);
    proc->setActive(true);
    proc->setProcessing(true);

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        std::vector<double> l(64, 0.25), r(64, 0.25), outL(64), outR(64);
        double* in[2] = {l.data(), r.data()};
        double* out[2] = {outL.data(), outR.data()};
        AudioBusBuffers inBus, outBus;
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers64 = in;
        outBus.channelBuffers64 = out;
        FakeQueue low(Pan, {{3, 0.25}}), high(Pan, {{3, 0.75}});
        FakeChanges changes;
        ProcessData data;
        data.symbolicSampleSize = kSample64;
        data.numSamples = 64;
        data.numInputs = 1;
        data.inputs = &inBus;
        data.numOutputs = 1;
        data.outputs = &outBus;
        data.inputParameterChanges = &changes;
        for (long b = 0; !done.load(std::memory_order_acquire); ++b) {
            changes.queues = {b % 2 ? &low : &high};
            proc->process(data);
            blocks.fetch_add(1, std::memory_order_release);
        }
    });

    constexpr int toggles = 20000;
    int badSaves = 0;
    for (int k = 0; k < toggles; ++k) {
        proc->setProcessing(k % 2 == 0);
        BlobStream out;
        ASSERT_EQ(proc->getState(&out), kResultOk);
        ParamValues saved = Mini::defaults();
        BlobStream back(out.bytes());
        if (!readState(&back, saved) || (saved[Pan] != 0.25 && saved[Pan] != 0.75 && k > 100))
            ++badSaves;
        if (k % 50 == 0) {
            const long seen = blocks.load();
            while (blocks.load() < seen + 2)
                std::this_thread::yield();
        }
    }
    done.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(badSaves, 0);
    EXPECT_GT(blocks.load(), 0);
    proc->setProcessing(false);
    proc->setActive(false);
    proc->terminate();
}

// Two writers at once, as a host calling from two threads makes them: the
// one that finds the slot claimed writes nothing, a reader never sees a mix
// of both, and the mailbox is never left claimed.
TEST(StateHandOff, MailboxTakesTwoWritersAtOnce)
{
    ParamValues a, b;
    a.fill(0.25);
    b.fill(0.75);
    ParamMailbox box(a);
    std::atomic<bool> done{false};
    std::atomic<long> skipped{0};
    const auto writer = [&](const ParamValues& v, std::uint64_t stamp) {
        // Each writer gives up its core between writes, as a host's threads
        // do between calls; without that two spinning writers can keep the
        // slot claimed through every read.
        while (!done.load(std::memory_order_acquire)) {
            if (!box.write(v, stamp))
                skipped.fetch_add(1, std::memory_order_relaxed);
            std::this_thread::yield();
        }
    };
    std::thread first(writer, a, 1), second(writer, b, 2);
    int torn = 0;
    long clean = 0;
    for (int k = 0; k < 20000000 && clean < 20000; ++k) {
        ParamValues v;
        std::uint64_t stamp = 0;
        if (!box.tryRead(v, stamp))
            continue;
        ++clean;
        if (v != (stamp == 2 ? b : a))
            ++torn;
    }
    done.store(true, std::memory_order_release);
    first.join();
    second.join();
    EXPECT_EQ(torn, 0);
    EXPECT_GT(clean, 0);
    ParamValues c, v;
    c.fill(0.5);
    std::uint64_t stamp = 0;
    ASSERT_TRUE(box.write(c, 3));
    ASSERT_TRUE(box.tryRead(v, stamp));
    EXPECT_EQ(v, c);
    EXPECT_EQ(stamp, 3u);
}

}  // namespace
}  // namespace Sorvik::Testing
