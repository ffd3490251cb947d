// SPDX-License-Identifier: GPL-3.0-or-later
// CLAP's C tables of the plug-in and its extensions, each entry handing the
// call to the instance behind it.
#include "clap_adapter/plugin.h"
#include "params/utf8.h"

#include "clap/ext/audio-ports.h"
#include "clap/ext/latency.h"
#include "clap/ext/note-ports.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cstring>

namespace Sorvik::Clap {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

Plugin& self(const clap_plugin_t* p) { return Plugin::of(p); }

void nameOf(const BusInfo& bus, char* out, std::size_t size) { utf16ToUtf8(bus.name, 128, out, size); }

// The processor's audio buses: the main input and output pair up for
// processing in place; the side-chain stands alone. One sample size for all.
bool audioPort(const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    BusInfo bus{};
    if (!info || !self(p).busInfo(kAudio, isInput, index, bus))
        return false;
    *info = clap_audio_port_info_t{};
    info->id = index;
    nameOf(bus, info->name, sizeof info->name);
    info->flags = CLAP_AUDIO_PORT_SUPPORTS_64BITS | CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE;
    if (bus.busType == kMain)
        info->flags |= CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = static_cast<std::uint32_t>(bus.channelCount);
    info->port_type = bus.channelCount == 1 ? CLAP_PORT_MONO : bus.channelCount == 2 ? CLAP_PORT_STEREO : nullptr;
    info->in_place_pair = bus.busType == kMain ? 0 : CLAP_INVALID_ID;
    return true;
}

std::uint32_t audioPortCount(const clap_plugin_t* p, bool isInput)
{
    std::uint32_t n = 0;
    BusInfo bus{};
    while (self(p).busInfo(kAudio, isInput, n, bus))
        ++n;
    return n;
}

// The Trigger bus: note-ons in CLAP's own events or as MIDI.
bool notePort(const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_note_port_info_t* info)
{
    BusInfo bus{};
    if (!info || !isInput || !self(p).busInfo(kEvent, true, index, bus))
        return false;
    *info = clap_note_port_info_t{};
    info->id = index;
    info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
    info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
    nameOf(bus, info->name, sizeof info->name);
    return true;
}

std::uint32_t notePortCount(const clap_plugin_t* p, bool isInput)
{
    BusInfo bus{};
    return isInput && self(p).busInfo(kEvent, true, 0, bus) ? 1 : 0;
}

const clap_plugin_params_t paramsExtension{
    [](const clap_plugin_t* p) { return self(p).paramCount(); },
    [](const clap_plugin_t* p, std::uint32_t index, clap_param_info_t* info) {
        return info && self(p).paramInfo(index, *info);
    },
    [](const clap_plugin_t* p, clap_id id, double* value) { return value && self(p).paramValue(id, *value); },
    [](const clap_plugin_t* p, clap_id id, double value, char* display, std::uint32_t size) {
        return self(p).valueToText(id, value, display, size);
    },
    [](const clap_plugin_t* p, clap_id id, const char* display, double* value) {
        return value && self(p).textToValue(id, display, *value);
    },
    [](const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) {
        self(p).flush(in, out);
    },
};

const clap_plugin_audio_ports_t audioPortsExtension{audioPortCount, audioPort};
const clap_plugin_note_ports_t notePortsExtension{notePortCount, notePort};
const clap_plugin_state_t stateExtension{
    [](const clap_plugin_t* p, const clap_ostream_t* stream) { return self(p).save(stream); },
    [](const clap_plugin_t* p, const clap_istream_t* stream) { return self(p).load(stream); },
};
const clap_plugin_latency_t latencyExtension{[](const clap_plugin_t*) -> std::uint32_t { return 0; }};

const void* extension(const char* id)
{
    if (!id)
        return nullptr;
    const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
    if (is(CLAP_EXT_PARAMS))
        return &paramsExtension;
    if (is(CLAP_EXT_AUDIO_PORTS))
        return &audioPortsExtension;
    if (is(CLAP_EXT_NOTE_PORTS))
        return &notePortsExtension;
    if (is(CLAP_EXT_STATE))
        return &stateExtension;
    if (is(CLAP_EXT_LATENCY))
        return &latencyExtension;
    if (const void* pages = remoteControlsExtension(id))
        return pages;
    if (const void* menu = contextMenuExtension(id))
        return menu;
    if (const void* marks = paramIndicationExtension(id))
        return marks;
    if (const void* presets = presetLoadExtension(id))
        return presets;
    if (const void* small = smallExtension(id))
        return small;
    return guiExtension(id);
}

}  // namespace

void fillPluginCalls(clap_plugin_t& plugin)
{
    // Nothing may throw into the host: a failed allocation fails the init.
    plugin.init = [](const clap_plugin_t* p) {
        try {
            return self(p).init();
        } catch (...) {
            return false;
        }
    };
    plugin.destroy = [](const clap_plugin_t* p) { self(p).destroy(); };
    plugin.activate = [](const clap_plugin_t* p, double rate, std::uint32_t, std::uint32_t maxFrames) {
        return self(p).activate(rate, maxFrames);
    };
    plugin.deactivate = [](const clap_plugin_t* p) { self(p).deactivate(); };
    plugin.start_processing = [](const clap_plugin_t* p) { return self(p).startProcessing(); };
    plugin.stop_processing = [](const clap_plugin_t* p) { self(p).stopProcessing(); };
    plugin.reset = [](const clap_plugin_t* p) { self(p).reset(); };
    plugin.process = [](const clap_plugin_t* p, const clap_process_t* process) -> clap_process_status {
        return process ? self(p).process(*process) : CLAP_PROCESS_ERROR;
    };
    plugin.get_extension = [](const clap_plugin_t*, const char* id) { return extension(id); };
    plugin.on_main_thread = [](const clap_plugin_t*) {};
}

}  // namespace Sorvik::Clap
