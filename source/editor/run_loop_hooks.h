// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux editor's place in the host's run loop (Linux::IRunLoop, asked of
// the view's IPlugFrame): a repeating timer and a file descriptor to watch,
// both called back on the host's UI thread. The editor has no thread of its
// own.
#pragma once

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/gui/iplugview.h"

namespace Sorvik::Editor {

// What the run loop calls.
class RunLoopClient {
public:
    virtual void timerTick() = 0;
    // The descriptor is readable.
    virtual void eventsReady() = 0;

protected:
    ~RunLoopClient() = default;
};

// The handlers registered with the host. Hosts keep their own references to
// them, possibly past unregistering, so they are reference-counted objects of
// their own that stop calling the client once detached.
class RunLoopHooks : public Steinberg::U::Implements<
                         Steinberg::U::Directly<Steinberg::Linux::ITimerHandler, Steinberg::Linux::IEventHandler>> {
public:
    // Registers a timer of `periodMs` and a watch on `fd` with the frame's run
    // loop; null, with nothing left registered, when the frame offers no run
    // loop or the loop refuses either.
    static Steinberg::IPtr<RunLoopHooks> attach(Steinberg::IPlugFrame* frame, int fd, unsigned periodMs,
                                                RunLoopClient& client);

    // Unregisters both and stops calling the client; idempotent.
    void detach();
    // Stops watching the descriptor (it broke), keeping the timer.
    void stopWatching();

    void PLUGIN_API onTimer() override;
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

private:
    explicit RunLoopHooks(RunLoopClient& client_) : client(&client_) {}

    RunLoopClient* client;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
    bool timing = false;
    bool watching = false;
};

// A descriptor alone watched on the host's run loop, for a connection that
// the editor's timer serves as well (the accessibility bus's). The same
// reference-counted kind of handler as RunLoopHooks'.
class DescriptorWatch : public Steinberg::U::Implements<Steinberg::U::Directly<Steinberg::Linux::IEventHandler>> {
public:
    // Null where the loop refuses the descriptor.
    static Steinberg::IPtr<DescriptorWatch> attach(Steinberg::Linux::IRunLoop& loop, int fd, RunLoopClient& client);
    // Unregisters and stops calling the client; idempotent.
    void detach();

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

private:
    explicit DescriptorWatch(RunLoopClient& client_) : client(&client_) {}

    RunLoopClient* client;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> loop;
};

}  // namespace Sorvik::Editor
