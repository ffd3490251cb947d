// SPDX-License-Identifier: GPL-3.0-or-later
// The panel as a Win32 child window: its own timer and the thread's message
// loop drive it, so the loop asked of the frame is none.
#include "clap_adapter/gui_platform.h"
#include "editor/mini_editor.h"

#include "pluginterfaces/gui/iplugview.h"

#include <windows.h>

namespace Sorvik::Clap::Platform {

namespace {

class NoLoop final : public GuiLoop {
public:
    void tick() override {}
    bool offer(const Steinberg::TUID, void**) override { return false; }
    int handlers() const override { return 0; }
};

}  // namespace

const char* const windowApi = CLAP_WINDOW_API_WIN32;

Steinberg::FIDString viewType() { return Steinberg::kPlatformTypeHWND; }

void* parentOf(const clap_window_t& window) { return window.win32; }

// The host gives each panel a window of its own, so the panel's is the one
// child of its class there. Shown without taking the focus from the host.
void showIn(void* parent, bool shown)
{
    if (HWND panel = FindWindowExW(static_cast<HWND>(parent), nullptr, MiniEditor::className, nullptr))
        ShowWindow(panel, shown ? SW_SHOWNA : SW_HIDE);
}

std::unique_ptr<GuiLoop> makeLoop(FdService&) { return std::make_unique<NoLoop>(); }

std::unique_ptr<Ticker> tickThrough(FdService&, std::uint32_t, std::function<void()>) { return nullptr; }

}  // namespace Sorvik::Clap::Platform
