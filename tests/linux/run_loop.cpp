// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_loop.h"

#include <poll.h>

#include <algorithm>

namespace Sorvik::Testing {

using namespace Steinberg;

tresult PLUGIN_API HostRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    const bool taken = std::any_of(events.begin(), events.end(), [fd](const Watch& w) { return w.fd == fd; });
    if (!handler || fd < 0 || taken)
        return kInvalidArgument;
    events.push_back({handler, fd});
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto found =
        std::find_if(events.begin(), events.end(), [handler](const Watch& w) { return w.handler == handler; });
    if (found == events.end())
        return kResultFalse;
    events.erase(found);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    if (refuseTimers)
        return kResultFalse;
    const auto period = std::chrono::milliseconds(milliseconds);
    timers.push_back({handler, period, Clock::now() + period});
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto found =
        std::find_if(timers.begin(), timers.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (found == timers.end())
        return kResultFalse;
    timers.erase(found);
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::queryInterface(const TUID wanted, void** obj)
{
    if (FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual(wanted, FUnknown::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

void HostRunLoop::watch(int fd, std::function<void()> ready) { own.emplace_back(fd, std::move(ready)); }

bool HostRunLoop::fireTimers()
{
    if (holdTimers)
        return false;
    bool fired = false;
    // A handler may unregister itself or others: each is looked up again.
    const std::vector<Timer> now = timers;
    for (const Timer& t : now) {
        const auto live =
            std::find_if(timers.begin(), timers.end(), [&](const Timer& l) { return l.handler == t.handler; });
        if (live == timers.end() || live->due > Clock::now())
            continue;
        live->due = Clock::now() + live->period;
        ++timerCalls;
        fired = true;
        const IPtr<Linux::ITimerHandler> handler = live->handler;
        handler->onTimer();
    }
    return fired;
}

bool HostRunLoop::dispatchOnce(Clock::time_point deadline)
{
    for (const Timer& t : timers)
        deadline = holdTimers ? deadline : std::min(deadline, t.due);
    std::vector<pollfd> fds;
    for (const Watch& w : events)
        fds.push_back({w.fd, POLLIN, 0});
    for (const auto& o : own)
        fds.push_back({o.first, POLLIN, 0});
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(0, wait.count())));
    const std::vector<Watch> watched = events;
    for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        if (i >= watched.size()) {
            own[i - watched.size()].second();
            continue;
        }
        const IPtr<Linux::IEventHandler> handler = watched[i].handler;
        if (std::none_of(events.begin(), events.end(), [&](const Watch& w) { return w.handler == handler; }))
            continue;  // unregistered by an earlier call of this round
        const auto start = Clock::now();
        handler->onFDIsSet(fds[i].fd);
        lastEventCall = Clock::now() - start;
        ++eventCalls;
    }
    return fireTimers() || ready > 0;
}

void HostRunLoop::run(int milliseconds)
{
    runUntil([] { return false; }, milliseconds);
}

bool HostRunLoop::runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= end)
            return false;
        dispatchOnce(end);
    }
}

void HostRunLoop::settle(int quietMs)
{
    while (dispatchOnce(Clock::now() + std::chrono::milliseconds(quietMs))) {
    }
}

}  // namespace Sorvik::Testing
