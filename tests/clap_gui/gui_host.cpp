// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_host.h"

#include "clap/ext/gui.h"
#include "clap/ext/state.h"
#include "clap/ext/timer-support.h"

#include <algorithm>
#include <cstring>

namespace Sorvik::ClapGui {

void GuiHost::fire(clap_id id) const
{
    const auto* ext =
        plugin ? static_cast<const clap_plugin_timer_support_t*>(plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT))
               : nullptr;
    if (ext && std::find(registered.begin(), registered.end(), id) != registered.end())
        ext->on_timer(plugin, id);
}

GuiHost& guiHost()
{
    static GuiHost host;
    return host;
}

void resetGuiHost()
{
    GuiHost& h = guiHost();
    for (const clap_id id : h.registered)
        if (h.platform)
            h.platform->stopTimer(id);
    HostPlatform* const platform = h.platform;
    h = GuiHost{};
    h.platform = platform;
}

namespace {

clap_id nextTimer = 1;

bool registerTimer(const clap_host_t*, std::uint32_t periodMs, clap_id* id)
{
    GuiHost& h = guiHost();
    if (!id || !h.platform || !h.platform->startTimer(nextTimer, periodMs))
        return false;
    *id = nextTimer++;
    h.registered.push_back(*id);
    return true;
}

bool unregisterTimer(const clap_host_t*, clap_id id)
{
    GuiHost& h = guiHost();
    const auto found = std::find(h.registered.begin(), h.registered.end(), id);
    if (found == h.registered.end())
        return false;
    h.registered.erase(found);
    if (h.platform)
        h.platform->stopTimer(id);
    return true;
}

bool requestResize(const clap_host_t*, std::uint32_t width, std::uint32_t height)
{
    GuiHost& h = guiHost();
    ++h.resizeRequests;
    if (h.platform)
        h.platform->resizeFrame(width, height);
    return true;
}

const clap_host_timer_support_t timerSupport{registerTimer, unregisterTimer};
const clap_host_gui_t gui{
    [](const clap_host_t*) {},
    requestResize,
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*, bool) {},
};
const clap_host_state_t state{[](const clap_host_t*) { ++guiHost().dirtyMarks; }};

}  // namespace

const void* guiHostExtension(const char* id)
{
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerSupport;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &gui;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0)
        return &state;
    return nullptr;
}

}  // namespace Sorvik::ClapGui
