// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/fd_service.h"

#include <algorithm>
#include <utility>

namespace Sorvik::Clap {

FdService::~FdService()
{
    // Without the host's table nothing was registered, and the vector cleans up after itself.
    if (hostFds)
        for (const Watch& w : watches)
            hostFds->unregister_fd(host, w.fd);
}

void FdService::attach(const clap_host_t* h)
{
    host = h;
    if (!available() || !h || !h->get_extension)
        return;
    const auto* fds = static_cast<const clap_host_posix_fd_support_t*>(h->get_extension(h, CLAP_EXT_POSIX_FD_SUPPORT));
    // All three or none: the other methods test hostFds alone before calling through it. Left
    // null, it makes poll() do the work.
    if (fds && fds->register_fd && fds->modify_fd && fds->unregister_fd)
        hostFds = fds;
}

FdService::Watch* FdService::find(int fd)
{
    const auto found = std::find_if(watches.begin(), watches.end(), [fd](const Watch& w) { return w.fd == fd; });
    // Points into the vector, so it holds only until a watch is added or removed.
    return found == watches.end() ? nullptr : &*found;
}

bool FdService::watch(int fd, clap_posix_fd_flags_t flags, Callback callback)
{
    if (!available() || fd < 0 || !callback || find(fd))
        return false;
    // The host is asked first, so a refusal leaves no entry behind.
    if (hostFds && !hostFds->register_fd(host, fd, flags))
        return false;
    watches.push_back({fd, flags, std::make_shared<Callback>(std::move(callback))});
    return true;
}

bool FdService::modify(int fd, clap_posix_fd_flags_t flags)
{
    Watch* w = find(fd);
    // The stored flags change after the host has agreed, so both keep the same set.
    if (!w || (hostFds && !hostFds->modify_fd(host, fd, flags)))
        return false;
    w->flags = flags;
    return true;
}

void FdService::unwatch(int fd)
{
    // Erased before the host is told, so an on_fd arriving meanwhile finds nothing. For an unknown
    // descriptor the count is 0 and the host is not called.
    const auto gone = std::erase_if(watches, [fd](const Watch& w) { return w.fd == fd; });
    if (gone && hostFds)
        hostFds->unregister_fd(host, fd);
}

void FdService::call(int fd, clap_posix_fd_flags_t happened)
{
    const Watch* w = find(fd);
    if (!w || happened == 0)
        return;
    // `w` is not used after this line, because a callback that adds or removes a watch can move
    // the vector's contents.
    const std::shared_ptr<Callback> keep = w->callback;
    (*keep)(fd, happened);
}

// A host may call for a descriptor unregistered a moment ago: it is not
// watched any more and nothing is called.
void FdService::onFd(int fd, clap_posix_fd_flags_t happened) { call(fd, happened); }

// A callback may unwatch any descriptor, its own too: each is looked up
// again before its call.
void FdService::poll()
{
    if (hostFds || watches.empty())
        return;
    // A copy, since callbacks may change `watches` while the loop below runs.
    std::vector<std::pair<int, clap_posix_fd_flags_t>> asked;
    for (const Watch& w : watches)
        asked.emplace_back(w.fd, w.flags);
    const std::vector<clap_posix_fd_flags_t> ready = Platform::readyNow(asked);
    // Both lists share one order. A descriptor with nothing ready has 0 here, which call() drops.
    for (std::size_t i = 0; i < asked.size() && i < ready.size(); ++i)
        call(asked[i].first, ready[i]);
}

}  // namespace Sorvik::Clap
