// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptors' readiness through poll(2), for a host that does not serve
// them.
#include "clap_adapter/fd_service.h"

#include <poll.h>

namespace Sorvik::Clap {

bool FdService::available() { return true; }

namespace Platform {

std::vector<clap_posix_fd_flags_t> readyNow(const std::vector<std::pair<int, clap_posix_fd_flags_t>>& fds)
{
    std::vector<pollfd> polled;
    for (const auto& [fd, flags] : fds) {
        short events = 0;
        if (flags & CLAP_POSIX_FD_READ)
            events |= POLLIN;
        if (flags & CLAP_POSIX_FD_WRITE)
            events |= POLLOUT;
        polled.push_back({fd, events, 0});
    }
    std::vector<clap_posix_fd_flags_t> ready(fds.size(), 0);
    if (polled.empty() || ::poll(polled.data(), polled.size(), 0) <= 0)
        return ready;
    for (std::size_t i = 0; i < polled.size(); ++i) {
        const short got = polled[i].revents;
        if (got & POLLIN)
            ready[i] |= CLAP_POSIX_FD_READ;
        if (got & POLLOUT)
            ready[i] |= CLAP_POSIX_FD_WRITE;
        // Errors are reported whether asked for or not, as poll does.
        if (got & (POLLERR | POLLHUP | POLLNVAL))
            ready[i] |= CLAP_POSIX_FD_ERROR;
    }
    return ready;
}

}  // namespace Platform

}  // namespace Sorvik::Clap
