// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik as a CLAP plug-in: one instance owns the plug-in's own VST 3
// processor and controller and speaks to them through their VST 3
// interfaces, so the sound, the values and the state are theirs. CLAP's
// calls become theirs here: the events of a block become parameter points
// at their offsets and Trigger note-ons, the transport a process context,
// the state stream their two blobs. The panel is the controller's own view;
// its edits reach the host as the output events of the next block or flush,
// and the values the host sets reach the panel on the gui's timer.
#pragma once

#include "clap_adapter/audio_claim.h"
#include "clap_adapter/block_events.h"
#include "clap_adapter/edit_queue.h"
#include "clap_adapter/fd_service.h"
#include "clap_adapter/gui.h"
#include "clap_adapter/modulation.h"
#include "clap_adapter/panel_edits.h"
#include "clap_adapter/state_stream.h"
#include "clap_adapter/thread_check.h"
#include "controller/controller.h"
#include "panel/control_menu.h"
#include "processor/processor.h"
#include "processor/state_exchange.h"

#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/host.h"
#include "clap/plugin.h"
#include "clap/process.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sorvik::Clap {

class Plugin {
public:
    Plugin(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor);
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const clap_plugin_t* clapPlugin() const { return &plugin; }
    static Plugin& of(const clap_plugin_t* p) { return *static_cast<Plugin*>(p->plugin_data); }

    // The plug-in's calls (plugin.h), on the threads CLAP names.
    bool init();
    void destroy();
    bool activate(double sampleRate, std::uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process(const clap_process_t& process);

    // The params extension. Values are CLAP's: a continuous parameter's
    // normalized value (so a modulation amount is an offset on it), a
    // stepped one's index.
    std::uint32_t paramCount() const;
    bool paramInfo(std::uint32_t index, clap_param_info_t& info) const;
    bool paramValue(clap_id id, double& value) const;
    bool valueToText(clap_id id, double value, char* display, std::uint32_t size);
    bool textToValue(clap_id id, const char* display, double& value);
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);

    // The state extension; with state-context, a preset's state holds the
    // values alone, and loading one keeps the look.
    bool save(const clap_ostream_t* stream, bool withLook = true);
    bool load(const clap_istream_t* stream, bool withLook = true);
    // The preset-load extension: a factory preset by its name (location
    // kind PLUGIN) or a .vstpreset file, read as sorvik-render reads one;
    // the host is told which, or why not.
    bool loadPreset(std::uint32_t kind, const char* location, const char* key);

    // The tail extension: the processor's, in samples.
    std::uint32_t tailSamples() const { return processor->getTailSamples(); }
    // The audio-ports-activation extension, while deactivated: the
    // side-chain switched off or on; the main ports stay on.
    bool setPortActive(bool isInput, std::uint32_t index, bool active);

    // The buses as the processor declares them, for the port extensions.
    bool busInfo(Steinberg::Vst::MediaType type, bool input, std::uint32_t index, Steinberg::Vst::BusInfo& info) const;

    // The context-menu extension: Sorvik's entries for a parameter's menu
    // at the host's value, and one of them chosen (false for an action the
    // menu has not).
    std::vector<Panel::MenuEntry> menuEntries(std::uint32_t tag) const;
    bool performMenuAction(std::uint32_t tag, std::uint32_t action);

    // The param-indication extension: the controller's marks for a
    // parameter, null for a tag that is none.
    Indication* indication(std::uint32_t tag);

    // The gui extension (gui.h): one panel at most, null until created.
    bool createGui(const char* api, bool floating);
    void destroyGui();
    Gui* gui() const { return panel.get(); }
    // The timer-support extension: the gui's timer.
    void onTimer(clap_id id);
    // The posix-fd-support extension: the descriptors watched for the panel
    // (and whatever else needs one) through the host's loop.
    FdService& descriptors() { return fds; }

private:
    void takeLoadedBase();
    // Both blobs read through before either owner gets one.
    bool loadBlobs(StateBlobs& blobs);
    void readEvents(const clap_input_events_t* in, std::uint32_t frames);
    void readEvent(const clap_event_header_t& header, std::int32_t offset);
    void noteOn(const clap_event_header_t& header, std::int32_t offset);
    void reserve(std::size_t frames);
    void runProcessor(const clap_process_t* process, std::uint32_t frames);
    bool setBuffers(const clap_process_t& process);
    // The panel's queued edits into this block at offset 0, and out to the
    // host as gestures and values.
    void takePanelEdits(const clap_output_events_t* out);
    // The values the host has set (and the meter) onto the controller, for
    // the panel to show.
    void followHost();
    void tickPanel();

    clap_plugin_t plugin{};
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;
    ThreadCheck threads;
    Steinberg::IPtr<Processor> processor;
    Steinberg::IPtr<Controller> controller;

    // Audio side: the block's points and notes, and base plus modulation,
    // under the claim (audio_claim.h).
    std::atomic_flag audioSide;
    BlockChanges changes;
    TriggerList notes;
    MeterChanges meterOut;
    Modulation modulation{Mini::defaults()};
    bool baseChanged = false;
    std::array<Steinberg::Vst::AudioBusBuffers, 2> inputs{};
    Steinberg::Vst::AudioBusBuffers output{};
    Steinberg::Vst::ProcessContext context{};

    // The base between the threads: a loaded set to the audio side, the
    // values it uses back to the main thread.
    StateExchange base{Mini::defaults()};
    std::atomic<double> meter{Mini::meterDefault};

    // The panel's edits on their way to the audio side, and the serial of
    // the last one handed on (stored once its block's values are published).
    EditQueue panelQueue;
    PanelEdits panelEdits{panelQueue};
    std::atomic<std::uint64_t> handedOn{0};
    // Edits up to this serial were made before the state the host loaded
    // last: their values are dropped rather than laid over it.
    std::atomic<std::uint64_t> staleThrough{0};
    std::uint64_t takenSerial = 0;  // audio side
    // Declared before the panel, whose watches it outlives.
    FdService fds;
    std::unique_ptr<Gui> panel;

    double sampleRate = 44100.0;
    // Set while deactivated only, so the audio side reads it unshared.
    bool sideChainOn = true;
    bool active = false;
    bool processing = false;
};

// The C table's calls, each handing over to the Plugin in plugin_data
// (plugin_calls.cpp).
void fillPluginCalls(clap_plugin_t& plugin);
// The gui and timer-support extensions' tables (gui_calls.cpp).
const void* guiExtension(const char* id);
// The remote-controls, context-menu, param-indication and preset-load
// extensions' tables, under their stable and their draft ids.
const void* remoteControlsExtension(const char* id);
const void* contextMenuExtension(const char* id);
const void* paramIndicationExtension(const char* id);
const void* presetLoadExtension(const char* id);
// Tail, render, state-context, audio-ports-activation and note-name.
const void* smallExtension(const char* id);

}  // namespace Sorvik::Clap
