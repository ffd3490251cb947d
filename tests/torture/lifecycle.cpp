// SPDX-License-Identifier: GPL-3.0-or-later
#include "torture/lifecycle.h"

#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <limits>

namespace Sorvik::Torture {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

void expect(Faults& faults, bool ok, const std::string& what)
{
    if (!ok)
        faults.push_back(what);
}

std::string text(double v) { return std::to_string(v); }

double anyRate(Choices& choices)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr double usual[] = {8000.0,  11025.0, 16000.0, 22050.0,  32000.0,  44100.0,  44100.5,
                                       48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0};
    static constexpr double unusable[] = {
        0.0,      -1.0,   -44100.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 4000.0,
        7999.999, 1e-300, 1e300,    std::numeric_limits<double>::denorm_min()};
    const int kind = static_cast<int>(choices.range(0, 9));
    if (kind < 5)
        return choices.pick(usual);
    if (kind < 8)
        return 8000.0 + choices.unit() * (384000.0 - 8000.0);
    return choices.pick(unusable);
}

// One second at the host's rate, in whole samples; no tail for a rate that
// is no number of samples at all.
uint32 expectedTail(double rate)
{
    if (!(rate >= 0.0) || rate >= 4294967296.0)
        return 0;
    return static_cast<uint32>(rate);
}

void checkReports(Instance& in, const HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    totals.calls += 4;
    const uint32 tail = in.processor->getTailSamples();
    expect(faults, tail == expectedTail(model.setupRate),
           "tail " + std::to_string(tail) + " after a set-up at " + text(model.setupRate) + " Hz");
    expect(faults, in.processor->getLatencySamples() == 0, "latency is not 0");
    SpeakerArrangement arr = 0;
    expect(faults, in.processor->getBusArrangement(kInput, 0, arr) == kResultOk && arr == model.mainInput,
           "main input arrangement is not the one agreed");
    expect(faults, in.processor->getBusArrangement(kOutput, 0, arr) == kResultOk && arr == model.output,
           "output arrangement is not the one agreed");
    expect(faults, in.processor->getBusArrangement(kInput, 1, arr) == kResultOk && arr == SpeakerArr::kMono,
           "the side-chain is no longer mono");
}

void sampleSizes(Choices& choices, Instance& in, LifecycleTotals& totals, Faults& faults)
{
    const int32 size = static_cast<int32>(choices.range(-2, 3));
    const tresult r = in.processor->canProcessSampleSize(size);
    ++totals.calls;
    const bool supported = size == kSample32 || size == kSample64;
    expect(faults, r == (supported ? kResultTrue : kResultFalse),
           "canProcessSampleSize(" + std::to_string(size) + ") gave " + std::to_string(r));
}

void setup(Choices& choices, Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    ProcessSetup s{};
    s.processMode = static_cast<int32>(choices.range(0, 2));
    const int size = static_cast<int>(choices.range(0, 99));
    s.symbolicSampleSize = size < 48 ? kSample32 : size < 96 ? kSample64 : choices.percent(50) ? 2 : -1;
    s.maxSamplesPerBlock = 4096;
    s.sampleRate = anyRate(choices);
    const tresult r = in.processor->setupProcessing(s);
    ++totals.calls;
    ++totals.setups;
    const bool supported = s.symbolicSampleSize == kSample32 || s.symbolicSampleSize == kSample64;
    expect(faults, r == (supported ? kResultOk : kResultFalse),
           "setupProcessing with sample size " + std::to_string(s.symbolicSampleSize) + " gave " + std::to_string(r));
    // The base stores the rate of a refused set-up too, and the tail follows it.
    model.setupRate = s.sampleRate;
    if (supported) {
        model.sampleSize = s.symbolicSampleSize;
    } else {
        ++totals.refusedSetups;
    }
}

SpeakerArrangement anyArrangement(Choices& choices)
{
    static constexpr SpeakerArrangement odd[] = {SpeakerArr::kEmpty,     SpeakerArr::k51,
                                                 SpeakerArr::k71Cine,    SpeakerArr::kStereoSurround,
                                                 SpeakerArr::kCineFront, static_cast<SpeakerArrangement>(-1)};
    const int kind = static_cast<int>(choices.range(0, 9));
    if (kind < 4)
        return SpeakerArr::kStereo;
    if (kind < 8)
        return SpeakerArr::kMono;
    return choices.pick(odd);
}

void offer(Choices& choices, Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    SpeakerArrangement ins[3], outs[2];
    const int32 numIns = choices.percent(85) ? static_cast<int32>(choices.range(1, 2)) : choices.percent(50) ? 0 : 3;
    const int32 numOuts = choices.percent(85) ? 1 : choices.percent(50) ? 0 : 2;
    for (auto& a : ins)
        a = anyArrangement(choices);
    for (auto& a : outs)
        a = choices.percent(80) ? SpeakerArr::kStereo : anyArrangement(choices);
    const bool nullIns = choices.percent(3), nullOuts = choices.percent(3);

    const bool acceptable =
        !nullIns && !nullOuts && numIns >= 1 && numIns <= 2 && numOuts == 1 && outs[0] == SpeakerArr::kStereo &&
        (ins[0] == SpeakerArr::kStereo || ins[0] == SpeakerArr::kMono) && (numIns == 1 || ins[1] == SpeakerArr::kMono);
    const tresult r =
        in.processor->setBusArrangements(nullIns ? nullptr : ins, numIns, nullOuts ? nullptr : outs, numOuts);
    ++totals.calls;
    ++totals.offers;
    expect(faults, r == (acceptable ? kResultOk : kResultFalse),
           "setBusArrangements(" + std::to_string(numIns) + " in, first " + std::to_string(ins[0]) + ", " +
               std::to_string(numOuts) + " out, first " + std::to_string(outs[0]) + ") gave " + std::to_string(r));
    if (acceptable) {
        model.mainInput = ins[0];
        model.output = outs[0];
    } else {
        ++totals.refusedOffers;
    }
}

void setProcessing(Instance& in, HostModel& model, bool state, LifecycleTotals& totals, Faults& faults)
{
    ++totals.calls;
    expect(faults, in.processor->setProcessing(state) == kResultOk, "setProcessing did not give kResultOk");
    model.processing = state;
}

void setActive(Instance& in, HostModel& model, bool state, LifecycleTotals& totals, Faults& faults)
{
    ++totals.calls;
    expect(faults, in.component->setActive(state) == kResultOk, "setActive did not give kResultOk");
    model.active = state;
}

// Hosts switch the side-chain on and off, and sometimes ask for buses that
// are not there.
void activateBus(Choices& choices, Instance& in, LifecycleTotals& totals, Faults& faults)
{
    const auto type =
        static_cast<MediaType>(choices.percent(85) ? std::int64_t{kAudio} : choices.range(kEvent, kEvent + 2));
    const BusDirection dir = choices.percent(80) ? kInput : kOutput;
    const auto index = static_cast<int32>(choices.range(-1, 2));
    const bool exists = index >= 0 && ((type == kAudio && index < (dir == kInput ? 2 : 1)) ||
                                       (type == kEvent && dir == kInput && index < 1));
    const tresult r = in.component->activateBus(type, dir, index, choices.percent(50));
    ++totals.calls;
    expect(faults, r == (exists ? kResultTrue : kInvalidArgument),
           "activateBus(" + std::to_string(type) + ", " + std::to_string(dir) + ", " + std::to_string(index) +
               ") gave " + std::to_string(r));
}

// What a host reads once to lay out its routing.
void checkBuses(Instance& in, LifecycleTotals& totals, Faults& faults)
{
    struct Expected {
        MediaType media;
        BusDirection dir;
        int32 index;
        const char* name;
        BusType type;
        int32 channels;
        uint32 flags;
    } buses[] = {
        {kAudio, kInput, 0, "Input", kMain, 2, BusInfo::kDefaultActive},
        {kAudio, kInput, 1, "External control", kAux, 1, 0},
        {kAudio, kOutput, 0, "Output", kMain, 2, BusInfo::kDefaultActive},
        {kEvent, kInput, 0, "Trigger", kMain, 1, BusInfo::kDefaultActive},
    };
    for (const Expected& e : buses) {
        BusInfo info{};
        ++totals.calls;
        const bool found = in.component->getBusInfo(e.media, e.dir, e.index, info) == kResultOk;
        char name[129] = {};
        UString(info.name, 128).toAscii(name, 128);
        expect(faults,
               found && std::string(name) == e.name && info.busType == e.type && info.channelCount == e.channels &&
                   info.flags == e.flags && info.mediaType == e.media && info.direction == e.dir,
               std::string("bus \"") + e.name + "\" is not described as it should be");
    }
}

// Inactive: the time for set-ups and offers.
void reconfigure(Choices& choices, Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    const int steps = static_cast<int>(choices.range(0, 4));
    for (int i = 0; i < steps; ++i) {
        const int kind = static_cast<int>(choices.range(0, 9));
        if (kind < 4)
            offer(choices, in, model, totals, faults);
        else if (kind < 8)
            setup(choices, in, model, totals, faults);
        else
            activateBus(choices, in, totals, faults);
    }
    checkReports(in, model, totals, faults);
}

void bringUp(Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    if (!model.active)
        setActive(in, model, true, totals, faults);
    if (!model.processing)
        setProcessing(in, model, true, totals, faults);
}

}  // namespace

int32 HostModel::mainChannels() const { return mainInput == SpeakerArr::kMono ? 1 : 2; }

void startUp(Choices& choices, Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    model = HostModel{};
    ++totals.instances;
    int32 buses[4] = {in.component->getBusCount(kAudio, kInput), in.component->getBusCount(kAudio, kOutput),
                      in.component->getBusCount(kEvent, kInput), in.component->getBusCount(kEvent, kOutput)};
    totals.calls += 4;
    expect(faults, buses[0] == 2 && buses[1] == 1 && buses[2] == 1 && buses[3] == 0,
           "bus counts are not 2 audio inputs, 1 audio output, 1 event input");
    checkReports(in, model, totals, faults);
    checkBuses(in, totals, faults);
    if (choices.percent(70))
        offer(choices, in, model, totals, faults);
    for (int i = 0; i < 3 && (i == 0 || choices.percent(20)); ++i)
        setup(choices, in, model, totals, faults);
    bringUp(in, model, totals, faults);
}

void churn(Choices& choices, Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    const int steps = static_cast<int>(choices.range(0, 3));
    for (int i = 0; i < steps; ++i) {
        switch (choices.range(0, 9)) {
        case 0:
        case 1:  // a transport stop and start
            setProcessing(in, model, false, totals, faults);
            if (choices.percent(30))
                setProcessing(in, model, false, totals, faults);
            break;
        case 2:
        case 3:
        case 4:  // a new configuration, done properly
            setProcessing(in, model, false, totals, faults);
            setActive(in, model, false, totals, faults);
            reconfigure(choices, in, model, totals, faults);
            break;
        case 5:  // a sloppy host: set-up while active, repeated switches
            setup(choices, in, model, totals, faults);
            setActive(in, model, true, totals, faults);
            setProcessing(in, model, true, totals, faults);
            break;
        case 6:
            sampleSizes(choices, in, totals, faults);
            break;
        case 7:
            checkReports(in, model, totals, faults);
            break;
        default:  // deactivate and straight back
            setProcessing(in, model, false, totals, faults);
            setActive(in, model, false, totals, faults);
            break;
        }
        bringUp(in, model, totals, faults);
    }
}

void shutDown(Instance& in, HostModel& model, LifecycleTotals& totals, Faults& faults)
{
    setProcessing(in, model, false, totals, faults);
    setActive(in, model, false, totals, faults);
}

}  // namespace Sorvik::Torture
