// SPDX-License-Identifier: GPL-3.0-or-later
// Hosts the Sorvik bundle the way a DAW does: the SDK's module loader, the
// factory, processor and controller (connected, the controller given the
// processor's state), bus arrangement, set-up, activation, and processing
// with parameter changes as queue points. Offline, 64-bit samples.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Steinberg::Vst {
class IEventList;
}

namespace Sorvik::Render {

struct ParameterDesc {
    std::uint32_t id = 0;
    std::string title;
    std::string units;
    std::int32_t stepCount = 0;
    double defaultValue = 0.0;
    bool readOnly = false;
    bool hidden = false;
    bool list = false;  // its values are names to choose from
};

struct ParamPoint {
    std::uint32_t id = 0;
    std::int32_t offset = 0;
    double value = 0.0;
};

// The two blobs a host keeps of the plug-in, as getState writes them.
struct PlugInStates {
    std::vector<std::uint8_t> component;
    std::vector<std::uint8_t> controller;
};

// The host transport of one block: the tempo, the song position of its
// first frame (in samples, and in beats as the host rounds them; moving
// while playing) and the loop, where one is on.
struct HostTransport {
    double tempo = 120.0;     // BPM
    double beat = 0.0;        // quarter notes
    std::int64_t sample = 0;  // the same place in samples
    bool playing = true;
    bool cycle = false;
    double cycleStart = 0.0;  // beats
    double cycleEnd = 0.0;
};

struct StreamLayout {
    double sampleRate = 48000.0;
    std::int32_t maxBlock = 512;
    bool monoInput = false;
    bool sideChain = false;
    bool events = false;  // note-ons to send: the event input is activated
};

class PluginHost {
public:
    // Loads the bundle and makes one initialized processor and controller;
    // throws RenderError with the reason.
    explicit PluginHost(const std::string& bundlePath);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // As the controller lists them.
    const std::vector<ParameterDesc>& parameters() const;
    // By title, any case; null if there is none.
    const ParameterDesc* findParameter(const std::string& title) const;

    // The controller's own text conversions; nullopt when it rejects a text.
    std::optional<double> parseText(std::uint32_t id, const std::string& text) const;
    std::string valueText(std::uint32_t id, double normalized) const;
    double plainValue(std::uint32_t id, double normalized) const;
    void setControllerValue(std::uint32_t id, double normalized);
    double controllerValue(std::uint32_t id) const;

    // Loads a checked preset file into the processor and the controller, as
    // a host loads a preset; throws RenderError with the plug-in's refusal.
    // Only before start().
    void loadPreset(const std::vector<std::uint8_t>& file);

    // The states the plug-in saves once `points` have reached it: the
    // processor gets them as a parameter flush (set up and active, not
    // processing), the controller as values. Only before start(); throws
    // RenderError if the plug-in refuses.
    PlugInStates saveStates(const std::vector<ParamPoint>& points);

    // Arranges the buses, sets up, activates, applies `initial` through a
    // parameter flush and starts processing; throws RenderError if the
    // plug-in refuses. The flush comes before processing starts, so the
    // first frame already runs with these values, without a glide.
    void start(const StreamLayout& layout, const std::vector<ParamPoint>& initial);

    // Buffers of the current block, maxBlock frames each.
    double* input(int channel);  // 0, and 1 for a stereo input
    double* sideChain();         // only with a side-chain
    const double* output(int channel) const;

    // Processes `frames` frames (at most maxBlock) with `points` (offsets in
    // the block, ascending per parameter), the transport, if any (else no
    // process context) and the block's input events, if any; returns the
    // Control meter value the processor reported for the block, if any.
    std::optional<double> process(std::int32_t frames, const std::vector<ParamPoint>& points,
                                  const std::optional<HostTransport>& transport = std::nullopt,
                                  Steinberg::Vst::IEventList* events = nullptr);

    // Stops processing and deactivates; also done by the destructor.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The bundle to load: `given` if not empty (as givenBundle makes it), else
// the first of the usual places that exists; throws RenderError when there
// is none.
std::string locateBundle(const std::string& given);

// A bundle folder the user named, as the loaders need it: absolute (Windows
// looks for a library named by a relative path along its DLL search order,
// not from the current folder), without "." and ".." steps, and without the
// trailing separator a shell puts after a folder (the bundle's name, and the
// library's in it, would be empty). Throws RenderError if it is no folder.
std::string givenBundle(const std::string& given);

}  // namespace Sorvik::Render
