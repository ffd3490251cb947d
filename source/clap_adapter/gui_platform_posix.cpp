// SPDX-License-Identifier: GPL-3.0-or-later
// The panel as an X11 window embedded in the host's, on a run loop made of
// the host's descriptors and the panel's ticks: the view registers its
// connection and its repaint timer with it as with a VST 3 host's run loop.
// The connection is watched through the instance's FdService, so a host
// with posix-fd-support calls its handler when events arrive, and each tick
// polls it otherwise; each tick calls the timers that have come due. A host
// with descriptors but no timers ticks the panel through a timerfd of its
// loop.
#include "clap_adapter/gui_platform.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace Sorvik::Clap::Platform {

namespace {

using namespace Steinberg;
using Clock = std::chrono::steady_clock;

class TimerRunLoop final : public GuiLoop, public Linux::IRunLoop {
public:
    explicit TimerRunLoop(FdService& fds_) : fds(fds_) {}
    ~TimerRunLoop() override
    {
        for (const Watch& w : watches)
            fds.unwatch(w.fd);
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (!handler)
            return kInvalidArgument;
        const IPtr<Linux::IEventHandler> kept(handler);
        if (!fds.watch(fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR,
                       [kept](int ready, clap_posix_fd_flags_t) { kept->onFDIsSet(ready); }))
            return kResultFalse;
        watches.push_back({kept, fd});
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        for (const Watch& w : watches)
            if (w.handler.get() == handler)
                fds.unwatch(w.fd);
        return dropAll(watches, handler);
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (!handler)
            return kInvalidArgument;
        const Clock::duration period = std::chrono::milliseconds(std::max<Linux::TimerInterval>(ms, 1));
        timers.push_back({handler, period, Clock::now() + period});
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override { return dropAll(timers, handler); }

    // A handler may unregister itself or another one from inside its call:
    // each round works on a copy and skips what went away meanwhile.
    void tick() override
    {
        fds.poll();
        const Clock::time_point now = Clock::now();
        const std::vector<Timer> due = timers;
        for (const Timer& t : due) {
            auto kept =
                std::find_if(timers.begin(), timers.end(), [&](const Timer& k) { return k.handler == t.handler; });
            if (kept == timers.end() || now < kept->due)
                continue;
            // A late tick calls once and the next one is a period on.
            kept->due = now + kept->period;
            t.handler->onTimer();
        }
    }
    bool offer(const TUID wanted, void** obj) override
    {
        if (!FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid))
            return false;
        *obj = static_cast<Linux::IRunLoop*>(this);
        return true;
    }
    int handlers() const override { return static_cast<int>(watches.size() + timers.size()); }

    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(wanted, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid)) {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Owned by the panel's frame, which outlives the view that uses it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Watch {
        IPtr<Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer {
        IPtr<Linux::ITimerHandler> handler;
        Clock::duration period;
        Clock::time_point due;
    };

    template <typename List, typename Handler>
    static tresult dropAll(List& list, Handler* handler)
    {
        const auto gone = std::erase_if(list, [&](const auto& e) { return e.handler.get() == handler; });
        return gone > 0 ? kResultTrue : kResultFalse;
    }

    FdService& fds;
    std::vector<Watch> watches;
    std::vector<Timer> timers;
};

class TimerFdTicker final : public Ticker {
public:
    TimerFdTicker(FdService& fds_, int fd_) : fds(fds_), fd(fd_) {}
    ~TimerFdTicker() override
    {
        fds.unwatch(fd);
        ::close(fd);
    }
    TimerFdTicker(const TimerFdTicker&) = delete;
    TimerFdTicker& operator=(const TimerFdTicker&) = delete;

private:
    FdService& fds;
    int fd;
};

}  // namespace

const char* const windowApi = CLAP_WINDOW_API_X11;

FIDString viewType() { return kPlatformTypeX11EmbedWindowID; }

void* parentOf(const clap_window_t& window) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.x11)); }

// The panel's window stays mapped: an embedder maps and unmaps the host's
// window around it.
void showIn(void*, bool) {}

std::unique_ptr<GuiLoop> makeLoop(FdService& fds) { return std::make_unique<TimerRunLoop>(fds); }

std::unique_ptr<Ticker> tickThrough(FdService& fds, std::uint32_t ms, std::function<void()> tick)
{
    if (!fds.hostServes() || !tick)
        return nullptr;
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const auto ns = static_cast<long>(ms) * 1000000L;
    const itimerspec period{{ns / 1000000000L, ns % 1000000000L}, {ns / 1000000000L, ns % 1000000000L}};
    // Ticks that came due meanwhile are read together and make one tick.
    const auto onReady = [fd, tick](int, clap_posix_fd_flags_t) {
        std::uint64_t expirations = 0;
        if (::read(fd, &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations))
            tick();
    };
    if (::timerfd_settime(fd, 0, &period, nullptr) != 0 || !fds.watch(fd, CLAP_POSIX_FD_READ, onReady)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TimerFdTicker>(fds, fd);
}

}  // namespace Sorvik::Clap::Platform
