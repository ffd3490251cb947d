// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/alloc_counter.h"
#include "support/fake_changes.h"
#include "support/processor_host.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/vst/hosting/eventlist.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

bool isSubnormal(double v) { return std::fpclassify(v) == FP_SUBNORMAL; }

// A processor that the test wires by hand, bus by bus.
struct RawHost : ::testing::Test {
    void SetUp() override
    {
        proc = owned(new Processor());
        proc->initialize(nullptr);
        ProcessSetup s{kRealtime, kSample64, 512, 48000.0};
        proc->setupProcessing(s);
        proc->setActive(true);
        proc->setProcessing(true);
        outL.assign(64, 9.0);
        outR.assign(64, 9.0);
        inPtrs[0] = inL.data();
        inPtrs[1] = inR.data();
        outPtrs[0] = outL.data();
        outPtrs[1] = outR.data();
        scPtrs[0] = sc.data();
        inputs[0].numChannels = 2;
        inputs[0].channelBuffers64 = inPtrs;
        inputs[1].numChannels = 1;
        inputs[1].channelBuffers64 = scPtrs;
        outputs[0].numChannels = 2;
        outputs[0].channelBuffers64 = outPtrs;
        data.symbolicSampleSize = kSample64;
        data.numSamples = 64;
        data.numInputs = 2;
        data.inputs = inputs;
        data.numOutputs = 1;
        data.outputs = outputs;
        data.outputParameterChanges = &meterOut;
    }
    void TearDown() override
    {
        proc->setProcessing(false);
        proc->setActive(false);
        proc->terminate();
    }

    tresult process()
    {
        meterOut.clearQueue();
        return proc->process(data);
    }

    IPtr<Processor> proc;
    std::vector<double> inL = std::vector<double>(64, 0.5), inR = inL, sc = inL;
    std::vector<double> outL = std::vector<double>(64, 9.0), outR = outL;
    double* inPtrs[2];
    double* outPtrs[2];
    double* scPtrs[1];
    AudioBusBuffers inputs[2];
    AudioBusBuffers outputs[1];
    ProcessData data;
    ParameterChanges meterOut{1};
};

TEST_F(RawHost, SurvivesMissingBusesArraysAndChannels)
{
    struct Case {
        const char* what;
        void (*mangle)(RawHost&);
        bool outputWritten;
    } cases[] = {
        {"no buses at all", [](RawHost& h) { h.data.numInputs = h.data.numOutputs = 0; }, false},
        {"null bus arrays",
         [](RawHost& h) {
             h.data.inputs = nullptr;
             h.data.outputs = nullptr;
         },
         false},
        {"counts without arrays", [](RawHost& h) { h.data.inputs = nullptr; }, true},
        {"null channel arrays",
         [](RawHost& h) { h.inputs[0].channelBuffers64 = h.inputs[1].channelBuffers64 = nullptr; }, true},
        {"null channel pointers", [](RawHost& h) { h.inPtrs[0] = h.inPtrs[1] = h.scPtrs[0] = nullptr; }, true},
        {"null output channel", [](RawHost& h) { h.outPtrs[1] = nullptr; }, true},
        {"no channels", [](RawHost& h) { h.inputs[0].numChannels = h.inputs[1].numChannels = 0; }, true},
        {"unknown sample size", [](RawHost& h) { h.data.symbolicSampleSize = 7; }, false},
        {"no output parameter changes", [](RawHost& h) { h.data.outputParameterChanges = nullptr; }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.mangle(*this);
        EXPECT_EQ(process(), kResultOk) << c.what;
        if (c.outputWritten) {
            EXPECT_NE(outL[63], 9.0) << c.what;
        } else {
            EXPECT_EQ(outL[0], 9.0) << c.what;
        }
        EXPECT_TRUE(std::isfinite(outL[0])) << c.what;
        TearDown();
    }
}

TEST_F(RawHost, MissingInputReadsAsSilence)
{
    inPtrs[0] = inPtrs[1] = nullptr;
    process();
    for (double v : outL)
        EXPECT_EQ(v, 0.0);
}

TEST_F(RawHost, SurvivesHostileQueues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FakeQueue broken(Pan, {{0, 0.1}}, /*broken=*/true);
    FakeQueue wild(Depth, {{std::numeric_limits<int32>::min(), nan},
                           {5, inf},
                           {6, -inf},
                           {7, 1e300},
                           {std::numeric_limits<int32>::max(), 0.3}});
    FakeQueue unknown(12345, {{0, 0.7}});
    FakeChanges changes;
    changes.queues = {nullptr, &broken, &wild, &unknown};
    data.inputParameterChanges = &changes;
    EXPECT_EQ(process(), kResultOk);
    EXPECT_EQ(proc->path().params[Pan], 0.5);
    EXPECT_EQ(proc->path().params[Depth], 1.0);
    for (double v : outL)
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(RawHost, CleansNonFiniteInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    inL[3] = nan;
    inR[4] = inf;
    inL[5] = inf;
    inR[5] = -inf;
    sc[6] = nan;
    for (double mode : {0.0, 0.5, 1.0}) {
        FakeQueue q(Mode, {{0, mode}});
        FakeChanges changes;
        changes.queues = {&q};
        data.inputParameterChanges = &changes;
        process();
        for (int k = 0; k < 64; ++k) {
            ASSERT_TRUE(std::isfinite(outL[k]) && std::isfinite(outR[k])) << mode << " " << k;
            if (k >= 3 && k <= 5) {
                EXPECT_EQ(outL[k], 0.0);
            }
        }
        EXPECT_TRUE(std::isfinite(proc->path().panPos));
    }
}

TEST(Robustness, UnusableSampleRatesStillPan)
{
    for (double hostRate : {std::numeric_limits<double>::quiet_NaN(), 0.0, 4000.0,
                            std::numeric_limits<double>::infinity(), -1.0, 1e300}) {
        ProcessorHost host({hostRate});
        const Block<double> out = host.runConstant(4096, 0.5, 0.5, {{Rate, 0, 1.0}, {Range, 0, 1.0}});
        for (int k = 0; k < 4096; ++k)
            ASSERT_TRUE(std::isfinite(out.left[k]) && std::isfinite(out.right[k])) << hostRate;
        EXPECT_TRUE(out.meter[0].value >= 0.0 && out.meter[0].value <= 1.0) << hostRate;
    }
}

// Every parameter automated, with the song playing and looping inside the
// block (a loop of 120 frames), locked both ways (by its samples, and by its
// beat alone): nothing in process() allocates.
TEST(Robustness, ProcessDoesNotAllocate)
{
    for (auto sampleSize : {kSample32, kSample64}) {
        ProcessorHost host({48000.0, sampleSize, false, true});
        host.runConstant(512, 0.1, 0.2);  // lets the host's own queues grow first
        std::vector<Point> points;
        for (ParamID tag = 0; tag < kNumParams; ++tag) {
            points.push_back({tag, static_cast<int32>(tag * 20), 0.3});
            points.push_back({tag, static_cast<int32>(300 + tag * 7), tag == Sync || tag == Retrigger ? 1.0 : 0.7});
        }
        ProcessContext looping{};
        looping.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                        ProcessContext::kProjectTimeMusicValid | ProcessContext::kCycleActive;
        looping.tempo = 120.0;
        looping.projectTimeSamples = 24000;  // beat 1, inside the loop
        looping.projectTimeMusic = 1.0;
        looping.cycleStartMusic = 0.9975;
        looping.cycleEndMusic = 1.0025;
        ProcessContext beatsOnly = looping;
        beatsOnly.projectTimeSamples = 0;
        ProcessContext stopped = looping;
        stopped.state = ProcessContext::kTempoValid;
        // Note-ons that restart the oscillator, with the rest a host sends.
        EventList events(16);
        for (const int32 offset : {0, 100, 100, 333, 511}) {
            Event e{};
            e.type = offset == 333 ? Event::kNoteOffEvent : Event::kNoteOnEvent;
            e.sampleOffset = offset;
            e.noteOn.velocity = 0.8f;
            events.addEvent(e);
        }
        // Count around the real process() call only: build the data here.
        ParameterChanges changes(kNumParams);
        for (const Point& p : points) {
            int32 index = 0;
            changes.addParameterData(p.tag, index)->addPoint(p.offset, p.value, index);
        }
        std::vector<float> l32(512, 0.1f), r32(512, 0.2f);
        std::vector<double> l64(512, 0.1), r64(512, 0.2);
        float* p32[2] = {l32.data(), r32.data()};
        double* p64[2] = {l64.data(), r64.data()};
        AudioBusBuffers bus[2];
        bus[0].numChannels = bus[1].numChannels = 2;
        if (sampleSize == kSample32)
            bus[0].channelBuffers32 = bus[1].channelBuffers32 = p32;
        else
            bus[0].channelBuffers64 = bus[1].channelBuffers64 = p64;
        ParameterChanges meter(1);
        ProcessData data;
        data.symbolicSampleSize = sampleSize;
        data.numSamples = 512;
        data.numInputs = 1;
        data.inputs = &bus[0];
        data.numOutputs = 1;
        data.outputs = &bus[1];
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &meter;
        data.inputEvents = &events;

        AllocationCounter counter;
        for (int i = 0; i < 50; ++i) {
            meter.clearQueue();
            data.processContext = i % 3 == 2 ? &stopped : i % 2 ? &looping : &beatsOnly;
            host.processor().process(data);
        }
        EXPECT_EQ(counter.count(), 0u) << "sample size " << sampleSize;
    }
}

#if defined(__SSE__) || defined(__x86_64__)
TEST(Robustness, FlushesDenormalsAndRestoresTheCallersMode)
{
    const unsigned before = _mm_getcsr() & ~0x3Fu;  // ignore the sticky exception flags
    ProcessorHost host({44100.0});
    // Targets at 0 with glides and the slew decaying towards them, quiet input
    // fading out: plenty of chances for subnormals.
    host.runConstant(1, 0, 0,
                     {{Mode, 0, 0.0},
                      {Pan, 0, 0.0},
                      {Depth, 0, 0.0},
                      {Contour, 0, 0.0},
                      {Input, 0, 0.0},
                      {Output, 0, 0.0},
                      {Slew, 0, 0.0},
                      {Rate, 0, 0.0}});
    host.runConstant(1, 0, 0, {{Pan, 0, 1.0}});
    for (int block = 0; block < 600; ++block) {  // about 14 seconds
        const double level = std::pow(10.0, -block);
        const Block<double> out = host.runConstant(1024, level, level * 1e-300);
        for (int k = 0; k < 1024; ++k)
            ASSERT_FALSE(isSubnormal(out.left[k]) || isSubnormal(out.right[k])) << block;
        if (block == 5)
            host.runConstant(1, 0, 0, {{Pan, 0, 0.0}});
        const SignalPath& p = host.path();
        for (double v : p.smoothed)
            ASSERT_FALSE(isSubnormal(v)) << block;
        ASSERT_FALSE(isSubnormal(p.panPos) || isSubnormal(p.meterValue) || isSubnormal(p.lfoPhase)) << block;
        ASSERT_EQ(_mm_getcsr() & ~0x3Fu, before);
    }

    // Bypass hands the dry signal on, but never a subnormal.
    const double tiny = std::numeric_limits<double>::denorm_min() * 12345;
    const Block<double> dry = host.runConstant(8, tiny, -tiny, {{Bypass, 0, 1.0}});
    EXPECT_EQ(dry.left[0], 0.0);
    EXPECT_EQ(dry.right[0], 0.0);
    EXPECT_TRUE(std::signbit(dry.right[0]));
}
#endif

}  // namespace
}  // namespace Sorvik::Testing
