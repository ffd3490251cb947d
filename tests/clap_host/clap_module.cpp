// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/clap_module.h"

#include "clap/ext/params.h"
#include "clap/ext/thread-check.h"

#include <cstring>

namespace Sorvik::ClapHost {

namespace {

const clap_host_thread_check_t threadCheck{
    [](const clap_host_t*) { return true; },
    [](const clap_host_t*) { return true; },
};

int rescans = 0;
int flushes = 0;
ExtensionLookup extra = nullptr;

const clap_host_params_t params{
    [](const clap_host_t*, clap_param_rescan_flags flags) {
        if (flags & CLAP_PARAM_RESCAN_VALUES)
            ++rescans;
    },
    [](const clap_host_t*, clap_id, clap_param_clear_flags) {},
    [](const clap_host_t*) { ++flushes; },
};

const clap_host_t host{
    CLAP_VERSION_INIT,
    nullptr,
    "Sorvik test host",
    "Sorvik DSP",
    "",
    "1",
    [](const clap_host_t*, const char* id) -> const void* {
        if (!id)
            return nullptr;
        if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0)
            return &threadCheck;
        if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
            return &params;
        return extra ? extra(id) : nullptr;
    },
    [](const clap_host_t*) {},
    [](const clap_host_t*) {},
    [](const clap_host_t*) {},
};

}  // namespace

const clap_host_t* testHost() { return &host; }
int valueRescans() { return rescans; }
int flushRequests() { return flushes; }
void offerExtensions(ExtensionLookup more) { extra = more; }

ClapModule::ClapModule(const std::string& path) : library(path)
{
    if (library.loaded())
        watch = Torture::watchModuleAllocations(library.nativeHandle());
    entryPoint = static_cast<const clap_plugin_entry_t*>(library.symbol("clap_entry"));
    entered = entryPoint && entryPoint->init && entryPoint->init(path.c_str());
}

ClapModule::~ClapModule()
{
    if (entered)
        entryPoint->deinit();
}

const clap_plugin_factory_t* ClapModule::factory() const
{
    if (!entered)
        return nullptr;
    return static_cast<const clap_plugin_factory_t*>(entryPoint->get_factory(CLAP_PLUGIN_FACTORY_ID));
}

}  // namespace Sorvik::ClapHost
