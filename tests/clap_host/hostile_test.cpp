// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks that hosts get wrong: no events, broken or short events, events
// out of order or past the block, more frames than announced, missing
// buffers and ports. The plug-in goes on, writes only what it was given and
// keeps its output finite.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "params/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace Sorvik::ClapHost {
namespace {

// A list that hands out exactly these headers, null ones included.
struct RawEvents {
    std::vector<const clap_event_header_t*> headers;
    // The callbacks are lambdas without captures, since CLAP takes plain function pointers, so
    // they reach the list only through ctx. As ctx holds the address of this object, a copied
    // RawEvents would still hand out the headers of the one it was copied from.
    clap_input_events_t table{
        this,
        [](const clap_input_events_t* l) {
            return static_cast<std::uint32_t>(static_cast<RawEvents*>(l->ctx)->headers.size());
        },
        [](const clap_input_events_t* l, std::uint32_t i) {
            auto& all = static_cast<RawEvents*>(l->ctx)->headers;
            return i < all.size() ? all[i] : nullptr;
        },
    };
};

// The size is given apart from the struct, so an event can claim to be shorter than it is: with
// sizeof(clap_event_header_t) it says it ends before its id and value, though the memory behind it
// is whole. The four -1 leave note id, port, channel and key open, so the value is for the whole
// parameter.
clap_event_param_value_t valueEvent(clap_id id, std::uint32_t time, double v, std::uint32_t size)
{
    return {{size, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0}, id, nullptr, -1, -1, -1, -1, v};
}

// One block in raw CLAP structs, valid as built, for a case to spoil. The process struct points at
// the buffers, the event table and the sink inside the same Rig, so it must be used where it was
// constructed and not copied.
struct Rig {
    std::vector<float> inL, inR, outL, outR;
    float* in[2];
    float* out[2];
    clap_audio_buffer_t input{}, output{};
    clap_output_events_t sink{nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};
    RawEvents events;
    clap_process_t p{};

    // Each output has one frame more than the block and starts at -9.0, far from the inputs of 0.5
    // and -0.25. The extra frame stays out of frames_count, so a change there shows a write past
    // the end. With 0 frames the vectors still hold that one frame. The transport stays null from
    // p{}.
    explicit Rig(std::uint32_t frames)
        : inL(frames, 0.5f), inR(frames, -0.25f), outL(frames + 1, -9.0f), outR(frames + 1, -9.0f)
    {
        in[0] = inL.data();
        in[1] = inR.data();
        out[0] = outL.data();
        out[1] = outR.data();
        input.data32 = in;
        input.channel_count = 2;
        output.data32 = out;
        output.channel_count = 2;
        p.frames_count = frames;
        p.audio_inputs = &input;
        p.audio_inputs_count = 1;
        p.audio_outputs = &output;
        p.audio_outputs_count = 1;
        p.in_events = &events.table;
        p.out_events = &sink;
    }
    // Every frame written and finite, and nothing past the block.
    bool wroteItsBlock() const
    {
        // With 0 frames the loop checks nothing and the answer rests on the guard frame at index 0
        // alone.
        for (std::uint32_t i = 0; i < p.frames_count; ++i)
            if (!std::isfinite(outL[i]) || !std::isfinite(outR[i]) || outL[i] == -9.0f)
                return false;
        return outL[p.frames_count] == -9.0f && outR[p.frames_count] == -9.0f;
    }
};

// One way to spoil a block: spoil changes a finished Rig just before it is processed.
struct Hostile {
    const char* name;
    std::uint32_t frames;
    std::function<void(Rig&)> spoil;
    bool writes = true;  // whether the block still has an output to write
};

// All cases run on one instance, in order, so parameter values carry over from one to the next and
// the checks after the loop depend on that order.
TEST(ClapHostile, BlocksHostsGetWrongAreSurvived)
{
    // The events are static so that the lambdas below can name them without a capture and the
    // header pointers stay good through every block.
    static const auto value = valueEvent(Pan, 3, 0.9, sizeof(clap_event_param_value_t));
    static const auto shortValue = valueEvent(Pan, 3, 0.9, sizeof(clap_event_header_t));
    static const auto late = valueEvent(Depth, 100000, 0.1, sizeof(clap_event_param_value_t));
    static const auto early = valueEvent(Depth, 1, 0.7, sizeof(clap_event_param_value_t));
    static const auto unknown = valueEvent(12345, 0, 0.7, sizeof(clap_event_param_value_t));
    static auto otherSpace = valueEvent(Pan, 0, 0.0, sizeof(clap_event_param_value_t));
    // Any space but the core one gives the event type another meaning, so this must not be read as
    // a parameter value. If it were, Pan would become 0.0 and fail the check in the loop.
    otherSpace.header.space_id = 7;
    static auto notANumber = valueEvent(Rate, 5, std::nan(""), sizeof(clap_event_param_value_t));
    // Filled completely before a case takes pointers into it, as a push_back that reallocates
    // would leave those pointers dangling.
    static std::vector<clap_event_param_value_t> everyFrame;
    for (std::uint32_t t = 0; t < 4096; ++t)
        everyFrame.push_back(valueEvent(Rate, t, (t % 100) / 100.0, sizeof(clap_event_param_value_t)));

    const Hostile cases[] = {
        {"no event list", 256, [](Rig& r) { r.p.in_events = nullptr; }},
        {"null and short events", 256,
         [](Rig& r) {
             r.events.headers = {nullptr, &shortValue.header, &value.header};
         }},
        {"events out of order and past the block", 256,
         [](Rig& r) {
             r.events.headers = {&late.header, &value.header, &early.header};
         }},
        {"unknown ids, another event space, not a number", 256,
         [](Rig& r) {
             r.events.headers = {&unknown.header, &otherSpace.header, &notANumber.header};
         }},
        {"more frames than announced, a value at every one", 4096,
         [](Rig& r) {
             for (const auto& e : everyFrame)
                 r.events.headers.push_back(&e.header);
         }},
        {"no frames", 0, [](Rig& r) { r.events.headers = {&value.header}; }},
        {"a mono main input", 256, [](Rig& r) { r.input.channel_count = 1; }},
        {"no input port", 256, [](Rig& r) { r.p.audio_inputs_count = 0; }},
        {"null channel arrays", 256, [](Rig& r) { r.input.data32 = nullptr; }, true},
        {"no output port", 256, [](Rig& r) { r.p.audio_outputs_count = 0; }, false},
        {"no transport, no audio at all", 64,
         [](Rig& r) {
             r.p.audio_inputs_count = 0;
             r.p.audio_outputs_count = 0;
             r.p.audio_inputs = nullptr;
             r.p.audio_outputs = nullptr;
         },
         false},
    };
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    // Only 64 frames are announced, so the 256-frame cases already bring four times as many and
    // the 4096-frame case 64 times.
    ASSERT_TRUE(instance.activate(48000.0, 64) && instance.start());
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.frames);
        c.spoil(rig);
        EXPECT_EQ(instance.processRaw(rig.p), CLAP_PROCESS_CONTINUE);
        if (c.writes) {
            EXPECT_TRUE(rig.wroteItsBlock());
        }
        // No event sets 0.5, so that is the value Pan starts with. It holds through the first
        // case, which has no events, and 0.9 comes with the second.
        const auto pan = instance.value(Pan);
        ASSERT_TRUE(pan);
        EXPECT_TRUE(*pan == 0.5 || *pan == 0.9);
    }
    // The not-a-number for Rate came in an earlier case, and no later case sends Rate again.
    EXPECT_EQ(instance.value(Rate), 0.95);  // the last of the every-frame values, (4095 % 100) / 100
    // An event out of order counts where the block has got to, as a note
    // does: the early one, read after the late one, is the value.
    EXPECT_EQ(instance.value(Depth), 0.7);
}

// A list that claims more events than any block has, each of them null:
// the block reads 64 a frame, or 16384, and returns.
TEST(ClapHostile, AHugeEventCountIsReadOnlyUpToItsBound)
{
    // Counts how often an event is asked for. As each answer is null, no event time can end the
    // reading, only the plug-in's own bound.
    struct Endless {
        long reads = 0;
        clap_input_events_t table{this,
                                  [](const clap_input_events_t*) { return std::numeric_limits<std::uint32_t>::max(); },
                                  [](const clap_input_events_t* l, std::uint32_t) -> const clap_event_header_t* {
                                      ++static_cast<Endless*>(l->ctx)->reads;
                                      return nullptr;
                                  }};
    };
    ClapInstance instance(clapModule());
    ASSERT_TRUE(instance.plugin());
    ASSERT_TRUE(instance.activate(48000.0, 4096) && instance.start());
    // 64 frames give 64 * 64 = 4096, below the floor, so 16384 reads are expected; 4096 frames
    // give 262144. The list is new in each round, so its count starts at 0.
    for (std::uint32_t frames : {64u, 4096u}) {
        Endless events;
        Rig rig(frames);
        rig.p.in_events = &events.table;
        EXPECT_EQ(instance.processRaw(rig.p), CLAP_PROCESS_CONTINUE);
        EXPECT_EQ(events.reads, std::max<long>(16384, 64L * frames)) << frames;
    }
    // A flush has no frames to scale the bound by, so the floor of 16384 is all it may read. The
    // extension is called directly because this list is a raw table and not an InputEvents.
    Endless flushed;
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    clap_output_events_t sink{nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};
    params->flush(instance.plugin(), &flushed.table, &sink);
    EXPECT_EQ(flushed.reads, 16384);
}

}  // namespace
}  // namespace Sorvik::ClapHost
