// SPDX-License-Identifier: GPL-3.0-or-later
// The panel as an X11 window embedded in the host's, on a run loop made of
// the CLAP timer: the view registers its connection and its repaint timer
// with it as with a VST 3 host's run loop; each tick hands the connection's
// events to its handler (the view reads without blocking) and calls the
// timers that have come due.
#include "clap_adapter/gui_platform.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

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
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (!handler)
            return kInvalidArgument;
        watches.push_back({handler, fd});
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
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
        const std::vector<Watch> ready = watches;
        for (const Watch& w : ready)
            if (has(watches, w.handler.get()))
                w.handler->onFDIsSet(w.fd);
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
    static bool has(const List& list, Handler* handler)
    {
        return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.handler.get() == handler; });
    }
    template <typename List, typename Handler>
    static tresult dropAll(List& list, Handler* handler)
    {
        const auto gone = std::erase_if(list, [&](const auto& e) { return e.handler.get() == handler; });
        return gone > 0 ? kResultTrue : kResultFalse;
    }

    std::vector<Watch> watches;
    std::vector<Timer> timers;
};

}  // namespace

const char* const windowApi = CLAP_WINDOW_API_X11;

FIDString viewType() { return kPlatformTypeX11EmbedWindowID; }

void* parentOf(const clap_window_t& window) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.x11)); }

// The panel's window stays mapped: an embedder maps and unmaps the host's
// window around it.
void showIn(void*, bool) {}

std::unique_ptr<GuiLoop> makeLoop() { return std::make_unique<TimerRunLoop>(); }

}  // namespace Sorvik::Clap::Platform
