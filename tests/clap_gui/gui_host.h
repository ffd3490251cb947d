// SPDX-License-Identifier: GPL-3.0-or-later
// The test host's side of a CLAP plug-in's panel on Linux: the gui
// extension (a resize request resizes the frame window), timer support (the
// plug-in's timers as timers of the host's run loop, calling on_timer), and
// the state extension's mark_dirty, each counted.
#pragma once

#include "run_loop.h"
#include "x_display.h"

#include "clap/plugin.h"

#include <memory>
#include <vector>

namespace Sorvik::ClapGui {

struct GuiHost {
    Testing::HostRunLoop* loop = nullptr;
    Testing::TestDisplay* display = nullptr;
    // The instance whose timers fire, and the window its panel sits in.
    const clap_plugin_t* plugin = nullptr;
    xcb_window_t frame = XCB_NONE;

    int resizeRequests = 0;
    int dirtyMarks = 0;
    // Timers the plug-in has registered and not unregistered.
    int timers() const { return static_cast<int>(registered.size()); }

    struct Timer;
    std::vector<std::unique_ptr<Timer>> registered;
};

GuiHost& guiHost();
// As before the first instance: nothing counted, no instance or loop.
void resetGuiHost();
// For ClapHost::offerExtensions.
const void* guiHostExtension(const char* id);

}  // namespace Sorvik::ClapGui
