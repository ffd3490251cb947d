// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows host's platform: the plug-in's timers as timers of the
// thread's message loop, and its frame a top-level window, which a resize
// request resizes.
#pragma once

#include "gui_host.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace Sorvik::ClapGui {

class Win32Platform final : public HostPlatform {
public:
    ~Win32Platform() override;

    bool startTimer(clap_id id, std::uint32_t periodMs) override;
    void stopTimer(clap_id id) override;
    void resizeFrame(std::uint32_t width, std::uint32_t height) override;

    // The window the panel sits in, if any.
    HWND frame = nullptr;

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR event, DWORD);

    // The thread timer's id and the plug-in's.
    std::vector<std::pair<UINT_PTR, clap_id>> timers;
};

// The run's host.
Win32Platform& win32();

}  // namespace Sorvik::ClapGui
