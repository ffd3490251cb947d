// SPDX-License-Identifier: GPL-3.0-or-later
// A host that reports counts it cannot mean (INT32_MAX queues, points or
// events) gets a block that returns after a bounded number of reads. The
// reads are counted in the host's own objects.
#include "processor/processor.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 huge = std::numeric_limits<int32>::max();

tresult noInterface(void** obj)
{
    *obj = nullptr;
    return kNoInterface;
}

// Every point there is, all at frame 0, as many as it claims.
struct EndlessQueue : IParamValueQueue {
    long reads = 0;
    ParamID PLUGIN_API getParameterId() override { return Pan; }
    int32 PLUGIN_API getPointCount() override { return huge; }
    tresult PLUGIN_API getPoint(int32, int32& offset, ParamValue& value) override
    {
        ++reads;
        offset = 0;
        value = 0.25;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override { return noInterface(obj); }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// `huge` queues: the first the endless one when `withPoints`, every other
// one missing.
struct EndlessChanges : IParameterChanges {
    EndlessQueue queue;
    bool withPoints = false;
    long asked = 0;
    int32 PLUGIN_API getParameterCount() override { return huge; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        ++asked;
        return withPoints && index == 0 ? &queue : nullptr;
    }
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override { return noInterface(obj); }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// `huge` note-offs, none of which retriggers, so every one is read.
struct EndlessEvents : IEventList {
    long reads = 0;
    int32 PLUGIN_API getEventCount() override { return huge; }
    tresult PLUGIN_API getEvent(int32, Event& e) override
    {
        ++reads;
        e = Event{};
        e.type = Event::kNoteOffEvent;
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Event&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override { return noInterface(obj); }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

TEST(HostCounts, HugeCountsAreReadOnlyUpToTheirBounds)
{
    // Queues: 1024 a block. Points and events: 16 a frame, at least 4096.
    const auto itemBound = [](int32 frames) { return std::max<long>(4096, 16L * frames); };
    struct Case {
        const char* what;
        int32 frames;
        bool points, events;
    } cases[] = {
        {"queues, all missing", 64, false, false},     {"points of a short block", 64, true, false},
        {"points of a long block", 4096, true, false}, {"points of a flush", 0, true, false},
        {"events of a short block", 64, false, true},  {"events of a long block", 4096, false, true},
    };
    for (const Case& c : cases) {
        IPtr<Processor> proc = owned(new Processor());
        proc->initialize(nullptr);
        proc->activateBus(kEvent, kInput, 0, true);
        ProcessSetup setup{kRealtime, kSample32, 4096, 48000.0};
        proc->setupProcessing(setup);
        proc->setActive(true);
        proc->setProcessing(true);
        EndlessChanges changes;
        changes.withPoints = c.points;
        EndlessEvents events;
        ProcessData data;
        data.symbolicSampleSize = kSample32;
        data.numSamples = c.frames;
        data.inputParameterChanges = &changes;
        data.inputEvents = c.events ? &events : nullptr;
        EXPECT_EQ(proc->process(data), kResultOk) << c.what;
        EXPECT_EQ(changes.asked, 1024) << c.what;
        EXPECT_EQ(changes.queue.reads, c.points ? itemBound(c.frames) : 0) << c.what;
        EXPECT_EQ(events.reads, c.events ? itemBound(c.frames) : 0) << c.what;
        proc->setProcessing(false);
        proc->setActive(false);
        proc->terminate();
    }
}

}  // namespace
}  // namespace Sorvik::Testing
