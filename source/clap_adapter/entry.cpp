// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry: CLAP's plugin factory with Sorvik's one descriptor,
// and the preset-discovery factory.
#include "clap_adapter/clap_1_2.h"
#include "clap_adapter/descriptor.h"
#include "clap_adapter/plugin.h"
#include "clap_adapter/preset_discovery.h"
#include "module/factory_info.h"

#include "clap/entry.h"
#include "clap/plugin-factory.h"
#include "clap/plugin-features.h"

#include <cstring>
#include <new>

namespace Sorvik::Clap {

namespace {

// The null ends the list, as the descriptor carries no count. The array is static because the
// descriptor keeps just a pointer to it.
const char* features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_STEREO, CLAP_PLUGIN_FEATURE_MIXING,
                          nullptr};

// Filled by position, so the order has to follow clap_plugin_descriptor_t: neighbouring strings
// that change places would still compile.
const clap_plugin_descriptor_t descriptor{
    CLAP_VERSION_INIT, pluginId, processorName, vendorName, "", "", "", pluginVersion, "Stereo auto-panner", features,
};

const clap_plugin_t* createPlugin(const clap_plugin_factory_t*, const clap_host_t* host, const char* id)
{
    // The order matters: null pointers are ruled out before strcmp and before the host's version
    // is read.
    if (!host || !id || std::strcmp(id, pluginId) != 0 || !clap_version_is_compatible(host->clap_version))
        return nullptr;
    // When memory runs out this gives null, which the host can handle, instead of an exception
    // crossing the C interface.
    auto* plugin = new (std::nothrow) Plugin(host, &descriptor);
    return plugin ? plugin->clapPlugin() : nullptr;
}

// The count and the index test belong together: a second descriptor needs both changed, and
// createPlugin's id check too.
const clap_plugin_factory_t factory{
    [](const clap_plugin_factory_t*) -> std::uint32_t { return 1; },
    [](const clap_plugin_factory_t*, std::uint32_t index) { return index == 0 ? &descriptor : nullptr; },
    createPlugin,
};

}  // namespace

}  // namespace Sorvik::Clap

// The module holds nothing of its own between init and deinit.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    // By position: version, init, deinit, get_factory.
    CLAP_VERSION_INIT,
    [](const char*) { return true; },
    []() {},
    [](const char* id) -> const void* {
        // strcmp must not be given null.
        if (!id)
            return nullptr;
        if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &Sorvik::Clap::factory;
        // The draft id's interface is the same.
        if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
            std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
            return &Sorvik::Clap::presetDiscoveryFactory;
        // An unknown id is an ordinary question from a host, answered with null.
        return nullptr;
    },
};
