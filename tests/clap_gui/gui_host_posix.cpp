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

struct X11Platform::Watch final : Linux::IEventHandler {
    explicit Watch(int fd_) : fd(fd_) {}
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { guiHost().ready(fd); }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int fd;
};

X11Platform::X11Platform(Testing::HostRunLoop& runLoop, Testing::TestDisplay& x) : loop(runLoop), display(x) {}

X11Platform::~X11Platform()
{
    for (const auto& t : timers)
        loop.unregisterTimer(t.get());
    for (const auto& w : watches)
        loop.unregisterEventHandler(w.get());
}

bool X11Platform::startWatch(int fd)
{
    auto watch = std::make_unique<Watch>(fd);
    if (loop.registerEventHandler(watch.get(), fd) != kResultTrue)
        return false;
    watches.push_back(std::move(watch));
    return true;
}

void X11Platform::stopWatch(int fd)
{
    const auto found = std::find_if(watches.begin(), watches.end(), [fd](const auto& w) { return w->fd == fd; });
    if (found == watches.end())
        return;
    loop.unregisterEventHandler(found->get());
    watches.erase(found);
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
