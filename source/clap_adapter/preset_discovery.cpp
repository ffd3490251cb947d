// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/preset_discovery.h"

#include "clap_adapter/descriptor.h"
#include "clap_adapter/preset_folders.h"
#include "module/factory_info.h"
#include "params/presets.h"
#include "preset_file.h"

#include <cstring>
#include <new>
#include <string>

namespace Sorvik::Clap {

namespace {

// Lets a CLAP host's browser find presets without a plug-in instance. The host asks the factory
// for a provider through create, then init declares the file type and the places to look, and
// metadata reports the presets of one place through the host's receiver. Presets inside the
// plug-in come from a table, while a file has to be read and parsed before it is listed. The
// callbacks are plain functions, so each provider's state travels in provider_data.
const clap_preset_discovery_provider_descriptor_t providerDescriptor{
    CLAP_VERSION_INIT,
    "dsp.sorvik.sorvik.presets",
    "Sorvik presets",
    vendorName,
};

const clap_universal_plugin_id_t sorvik{"clap", pluginId};

// One for each host's indexer: what it declared in init.
struct Provider {
    // Its address is what the host holds, so it lives exactly as long as the Provider around it.
    clap_preset_discovery_provider_t table{};
    const clap_preset_discovery_indexer_t* indexer = nullptr;
    // A member and not a local of init, so the path handed to declare_location stays valid after
    // init returns.
    std::string userFolder;
};

Provider& providerOf(const clap_preset_discovery_provider_t* p) { return *static_cast<Provider*>(p->provider_data); }

// The file type and the factory presets are required, so a refusal of either fails init; the user
// folder is optional, and its result is not looked at.
bool init(const clap_preset_discovery_provider_t* p)
{
    Provider& self = providerOf(p);
    const clap_preset_discovery_indexer_t& indexer = *self.indexer;
    const clap_preset_discovery_filetype_t filetype{"VST 3 preset", "Sorvik's settings as VST 3 hosts save them",
                                                    "vstpreset"};
    const clap_preset_discovery_location_t factory{CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, "Sorvik factory presets",
                                                   CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
    if (!indexer.declare_filetype || !indexer.declare_location || !indexer.declare_filetype(&indexer, &filetype) ||
        !indexer.declare_location(&indexer, &factory))
        return false;
    self.userFolder = Platform::userPresetFolder();
    if (!self.userFolder.empty()) {
        const clap_preset_discovery_location_t user{CLAP_PRESET_DISCOVERY_IS_USER_CONTENT, "Sorvik user presets",
                                                    CLAP_PRESET_DISCOVERY_LOCATION_FILE, self.userFolder.c_str()};
        indexer.declare_location(&indexer, &user);
    }
    return true;
}

bool factoryPresets(const clap_preset_discovery_metadata_receiver_t& receiver)
{
    for (const Preset& preset : Mini::presets) {
        const std::string name(preset.name());
        // The name is both label and load key: presetBytes in preset_load.cpp compares the key
        // with preset.name(), so the two must stay equal. A false return stops the listing, which
        // still counts as success.
        if (!receiver.begin_preset(&receiver, name.c_str(), name.c_str()))
            break;
        receiver.add_plugin_id(&receiver, &sorvik);
        receiver.set_flags(&receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    }
    return true;
}

// The file's name without its folder and its extension; the separators are
// ASCII, so a UTF-8 name is cut whole.
std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "Slow.Pan.vstpreset" gives "Slow.Pan". A dot in first place is
    // kept, or ".vstpreset" would become an empty name.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// A file is listed by its name, as VST 3 hosts list it, once it reads as
// a preset of Sorvik's.
bool filePreset(const char* location, const clap_preset_discovery_metadata_receiver_t& receiver)
{
    std::string error;
    const std::optional<Presets::Bytes> file = Presets::readFile(location, error);
    std::optional<Presets::PresetStates> states;
    if (file)
        states = Presets::presetStates(*file, error);
    // Reached both when the file cannot be read and when its bytes do not parse, so one report
    // covers both.
    if (!states) {
        receiver.on_error(&receiver, 0, error.c_str());
        return false;
    }
    const std::string name = nameOf(location);
    // The load key is null because a file holds a single preset, found by its location alone.
    if (receiver.begin_preset(&receiver, name.c_str(), nullptr))
        receiver.add_plugin_id(&receiver, &sorvik);
    return true;
}

bool metadata(const clap_preset_discovery_provider_t*, std::uint32_t kind, const char* location,
              const clap_preset_discovery_metadata_receiver_t* receiver)
{
    // Checked once here, so factoryPresets and filePreset call these without testing them.
    if (!receiver || !receiver->begin_preset || !receiver->add_plugin_id || !receiver->on_error || !receiver->set_flags)
        return false;
    if (kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN)
        return factoryPresets(*receiver);
    return kind == CLAP_PRESET_DISCOVERY_LOCATION_FILE && location && filePreset(location, *receiver);
}

const clap_preset_discovery_provider_t* create(const clap_preset_discovery_factory_t*,
                                               const clap_preset_discovery_indexer_t* indexer, const char* id)
{
    if (!indexer || !id || std::strcmp(id, providerDescriptor.id) != 0)
        return nullptr;
    // Running out of memory becomes a null return, since an exception must not cross the C
    // interface.
    auto* made = new (std::nothrow) Provider;
    if (!made)
        return nullptr;
    made->indexer = indexer;
    // Filled by position, in the order of the CLAP struct; the second entry is the pointer
    // providerOf casts back, and destroy deletes the whole Provider through it.
    made->table = {
        &providerDescriptor,
        made,
        init,
        [](const clap_preset_discovery_provider_t* p) { delete &providerOf(p); },
        metadata,
        [](const clap_preset_discovery_provider_t*, const char*) -> const void* { return nullptr; },
    };
    return &made->table;
}

}  // namespace

const clap_preset_discovery_factory_t presetDiscoveryFactory{
    [](const clap_preset_discovery_factory_t*) -> std::uint32_t { return 1; },
    [](const clap_preset_discovery_factory_t*, std::uint32_t index) {
        return index == 0 ? &providerDescriptor : nullptr;
    },
    create,
};

}  // namespace Sorvik::Clap
