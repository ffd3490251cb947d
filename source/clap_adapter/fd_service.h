// SPDX-License-Identifier: GPL-3.0-or-later
// File descriptors watched on the host's main thread for any part of the
// plug-in that has one (the panel's X connection, a D-Bus connection):
// through posix-fd-support's register_fd where the host has it, so its own
// loop calls back when one is ready and nothing polls; otherwise polled,
// without waiting, on each tick of a timer the caller drives. One for each
// instance, which routes its on_fd here. Windows has no descriptors to
// watch: nothing is watched there.
#pragma once

#include "clap_adapter/clap_1_2.h"

#include "clap/host.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Sorvik::Clap {

class FdService {
public:
    // Called on the main thread with what happened (CLAP_POSIX_FD_* bits).
    using Callback = std::function<void(int fd, clap_posix_fd_flags_t happened)>;

    FdService() = default;
    // Unregisters what is still watched.
    ~FdService();
    FdService(const FdService&) = delete;
    FdService& operator=(const FdService&) = delete;

    // Whether the platform has descriptors to watch at all.
    static bool available();

    // The host's posix-fd-support, if it offers all of it; in init.
    void attach(const clap_host_t* host);
    // Whether the host's loop serves the descriptors (poll() does nothing).
    bool hostServes() const { return hostFds != nullptr; }

    // Watches `fd` for the events in `flags`, one watch a descriptor; false
    // when it is watched already, the host refuses it or the platform has
    // none.
    bool watch(int fd, clap_posix_fd_flags_t flags, Callback callback);
    bool modify(int fd, clap_posix_fd_flags_t flags);
    void unwatch(int fd);
    std::size_t watched() const { return watches.size(); }

    // The host's on_fd.
    void onFd(int fd, clap_posix_fd_flags_t happened);
    // A tick without the host's loop: the descriptors that are ready now,
    // each called once.
    void poll();

private:
    struct Watch {
        int fd;
        clap_posix_fd_flags_t flags;
        // Shared, so a callback that unwatches itself is not destroyed
        // while it runs.
        std::shared_ptr<Callback> callback;
    };

    Watch* find(int fd);
    void call(int fd, clap_posix_fd_flags_t happened);

    const clap_host_t* host = nullptr;
    const clap_host_posix_fd_support_t* hostFds = nullptr;
    std::vector<Watch> watches;
};

namespace Platform {

// What of `flags` each descriptor has ready now, without waiting; in the
// order given.
std::vector<clap_posix_fd_flags_t> readyNow(const std::vector<std::pair<int, clap_posix_fd_flags_t>>& fds);

}  // namespace Platform

}  // namespace Sorvik::Clap
