// SPDX-License-Identifier: GPL-3.0-or-later
// The test host's side of a CLAP plug-in's panel: the gui extension (a
// resize request resizes the frame window), timer support (the plug-in's
// timers as timers of the host's loop, calling on_timer), posix-fd-support
// where a test offers it (the plug-in's descriptors watched by the host's
// loop, calling on_fd), context menus that write down where they pop up,
// and the state extension's mark_dirty, each counted. The loop and the frame window are
// the platform's (gui_host_posix.h, gui_host_windows.h).
#pragma once

#include "clap/plugin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sorvik::ClapGui {

// What the host's platform does for the panel.
class HostPlatform {
public:
    virtual ~HostPlatform() = default;
    // Has guiHost().fire(id) called every period on the host's loop until
    // stopped; false when the loop gives no timer.
    virtual bool startTimer(clap_id id, std::uint32_t periodMs) = 0;
    virtual void stopTimer(clap_id id) = 0;
    // Has guiHost().ready(fd) called whenever the descriptor is readable;
    // false where the loop watches none.
    virtual bool startWatch(int /*fd*/) { return false; }
    virtual void stopWatch(int /*fd*/) {}
    // The window the panel sits in, to the size the plug-in asks for.
    virtual void resizeFrame(std::uint32_t width, std::uint32_t height) = 0;
};

// The CLAP window API this platform's hosts embed panels with.
extern const char* const hostWindowApi;

struct GuiHost {
    // Null: a host with no timers to give.
    HostPlatform* platform = nullptr;
    // The instance whose timers fire.
    const clap_plugin_t* plugin = nullptr;
    // Which of the two the host offers; set before the instance is made.
    bool offersTimers = true;
    bool offersDescriptors = false;

    int resizeRequests = 0;
    int dirtyMarks = 0;
    // Timers the plug-in has registered and not unregistered.
    int timers() const { return static_cast<int>(registered.size()); }
    std::vector<clap_id> registered;
    // Descriptors the plug-in has registered and not unregistered, and the
    // on_fd calls made.
    std::vector<int> descriptors;
    int fdCalls = 0;
    // The host's context menus popped up: "PARAM-ID at X,Y" in the panel
    // window's pixels.
    std::vector<std::string> menus;

    // A timer of the plug-in has come round.
    void fire(clap_id id) const;
    // A descriptor of the plug-in's is readable.
    void ready(int fd);
};

GuiHost& guiHost();
// As before the first instance: no timer running, nothing counted, no
// instance; the platform stays.
void resetGuiHost();
// For ClapHost::offerExtensions.
const void* guiHostExtension(const char* id);

}  // namespace Sorvik::ClapGui
