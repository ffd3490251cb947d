// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux host's platform: the plug-in's timers and descriptors as those
// of the host's run loop, and its frame an X11 window of the virtual display, which a
// resize request resizes.
#pragma once

#include "gui_host.h"

#include "run_loop.h"
#include "x_display.h"

#include <memory>
#include <vector>

namespace Sorvik::ClapGui {

class X11Platform final : public HostPlatform {
public:
    X11Platform(Testing::HostRunLoop& runLoop, Testing::TestDisplay& x);
    ~X11Platform() override;

    bool startTimer(clap_id id, std::uint32_t periodMs) override;
    void stopTimer(clap_id id) override;
    bool startWatch(int fd) override;
    void stopWatch(int fd) override;
    void resizeFrame(std::uint32_t width, std::uint32_t height) override;

    Testing::HostRunLoop& loop;
    Testing::TestDisplay& display;
    // The window the panel sits in, if any.
    xcb_window_t frame = XCB_NONE;

private:
    struct Timer;
    struct Watch;
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<std::unique_ptr<Watch>> watches;
};

// The run's host, on the display the panel shows on.
X11Platform& x11();

}  // namespace Sorvik::ClapGui
