// SPDX-License-Identifier: GPL-3.0-or-later
// The lifecycle in the orders hosts use, and what process() and flush do
// with the host's events.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "clap_host/twin_run.h"
#include "params/params.h"
#include "torture/alloc_watch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace Sorvik::ClapHost {
namespace {

BlockAudio<double> block(std::uint32_t frames, std::int64_t first = 0)
{
    BlockAudio<double> a;
    for (std::uint32_t i = 0; i < frames; ++i) {
        a.inL.push_back(inputAt(first + i, 0));
        a.inR.push_back(inputAt(first + i, 1));
        a.side.push_back(inputAt(first + i, 2));
    }
    a.outL.assign(frames, -9.0);
    a.outR.assign(frames, -9.0);
    return a;
}

bool processes(ClapInstance& instance)
{
    BlockAudio<double> a = block(512);
    return instance.process(a, nullptr) == CLAP_PROCESS_CONTINUE && a.outL[0] != -9.0 && a.outR[511] != -9.0;
}

struct Order {
    const char* name;
    std::function<void(ClapInstance&)> steps;  // the instance is destroyed after them
};

TEST(ClapLifecycle, TheOrdersHostsUseRunAndEnd)
{
    const Order orders[] = {
        {"init, activate, start, process, stop, deactivate, destroy",
         [](ClapInstance& i) {
             ASSERT_TRUE(i.activate(48000.0));
             ASSERT_TRUE(i.start());
             EXPECT_TRUE(processes(i));
             i.stop();
             i.deactivate();
             i.destroy();
         }},
        {"deactivate without stop_processing",
         [](ClapInstance& i) {
             ASSERT_TRUE(i.activate(48000.0));
             ASSERT_TRUE(i.start());
             EXPECT_TRUE(processes(i));
             i.deactivate();
             i.destroy();
         }},
        {"destroy while processing",
         [](ClapInstance& i) {
             ASSERT_TRUE(i.activate(44100.0));
             ASSERT_TRUE(i.start());
             EXPECT_TRUE(processes(i));
             i.destroy();
         }},
        {"destroy while active, never started",
         [](ClapInstance& i) {
             ASSERT_TRUE(i.activate(44100.0));
             i.destroy();
         }},
        {"destroy right after init", [](ClapInstance& i) { i.destroy(); }},
        {"start refused before activate, a second activate refused",
         [](ClapInstance& i) {
             EXPECT_FALSE(i.start());
             ASSERT_TRUE(i.activate(48000.0));
             EXPECT_FALSE(i.activate(96000.0));
             i.deactivate();
             EXPECT_TRUE(i.activate(96000.0));
         }},
        {"reset while processing",
         [](ClapInstance& i) {
             ASSERT_TRUE(i.activate(48000.0));
             ASSERT_TRUE(i.start());
             EXPECT_TRUE(processes(i));
             i.plugin()->reset(i.plugin());
             EXPECT_TRUE(processes(i));
         }},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        ClapInstance instance(clapModule());
        ASSERT_TRUE(instance.plugin());
        order.steps(instance);
    }
}

// Activated again at another rate, an instance starts over as a new one
// activated at that rate does.
TEST(ClapLifecycle, ReactivatedAtAnotherRateItSoundsAsANewInstanceThere)
{
    ClapInstance moved(clapModule()), fresh(clapModule());
    ASSERT_TRUE(moved.plugin() && fresh.plugin());
    ASSERT_TRUE(moved.activate(44100.0, 256) && moved.start());
    BlockAudio<double> first = block(256);
    moved.process(first, nullptr);
    moved.stop();
    moved.deactivate();
    ASSERT_TRUE(moved.activate(96000.0) && moved.start());
    ASSERT_TRUE(fresh.activate(96000.0) && fresh.start());
    for (std::uint32_t frames : {1000u, 4096u, 3u}) {
        BlockAudio<double> a = block(frames), b = block(frames);
        moved.process(a, nullptr);
        fresh.process(b, nullptr);
        ASSERT_EQ(0, std::memcmp(a.outL.data(), b.outL.data(), frames * sizeof(double)));
        ASSERT_EQ(0, std::memcmp(a.outR.data(), b.outR.data(), frames * sizeof(double)));
    }
}

// The whole of a busy block: values, modulation, note-ons in both dialects,
// a moving transport, and every block length up to the announced one.
TEST(ClapProcess, ABusyBlockAllocatesNothing)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    ASSERT_TRUE(instance.activate(48000.0, 4096) && instance.start());
    InputEvents events;
    for (std::uint32_t t = 0; t < 4096; t += 3) {
        events.value(Rate, t, (t % 97) / 97.0);
        events.mod(Pan, t, (t % 13) / 26.0);
        events.value(Retrigger, t, 2.0);
        events.noteOn(t, 60, 1.0);
        events.midi(t + 1, 0x90, 62, 90);
    }
    clap_event_transport_t transport{};
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = 128.0;
    BlockAudio<double> a = block(4096);
    instance.process(a, &events, &transport);  // the first block may take its time, but not memory
    const Torture::WatchReport& watch = clapModule().allocationWatch();
    ASSERT_TRUE(watch.slotsRerouted > 0 && watch.operatorNewCounted) << "the plug-in's allocations are not counted";
    Torture::AllocationScope counter;
    for (int round = 0; round < 3; ++round)
        instance.process(a, &events, &transport);
    EXPECT_EQ(counter.count(), 0u);
}

TEST(ClapProcess, FlushAppliesValuesWithoutAudioBeforeAndAfterActivation)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    InputEvents events;
    events.value(Pan, 0, 0.25);
    events.value(Waveform, 0, 3.0);
    events.mod(Depth, 0, 0.5);
    instance.flush(events);
    EXPECT_EQ(instance.value(Pan), 0.25);
    EXPECT_EQ(instance.value(Waveform), 3.0);
    EXPECT_EQ(instance.value(Depth), Mini::specs[Depth].defaultNormalized);  // modulation is never the value
    ASSERT_TRUE(instance.activate(48000.0));
    InputEvents more;
    more.value(Mix, 0, 0.125);
    instance.flush(more);
    EXPECT_EQ(instance.value(Mix), 0.125);
    EXPECT_EQ(instance.value(Pan), 0.25);
}

// Between blocks while processing, on the audio thread, as the header
// allows: the values count at once and a save has them.
TEST(ClapProcess, FlushWhileProcessingAppliesValuesAndTheSaveHasThem)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    ASSERT_TRUE(instance.activate(48000.0) && instance.start());
    BlockAudio<double> a = block(256);
    instance.process(a, nullptr);
    InputEvents events;
    events.value(Pan, 0, 0.25);
    instance.flush(events);
    EXPECT_EQ(instance.value(Pan), 0.25);
    const std::optional<Bytes> saved = instance.save();
    ASSERT_TRUE(saved);
    double pan = -1.0;
    std::memcpy(&pan, saved->data() + 16 + 8 + 8 * Pan, 8);  // after the stream's header, the blob's magic and version
    EXPECT_EQ(pan, 0.25);
    instance.process(a, nullptr);
    EXPECT_EQ(instance.value(Pan), 0.25);
}

TEST(ClapProcess, ValuesFromProcessShowAndTheMeterMoves)
{
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    ASSERT_TRUE(instance.activate(48000.0) && instance.start());
    InputEvents events;
    events.value(Slew, 100, 0.75);
    events.value(Note, 200, 7.0);
    events.mod(Slew, 300, 0.2);
    BlockAudio<double> a = block(4096);
    instance.process(a, &events);
    EXPECT_EQ(instance.value(Slew), 0.75);
    EXPECT_EQ(instance.value(Note), 7.0);
    EXPECT_NE(instance.value(ControlMeter), Mini::meterDefault);
}

}  // namespace
}  // namespace Sorvik::ClapHost
