// SPDX-License-Identifier: GPL-3.0-or-later
// The preset-load extension: the presets the discovery factory lists
// (preset_discovery.h), loaded as a VST 3 host loads a .vstpreset: the
// file's component state to the processor and the controller, then its
// controller state, through the reader sorvik-render uses. A factory preset
// is its factory file, made from the preset table.
#include "clap_adapter/clap_1_2.h"
#include "clap_adapter/plugin.h"
#include "factory_presets.h"
#include "params/presets.h"
#include "preset_file.h"

#include <cassert>
#include <cstring>
#include <string>

namespace Sorvik::Clap {

namespace {

std::optional<Presets::Bytes> presetBytes(std::uint32_t kind, const char* location, const char* key, std::string& error)
{
    if (kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) {
        for (const Preset& preset : Mini::presets)
            if (key && preset.name() == key)
                return Presets::factoryPresetFile(preset);
        error = "no factory preset of that name";
        return std::nullopt;
    }
    if (kind == CLAP_PRESET_DISCOVERY_LOCATION_FILE && location)
        return Presets::readFile(location, error);
    error = "no such preset location";
    return std::nullopt;
}

const clap_plugin_preset_load_t table{
    [](const clap_plugin_t* p, std::uint32_t kind, const char* location, const char* key) {
        return Plugin::of(p).loadPreset(kind, location, key);
    },
};

}  // namespace

bool Plugin::loadPreset(std::uint32_t kind, const char* location, const char* key)
{
    assert(threads.main());
    std::string error;
    std::optional<Presets::PresetStates> states;
    if (const std::optional<Presets::Bytes> file = presetBytes(kind, location, key, error))
        states = Presets::presetStates(*file, error);
    StateBlobs blobs;
    if (states)
        blobs = {std::move(states->component), std::move(states->controller)};
    const bool loaded = states && loadBlobs(blobs);
    if (!loaded && error.empty())
        error = "the plug-in refuses its state";
    const auto* hostPresets =
        host && host->get_extension
            ? static_cast<const clap_host_preset_load_t*>(host->get_extension(host, CLAP_EXT_PRESET_LOAD))
            : nullptr;
    if (!hostPresets)
        hostPresets =
            host && host->get_extension
                ? static_cast<const clap_host_preset_load_t*>(host->get_extension(host, CLAP_EXT_PRESET_LOAD_COMPAT))
                : nullptr;
    if (hostPresets && loaded && hostPresets->loaded)
        hostPresets->loaded(host, kind, location, kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ? key : nullptr);
    if (hostPresets && !loaded && hostPresets->on_error)
        hostPresets->on_error(host, kind, location, key, 0, error.c_str());
    return loaded;
}

// The draft id's interface is the same.
const void* presetLoadExtension(const char* id)
{
    return std::strcmp(id, CLAP_EXT_PRESET_LOAD) == 0 || std::strcmp(id, CLAP_EXT_PRESET_LOAD_COMPAT) == 0 ? &table
                                                                                                           : nullptr;
}

}  // namespace Sorvik::Clap
