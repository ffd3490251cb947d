// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal Linux host for the editor, as a DAW is one: loads the built
// bundle through its entry points, creates its controller, and gives the
// editor a top-level X window as its parent and a frame that offers the
// host's run loop and resizes that window.
#pragma once

#include "run_loop.h"
#include "x_display.h"

#include "editor/edit_recorder.h"
#include "editor/saved_appearance.h"
#include "torture/plugin_module.h"

#include "pluginterfaces/gui/iplugview.h"

#include <string>

namespace Sorvik::Testing {

// The bundle's shared object, entered with ModuleEntry and left with
// ModuleExit.
using Bundle = Torture::EnteredModule;

// The host's frame around a view: resizeView sizes the parent window to the
// view's new size and tells the view (onSize), unless the view reports that
// size already; queried for Linux::IRunLoop it hands out the loop, if it has
// one.
class HostFrame : public Steinberg::IPlugFrame {
public:
    HostFrame(TestDisplay& display_, HostRunLoop* loop_, xcb_window_t window_)
        : display(display_), loop(loop_), window(window_)
    {
    }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    TestDisplay& display;
    HostRunLoop* loop;
    xcb_window_t window;
    int resizes = 0;
};

// The parent window as the view takes it: its id in the pointer's value.
inline void* parentHandle(xcb_window_t window) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)); }

// Descriptors this process holds open (its X connections among them).
int openDescriptors();

}  // namespace Sorvik::Testing
