// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/run_loop_hooks.h"

namespace Sorvik::Editor {

using namespace Steinberg;

IPtr<RunLoopHooks> RunLoopHooks::attach(IPlugFrame* frame, int fd, unsigned periodMs, RunLoopClient& client)
{
    FUnknownPtr<Linux::IRunLoop> loop(frame);
    Linux::IRunLoop* host = loop.get();
    if (!host)
        return nullptr;
    auto* made = new RunLoopHooks(client);
    const IPtr<RunLoopHooks> hooks = owned(made);
    made->loop = host;
    made->watching = host->registerEventHandler(made, fd) == kResultTrue;
    made->timing = made->watching && host->registerTimer(made, periodMs) == kResultTrue;
    if (!made->timing) {
        made->detach();
        return nullptr;
    }
    return hooks;
}

void RunLoopHooks::detach()
{
    client = nullptr;
    stopWatching();
    if (timing)
        loop->unregisterTimer(this);
    timing = false;
    loop = nullptr;
}

void RunLoopHooks::stopWatching()
{
    if (watching)
        loop->unregisterEventHandler(this);
    watching = false;
}

void PLUGIN_API RunLoopHooks::onTimer()
{
    if (client)
        client->timerTick();
}

void PLUGIN_API RunLoopHooks::onFDIsSet(Linux::FileDescriptor /*fd*/)
{
    if (client)
        client->eventsReady();
}

IPtr<DescriptorWatch> DescriptorWatch::attach(Linux::IRunLoop& loop, int fd, RunLoopClient& client)
{
    auto* made = new DescriptorWatch(client);
    const IPtr<DescriptorWatch> watch = owned(made);
    if (loop.registerEventHandler(made, fd) != kResultTrue)
        return nullptr;
    made->loop = &loop;
    return watch;
}

void DescriptorWatch::detach()
{
    client = nullptr;
    if (loop)
        loop->unregisterEventHandler(this);
    loop = nullptr;
}

void PLUGIN_API DescriptorWatch::onFDIsSet(Linux::FileDescriptor /*fd*/)
{
    if (client)
        client->eventsReady();
}

}  // namespace Sorvik::Editor
