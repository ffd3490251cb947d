// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_host.h"

#include "module_loader.h"
#include "params/params.h"
#include "preset_file.h"
#include "render_error.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"
#include "public.sdk/source/vst/hosting/plugprovider.h"
#include "public.sdk/source/vst/hosting/processdata.h"
#include "public.sdk/source/vst/utility/memoryibstream.h"
#include "public.sdk/source/vst/utility/stringconvert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

namespace Sorvik::Render {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

template <typename Object>
std::vector<std::uint8_t> stateOf(Object* object)
{
    auto stream = owned(new MemoryStream());
    if (object->getState(stream) != kResultOk)
        return {};
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream->getData());
    return {data, data + stream->getSize()};
}

bool sameTitle(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

struct PluginHost::Impl {
    // Declared in teardown order, last first: the module must outlive every
    // object it made.
    VST3::Hosting::Module::Ptr module;
    IPtr<HostApplication> hostContext;
    std::ostringstream providerErrors;
    IPtr<PlugProvider> provider;
    IPtr<IComponent> component;
    IPtr<IEditController> controller;
    FUnknownPtr<IAudioProcessor> processor;
    std::vector<ParameterDesc> params;

    int32 sideChainBus = -1;
    bool active = false;
    bool processing = false;
    StreamLayout layout;
    HostProcessData data;
    ProcessContext context{};
    ParameterChanges inChanges{16};
    ParameterChanges outChanges{4};
    std::array<std::vector<double>, 2> in, out;
    std::vector<double> sc;

    void load(const std::string& bundlePath);
    void listParameters();
    void findSideChainBus();
    void arrange();
    void setBuffers();
    void queue(const std::vector<ParamPoint>& points);
    void flush(const std::vector<ParamPoint>& points);
    void setTransport(const HostTransport& transport);
};

void PluginHost::Impl::load(const std::string& bundlePath)
{
    std::string error;
    module = loadModule(bundlePath, error);
    if (!module)
        throw RenderError("cannot load the bundle " + bundlePath + ": " + oneLine(error));

    const auto classes = module->getFactory().classInfos();
    const auto audioClass = std::find_if(classes.begin(), classes.end(), [](const VST3::Hosting::ClassInfo& c) {
        return c.category() == kVstAudioEffectClass;
    });
    if (audioClass == classes.end())
        throw RenderError("the bundle " + bundlePath + " has no audio processor class");

    hostContext = owned(new HostApplication);
    PluginContextFactory::instance().setPluginContext(hostContext);
    PlugProvider::setErrorStream(&providerErrors);
    provider = owned(new PlugProvider(module->getFactory(), *audioClass, true));
    if (!provider->initialize() || !provider->getComponentPtr() || !provider->getControllerPtr())
        throw RenderError("the bundle " + bundlePath + " did not make its processor and controller" +
                          (providerErrors.str().empty() ? "" : ": " + oneLine(providerErrors.str())));
    component = provider->getComponentPtr();
    controller = provider->getControllerPtr();
    processor = FUnknownPtr<IAudioProcessor>(component);
    if (!processor)
        throw RenderError("the bundle " + bundlePath + ": its component is not an audio processor");

    // What a DAW does after creating the pair: the controller learns the
    // processor's state.
    ResizableMemoryIBStream state;
    if (component->getState(&state) == kResultOk) {
        state.rewind();
        controller->setComponentState(&state);
    }
    listParameters();
    findSideChainBus();
}

void PluginHost::Impl::listParameters()
{
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != kResultOk)
            continue;
        ParameterDesc desc;
        desc.id = info.id;
        desc.title = VST3::StringConvert::convert(info.title);
        desc.units = VST3::StringConvert::convert(info.units);
        desc.stepCount = info.stepCount;
        desc.defaultValue = info.defaultNormalizedValue;
        desc.readOnly = (info.flags & ParameterInfo::kIsReadOnly) != 0;
        desc.hidden = (info.flags & ParameterInfo::kIsHidden) != 0;
        desc.list = (info.flags & ParameterInfo::kIsList) != 0;
        params.push_back(desc);
    }
}

void PluginHost::Impl::findSideChainBus()
{
    const int32 count = component->getBusCount(kAudio, kInput);
    for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        if (component->getBusInfo(kAudio, kInput, i, info) == kResultOk && info.busType == kAux) {
            sideChainBus = i;
            return;
        }
    }
}

void PluginHost::Impl::arrange()
{
    const int32 inputCount = component->getBusCount(kAudio, kInput);
    std::vector<SpeakerArrangement> ins(static_cast<std::size_t>(std::max<int32>(inputCount, 1)), SpeakerArr::kMono);
    ins[0] = layout.monoInput ? SpeakerArr::kMono : SpeakerArr::kStereo;
    SpeakerArrangement outs[] = {SpeakerArr::kStereo};
    if (processor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs, 1) != kResultOk)
        throw RenderError(std::string("the plug-in refuses a ") + (layout.monoInput ? "mono" : "stereo") +
                          " input with a stereo output");
    if (layout.sideChain) {
        if (sideChainBus < 0 || component->activateBus(kAudio, kInput, sideChainBus, true) != kResultOk)
            throw RenderError("the plug-in has no side-chain bus to take --sidechain");
    }
    // A host activates an effect's event input when notes are routed to it.
    if (layout.events) {
        if (component->getBusCount(kEvent, kInput) < 1 || component->activateBus(kEvent, kInput, 0, true) != kResultOk)
            throw RenderError("the plug-in has no event input to take the note-ons of --trigger and --trigger-file");
    }
}

void PluginHost::Impl::setBuffers()
{
    const auto frames = static_cast<std::size_t>(layout.maxBlock);
    for (auto* buffers : {&in, &out})
        for (auto& channel : *buffers)
            channel.assign(frames, 0.0);
    sc.assign(frames, 0.0);

    data.prepare(*component, 0, kSample64);
    data.setChannelBuffer64(kInput, 0, 0, in[0].data());
    if (!layout.monoInput)
        data.setChannelBuffer64(kInput, 0, 1, in[1].data());
    if (layout.sideChain)
        data.setChannelBuffer64(kInput, sideChainBus, 0, sc.data());
    data.setChannelBuffer64(kOutput, 0, 0, out[0].data());
    data.setChannelBuffer64(kOutput, 0, 1, out[1].data());
    data.processMode = kOffline;
    data.inputParameterChanges = &inChanges;
    data.outputParameterChanges = &outChanges;
    context.sampleRate = layout.sampleRate;
}

void PluginHost::Impl::setTransport(const HostTransport& transport)
{
    const uint32 playing = transport.playing ? static_cast<uint32>(ProcessContext::kPlaying) : 0u;
    const uint32 cycle = transport.cycle ? static_cast<uint32>(ProcessContext::kCycleActive) : 0u;
    context.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid | playing | cycle;
    context.tempo = transport.tempo;
    context.projectTimeMusic = transport.beat;
    context.projectTimeSamples = transport.sample;
    context.cycleStartMusic = transport.cycleStart;
    context.cycleEndMusic = transport.cycleEnd;
}

void PluginHost::Impl::queue(const std::vector<ParamPoint>& points)
{
    inChanges.clearQueue();
    for (const ParamPoint& p : points) {
        int32 index = 0;
        if (IParamValueQueue* q = inChanges.addParameterData(p.id, index))
            q->addPoint(p.offset, p.value, index);
    }
}

void PluginHost::Impl::flush(const std::vector<ParamPoint>& points)
{
    queue(points);
    outChanges.clearQueue();
    // No audio: the SDK's way of handing over parameters while stopped.
    ProcessData flushData;
    flushData.processMode = kOffline;
    flushData.symbolicSampleSize = kSample64;
    flushData.numSamples = 0;
    flushData.inputParameterChanges = &inChanges;
    flushData.outputParameterChanges = &outChanges;
    processor->process(flushData);
}

PluginHost::PluginHost(const std::string& bundlePath) : impl(std::make_unique<Impl>()) { impl->load(bundlePath); }

PluginHost::~PluginHost()
{
    stop();
    PlugProvider::setErrorStream(nullptr);
}

const std::vector<ParameterDesc>& PluginHost::parameters() const { return impl->params; }

const ParameterDesc* PluginHost::findParameter(const std::string& title) const
{
    for (const ParameterDesc& p : impl->params)
        if (sameTitle(p.title, title))
            return &p;
    return nullptr;
}

std::optional<double> PluginHost::parseText(std::uint32_t id, const std::string& text) const
{
    std::u16string wide = VST3::StringConvert::convert(text);
    ParamValue value = 0.0;
    if (impl->controller->getParamValueByString(id, wide.data(), value) != kResultOk)
        return std::nullopt;
    return value;
}

std::string PluginHost::valueText(std::uint32_t id, double normalized) const
{
    String128 text{};
    if (impl->controller->getParamStringByValue(id, normalized, text) != kResultOk)
        return {};
    return VST3::StringConvert::convert(text);
}

double PluginHost::plainValue(std::uint32_t id, double normalized) const
{
    return impl->controller->normalizedParamToPlain(id, normalized);
}

void PluginHost::setControllerValue(std::uint32_t id, double normalized)
{
    impl->controller->setParamNormalized(id, normalized);
}

double PluginHost::controllerValue(std::uint32_t id) const { return impl->controller->getParamNormalized(id); }

void PluginHost::loadPreset(const std::vector<std::uint8_t>& file)
{
    if (const auto refused = Presets::loadPresetFile(file, impl->component, impl->controller))
        throw RenderError(*refused);
}

PlugInStates PluginHost::saveStates(const std::vector<ParamPoint>& points)
{
    Impl& s = *impl;
    for (const ParamPoint& p : points)
        s.controller->setParamNormalized(p.id, p.value);
    ProcessSetup setup{kOffline, kSample64, s.layout.maxBlock, s.layout.sampleRate};
    if (s.processor->setupProcessing(setup) != kResultOk || s.component->setActive(true) != kResultOk)
        throw RenderError("the plug-in does not set up to take its settings");
    s.flush(points);
    PlugInStates states{stateOf(s.component.get()), stateOf(s.controller.get())};
    s.component->setActive(false);
    if (states.component.empty())
        throw RenderError("the plug-in does not save its state");
    return states;
}

void PluginHost::start(const StreamLayout& layout, const std::vector<ParamPoint>& initial)
{
    Impl& s = *impl;
    s.layout = layout;
    s.arrange();
    if (s.processor->canProcessSampleSize(kSample64) != kResultTrue)
        throw RenderError("the plug-in cannot process 64-bit samples");
    ProcessSetup setup{kOffline, kSample64, layout.maxBlock, layout.sampleRate};
    if (s.processor->setupProcessing(setup) != kResultOk)
        throw RenderError("the plug-in refuses to process at " + std::to_string(layout.sampleRate) + " Hz");
    s.setBuffers();
    if (s.component->setActive(true) != kResultOk)
        throw RenderError("the plug-in does not activate");
    s.active = true;
    s.flush(initial);
    s.processor->setProcessing(true);
    s.processing = true;
}

double* PluginHost::input(int channel) { return impl->in[static_cast<std::size_t>(channel)].data(); }
double* PluginHost::sideChain() { return impl->sc.data(); }
const double* PluginHost::output(int channel) const { return impl->out[static_cast<std::size_t>(channel)].data(); }

std::optional<double> PluginHost::process(std::int32_t frames, const std::vector<ParamPoint>& points,
                                          const std::optional<HostTransport>& transport, IEventList* events)
{
    Impl& s = *impl;
    s.queue(points);
    s.outChanges.clearQueue();
    s.data.numSamples = frames;
    s.data.inputEvents = events;
    s.data.processContext = transport ? &s.context : nullptr;
    if (transport)
        s.setTransport(*transport);
    s.processor->process(s.data);

    // Forward what the processor reports to the controller, as a DAW does;
    // the last point of the meter's queue is its value after the block.
    std::optional<double> meter;
    for (int32 i = 0; i < s.outChanges.getParameterCount(); ++i) {
        IParamValueQueue* q = s.outChanges.getParameterData(i);
        const int32 count = q ? q->getPointCount() : 0;
        if (count == 0)
            continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        if (q->getPoint(count - 1, offset, value) != kResultOk)
            continue;
        s.controller->setParamNormalized(q->getParameterId(), value);
        if (q->getParameterId() == ControlMeter)
            meter = value;
    }
    return meter;
}

void PluginHost::stop()
{
    Impl& s = *impl;
    if (s.processing)
        s.processor->setProcessing(false);
    s.processing = false;
    if (s.active)
        s.component->setActive(false);
    s.active = false;
}

}  // namespace Sorvik::Render
