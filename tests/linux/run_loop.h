// SPDX-License-Identifier: GPL-3.0-or-later
// The host's run loop as a Linux DAW keeps it on its UI thread: the timers
// and file descriptors a plug-in registers (Linux::IRunLoop), dispatched by
// poll, beside the host's own descriptors. It counts what it calls, so a
// test sees the editor's ticks from outside.
#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace Sorvik::Testing {

class HostRunLoop : public Steinberg::Linux::IRunLoop {
public:
    using Clock = std::chrono::steady_clock;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** obj) override;
    // Lives on the test's stack, longer than any plug-in's reference.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // The host's own descriptor (its display connection), served in the same
    // poll; not counted among the plug-in's handlers.
    void watch(int fd, std::function<void()> ready);

    // Dispatches for the given time.
    void run(int milliseconds);
    // Dispatches until the condition holds or the time is up.
    bool runUntil(const std::function<bool()>& condition, int timeoutMs);
    // Dispatches until no descriptor has been readable for `quietMs`.
    void settle(int quietMs = 15);

    // What the plug-in has registered and not unregistered.
    int handlers() const { return static_cast<int>(events.size() + timers.size()); }
    // Calls into the plug-in so far, and how long the last call of an event
    // handler took.
    int timerCalls = 0;
    int eventCalls = 0;
    Clock::duration lastEventCall{};
    // A host that has no timers to give: registerTimer says no.
    bool refuseTimers = false;
    // Timers that have not come round yet: registered, not called.
    bool holdTimers = false;

private:
    struct Watch {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        Clock::duration period;
        Clock::time_point due;
    };
    // Waits up to the deadline for one round of work; false when none came.
    bool dispatchOnce(Clock::time_point deadline);
    bool fireTimers();

    std::vector<Watch> events;
    std::vector<Timer> timers;
    std::vector<std::pair<int, std::function<void()>>> own;
};

}  // namespace Sorvik::Testing
