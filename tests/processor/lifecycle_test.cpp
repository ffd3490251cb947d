// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ids.h"
#include "processor/processor.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Sorvik {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Fresh : ::testing::Test {
    void SetUp() override
    {
        FUnknown* unknown = Processor::create(nullptr);
        ASSERT_NE(unknown, nullptr);
        IAudioProcessor* audio = nullptr;
        ASSERT_EQ(unknown->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&audio)), kResultOk);
        unknown->release();
        proc = owned(static_cast<Processor*>(audio));
        ASSERT_EQ(proc->initialize(nullptr), kResultOk);
    }
    void TearDown() override { proc->terminate(); }

    tresult offer(std::initializer_list<SpeakerArrangement> ins, std::initializer_list<SpeakerArrangement> outs)
    {
        std::vector<SpeakerArrangement> i(ins), o(outs);
        return proc->setBusArrangements(i.data(), static_cast<int32>(i.size()), o.data(), static_cast<int32>(o.size()));
    }

    SpeakerArrangement arrangement(BusDirection dir, int32 index)
    {
        SpeakerArrangement arr = 0;
        proc->getBusArrangement(dir, index, arr);
        return arr;
    }

    tresult setup(double rate, int32 sampleSize = kSample64)
    {
        ProcessSetup s{kRealtime, sampleSize, 512, rate};
        return proc->setupProcessing(s);
    }

    IPtr<Processor> proc;
};

TEST_F(Fresh, CreatesItsBusesInOrder)
{
    ASSERT_EQ(proc->getBusCount(kAudio, kInput), 2);
    ASSERT_EQ(proc->getBusCount(kAudio, kOutput), 1);
    ASSERT_EQ(proc->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(proc->getBusCount(kEvent, kOutput), 0);

    struct Expected {
        BusDirection dir;
        int32 index;
        const char* name;
        BusType type;
        uint32 flags;
        int32 channels;
    } buses[] = {
        {kInput, 0, "Input", kMain, BusInfo::kDefaultActive, 2},
        {kOutput, 0, "Output", kMain, BusInfo::kDefaultActive, 2},
        {kInput, 1, "External control", kAux, 0, 1},
    };
    for (const Expected& e : buses) {
        BusInfo info{};
        ASSERT_EQ(proc->getBusInfo(kAudio, e.dir, e.index, info), kResultOk);
        Steinberg::UString128 name(info.name);
        char ascii[128];
        name.toAscii(ascii, 128);
        EXPECT_STREQ(ascii, e.name);
        EXPECT_EQ(info.busType, e.type) << e.name;
        EXPECT_EQ(info.flags, e.flags) << e.name;
        EXPECT_EQ(info.channelCount, e.channels) << e.name;
    }
    EXPECT_EQ(arrangement(kInput, 1), SpeakerArr::kMono);

    BusInfo trigger{};
    ASSERT_EQ(proc->getBusInfo(kEvent, kInput, 0, trigger), kResultOk);
    Steinberg::UString128 name(trigger.name);
    char ascii[128];
    name.toAscii(ascii, 128);
    EXPECT_STREQ(ascii, "Trigger");
    EXPECT_EQ(trigger.channelCount, 1);
    EXPECT_EQ(trigger.busType, kMain);
    EXPECT_EQ(trigger.flags, BusInfo::kDefaultActive);
}

TEST_F(Fresh, NamesTheControllerClass)
{
    TUID cid;
    ASSERT_EQ(proc->getControllerClassId(cid), kResultOk);
    EXPECT_TRUE(controllerID == FUID::fromTUID(cid));
    EXPECT_FALSE(processorID == controllerID);
}

// A host that asks learns what the oscillator follows in Tempo, and only that.
TEST_F(Fresh, AsksForTheTempoTheSongPositionAndTheTransport)
{
    FUnknownPtr<IProcessContextRequirements> requirements(static_cast<IAudioProcessor*>(proc));
    ASSERT_TRUE(requirements);
    EXPECT_EQ(requirements->getProcessContextRequirements(),
              static_cast<uint32>(IProcessContextRequirements::kNeedTempo |
                                  IProcessContextRequirements::kNeedProjectTimeMusic |
                                  IProcessContextRequirements::kNeedTransportState));
}

TEST_F(Fresh, AcceptsOnlyTheArrangementsItCanPan)
{
    using namespace SpeakerArr;
    struct Case {
        std::initializer_list<SpeakerArrangement> ins, outs;
        tresult result;
    } cases[] = {
        {{kStereo}, {kStereo}, kResultOk},
        {{kMono}, {kStereo}, kResultOk},
        {{kStereo, kMono}, {kStereo}, kResultOk},
        {{kStereo, kStereo}, {kStereo}, kResultFalse},
        {{kStereo}, {kMono}, kResultFalse},
        {{kStereo}, {kStereo, kStereo}, kResultFalse},
        {{kStereo, kMono, kMono}, {kStereo}, kResultFalse},
        {{k51}, {kStereo}, kResultFalse},
        {{}, {kStereo}, kResultFalse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offer(c.ins, c.outs), c.result) << c.ins.size() << " in, " << c.outs.size() << " out";

    ASSERT_EQ(offer({kMono, kMono}, {kStereo}), kResultOk);
    EXPECT_EQ(arrangement(kInput, 0), kMono);
    EXPECT_EQ(arrangement(kInput, 1), kMono);
    // A refused offer changes nothing.
    EXPECT_EQ(offer({kStereo}, {kMono}), kResultFalse);
    EXPECT_EQ(arrangement(kInput, 0), kMono);
    EXPECT_EQ(arrangement(kOutput, 0), kStereo);

    EXPECT_EQ(proc->setBusArrangements(nullptr, 1, nullptr, 1), kResultFalse);
}

TEST_F(Fresh, ProcessesBothSampleSizes)
{
    EXPECT_EQ(proc->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(proc->canProcessSampleSize(kSample64), kResultTrue);
    EXPECT_EQ(proc->canProcessSampleSize(2), kResultFalse);
    EXPECT_EQ(proc->canProcessSampleSize(-1), kResultFalse);
    EXPECT_EQ(setup(48000, 2), kResultFalse);
    // The rate still took effect.
    EXPECT_EQ(proc->path().dspSampleRate, 48000.0);
}

TEST_F(Fresh, DerivesRateGlideAndTailFromTheSetup)
{
    EXPECT_EQ(proc->getTailSamples(), 44100u);
    EXPECT_EQ(proc->path().smoothCoeff, 0.0);
    EXPECT_EQ(proc->getLatencySamples(), 0u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double hostRate, dspRate;
        uint32 tail;
    } cases[] = {
        {48000, 48000, 48000}, {44100.5, 44100.5, 44100}, {4000, 44100, 4000}, {0, 44100, 0},
        {nan, 44100, 0},       {-48000, 44100, 0},        {8000, 8000, 8000},  {384000, 384000, 384000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup(c.hostRate), kResultOk);
        EXPECT_EQ(proc->path().dspSampleRate, c.dspRate) << c.hostRate;
        EXPECT_EQ(proc->path().smoothCoeff, 1.0 - std::exp(-1.0 / (0.005 * c.dspRate))) << c.hostRate;
        EXPECT_EQ(proc->getTailSamples(), c.tail) << c.hostRate;
    }
    setup(48000);
    EXPECT_EQ(proc->path().smoothCoeff, 1.0 - std::exp(-1.0 / 240.0));
}

}  // namespace
}  // namespace Sorvik
