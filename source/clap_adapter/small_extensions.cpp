// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP 1.2 extensions that each say one thing: the tail (the VST 3
// processor's own), the render mode (offline is the same as real time),
// the state by context (a preset holds the sound, a project and a copy the
// look too), which audio ports are in use (the side-chain may be switched
// off, and is then absent), and the name of the Trigger port's notes.
#include "clap_adapter/clap_1_2.h"
#include "clap_adapter/plugin.h"

#include <cstring>

namespace Sorvik::Clap {

namespace {

Plugin& self(const clap_plugin_t* p) { return Plugin::of(p); }

const clap_plugin_tail_t tailTable{[](const clap_plugin_t* p) { return self(p).tailSamples(); }};

// Sorvik has no lookahead and no quality switch: nothing changes offline.
const clap_plugin_render_t renderTable{
    [](const clap_plugin_t*) { return false; },
    [](const clap_plugin_t*, clap_plugin_render_mode mode) {
        return mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE;
    },
};

const clap_plugin_state_context_t stateContextTable{
    [](const clap_plugin_t* p, const clap_ostream_t* stream, std::uint32_t context) {
        return self(p).save(stream, context != CLAP_STATE_CONTEXT_FOR_PRESET);
    },
    [](const clap_plugin_t* p, const clap_istream_t* stream, std::uint32_t context) {
        return self(p).load(stream, context != CLAP_STATE_CONTEXT_FOR_PRESET);
    },
};

const clap_plugin_audio_ports_activation_t portsActivationTable{
    [](const clap_plugin_t*) { return false; },
    [](const clap_plugin_t* p, bool isInput, std::uint32_t index, bool active, std::uint32_t) {
        return self(p).setPortActive(isInput, index, active);
    },
};

// Every note on the Trigger port does the same: it restarts the motion.
const clap_plugin_note_name_t noteNameTable{
    [](const clap_plugin_t*) -> std::uint32_t { return 1; },
    [](const clap_plugin_t*, std::uint32_t index, clap_note_name_t* name) {
        if (!name || index != 0)
            return false;
        *name = clap_note_name_t{};
        std::strncpy(name->name, "Trigger", sizeof name->name - 1);
        name->port = 0;
        name->key = -1;
        name->channel = -1;
        return true;
    },
};

}  // namespace

// The draft id's interface is the same as the stable one's.
const void* smallExtension(const char* id)
{
    const auto is = [id](const char* name) { return std::strcmp(id, name) == 0; };
    if (is(CLAP_EXT_TAIL))
        return &tailTable;
    if (is(CLAP_EXT_RENDER))
        return &renderTable;
    if (is(CLAP_EXT_STATE_CONTEXT))
        return &stateContextTable;
    if (is(CLAP_EXT_AUDIO_PORTS_ACTIVATION) || is(CLAP_EXT_AUDIO_PORTS_ACTIVATION_COMPAT))
        return &portsActivationTable;
    if (is(CLAP_EXT_NOTE_NAME))
        return &noteNameTable;
    return nullptr;
}

}  // namespace Sorvik::Clap
