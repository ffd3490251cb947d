// SPDX-License-Identifier: GPL-3.0-or-later
// The state stream: our header, then the VST 3 processor's and controller's
// blobs. Restored, it sounds as the VST 3 plug-in restored from the same
// blobs; a stream that is not whole and ours changes nothing.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "clap_host/twin_run.h"
#include "clap_host/vst3_reference.h"
#include "params/params.h"
#include "support/blobs.h"

#include "clap_adapter/clap_1_2.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Sorvik::ClapHost {
namespace {

using Testing::le32;
using Testing::operator+;

// The stream as documented, written here byte by byte.
Bytes streamOf(const Bytes& processor, const Bytes& controller, std::int32_t magic = 0x534F5243,
               std::int32_t version = 1)
{
    return le32(magic) + le32(version) + le32(static_cast<std::int32_t>(processor.size())) +
           le32(static_cast<std::int32_t>(controller.size())) + processor + controller;
}

Bytes appearanceBlob(std::int32_t look) { return le32(0x534F5249) + le32(1) + le32(look); }

ParamValues someValues()
{
    ParamValues v = Mini::defaults();
    v[Rate] = 0.3125;
    v[Pan] = 0.75;
    v[Mode] = 0.0;
    v[Waveform] = 2.0 / 3.0;
    v[Sync] = 1.0;
    v[Mix] = 0.375;
    v[Stereo] = 1.0;
    v[Width] = 0.25;
    return v;
}

// someValues as a blob of each release loads them: the parameters it did
// not know at their defaults.
ParamValues withDefaultsFrom(ParamValues v, int first)
{
    for (int tag = first; tag < kNumParams; ++tag)
        v[static_cast<std::size_t>(tag)] = Mini::specs[static_cast<std::size_t>(tag)].defaultNormalized;
    return v;
}

template <typename Run>
void sameOutput(Run&& eachBlock)
{
    std::int64_t first = 0;
    for (std::uint32_t frames : {300u, 4096u, 1u, 1500u}) {
        BlockAudio<double> a;
        for (std::uint32_t i = 0; i < frames; ++i) {
            a.inL.push_back(inputAt(first + i, 0));
            a.inR.push_back(inputAt(first + i, 1));
        }
        a.outL.assign(frames, -9.0);
        a.outR.assign(frames, -9.0);
        BlockAudio<double> b = a;
        eachBlock(a, b);
        ASSERT_EQ(0, std::memcmp(a.outL.data(), b.outL.data(), frames * sizeof(double)));
        ASSERT_EQ(0, std::memcmp(a.outR.data(), b.outR.data(), frames * sizeof(double)));
        first += frames;
    }
}

// A project saved by the VST 3 plug-in opens in the CLAP one, and the CLAP
// one saves it back byte for byte.
TEST(ClapState, AVst3ProjectsBlobsLoadAndSaveBackAsTheyWere)
{
    ClapInstance clap(clapModule());
    ASSERT_TRUE(clap.plugin());
    const Bytes stream = streamOf(Testing::documentedBlob(someValues()), appearanceBlob(2));
    const int rescans = valueRescans();
    ASSERT_TRUE(clap.load(stream));
    EXPECT_EQ(valueRescans(), rescans + 1);  // the host is told to read the values anew
    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
        EXPECT_EQ(clap.value(tag), clapValueOf(tag, someValues()[tag])) << Mini::specs[tag].name;
    EXPECT_EQ(clap.save(), stream);
}

// The blobs of every release load, each parameter it did not know at its
// default, and save back as this release writes them.
TEST(ClapState, EveryReleasesBlobLoadsAndSavesBackAsThisOneWrites)
{
    const ParamValues v = someValues();
    struct Case {
        const char* what;
        Bytes blob;
        ParamValues loads;
    } cases[] = {
        {"extension version 3", Testing::documentedBlob(v), v},
        {"version 2, the motion release", Testing::motionReleaseBlob(v), withDefaultsFrom(v, Stereo)},
        {"version 1, the tempo release", Testing::tempoReleaseBlob(v), withDefaultsFrom(v, Smooth)},
        {"the bare 96 bytes", Testing::baseBlob(v), withDefaultsFrom(v, Sync)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClapInstance clap(clapModule());
        ASSERT_TRUE(clap.plugin());
        ASSERT_TRUE(clap.load(streamOf(c.blob, appearanceBlob(0))));
        for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
            EXPECT_EQ(clap.value(tag), clapValueOf(tag, c.loads[tag])) << Mini::specs[tag].name;
        EXPECT_EQ(clap.save(), streamOf(Testing::documentedBlob(c.loads), appearanceBlob(0)));
    }
}

// Restored into a fresh instance, before activation or while it plays, the
// saved state sounds as the VST 3 plug-in given the same two blobs.
TEST(ClapState, RestoredItSoundsAsTheVst3PlugInRestoredFromTheSameBlobs)
{
    ASSERT_TRUE(vst3Factory());
    ClapInstance saved(clapModule());
    ASSERT_TRUE(saved.plugin() && saved.activate(48000.0) && saved.start());
    InputEvents events;
    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
        events.value(tag, 0, clapValueOf(tag, someValues()[tag]));
    events.mod(Pan, 10, -0.5);  // playing, never saved
    BlockAudio<double> a;
    a.inL.assign(64, 0.1);
    a.inR.assign(64, 0.2);
    a.outL.assign(64, 0.0);
    a.outR.assign(64, 0.0);
    saved.process(a, &events);
    const auto state = saved.save();
    ASSERT_TRUE(state);
    const Bytes processorBlob(state->begin() + 16, state->end() - 12);
    const Bytes controllerBlob(state->end() - 12, state->end());
    EXPECT_EQ(processorBlob, Testing::documentedBlob(someValues()));

    for (const bool whilePlaying : {false, true}) {
        SCOPED_TRACE(whilePlaying ? "loaded while playing" : "loaded before activation");
        ClapInstance restored(clapModule());
        Vst3Reference vst(*vst3Factory(), 48000.0, Steinberg::Vst::kSample64, whilePlaying ? nullptr : &processorBlob,
                          whilePlaying ? nullptr : &controllerBlob);
        ASSERT_TRUE(restored.plugin());
        ASSERT_EQ(vst.fault(), "");
        if (!whilePlaying) {
            ASSERT_TRUE(restored.load(*state));
        }
        ASSERT_TRUE(restored.activate(48000.0) && restored.start());
        if (whilePlaying) {
            ASSERT_TRUE(restored.load(*state));
        }
        if (whilePlaying) {
            ASSERT_TRUE(vst.setState(processorBlob, controllerBlob));
        }
        sameOutput([&](BlockAudio<double>& x, BlockAudio<double>& y) {
            restored.process(x, nullptr);
            vst.process(y, {}, {}, nullptr);
        });
        EXPECT_EQ(restored.save(), state);
    }
}

// Bytes after the first release's 96 that are not the extension are not
// ours: the blob loads as that release's, and saves with the defaults'
// extension.
TEST(ClapState, AForeignTailAfterTheFirst96BytesLoadsAsTheFirstReleasesBlob)
{
    ClapInstance clap(clapModule());
    ASSERT_TRUE(clap.plugin());
    const Bytes first = Testing::baseBlob(someValues());
    ASSERT_TRUE(clap.load(streamOf(first + Bytes{0x54, 0x00, 0x4F}, appearanceBlob(2))));
    EXPECT_EQ(clap.value(Pan), clapValueOf(Pan, someValues()[Pan]));
    EXPECT_EQ(clap.value(Mix), clapValueOf(Mix, Mini::specs[Mix].defaultNormalized));
    EXPECT_EQ(clap.save(), streamOf(Testing::savedAfterLoading(first), appearanceBlob(2)));
}

struct BadStream {
    const char* name;
    Bytes bytes;
};

std::vector<BadStream> badStreams()
{
    const Bytes processor = Testing::documentedBlob(someValues());
    const Bytes controller = appearanceBlob(1);
    const Bytes good = streamOf(processor, controller);
    Bytes longer = good;
    longer[8] = static_cast<std::uint8_t>(processor.size() + 1);
    Bytes huge = good;
    std::memset(huge.data() + 12, 0xFF, 4);
    const Bytes first = Testing::baseBlob(someValues());
    Bytes badValue = processor;
    std::memcpy(badValue.data() + 8 + 8 * Pan, Testing::le64(1.5).data(), 8);
    Bytes badWidth = processor;
    std::memcpy(badWidth.data() + badWidth.size() - 8, Testing::le64(-0.5).data(), 8);
    const Bytes cutImage(processor.begin(), processor.end() - 8);
    return {
        {"empty", {}},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 10)},
        {"cut inside the processor blob", Bytes(good.begin(), good.begin() + 60)},
        {"cut inside the controller blob", Bytes(good.begin(), good.end() - 1)},
        {"another magic", streamOf(processor, controller, 0x534F5231)},
        {"another version", streamOf(processor, controller, 0x534F5243, 2)},
        {"a processor length past the end", longer},
        {"a controller length beyond any blob", huge},
        {"a processor blob that is not one", streamOf(controller, controller)},
        {"a value outside 0...1", streamOf(badValue, controller)},
        {"a Width outside 0...1", streamOf(badWidth, controller)},
        {"a version 3 extension without Width", streamOf(cutImage, controller)},
        {"a controller blob of another look version", streamOf(processor, le32(0x534F5249) + le32(7) + le32(1))},
        {"a processor blob cut after a byte of the extension's magic", streamOf(first + Bytes{0x54}, controller)},
        {"a processor blob cut after three bytes of the extension's magic",
         streamOf(first + Bytes{0x54, 0x52, 0x4F}, controller)},
    };
}

TEST(ClapState, ABadStreamIsRefusedWholeAndChangesNothing)
{
    for (const BadStream& bad : badStreams()) {
        SCOPED_TRACE(bad.name);
        ClapInstance refusing(clapModule()), twin(clapModule());
        ASSERT_TRUE(refusing.plugin() && twin.plugin());
        const auto before = refusing.save();
        ASSERT_TRUE(before);
        const int rescans = valueRescans();
        EXPECT_FALSE(refusing.load(bad.bytes));
        EXPECT_EQ(valueRescans(), rescans);
        EXPECT_EQ(refusing.save(), before);
        ASSERT_TRUE(refusing.activate(48000.0) && refusing.start());
        ASSERT_TRUE(twin.activate(48000.0) && twin.start());
        sameOutput([&](BlockAudio<double>& x, BlockAudio<double>& y) {
            refusing.process(x, nullptr);
            twin.process(y, nullptr);
        });
    }
}

// A preset's state holds the sound alone and loading one as a preset keeps
// the look; a project's and a copy's hold both, as the plain state does.
TEST(ClapStateContext, APresetHoldsTheSoundAProjectTheLookToo)
{
    ClapInstance from(clapModule()), to(clapModule());
    ASSERT_TRUE(from.plugin() && to.plugin());
    const Bytes sound = Testing::documentedBlob(someValues());
    ASSERT_TRUE(from.load(streamOf(sound, appearanceBlob(2))));
    ASSERT_TRUE(to.load(streamOf(Testing::documentedBlob(Mini::defaults()), appearanceBlob(1))));
    const auto plain = from.save();
    const auto preset = from.save(CLAP_STATE_CONTEXT_FOR_PRESET);
    ASSERT_TRUE(plain && preset);
    EXPECT_EQ(from.save(CLAP_STATE_CONTEXT_FOR_PROJECT), plain);
    EXPECT_EQ(from.save(CLAP_STATE_CONTEXT_FOR_DUPLICATE), plain);
    EXPECT_EQ(*preset, streamOf(Bytes(plain->begin() + 16, plain->end() - 12), {})) << "no look in a preset";

    struct Case {
        const char* what;
        const Bytes& state;
        std::uint32_t context;  // 0: the plain state extension
        std::int32_t look;
    } cases[] = {
        {"a project's as a preset", *plain, CLAP_STATE_CONTEXT_FOR_PRESET, 1},
        {"a preset's as a project", *preset, CLAP_STATE_CONTEXT_FOR_PROJECT, 1},
        {"a preset's through the plain state", *preset, 0, 1},
        {"a project's as a copy", *plain, CLAP_STATE_CONTEXT_FOR_DUPLICATE, 2},
        {"a project's as a project", *plain, CLAP_STATE_CONTEXT_FOR_PROJECT, 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(to.load(streamOf(Testing::documentedBlob(Mini::defaults()), appearanceBlob(1))));
        ASSERT_TRUE(c.context ? to.load(c.state, c.context) : to.load(c.state)) << c.what;
        const auto saved = to.save();
        ASSERT_TRUE(saved);
        EXPECT_EQ(Bytes(saved->end() - 12, saved->end()), appearanceBlob(c.look)) << c.what;
        EXPECT_EQ(Bytes(saved->begin() + 16, saved->end() - 12), Bytes(plain->begin() + 16, plain->end() - 12))
            << c.what << ": the sound";
    }
}

}  // namespace
}  // namespace Sorvik::ClapHost
