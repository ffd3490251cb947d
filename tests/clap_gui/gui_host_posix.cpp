// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_host_posix.h"

#include "clap/ext/gui.h"

#include <algorithm>

namespace Sorvik::ClapGui {

using namespace Steinberg;

const char* const hostWindowApi = CLAP_WINDOW_API_X11;

struct X11Platform::Timer final : Linux::ITimerHandler {
    explicit Timer(clap_id id_) : id(id_) {}
    void PLUGIN_API onTimer() override { guiHost().fire(id); }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    clap_id id;
};

X11Platform::X11Platform(Testing::HostRunLoop& runLoop, Testing::TestDisplay& x) : loop(runLoop), display(x) {}

X11Platform::~X11Platform()
{
    for (const auto& t : timers)
        loop.unregisterTimer(t.get());
}

bool X11Platform::startTimer(clap_id id, std::uint32_t periodMs)
{
    auto timer = std::make_unique<Timer>(id);
    if (loop.registerTimer(timer.get(), periodMs) != kResultTrue)
        return false;
    timers.push_back(std::move(timer));
    return true;
}

void X11Platform::stopTimer(clap_id id)
{
    const auto found = std::find_if(timers.begin(), timers.end(), [id](const auto& t) { return t->id == id; });
    if (found == timers.end())
        return;
    loop.unregisterTimer(found->get());
    timers.erase(found);
}

void X11Platform::resizeFrame(std::uint32_t width, std::uint32_t height)
{
    if (frame != XCB_NONE)
        display.resize(frame, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace Sorvik::ClapGui
