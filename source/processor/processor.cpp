// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/processor.h"

#include "params/ids.h"
#include "processor/denormals.h"
#include "processor/parameter_queues.h"
#include "processor/trigger_notes.h"
#include "params/state.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Sorvik {

using namespace Steinberg;
using namespace Steinberg::Vst;

Processor::Processor()
{
    setControllerClass(controllerID);
    // What Sync at Tempo follows; hosts that honour this fill in no more.
    processContextRequirements.needTempo().needProjectTimeMusic().needTransportState();
}

Processor::~Processor() = default;

FUnknown* Processor::create(void* /*context*/) { return static_cast<IAudioProcessor*>(new Processor()); }

tresult PLUGIN_API Processor::initialize(FUnknown* context)
{
    const tresult result = AudioEffect::initialize(context);
    if (result != kResultOk)
        return result;
    addAudioInput(STR16("Input"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioOutput(STR16("Output"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
    addAudioInput(STR16("External control"), SpeakerArr::kMono, kAux, 0);
    // Note-ons that restart the oscillator (Retrigger at Note).
    triggerBus = addEventInput(STR16("Trigger"), 1);
    return kResultOk;
}

tresult PLUGIN_API Processor::setActive(TBool state)
{
    resetDspState();
    AudioEffect::setActive(state);
    return kResultOk;
}

tresult PLUGIN_API Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                 int32 numOuts)
{
    if (!inputs || !outputs || numIns < 1 || numIns > 2 || numOuts != 1)
        return kResultFalse;
    if (outputs[0] != SpeakerArr::kStereo)
        return kResultFalse;
    if (inputs[0] != SpeakerArr::kStereo && inputs[0] != SpeakerArr::kMono)
        return kResultFalse;
    if (numIns == 2 && inputs[1] != SpeakerArr::kMono)
        return kResultFalse;

    auto* mainIn = FCast<AudioBus>(audioInputs.at(0));
    auto* mainOut = FCast<AudioBus>(audioOutputs.at(0));
    if (!mainIn || !mainOut)
        return kResultFalse;
    mainIn->setArrangement(inputs[0]);
    mainOut->setArrangement(outputs[0]);
    return kResultOk;
}

tresult PLUGIN_API Processor::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API Processor::setupProcessing(ProcessSetup& setup)
{
    signalPath.setSampleRate(setup.sampleRate);
    resetDspState();
    return AudioEffect::setupProcessing(setup);
}

// Hosts may call this on their main thread while process() runs on the
// audio thread, so it touches nothing process() uses: the next block starts
// over, which is the same as starting over now since nothing runs between.
tresult PLUGIN_API Processor::setProcessing(TBool /*state*/)
{
    resetPending.store(true, std::memory_order_release);
    return kResultOk;
}

uint32 PLUGIN_API Processor::getTailSamples()
{
    // One second at the host's own rate. A rate that is not a number of
    // samples at all (NaN, negative, beyond 32 bits) reports no tail.
    const double rate = processSetup.sampleRate;
    if (!(rate >= 0.0) || rate >= static_cast<double>(std::numeric_limits<uint32>::max()))
        return 0;
    return static_cast<uint32>(rate);
}

// Lifecycle calls come on the main thread while nothing is processed: a
// state loaded before them takes effect here rather than at the next block.
// A start-over that setProcessing asked for is one of these too.
void Processor::resetDspState()
{
    takeLoadedState();
    signalPath.reset();
    exchange.publish(signalPath.params);
}

bool Processor::takeLoadedState()
{
    if (!exchange.hasNewPost())
        return false;
    ParamValues loaded;
    if (!exchange.takePosted(loaded))
        return false;
    signalPath.load(loaded);
    return true;
}

tresult PLUGIN_API Processor::setState(IBStream* stream)
{
    ParamValues loaded = exchange.current();
    if (!stream || !readState(stream, loaded))
        return kResultFalse;
    exchange.post(loaded);
    return kResultOk;
}

tresult PLUGIN_API Processor::getState(IBStream* stream)
{
    if (!stream)
        return kInvalidArgument;
    return writeState(stream, exchange.current()) ? kResultOk : kResultFalse;
}

namespace {

template <typename Sample>
Sample** buffersOf(AudioBusBuffers& bus);
template <>
Sample32** buffersOf<Sample32>(AudioBusBuffers& bus)
{
    return bus.channelBuffers32;
}
template <>
Sample64** buffersOf<Sample64>(AudioBusBuffers& bus)
{
    return bus.channelBuffers64;
}

// The channel pointers process() reads and writes, with every missing piece
// (bus, channel array, channel) left null.
template <typename Sample>
Channels<Sample> channelsOf(ProcessData& data)
{
    Channels<Sample> io;
    if (data.numInputs >= 1 && data.inputs) {
        AudioBusBuffers& main = data.inputs[0];
        Sample** in = buffersOf<Sample>(main);
        if (main.numChannels >= 1 && in) {
            io.in0 = in[0];
            io.in1 = main.numChannels == 1 ? in[0] : in[1];
        }
        if (data.numInputs >= 2) {
            AudioBusBuffers& side = data.inputs[1];
            Sample** sc = buffersOf<Sample>(side);
            if (side.numChannels >= 1 && sc)
                io.sideChain = sc[0];
        }
    }
    if (data.numOutputs >= 1 && data.outputs) {
        AudioBusBuffers& out = data.outputs[0];
        Sample** outs = buffersOf<Sample>(out);
        if (out.numChannels >= 1 && outs) {
            io.outs = outs;
            io.numOuts = out.numChannels;
        }
    }
    return io;
}

}  // namespace

tresult PLUGIN_API Processor::process(ProcessData& data)
{
    DenormalGuard flushDenormals;
    // A plain load first: most blocks find nothing asked, and an exchange
    // would cost every one of them a locked instruction.
    if (resetPending.load(std::memory_order_relaxed) && resetPending.exchange(false, std::memory_order_acq_rel))
        resetDspState();
    const bool loaded = takeLoadedState();
    ParameterQueues queues(data.inputParameterChanges, data.numSamples);
    // The targets change only through a loaded set or the host's points;
    // otherwise the mailbox already holds them.
    const bool targetsMayChange = loaded || !queues.empty() || exchange.publishPending();

    if (data.numSamples <= 0) {
        queues.applyDue(0, [this](ParamID tag, double v) { signalPath.applyPoint(tag, v); });
        if (targetsMayChange)
            exchange.publish(signalPath.params);
        return kResultOk;
    }

    readTransport(data.processContext, signalPath.transport);
    signalPath.beginBlock(data.numSamples);
    // The Trigger bus is read only where the host has activated it.
    IEventList* events = data.inputEvents && triggerBus && triggerBus->isActive() ? data.inputEvents : nullptr;
    switch (data.symbolicSampleSize) {
    case kSample64:
        processBlock(channelsOf<Sample64>(data), data.numSamples, queues, events);
        break;
    case kSample32:
        processBlock(channelsOf<Sample32>(data), data.numSamples, queues, events);
        break;
    default:  // a sample format nobody agreed on: keep time, touch no buffer
        processBlock(Channels<Sample32>{}, data.numSamples, queues, events);
        break;
    }

    signalPath.endBlock();
    if (data.numOutputs > 0 && data.outputs)
        data.outputs[0].silenceFlags = 0;
    reportMeter(data);
    if (targetsMayChange)
        exchange.publish(signalPath.params);
    return kResultOk;
}

template <typename Sample>
void Processor::processBlock(const Channels<Sample>& io, int32 numSamples, ParameterQueues& queues, IEventList* events)
{
    if (queues.empty() && !events)
        return signalPath.run(io, 0, numSamples);
    TriggerNotes notes(events, numSamples);

    // Run from one due parameter point or note to the next; each takes effect
    // at exactly its sample, the points before the notes.
    const auto apply = [this](ParamID tag, double v) { signalPath.applyPoint(tag, v); };
    const auto noteOn = [this](int32 k) { signalPath.noteOn(k); };
    int32 k = 0;
    while (k < numSamples) {
        queues.applyDue(k, apply);
        notes.applyDue(k, noteOn);
        const int32 next = std::min(queues.nextOffset(), notes.nextOffset());
        const int32 end = next < numSamples ? next : numSamples;
        signalPath.run(io, k, end);
        k = end;
    }
}

void Processor::reportMeter(ProcessData& data) const
{
    if (!data.outputParameterChanges)
        return;
    int32 queueIndex = 0;
    IParamValueQueue* queue = data.outputParameterChanges->addParameterData(ControlMeter, queueIndex);
    if (!queue)
        return;
    int32 pointIndex = 0;
    const int32 offset = data.numSamples - 1 > 0 ? data.numSamples - 1 : 0;
    queue->addPoint(offset, signalPath.meterValue, pointIndex);
}

}  // namespace Sorvik
