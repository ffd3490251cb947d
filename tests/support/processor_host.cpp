// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processor_host.h"

#include "pluginterfaces/vst/vstspeaker.h"

namespace Sorvik::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

ProcessorHost::ProcessorHost(const HostSetup& s) : setup(s)
{
    proc = owned(new Processor());
    proc->initialize(nullptr);
    SpeakerArrangement ins[2] = {s.monoInput ? SpeakerArr::kMono : SpeakerArr::kStereo, SpeakerArr::kMono};
    SpeakerArrangement outs[1] = {SpeakerArr::kStereo};
    proc->setBusArrangements(ins, 2, outs, 1);
    proc->activateBus(kEvent, kInput, 0, true);  // as hosts do with a bus active by default
    ProcessSetup ps{kRealtime, s.sampleSize, 4096, s.sampleRate};
    proc->setupProcessing(ps);
    proc->setActive(true);
    proc->setProcessing(true);
}

ProcessorHost::~ProcessorHost()
{
    proc->setProcessing(false);
    proc->setActive(false);
    proc->terminate();
}

namespace {
template <typename Sample>
void setBuffers(AudioBusBuffers& bus, Sample** channels);
template <>
void setBuffers<float>(AudioBusBuffers& bus, float** channels)
{
    bus.channelBuffers32 = channels;
}
template <>
void setBuffers<double>(AudioBusBuffers& bus, double** channels)
{
    bus.channelBuffers64 = channels;
}
}  // namespace

template <typename Sample>
Block<Sample> ProcessorHost::run(const std::vector<Sample>& left, const std::vector<Sample>& right,
                                 const std::vector<Point>& points, const std::vector<Sample>* sideChain)
{
    const auto frames = static_cast<int32>(left.size());
    Block<Sample> block;
    block.left.assign(left.size(), Sample(-7));
    block.right.assign(left.size(), Sample(-7));

    std::vector<Sample> inL = left, inR = right, sc = sideChain ? *sideChain : std::vector<Sample>{};
    Sample* inPtrs[2] = {inL.data(), inR.data()};
    Sample* scPtrs[1] = {sc.data()};
    Sample* outPtrs[2] = {block.left.data(), block.right.data()};

    AudioBusBuffers inputs[2];
    inputs[0].numChannels = setup.monoInput ? 1 : 2;
    setBuffers(inputs[0], inPtrs);
    inputs[1].numChannels = 1;
    setBuffers(inputs[1], scPtrs);
    AudioBusBuffers outputs[1];
    outputs[0].numChannels = 2;
    outputs[0].silenceFlags = 3;
    setBuffers(outputs[0], outPtrs);

    inChanges.clearQueue();
    for (const Point& p : points) {
        int32 index = 0;
        if (IParamValueQueue* q = inChanges.addParameterData(p.tag, index))
            q->addPoint(p.offset, p.value, index);
    }
    outChanges.clearQueue();

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = setup.sampleSize;
    data.numSamples = frames;
    data.numInputs = sideChain ? 2 : 1;
    data.inputs = inputs;
    data.numOutputs = 1;
    data.outputs = outputs;
    data.inputParameterChanges = changesOverride ? changesOverride : &inChanges;
    changesOverride = nullptr;
    data.outputParameterChanges = &outChanges;
    data.processContext = processContext;
    data.inputEvents = !eventsOnce ? nullptr : eventsOverride ? eventsOverride : &events;
    eventsOnce = false;
    eventsOverride = nullptr;
    proc->process(data);

    for (int32 q = 0; q < outChanges.getParameterCount(); ++q) {
        IParamValueQueue* queue = outChanges.getParameterData(q);
        if (queue->getParameterId() != ControlMeter)
            continue;
        for (int32 i = 0; i < queue->getPointCount(); ++i) {
            MeterPoint m{};
            queue->getPoint(i, m.offset, m.value);
            block.meter.push_back(m);
        }
    }
    if (frames > 0 && outputs[0].silenceFlags != 0)
        block.meter.push_back({-1, -1.0});  // marks a silence flag left set
    return block;
}

template Block<float> ProcessorHost::run(const std::vector<float>&, const std::vector<float>&,
                                         const std::vector<Point>&, const std::vector<float>*);
template Block<double> ProcessorHost::run(const std::vector<double>&, const std::vector<double>&,
                                          const std::vector<Point>&, const std::vector<double>*);

Block<double> ProcessorHost::runConstant(int frames, double left, double right, const std::vector<Point>& points,
                                         double sideChain)
{
    const auto n = static_cast<std::size_t>(frames);
    const std::vector<double> sc(n, sideChain);
    return run<double>(std::vector<double>(n, left), std::vector<double>(n, right), points,
                       setup.sideChain ? &sc : nullptr);
}

void ProcessorHost::noteOnsOnce(const std::vector<std::int32_t>& offsets)
{
    events.clear();
    for (const std::int32_t offset : offsets) {
        Event e{};
        e.type = Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = 60;
        e.noteOn.velocity = 1.0f;
        events.addEvent(e);
    }
    eventsOnce = true;
}

void ProcessorHost::settle(const std::vector<Point>& points, int frames)
{
    runConstant(1, 0.0, 0.0, points);
    runConstant(frames, 0.0, 0.0);
}

}  // namespace Sorvik::Testing
