// SPDX-License-Identifier: GPL-3.0-or-later
// The C tables of the gui, timer-support and posix-fd-support extensions,
// each entry handing the call to the instance's panel or its descriptors.
#include "clap_adapter/plugin.h"

#include <cstring>

namespace Sorvik::Clap {

namespace {

Plugin& self(const clap_plugin_t* p) { return Plugin::of(p); }
Gui* panelOf(const clap_plugin_t* p) { return Plugin::of(p).gui(); }

const clap_plugin_gui_t guiTable{
    [](const clap_plugin_t*, const char* api, bool floating) { return Gui::supports(api, floating); },
    [](const clap_plugin_t*, const char** api, bool* floating) {
        if (!api || !floating)
            return false;
        *api = Platform::windowApi;
        *floating = false;
        return true;
    },
    [](const clap_plugin_t* p, const char* api, bool floating) { return self(p).createGui(api, floating); },
    [](const clap_plugin_t* p) { self(p).destroyGui(); },
    [](const clap_plugin_t* p, double scale) { return panelOf(p) && panelOf(p)->setScale(scale); },
    [](const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height) {
        return panelOf(p) && width && height && panelOf(p)->size(*width, *height);
    },
    [](const clap_plugin_t*) { return false; },
    [](const clap_plugin_t* p, clap_gui_resize_hints_t* hints) {
        return panelOf(p) && hints && panelOf(p)->hints(*hints);
    },
    [](const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height) {
        return panelOf(p) && width && height && panelOf(p)->adjust(*width, *height);
    },
    [](const clap_plugin_t* p, std::uint32_t width, std::uint32_t height) {
        return panelOf(p) && panelOf(p)->setSize(width, height);
    },
    [](const clap_plugin_t* p, const clap_window_t* window) {
        return panelOf(p) && window && panelOf(p)->setParent(*window);
    },
    [](const clap_plugin_t*, const clap_window_t*) { return false; },
    [](const clap_plugin_t*, const char*) {},
    [](const clap_plugin_t* p) { return panelOf(p) && panelOf(p)->show(); },
    [](const clap_plugin_t* p) { return panelOf(p) && panelOf(p)->hide(); },
};

const clap_plugin_timer_support_t timerTable{[](const clap_plugin_t* p, clap_id id) { self(p).onTimer(id); }};
const clap_plugin_posix_fd_support_t fdTable{
    [](const clap_plugin_t* p, int fd, clap_posix_fd_flags_t flags) { self(p).descriptors().onFd(fd, flags); }};

}  // namespace

const void* guiExtension(const char* id)
{
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &guiTable;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerTable;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0 && FdService::available())
        return &fdTable;
    return nullptr;
}

}  // namespace Sorvik::Clap
