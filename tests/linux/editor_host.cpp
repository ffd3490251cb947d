// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_host.h"

#include <filesystem>

namespace Sorvik::Testing {

using namespace Steinberg;

tresult PLUGIN_API HostFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    ++resizes;
    // As the SDK's editor host: a size the view reports already needs
    // nothing.
    ViewRect now;
    view->getSize(&now);
    if (now.getWidth() == newSize->getWidth() && now.getHeight() == newSize->getHeight())
        return kResultTrue;
    display.resize(window, newSize->getWidth(), newSize->getHeight());
    return view->onSize(newSize);
}

tresult PLUGIN_API HostFrame::queryInterface(const TUID wanted, void** obj)
{
    if (FUnknownPrivate::iidEqual(wanted, IPlugFrame::iid) || FUnknownPrivate::iidEqual(wanted, FUnknown::iid)) {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (loop && FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid)) {
        *obj = static_cast<Linux::IRunLoop*>(loop);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

int openDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

}  // namespace Sorvik::Testing
