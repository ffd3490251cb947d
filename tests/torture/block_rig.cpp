// SPDX-License-Identifier: GPL-3.0-or-later
#include "torture/block_rig.h"

#include "torture/automation.h"
#include "torture/signals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVIK_TORTURE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SORVIK_TORTURE_ASAN 1
#endif

namespace Sorvik::Torture {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Under AddressSanitizer every buffer ends exactly where the block ends, so
// any access past it is reported; elsewhere a canary tail shows stray writes.
#ifdef SORVIK_TORTURE_ASAN
constexpr int32 tailFrames = 0;
#else
constexpr int32 tailFrames = 8;
#endif

constexpr std::uint8_t sentinelByte = 0xA7;  // as a float or a double: a NaN
constexpr uint64 silenceSentinel = 0xA5A5A5A5A5A5A5A5ull;

void shapeBus(Choices& choices, BusShape& bus, int32 usual, int usualPercent)
{
    bus.channels = choices.percent(usualPercent) ? usual : static_cast<int32>(choices.range(0, maxChannels));
    bus.nullArray = choices.percent(2);
    for (bool& n : bus.nullChannel)
        n = choices.percent(3);
}

std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

bool knownSize(int32 sampleSize) { return sampleSize == kSample32 || sampleSize == kSample64; }

template <typename Sample>
bool isSubnormal(Sample v)
{
    return std::fpclassify(v) == FP_SUBNORMAL;
}

}  // namespace

BlockPlan planBlock(Choices& choices, int32 sampleSize, int32 mainChannels, bool quiet)
{
    BlockPlan p;
    const int length = static_cast<int>(choices.range(0, 99));
    if (length < 9)
        p.numSamples = 0;
    else if (length < 10)
        p.numSamples = -1;
    else if (length < 40)
        p.numSamples = static_cast<int32>(choices.range(1, 64));
    else if (length < 70)
        p.numSamples = static_cast<int32>(choices.range(65, 1024));
    else if (length < 95)
        p.numSamples = static_cast<int32>(choices.range(1025, maxFrames));
    else
        p.numSamples = maxFrames;

    p.sampleSize = sampleSize;
    const int size = static_cast<int>(choices.range(0, 99));
    if (size < 5)
        p.sampleSize = sampleSize == kSample32 ? kSample64 : kSample32;
    else if (size < 7)
        p.sampleSize = choices.percent(50) ? 2 : -1;

    const int buses = static_cast<int>(choices.range(0, 99));
    p.numInputs = buses < 70 ? 2 : buses < 90 ? 1 : buses < 95 ? 0 : 3;
    p.inputArray = !choices.percent(2);
    shapeBus(choices, p.mainIn, mainChannels, 85);
    shapeBus(choices, p.sideChain, choices.percent(85) ? 1 : 0, 90);
    p.numOutputs = choices.percent(94) ? 1 : choices.percent(50) ? 0 : 2;
    p.outputArray = !choices.percent(2);
    shapeBus(choices, p.out, 2, 85);
    p.inPlace = choices.percent(25);

    p.automation = !quiet && choices.percent(60);
    p.events = !quiet && choices.percent(40);
    p.emptyChanges = !p.automation && choices.percent(10);
    const int meter = static_cast<int>(choices.range(0, 99));
    p.meterSide = meter < 85 ? 1 : meter < 93 ? 0 : 2;
    p.transport = planTransport(choices);
    return p;
}

std::string describe(const BlockPlan& p)
{
    const auto bus = [](const BusShape& b) {
        std::string s = std::to_string(b.channels) + "ch";
        if (b.nullArray)
            s += " no array";
        for (int c = 0; c < maxChannels; ++c)
            if (b.nullChannel[static_cast<std::size_t>(c)])
                s += " null " + std::to_string(c);
        return s;
    };
    return std::to_string(p.numSamples) + " samples, size " + std::to_string(p.sampleSize) + ", " +
           std::to_string(p.numInputs) + " inputs" + (p.inputArray ? "" : " (no array)") + " [" + bus(p.mainIn) + "; " +
           bus(p.sideChain) + "], " + std::to_string(p.numOutputs) + " outputs" + (p.outputArray ? "" : " (no array)") +
           " [" + bus(p.out) + "]" + (p.inPlace ? ", in place" : "") + (p.automation ? ", automated" : "") +
           (p.events ? ", events" : "") + ", meter side " + std::to_string(p.meterSide) + ", " + describe(p.transport);
}

ProcessData& BlockRig::prepare(const BlockPlan& newPlan, Choices& choices)
{
    plan = newPlan;
    if (plan.sampleSize == kSample64)
        prepareAs<double>(choices);
    else
        prepareAs<float>(choices);  // and the sizes nobody agreed on

    if (plan.automation)
        makeAutomation(choices, plan.numSamples, changes);
    else
        changes.count = 0;
    if (plan.events)
        makeEvents(choices, plan.numSamples, events);
    meter.clear();
    meter.refusing = plan.meterSide == 2;

    data = ProcessData{};
    data.processMode = choices.percent(80) ? kRealtime : kOffline;
    data.symbolicSampleSize = plan.sampleSize;
    data.numSamples = plan.numSamples;
    data.numInputs = plan.numInputs;
    data.inputs = plan.inputArray ? inputs.data() : nullptr;
    data.numOutputs = plan.numOutputs;
    data.outputs = plan.outputArray ? outputs.data() : nullptr;
    data.inputParameterChanges = plan.automation || plan.emptyChanges ? &changes : nullptr;
    data.inputEvents = plan.events ? &events : nullptr;
    data.outputParameterChanges = plan.meterSide == 0 ? nullptr : &meter;
    context = contextOf(plan.transport, framesPlayed);
    std::memcpy(&contextAsHandedIn, &context, sizeof context);
    data.processContext = plan.transport.present ? &context : nullptr;
    framesPlayed += std::max<int32>(plan.numSamples, 0);
    return data;
}

template <typename Sample>
void BlockRig::prepareAs(Choices& choices)
{
    const auto frames = static_cast<std::size_t>(std::max<int32>(plan.numSamples, 0) + tailFrames);
    const auto make = [&](Channel& ch, bool withSignal) -> void* {
        ch.size = frames * sizeof(Sample);
        ch.bytes.reset(new std::uint8_t[ch.size]);
        ch.original.reset(new std::uint8_t[ch.size]);
        std::memset(ch.bytes.get(), sentinelByte, ch.size);
        if (withSignal)
            fillSignal(choices, reinterpret_cast<Sample*>(ch.bytes.get()), std::max<int32>(plan.numSamples, 0));
        std::memcpy(ch.original.get(), ch.bytes.get(), ch.size);
        return ch.bytes.get();
    };

    for (int c = 0; c < maxChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        mainPtrs[i] = plan.mainIn.nullChannel[i] ? nullptr : make(mainIn[i], true);
        outPtrs[i] = plan.out.nullChannel[i] ? nullptr : make(out[i], false);
        if (plan.inPlace && mainPtrs[i] && outPtrs[i])
            outPtrs[i] = mainPtrs[i];
    }
    sidePtrs[0] = plan.sideChain.nullChannel[0] ? nullptr : make(side, true);

    Typed<Sample>& t = typedPointers<Sample>();
    for (std::size_t i = 0; i < maxChannels; ++i) {
        t.main[i] = static_cast<Sample*>(mainPtrs[i]);
        t.out[i] = static_cast<Sample*>(outPtrs[i]);
    }
    t.side[0] = static_cast<Sample*>(sidePtrs[0]);

    const auto bus = [](AudioBusBuffers& b, const BusShape& shape, Sample** ptrs) {
        b = AudioBusBuffers{};
        b.numChannels = shape.channels;
        b.silenceFlags = silenceSentinel;
        Sample** array = shape.nullArray ? nullptr : ptrs;
        if constexpr (sizeof(Sample) == sizeof(Sample64))
            b.channelBuffers64 = array;
        else
            b.channelBuffers32 = array;
    };
    bus(inputs[0], plan.mainIn, t.main.data());
    bus(inputs[1], plan.sideChain, t.side.data());
    BusShape none;
    none.channels = 0;
    none.nullArray = true;
    bus(inputs[2], none, nullptr);
    bus(outputs[0], plan.out, t.out.data());
    bus(outputs[1], none, nullptr);
}

std::vector<std::string> BlockRig::verify(tresult result) const
{
    std::vector<std::string> faults;
    if (result != kResultOk)
        faults.push_back("process returned " + std::to_string(result) + ", not kResultOk");
    if (plan.sampleSize == kSample64)
        verifyAs<double>(faults);
    else
        verifyAs<float>(faults);
    verifyMeter(faults);
    if (std::memcmp(&context, &contextAsHandedIn, sizeof context) != 0)
        faults.push_back("the process context was written");
    return faults;
}

template <typename Sample>
void BlockRig::verifyAs(std::vector<std::string>& faults) const
{
    const int32 n = plan.numSamples;
    const bool running = n > 0;
    const bool known = knownSize(plan.sampleSize);
    const bool outputReachable =
        running && known && plan.numOutputs >= 1 && plan.outputArray && plan.out.channels >= 1 && !plan.out.nullArray;
    const bool inputReadable =
        plan.numInputs >= 1 && plan.inputArray && plan.mainIn.channels >= 1 && !plan.mainIn.nullArray;

    const auto at = [](const Channel& ch, int32 k) {
        Sample v;
        std::memcpy(&v, ch.original.get() + static_cast<std::size_t>(k) * sizeof(Sample), sizeof v);
        return static_cast<double>(v);
    };
    const auto written = [&](void* ptr) {
        if (!outputReachable || !ptr)
            return false;
        for (int c = 0; c < plan.out.channels && c < maxChannels; ++c)
            if (outPtrs[static_cast<std::size_t>(c)] == ptr)
                return true;
        return false;
    };

    // Inputs, the side-chain and every output the plug-in may not write stay
    // exactly as they were handed in.
    const auto untouched = [&](const Channel& ch, void* ptr, const char* what, int c) {
        if (ptr && !written(ptr) && std::memcmp(ch.bytes.get(), ch.original.get(), ch.size) != 0)
            faults.push_back(std::string(what) + " channel " + std::to_string(c) + " was written");
    };
    for (int c = 0; c < maxChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        untouched(mainIn[i], mainPtrs[i], "input", c);
        if (outPtrs[i] != mainPtrs[i])
            untouched(out[i], outPtrs[i], "unreachable output", c);
    }
    untouched(side, sidePtrs[0], "side-chain", 0);
    if (!outputReachable)
        return;

    for (int c = 0; c < plan.out.channels && c < maxChannels; ++c) {
        void* ptr = outPtrs[static_cast<std::size_t>(c)];
        if (!ptr)
            continue;
        const bool aliased = ptr == mainPtrs[static_cast<std::size_t>(c)];
        const Channel& ch = aliased ? mainIn[static_cast<std::size_t>(c)] : out[static_cast<std::size_t>(c)];
        const auto* samples = reinterpret_cast<const Sample*>(ch.bytes.get());
        for (int32 k = 0; k < n; ++k) {
            double in0 = 0.0, in1 = 0.0;
            if (inputReadable) {
                in0 = mainPtrs[0] ? at(mainIn[0], k) : 0.0;
                in1 = plan.mainIn.channels == 1 ? in0 : mainPtrs[1] ? at(mainIn[1], k) : 0.0;
            }
            if (!std::isfinite(in0) || !std::isfinite(in1))
                continue;
            const Sample v = samples[k];
            // The peak limit 32 times the largest trim, 10^(18/20); twice
            // that where Dual places both channels on one side at full gain.
            const double limit = std::max({509.0, std::fabs(in0), std::fabs(in1)});
            if (!std::isfinite(v) || isSubnormal(v) || std::fabs(static_cast<double>(v)) > limit) {
                faults.push_back("output channel " + std::to_string(c) + " sample " + std::to_string(k) + " of " +
                                 std::to_string(n) + " is " + number(static_cast<double>(v)) +
                                 " for the finite input " + number(in0) + ", " + number(in1));
                return;
            }
        }
        if (std::memcmp(ch.bytes.get() + static_cast<std::size_t>(n) * sizeof(Sample),
                        ch.original.get() + static_cast<std::size_t>(n) * sizeof(Sample),
                        ch.size - static_cast<std::size_t>(n) * sizeof(Sample)) != 0)
            faults.push_back("output channel " + std::to_string(c) + " written past the block's end");
    }
}

void BlockRig::verifyMeter(std::vector<std::string>& faults) const
{
    const int32 n = plan.numSamples;
    const bool known = knownSize(plan.sampleSize);
    if (plan.numOutputs >= 1 && plan.outputArray) {
        const uint64 flags = outputs[0].silenceFlags;
        if (n > 0 && known && flags != 0)
            faults.push_back("silence flags of the output not cleared");
        if (n <= 0 && flags != silenceSentinel)
            faults.push_back("silence flags touched in a block without samples");
    }
    if (plan.meterSide == 0)
        return;
    if (n <= 0) {
        if (meter.queueCalls != 0)
            faults.push_back("meter reported in a block without samples");
        return;
    }
    if (meter.queueCalls == 0 && !known)
        return;  // a block in a format nobody agreed on need not report
    if (meter.queueCalls != 1) {
        faults.push_back("meter queue asked for " + std::to_string(meter.queueCalls) + " times");
        return;
    }
    if (meter.refusing)
        return;
    const MeterRecorder::Queue& q = meter.queues[0];
    if (q.tag != 100)
        faults.push_back("meter reported on tag " + std::to_string(q.tag));
    if (q.pointCalls != 1) {
        faults.push_back("meter point added " + std::to_string(q.pointCalls) + " times");
        return;
    }
    if (q.offsets[0] != n - 1)
        faults.push_back("meter point at offset " + std::to_string(q.offsets[0]) + " in a block of " +
                         std::to_string(n));
    if (!(q.values[0] >= 0.0 && q.values[0] <= 1.0))
        faults.push_back("meter value " + number(q.values[0]) + " outside 0...1");
}

void BlockRig::count(BlockTotals& totals) const
{
    ++totals.blocks;
    totals.samples += std::max<int32>(plan.numSamples, 0);
    if (plan.automation)
        ++totals.automatedBlocks;
}

}  // namespace Sorvik::Torture
