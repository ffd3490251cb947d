// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/plugin.h"

#include "clap_adapter/host_transport.h"
#include "editor/view.h"
#include "params/params.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cassert>

namespace Sorvik::Clap {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
// Points a parameter a block, and note-ons a block, the storage holds at
// most: one a frame of blocks up to this long. Longer blocks keep every
// point's time but may merge the last ones of a very busy parameter.
constexpr std::size_t maxReservedFrames = 1 << 16;
}  // namespace

Plugin::Plugin(const clap_host_t* h, const clap_plugin_descriptor_t* descriptor) : host(h)
{
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    fillPluginCalls(plugin);
}

bool Plugin::init()
{
    threads.attach(host);
    assert(threads.main());
    fds.attach(host);
    if (host && host->get_extension)
        hostParams = static_cast<const clap_host_params_t*>(host->get_extension(host, CLAP_EXT_PARAMS));
    processor = owned(new Processor());
    controller = owned(new Controller(&Editor::makeView, PluginFormat::Clap));
    if (processor->initialize(nullptr) != kResultOk || controller->initialize(nullptr) != kResultOk)
        return false;
    panelEdits.attach(host);
    controller->setComponentHandler(&panelEdits);
    // The VST 3 buses as CLAP's ports: the stereo main pair, the side-chain
    // and the Trigger note-ons, all in use.
    SpeakerArrangement ins[2] = {SpeakerArr::kStereo, SpeakerArr::kMono};
    SpeakerArrangement outs[1] = {SpeakerArr::kStereo};
    processor->setBusArrangements(ins, 2, outs, 1);
    processor->activateBus(kAudio, kInput, 1, true);
    processor->activateBus(kEvent, kInput, 0, true);
    // A flush before activation needs a point a parameter.
    reserve(1);
    return true;
}

void Plugin::destroy()
{
    assert(threads.main());
    // A host may destroy the instance with its panel still open.
    destroyGui();
    if (active)
        deactivate();
    if (controller) {
        controller->setComponentHandler(nullptr);
        controller->terminate();
    }
    if (processor)
        processor->terminate();
    delete this;
}

void Plugin::reserve(std::size_t frames)
{
    const std::size_t capacity = std::clamp<std::size_t>(frames, 1, maxReservedFrames);
    changes.reserve(capacity);
    notes.reserve(capacity);
}

bool Plugin::activate(double rate, std::uint32_t maxFrames)
{
    assert(threads.main());
    if (active || !(rate > 0.0))
        return false;
    reserve(maxFrames);
    sampleRate = rate;
    ProcessSetup setup{kRealtime, kSample32, static_cast<int32>(std::min<std::uint32_t>(maxFrames, 1u << 30)), rate};
    if (processor->setupProcessing(setup) != kResultOk)
        return false;
    processor->setActive(true);
    active = true;
    return true;
}

void Plugin::deactivate()
{
    assert(threads.main());
    if (!active)
        return;
    // Some hosts deactivate without stopping first; the processor is told
    // both, in the order VST 3 hosts follow.
    if (processing)
        stopProcessing();
    processor->setActive(false);
    active = false;
}

bool Plugin::setPortActive(bool isInput, std::uint32_t index, bool on)
{
    assert(threads.main());
    if (active)
        return false;
    if (isInput && index == 1) {
        sideChainOn = on;
        processor->activateBus(kAudio, kInput, 1, on);
        return true;
    }
    // The main pair always carries the audio.
    return index == 0 && on;
}

bool Plugin::startProcessing()
{
    assert(threads.audio());
    if (!active)
        return false;
    processor->setProcessing(true);
    processing = true;
    return true;
}

void Plugin::stopProcessing()
{
    if (!processing)
        return;
    processor->setProcessing(false);
    processing = false;
}

// The processor starts over when its processing is switched on: the same
// for a reset, without leaving processing.
void Plugin::reset()
{
    assert(threads.audio());
    if (processing)
        processor->setProcessing(true);
}

// A state loaded on the main thread reaches the processor at the start of
// its next block, and the base here at the start of the same block: the
// modulation still in force goes on top of the loaded values at frame 0.
void Plugin::takeLoadedBase()
{
    if (!base.hasNewPost())
        return;
    ParamValues loaded;
    if (!base.takePosted(loaded))
        return;
    modulation.load(loaded);
    baseChanged = true;
    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
        if (modulation.modulated(tag))
            changes.add(tag, 0, modulation.target(tag));
}

clap_process_status Plugin::process(const clap_process_t& p)
{
    assert(threads.audio());
    const AudioClaim claim(audioSide);
    changes.clear();
    notes.clear();
    takeLoadedBase();
    takePanelEdits(p.out_events);
    readEvents(p.in_events, p.frames_count);
    runProcessor(&p, p.frames_count);
    return CLAP_PROCESS_CONTINUE;
}

// Between blocks too, while processing: the host's values take effect at
// once, and a save made after it has them. It should come on the audio
// thread while active; one from any other thread is served all the same.
void Plugin::flush(const clap_input_events_t* in, const clap_output_events_t* out)
{
    const AudioClaim claim(audioSide);
    changes.clear();
    notes.clear();
    takeLoadedBase();
    takePanelEdits(out);
    readEvents(in, 0);
    runProcessor(nullptr, 0);
}

}  // namespace Sorvik::Clap
