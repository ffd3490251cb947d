// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller.h"
#include "params/state.h"
#include "processor/processor.h"
#include "support/blobs.h"
#include "support/processor_host.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace Sorvik::Testing {
namespace {

using namespace Steinberg;

// Every value off its default, the later ones included.
ParamValues someValues()
{
    return {0.1, 0.2,         0.3,  0.4, 0.5, 0.6, 0.7, 0.3, 2.0 / 3.0, 1.0,        0.0,
            1.0, 13.0 / 17.0, 0.25, 0.3, 1.0, 0.5, 1.0, 0.4, 0.6,       6.0 / 999.0};
}

// The tags from `first` on at their defaults: what a blob saved before they
// existed loads them as.
ParamValues withDefaultsFrom(ParamValues values, int first)
{
    for (int tag = first; tag < kNumParams; ++tag)
        values[static_cast<std::size_t>(tag)] = Mini::specs[static_cast<std::size_t>(tag)].defaultNormalized;
    return values;
}

// A blob with version 1 of the extension: Smooth, Retrigger, Mix and the
// stereo image and the random motion at their defaults; with version 2, the
// stereo image and the random motion.
ParamValues withDefaultMotion(const ParamValues& values) { return withDefaultsFrom(values, Smooth); }
ParamValues withDefaultImage(const ParamValues& values) { return withDefaultsFrom(values, Stereo); }

// What a blob without the extension loads as: the later parameters at their
// defaults.
ParamValues withDefaultExtension(ParamValues values)
{
    for (int tag = Sync; tag < kNumParams; ++tag)
        values[static_cast<std::size_t>(tag)] = Mini::specs[static_cast<std::size_t>(tag)].defaultNormalized;
    return values;
}

ParamValues with(ParamValues values, ParamId tag, double v)
{
    values[tag] = v;
    return values;
}

TEST(ProcessorBlob, DefaultsAreTheDocumentedBytes)
{
    IPtr<Processor> proc = owned(new Processor());
    BlobStream out;
    ASSERT_EQ(proc->getState(&out), kResultOk);
    const Bytes bytes = out.bytes();
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0x31, 0x52, 0x4F, 0x53, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 96, bytes.begin() + 104), (Bytes{0x54, 0x52, 0x4F, 0x53, 0x03, 0x00, 0x00, 0x00}));
    // Mix and Width at 100 %: 1.0 is 0x3FF0000000000000; Stereo, between
    // them, at Sum; Random 0 and Seed 1 (normalized 0), the last, zeros.
    EXPECT_EQ(bytes[151], 0x3F);
    EXPECT_EQ(bytes[150], 0xF0);
    EXPECT_EQ(Bytes(bytes.begin() + 152, bytes.begin() + 160), Bytes(8, 0));
    EXPECT_EQ(bytes[167], 0x3F);
    EXPECT_EQ(bytes[166], 0xF0);
    EXPECT_EQ(Bytes(bytes.begin() + 168, bytes.end()), Bytes(16, 0));
    EXPECT_EQ(bytes, documentedBlob(Mini::defaults()));
    // Least significant byte first: 0.5 is 0x3FE0000000000000.
    EXPECT_EQ(bytes[8 + 8 * Pan + 7], 0x3F);
    EXPECT_EQ(bytes[8 + 8 * Pan + 6], 0xE0);
}

// One table of blobs for the reader, the processor and the controller: what
// each loads as, or that it is refused whole.
struct BlobCase {
    const char* what;
    Bytes blob;
    std::optional<ParamValues> loads;  // none: refused
    std::int64_t readUpTo = 0;         // where an accepted blob leaves the stream
};

std::vector<BlobCase> blobCases()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ParamValues v = someValues();
    const Bytes base = baseBlob(v);
    const Bytes whole = documentedBlob(v);
    const auto cut = [](const Bytes& b, std::size_t size) {
        return Bytes(b.begin(), b.begin() + static_cast<long>(size));
    };
    const auto base96 = withDefaultExtension(v);
    const Bytes tempoRelease = tempoReleaseBlob(v);
    const Bytes motionRelease = motionReleaseBlob(v);
    return {
        {"first release's 96 bytes", base, base96, 96},
        {"with the extension", whole, v, 184},
        {"extension, then more", whole + Bytes{1, 2, 3}, v, 184},
        {"motion release's extension", motionRelease, withDefaultImage(v), 152},
        {"motion release's, then more", motionRelease + Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, withDefaultImage(v), 152},
        {"tempo release's extension", tempoRelease, withDefaultMotion(v), 128},
        {"tempo release's, then more", tempoRelease + Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, withDefaultMotion(v), 128},
        {"bytes after the 96th without our magic", base + Bytes{1, 2, 3}, base96, 96},
        {"another magic after the 96th", base + extensionOf(v, processorMagic), base96, 96},
        {"a foreign byte after the 96th", base + Bytes{0x55}, base96, 96},
        {"our magic's first byte, then others", base + Bytes{0x54, 0x00, 0x4F}, base96, 96},
        {"one byte of our magic", base + Bytes{0x54}, std::nullopt},
        {"two bytes of our magic", base + Bytes{0x54, 0x52}, std::nullopt},
        {"three bytes of our magic", base + Bytes{0x54, 0x52, 0x4F}, std::nullopt},
        {"0 and -0 and unsnapped", documentedBlob(with(with(with(v, Rate, 0.0), Contour, -0.0), Bypass, 0.3)),
         with(with(with(v, Rate, 0.0), Contour, -0.0), Bypass, 0.3), 184},
        {"unsnapped note", documentedBlob(with(v, Note, 0.5)), with(v, Note, 0.5), 184},
        {"unsnapped retrigger", documentedBlob(with(v, Retrigger, 0.7)), with(v, Retrigger, 0.7), 184},
        {"unsnapped stereo", documentedBlob(with(v, Stereo, 0.3)), with(v, Stereo, 0.3), 184},
        {"unsnapped seed", documentedBlob(with(v, Seed, 0.4321)), with(v, Seed, 0.4321), 184},
        {"Seed 1000", documentedBlob(with(v, Seed, 1.0)), with(v, Seed, 1.0), 184},
        {"95 bytes", cut(base, 95), std::nullopt},
        {"empty", Bytes{}, std::nullopt},
        {"magic only", le32(processorMagic), std::nullopt},
        {"version 2", baseBlob(v, processorMagic, 2), std::nullopt},
        {"magic reversed", baseBlob(v, 0x31524F53), std::nullopt},
        {"controller magic", baseBlob(v, controllerMagic), std::nullopt},
        {"1.0000001 at tag 10", baseBlob(with(v, Range, 1.0000001)), std::nullopt},
        {"-0.5 first", baseBlob(with(v, Rate, -0.5)), std::nullopt},
        {"NaN", baseBlob(with(v, Output, nan)), std::nullopt},
        {"+inf", baseBlob(with(v, Slew, inf)), std::nullopt},
        {"-inf", baseBlob(with(v, Mode, -inf)), std::nullopt},
        {"extension magic only", base + le32(extensionMagic), std::nullopt},
        {"extension cut in a value", cut(whole, 183), std::nullopt},
        {"extension without its last value", cut(whole, 176), std::nullopt},
        {"version 3 cut after Width", cut(whole, 168), std::nullopt},
        {"version 3 cut after Mix", cut(whole, 152), std::nullopt},
        {"version 3 cut after Phase", cut(whole, 128), std::nullopt},
        {"version 2 cut in Mix", cut(motionRelease, 151), std::nullopt},
        {"version 1 cut in Phase", cut(tempoRelease, 127), std::nullopt},
        {"extension version 4", base + extensionOf(v, extensionMagic, 4), std::nullopt},
        {"extension version 0", base + extensionOf(v, extensionMagic, 0), std::nullopt},
        {"Sync 1.5", documentedBlob(with(v, Sync, 1.5)), std::nullopt},
        {"Note NaN", documentedBlob(with(v, Note, nan)), std::nullopt},
        {"Phase -0.25", documentedBlob(with(v, Phase, -0.25)), std::nullopt},
        {"Phase inf", documentedBlob(with(v, Phase, inf)), std::nullopt},
        {"Smooth -0.1", documentedBlob(with(v, Smooth, -0.1)), std::nullopt},
        {"Retrigger 2", documentedBlob(with(v, Retrigger, 2.0)), std::nullopt},
        {"Mix NaN", documentedBlob(with(v, Mix, nan)), std::nullopt},
        {"Stereo 1.5", documentedBlob(with(v, Stereo, 1.5)), std::nullopt},
        {"Width -inf", documentedBlob(with(v, Width, -inf)), std::nullopt},
        {"Width NaN", documentedBlob(with(v, Width, nan)), std::nullopt},
        {"Random 1.25", documentedBlob(with(v, Random, 1.25)), std::nullopt},
        {"Seed NaN", documentedBlob(with(v, Seed, nan)), std::nullopt},
        {"Seed -0.001", documentedBlob(with(v, Seed, -0.001)), std::nullopt},
    };
}

TEST(ProcessorBlob, ReaderAcceptsAndRejects)
{
    for (const BlobCase& c : blobCases()) {
        BlobStream in(c.blob);
        ParamValues values{};
        EXPECT_EQ(readState(&in, values), c.loads.has_value()) << c.what;
        if (c.loads) {
            EXPECT_EQ(values, *c.loads) << c.what;
            EXPECT_EQ(in.position(), c.readUpTo) << c.what;
        }
    }
    ParamValues values{};
    EXPECT_FALSE(readState(nullptr, values));
}

// However a host's stream splits its reads, a blob reads as it does whole;
// a read that fails refuses it, wherever it is (one at byte 96 is not the
// end of a first release's blob).
TEST(ProcessorBlob, ReadsAsTheHostsStreamDeliversThem)
{
    const ParamValues v = someValues();
    const Bytes whole = documentedBlob(v);
    const Bytes base = baseBlob(v);
    struct Case {
        const char* what;
        Bytes blob;
        int32 chunk;
        int64 failAt;
        bool loads;
    } cases[] = {
        {"a byte a read", whole, 1, -1, true},
        {"three bytes a read", whole, 3, -1, true},
        {"first release's, three bytes a read", base, 3, -1, true},
        {"failing in the magic", whole, 3, 2, false},
        {"failing in a value", whole, 8, 50, false},
        {"failing at byte 96", whole, 4, 96, false},
        {"failing at byte 96 of a first release's", base + Bytes{1, 2, 3, 4}, 4, 96, false},
        {"failing at byte 99", whole, 1, 99, false},
        {"failing in the extension's values", whole, 8, 140, false},
    };
    for (const Case& c : cases) {
        HostReadStream in(c.blob, c.chunk, c.failAt);
        ParamValues values = Mini::defaults();
        EXPECT_EQ(readState(&in, values), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(values, c.blob == whole ? v : withDefaultExtension(v)) << c.what;
        }
        IPtr<Processor> proc = owned(new Processor());
        HostReadStream again(c.blob, c.chunk, c.failAt);
        EXPECT_EQ(proc->setState(&again), c.loads ? kResultOk : kResultFalse) << c.what;
    }
}

// A blob that is refused leaves every value as it was, in the processor and
// in the controller; one that is taken sets them all.
TEST(ProcessorBlob, ProcessorAndControllerTakeTheSameBlobs)
{
    ParamValues before = Mini::defaults();
    before[Pan] = 0.25;
    before[Sync] = 1.0;
    before[Phase] = 0.5;
    for (const BlobCase& c : blobCases()) {
        ProcessorHost host;
        IPtr<Controller> ctrl = owned(new Controller());
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
        BlobStream earlier(documentedBlob(before));
        ASSERT_EQ(host.processor().setState(&earlier), kResultOk);
        earlier.seek(0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(ctrl->setComponentState(&earlier), kResultOk);

        BlobStream forProcessor(c.blob);
        BlobStream forController(c.blob);
        const tresult expected = c.loads ? kResultOk : kResultFalse;
        EXPECT_EQ(host.processor().setState(&forProcessor), expected) << c.what;
        EXPECT_EQ(ctrl->setComponentState(&forController), expected) << c.what;

        const ParamValues after = c.loads.value_or(before);
        BlobStream saved;
        host.processor().getState(&saved);
        EXPECT_EQ(saved.bytes(), documentedBlob(after)) << c.what;
        for (Vst::ParamID tag = 0; tag < static_cast<Vst::ParamID>(kNumParams); ++tag)
            EXPECT_EQ(ctrl->getParamNormalized(tag), after[tag]) << c.what << ", " << specOf(tag).name;
        ctrl->terminate();
    }
}

TEST(ProcessorBlob, LoadIsWholeOrNothing)
{
    ProcessorHost host;
    Processor& proc = host.processor();
    host.runConstant(8, 0, 0, {{Pan, 0, 0.25}});

    for (const Bytes& bad : {baseBlob(someValues(), processorMagic, 2), Bytes(95, 0x31)}) {
        BlobStream in(bad);
        EXPECT_EQ(proc.setState(&in), kResultFalse);
    }
    EXPECT_EQ(proc.setState(nullptr), kResultFalse);
    BlobStream out;
    proc.getState(&out);
    ParamValues expected = Mini::defaults();
    expected[Pan] = 0.25;
    EXPECT_EQ(out.bytes(), documentedBlob(expected));

    // A good blob replaces targets and glided values at once; the position
    // and the oscillator carry on.
    const double phase = host.path().lfoPhase;
    BlobStream good(documentedBlob(someValues()));
    ASSERT_EQ(proc.setState(&good), kResultOk);
    BlobStream reread;
    proc.getState(&reread);
    EXPECT_EQ(reread.bytes(), documentedBlob(someValues()));  // before any block
    host.runConstant(0, 0, 0);
    EXPECT_EQ(host.path().params, someValues());
    EXPECT_EQ(host.path().smoothed[Pan], 0.2);
    EXPECT_EQ(host.path().lfoPhase, phase);
    EXPECT_EQ(host.path().params[Bypass], 0.3);  // stored as loaded, not snapped
}

TEST(ProcessorBlob, GetStateReportsTargetsNotGlides)
{
    ProcessorHost host;
    host.runConstant(4, 0, 0, {{Depth, 2, 0.123}, {Mode, 0, 0.7}});
    BlobStream out;
    host.processor().getState(&out);
    ParamValues expected = Mini::defaults();
    expected[Depth] = 0.123;
    expected[Mode] = 0.5;  // snapped on the way in
    EXPECT_EQ(out.bytes(), documentedBlob(expected));

    for (Steinberg::int32 room : {0, 4, 8, 50, 96, 100, 120, 128, 144, 160, 176}) {
        FullStream full(room);
        EXPECT_EQ(host.processor().getState(&full), kResultFalse) << room;
    }
    EXPECT_EQ(host.processor().getState(nullptr), kInvalidArgument);
}

struct ControllerFixture : ::testing::Test {
    void SetUp() override
    {
        ctrl = owned(new Controller());
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override { ctrl->terminate(); }
    IPtr<Controller> ctrl;
};

TEST_F(ControllerFixture, ComponentStateRefusesANullStream)
{
    EXPECT_EQ(ctrl->setComponentState(nullptr), kResultFalse);
    EXPECT_EQ(ctrl->getParamNormalized(Pan), Mini::specs[Pan].defaultNormalized);
}

TEST_F(ControllerFixture, AppearanceBlob)
{
    BlobStream out;
    ASSERT_EQ(ctrl->getState(&out), kResultOk);
    EXPECT_EQ(out.bytes(), (Bytes{0x49, 0x52, 0x4F, 0x53, 1, 0, 0, 0, 0, 0, 0, 0}));

    struct Case {
        const char* what;
        Bytes blob;
        tresult result;
        int32 appearanceAfter;
    } cases[] = {
        {"silver", le32(controllerMagic) + le32(1) + le32(2), kResultOk, 2},
        {"empty keeps it", Bytes{}, kResultOk, 2},
        {"three bytes keep it", Bytes{0x49, 0x52, 0x4F}, kResultOk, 2},
        {"magic and version only", le32(controllerMagic) + le32(1), kResultFalse, 2},
        {"appearance 3", le32(controllerMagic) + le32(1) + le32(3), kResultFalse, 2},
        {"appearance -1", le32(controllerMagic) + le32(1) + le32(-1), kResultFalse, 2},
        {"version 2", le32(controllerMagic) + le32(2) + le32(1), kResultFalse, 2},
        {"processor magic", le32(processorMagic) + le32(1) + le32(1), kResultFalse, 2},
        {"vintage", le32(controllerMagic) + le32(1) + le32(1), kResultOk, 1},
    };
    for (const Case& c : cases) {
        BlobStream in(c.blob);
        EXPECT_EQ(ctrl->setState(&in), c.result) << c.what;
        EXPECT_EQ(ctrl->appearance, c.appearanceAfter) << c.what;
    }
    BlobStream again;
    ctrl->getState(&again);
    EXPECT_EQ(again.bytes(), le32(controllerMagic) + le32(1) + le32(1));

    // The look read however the host's stream splits it; a read that fails
    // refuses it, even inside the first four bytes.
    struct Split {
        const char* what;
        int32 chunk;
        int64 failAt;
        tresult result;
        int32 appearanceAfter;
    } splits[] = {
        {"a byte a read", 1, -1, kResultOk, 2},
        {"three bytes a read", 3, -1, kResultOk, 2},
        {"failing at the first byte", 4, 0, kResultFalse, 1},
        {"failing at the third byte", 1, 2, kResultFalse, 1},
        {"failing in the look", 4, 9, kResultFalse, 1},
    };
    for (const Split& c : splits) {
        ctrl->appearance = 1;
        HostReadStream in(le32(controllerMagic) + le32(1) + le32(2), c.chunk, c.failAt);
        EXPECT_EQ(ctrl->setState(&in), c.result) << c.what;
        EXPECT_EQ(ctrl->appearance, c.appearanceAfter) << c.what;
    }

    EXPECT_EQ(ctrl->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(ctrl->getState(nullptr), kInvalidArgument);
    FullStream full(8);
    EXPECT_EQ(ctrl->getState(&full), kResultFalse);
}

}  // namespace
}  // namespace Sorvik::Testing
