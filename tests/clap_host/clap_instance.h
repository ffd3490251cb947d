// SPDX-License-Identifier: GPL-3.0-or-later
// One plug-in instance made through the factory, with the host's side of
// its lifecycle, its blocks and its extensions.
#pragma once

#include "clap_host/clap_module.h"
#include "clap_host/input_events.h"
#include "clap_host/output_events.h"

#include "clap/ext/audio-ports.h"
#include "clap/ext/latency.h"
#include "clap/ext/note-ports.h"
#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/plugin.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Sorvik::ClapHost {

using Bytes = std::vector<std::uint8_t>;

// The buffers of one block: main input, side-chain, main output.
template <typename Sample>
struct BlockAudio {
    std::vector<Sample> inL, inR, side, outL, outR;
};

class ClapInstance {
public:
    // Created and initialized; `plugin()` is null when either failed.
    explicit ClapInstance(const ClapModule& module);
    ~ClapInstance();
    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    const clap_plugin_t* plugin() const { return instance; }
    template <typename Extension>
    const Extension* extension(const char* id) const
    {
        return static_cast<const Extension*>(instance->get_extension(instance, id));
    }

    bool activate(double rate, std::uint32_t maxFrames = 4096);
    void deactivate() { instance->deactivate(instance); }
    bool start() { return instance->start_processing(instance); }
    void stop() { instance->stop_processing(instance); }
    // Destroys without any other call first, as a host may.
    void destroy();

    // One block over `audio` (outputs written in place); `events` null for
    // none. The side-chain port is handed over when `audio.side` has frames.
    template <typename Sample>
    clap_process_status process(BlockAudio<Sample>& audio, InputEvents* events,
                                const clap_event_transport_t* transport = nullptr);

    // A block exactly as the caller laid it out.
    clap_process_status processRaw(const clap_process_t& p) { return instance->process(instance, &p); }

    // Where the plug-in's output events of later blocks and flushes go;
    // null (the start) drops them.
    void recordOutput(OutputEvents* to) { recorder = to; }

    std::optional<double> value(clap_id id) const;
    void flush(InputEvents& events);
    std::optional<Bytes> save() const;
    bool load(const Bytes& bytes) const;
    // Through state-context, for a CLAP_STATE_CONTEXT_* kind of state.
    std::optional<Bytes> save(std::uint32_t context) const;
    bool load(const Bytes& bytes, std::uint32_t context) const;

private:
    const clap_plugin_t* instance = nullptr;
    std::int64_t steadyTime = 0;
    OutputEvents* recorder = nullptr;
};

}  // namespace Sorvik::ClapHost
