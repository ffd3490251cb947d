// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' panel runs on its own message loop: there is no descriptor to
// watch.
#include "clap_adapter/fd_service.h"

namespace Sorvik::Clap {

bool FdService::available() { return false; }

namespace Platform {

std::vector<clap_posix_fd_flags_t> readyNow(const std::vector<std::pair<int, clap_posix_fd_flags_t>>& fds)
{
    return std::vector<clap_posix_fd_flags_t>(fds.size(), 0);
}

}  // namespace Platform

}  // namespace Sorvik::Clap
