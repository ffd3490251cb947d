// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_host.h"

#include "clap_adapter/clap_1_2.h"

#include "clap/ext/gui.h"
#include "clap/ext/state.h"
#include "clap/ext/timer-support.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Sorvik::ClapGui {

void GuiHost::fire(clap_id id) const
{
    const auto* ext =
        plugin ? static_cast<const clap_plugin_timer_support_t*>(plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT))
               : nullptr;
    if (ext && std::find(registered.begin(), registered.end(), id) != registered.end())
        ext->on_timer(plugin, id);
}

void GuiHost::ready(int fd)
{
    const auto* ext =
        plugin
            ? static_cast<const clap_plugin_posix_fd_support_t*>(plugin->get_extension(plugin, "clap.posix-fd-support"))
            : nullptr;
    if (ext && std::find(descriptors.begin(), descriptors.end(), fd) != descriptors.end()) {
        ++fdCalls;
        ext->on_fd(plugin, fd, CLAP_POSIX_FD_READ);
    }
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
    for (const int fd : h.descriptors)
        if (h.platform)
            h.platform->stopWatch(fd);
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

bool registerFd(const clap_host_t*, int fd, clap_posix_fd_flags_t flags)
{
    GuiHost& h = guiHost();
    if (fd < 0 || !(flags & CLAP_POSIX_FD_READ) || !h.platform ||
        std::find(h.descriptors.begin(), h.descriptors.end(), fd) != h.descriptors.end() || !h.platform->startWatch(fd))
        return false;
    h.descriptors.push_back(fd);
    return true;
}

bool unregisterFd(const clap_host_t*, int fd)
{
    GuiHost& h = guiHost();
    const auto found = std::find(h.descriptors.begin(), h.descriptors.end(), fd);
    if (found == h.descriptors.end())
        return false;
    h.descriptors.erase(found);
    if (h.platform)
        h.platform->stopWatch(fd);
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
// Only reading is watched: the panel asks for nothing else.
const clap_host_posix_fd_support_t fdSupport{
    registerFd,
    [](const clap_host_t*, int fd, clap_posix_fd_flags_t flags) {
        const auto& fds = guiHost().descriptors;
        return (flags & CLAP_POSIX_FD_READ) && std::find(fds.begin(), fds.end(), fd) != fds.end();
    },
    unregisterFd,
};
const clap_host_gui_t gui{
    [](const clap_host_t*) {},
    requestResize,
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*, bool) {},
};
const clap_host_state_t state{[](const clap_host_t*) { ++guiHost().dirtyMarks; }};

}  // namespace

// Menus pop up in any window; nothing of the host's own is in them.
const clap_host_context_menu_t contextMenu{
    [](const clap_host_t*, const clap_context_menu_target_t*, const clap_context_menu_builder_t*) { return true; },
    [](const clap_host_t*, const clap_context_menu_target_t*, clap_id) { return false; },
    [](const clap_host_t*) { return true; },
    [](const clap_host_t*, const clap_context_menu_target_t* target, std::int32_t, std::int32_t x, std::int32_t y) {
        if (!target)
            return false;
        guiHost().menus.push_back((target->kind == CLAP_CONTEXT_MENU_TARGET_KIND_PARAM ? "param " : "global ") +
                                  std::to_string(target->id) + " at " + std::to_string(x) + "," + std::to_string(y));
        return true;
    },
};

const void* guiHostExtension(const char* id)
{
    if (std::strcmp(id, "clap.context-menu/1") == 0)
        return &contextMenu;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return guiHost().offersTimers ? &timerSupport : nullptr;
    if (std::strcmp(id, "clap.posix-fd-support") == 0)
        return guiHost().offersDescriptors ? &fdSupport : nullptr;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &gui;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0)
        return &state;
    return nullptr;
}

}  // namespace Sorvik::ClapGui
