// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_host_windows.h"

#include "clap/ext/gui.h"

#include <algorithm>

namespace Sorvik::ClapGui {

const char* const hostWindowApi = CLAP_WINDOW_API_WIN32;

Win32Platform::~Win32Platform()
{
    for (const auto& t : timers)
        KillTimer(nullptr, t.first);
}

bool Win32Platform::startTimer(clap_id id, std::uint32_t periodMs)
{
    const UINT_PTR event = SetTimer(nullptr, 0, periodMs, &Win32Platform::onTimer);
    if (event == 0)
        return false;
    timers.emplace_back(event, id);
    return true;
}

void Win32Platform::stopTimer(clap_id id)
{
    const auto found = std::find_if(timers.begin(), timers.end(), [id](const auto& t) { return t.second == id; });
    if (found == timers.end())
        return;
    KillTimer(nullptr, found->first);
    timers.erase(found);
}

// As a host's frame: the panel fills its client area.
void Win32Platform::resizeFrame(std::uint32_t width, std::uint32_t height)
{
    if (frame)
        SetWindowPos(frame, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CALLBACK Win32Platform::onTimer(HWND, UINT, UINT_PTR event, DWORD)
{
    const auto& running = win32().timers;
    const auto found =
        std::find_if(running.begin(), running.end(), [event](const auto& t) { return t.first == event; });
    if (found != running.end())
        guiHost().fire(found->second);
}

}  // namespace Sorvik::ClapGui
