// SPDX-License-Identifier: GPL-3.0-or-later
// The host's main thread loads and saves state while the audio thread
// processes. Every set of targets the audio thread uses must be one that was
// loaded whole, and every save must be one coherent set: the one just loaded.
#include "params/state.h"
#include "processor/processor.h"
#include "support/blobs.h"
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

}  // namespace
}  // namespace Sorvik::Testing
