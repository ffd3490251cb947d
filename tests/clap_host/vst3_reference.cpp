// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/vst3_reference.h"

#include "pluginterfaces/vst/vstspeaker.h"
#include "support/streams.h"

namespace Sorvik::ClapHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A stream over a copy of a blob, as a host hands a project's state back.
IPtr<Testing::BlobStream> streamOf(const Bytes& bytes) { return owned(new Testing::BlobStream(bytes)); }

template <typename Sample>
void setBuffers(AudioBusBuffers& bus, Sample** channels)
{
    if constexpr (sizeof(Sample) == sizeof(double))
        bus.channelBuffers64 = channels;
    else
        bus.channelBuffers32 = channels;
}

}  // namespace

Vst3Reference::Vst3Reference(IPluginFactory& factory, double rate, int32 size, const Bytes* processorBlob,
                             const Bytes* controllerBlob)
    : sampleSize(size)
{
    failure = instance.create(factory);
    if (!failure.empty())
        return;
    if (processorBlob && controllerBlob && !setState(*processorBlob, *controllerBlob)) {
        failure = "the VST 3 plug-in refused the blobs";
        return;
    }
    SpeakerArrangement ins[2] = {SpeakerArr::kStereo, SpeakerArr::kMono};
    SpeakerArrangement outs[1] = {SpeakerArr::kStereo};
    ProcessSetup setup{kRealtime, sampleSize, 4096, rate};
    if (instance.processor->setBusArrangements(ins, 2, outs, 1) != kResultOk ||
        instance.component->activateBus(kAudio, kInput, 1, true) != kResultOk ||
        instance.component->activateBus(kEvent, kInput, 0, true) != kResultOk ||
        instance.processor->setupProcessing(setup) != kResultOk || instance.component->setActive(true) != kResultOk)
        failure = "the VST 3 processor refused its setup";
    else
        instance.processor->setProcessing(true);
}

Vst3Reference::~Vst3Reference()
{
    if (failure.empty()) {
        instance.processor->setProcessing(false);
        instance.component->setActive(false);
    }
    instance.destroy();
}

template <typename Sample>
void Vst3Reference::process(BlockAudio<Sample>& audio, const std::vector<Vst3Point>& points,
                            const std::vector<std::int32_t>& noteOns, ProcessContext* context)
{
    Sample* inPtrs[2] = {audio.inL.data(), audio.inR.data()};
    Sample* sidePtrs[1] = {audio.side.data()};
    Sample* outPtrs[2] = {audio.outL.data(), audio.outR.data()};
    AudioBusBuffers inputs[2]{};
    inputs[0].numChannels = 2;
    setBuffers(inputs[0], inPtrs);
    inputs[1].numChannels = 1;
    setBuffers(inputs[1], sidePtrs);
    AudioBusBuffers output{};
    output.numChannels = 2;
    setBuffers(output, outPtrs);

    in.clearQueue();
    for (const Vst3Point& p : points) {
        int32 index = 0;
        if (IParamValueQueue* q = in.addParameterData(p.tag, index))
            q->addPoint(p.offset, p.value, index);
    }
    out.clearQueue();
    events.clear();
    for (const std::int32_t offset : noteOns) {
        Event e{};
        e.type = Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = 60;
        e.noteOn.velocity = 1.0f;
        events.addEvent(e);
    }

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = static_cast<int32>(audio.outL.size());
    data.numInputs = audio.side.empty() ? 1 : 2;
    data.inputs = inputs;
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    data.inputEvents = noteOns.empty() ? nullptr : &events;
    data.processContext = context;
    instance.processor->process(data);

    for (int32 q = 0; q < out.getParameterCount(); ++q) {
        IParamValueQueue* queue = out.getParameterData(q);
        int32 offset = 0;
        if (queue && queue->getPointCount() > 0)
            queue->getPoint(queue->getPointCount() - 1, offset, lastMeter);
    }
}

template void Vst3Reference::process(BlockAudio<float>&, const std::vector<Vst3Point>&,
                                     const std::vector<std::int32_t>&, ProcessContext*);
template void Vst3Reference::process(BlockAudio<double>&, const std::vector<Vst3Point>&,
                                     const std::vector<std::int32_t>&, ProcessContext*);

Bytes Vst3Reference::processorState()
{
    const IPtr<Testing::BlobStream> s = owned(new Testing::BlobStream());
    instance.component->getState(s);
    return s->bytes();
}

Bytes Vst3Reference::controllerState()
{
    const IPtr<Testing::BlobStream> s = owned(new Testing::BlobStream());
    instance.controller->getState(s);
    return s->bytes();
}

bool Vst3Reference::setState(const Bytes& processorBlob, const Bytes& controllerBlob)
{
    return instance.component->setState(streamOf(processorBlob)) == kResultOk &&
           instance.controller->setComponentState(streamOf(processorBlob)) == kResultOk &&
           instance.controller->setState(streamOf(controllerBlob)) == kResultOk;
}

}  // namespace Sorvik::ClapHost
