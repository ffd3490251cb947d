// SPDX-License-Identifier: GPL-3.0-or-later
#include "trigger_events.h"

#include "support/alloc_counter.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <gtest/gtest.h>

#include <limits>

namespace Sorvik::Render {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::vector<std::int32_t> offsetsIn(TriggerEvents& list, std::int64_t start, std::int32_t frames)
{
    list.setBlock(start, frames);
    std::vector<std::int32_t> offsets;
    for (int32 i = 0; i < list.getEventCount(); ++i) {
        Event e{};
        EXPECT_EQ(list.getEvent(i, e), kResultOk);
        EXPECT_EQ(e.busIndex, 0);
        EXPECT_EQ(e.type, Event::kNoteOnEvent);
        EXPECT_EQ(e.noteOn.channel, 0);
        EXPECT_GT(e.noteOn.velocity, 0.0f);
        offsets.push_back(e.sampleOffset);
    }
    return offsets;
}

// Each block sees the note-ons of its own frames, at their offsets from its
// first frame: at its first and last frame, several at one frame, none in
// a block without any; blocks of any length, split or not.
TEST(TriggerEvents, EachBlockHoldsItsOwnNoteOnsAtTheirOffsets)
{
    TriggerEvents list({1000, 0, 511, 512, 1000, 1535, 4000});
    struct Case {
        std::int64_t start;
        std::int32_t frames;
        std::vector<std::int32_t> offsets;
    } cases[] = {
        {0, 512, {0, 511}}, {512, 512, {0, 488, 488}}, {1024, 512, {511}},
        {1536, 512, {}},    {1000, 1, {0, 0}},         {999, 1, {}},
        {3999, 2, {1}},     {4001, 65536, {}},         {0, 65536, {0, 511, 512, 1000, 1000, 1535, 4000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offsetsIn(list, c.start, c.frames), c.offsets) << c.start << " + " << c.frames;
}

// Handing a block its note-ons, and the plug-in reading them, allocate
// nothing: what a host does between process calls stays off the heap.
TEST(TriggerEvents, HandsOverEachBlockWithoutAllocating)
{
    std::vector<std::int64_t> frames;
    for (std::int64_t f = 0; f < 100000; f += 37)
        frames.push_back(f);
    TriggerEvents list(frames);
    std::size_t seen = 0;
    const Testing::AllocationCounter counter;
    for (std::int64_t start = 0; start < 100000; start += 333) {
        list.setBlock(start, 333);
        for (int32 i = 0; i < list.getEventCount(); ++i) {
            Event e{};
            seen += list.getEvent(i, e) == kResultOk ? 1u : 0u;
        }
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(seen, frames.size());
}

TEST(TriggerEvents, IsAnEventListTheHostKeeps)
{
    TriggerEvents none;
    none.setBlock(0, 512);
    EXPECT_EQ(none.getEventCount(), 0);

    TriggerEvents list({10});
    list.setBlock(0, 512);
    Event e{};
    EXPECT_EQ(list.getEvent(1, e), kInvalidArgument);
    EXPECT_EQ(list.getEvent(-1, e), kInvalidArgument);
    EXPECT_EQ(list.addEvent(e), kResultFalse);
    EXPECT_EQ(list.getEventCount(), 1);
    void* asked = nullptr;
    EXPECT_EQ(list.queryInterface(IEventList::iid, &asked), kResultOk);
    EXPECT_EQ(asked, static_cast<IEventList*>(&list));
    EXPECT_EQ(list.queryInterface(IParameterChanges::iid, &asked), kNoInterface);
    EXPECT_EQ(asked, nullptr);
}

TEST(TriggerEvents, TimesLandOnTheNearestFrame)
{
    EXPECT_EQ(framesOf({0.0, 0.5, 1.25, 1.0 / 3.0, 2.6 / 48000.0, 2.4 / 48000.0}, 48000.0),
              (std::vector<std::int64_t>{0, 24000, 60000, 16000, 3, 2}));
    EXPECT_EQ(framesOf({0.1}, 44100.0), (std::vector<std::int64_t>{4410}));
}

// Frames as round(T x rate) with halves away from zero, exact far out; a
// time beyond any frame count (a MIDI file's tempo map reaches one) lies
// past every file rather than wrapping round to before its start.
TEST(TriggerEvents, FramesOfTimesNearAndFar)
{
    struct Case {
        double seconds;
        double rate;
        std::int64_t frame;
    } cases[] = {
        {0.0, 48000.0, 0},
        {0.5, 1000.0, 500},
        {0.0005, 1000.0, 1},
        {0.0025, 1000.0, 3},
        {1e13, 192000.0, 1920000000000000000},
        {1e17, 192000.0, beyondAnyFile},
        {1e300, 8000.0, beyondAnyFile},
        {std::numeric_limits<double>::infinity(), 8000.0, beyondAnyFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameOf(c.seconds, c.rate), c.frame) << c.seconds << " s at " << c.rate << " Hz";
    EXPECT_EQ(framesOf({1e17, 0.5}, 1000.0), (std::vector<std::int64_t>{beyondAnyFile, 500}));
    // Never sent, however far the blocks go.
    TriggerEvents list(framesOf({1e17}, 192000.0));
    list.setBlock(INT64_MAX / 2, 512);
    EXPECT_EQ(list.getEventCount(), 0);
}

}  // namespace
}  // namespace Sorvik::Render
