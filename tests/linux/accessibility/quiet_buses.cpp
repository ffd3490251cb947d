// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiet_buses.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace Sorvik::Testing {

SilentSocket::SilentSocket()
{
    char name[] = "/tmp/sorvik-silent-XXXXXX";
    const int placeholder = mkstemp(name);
    if (placeholder < 0)
        return;
    close(placeholder);
    unlink(name);
    path = name;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || listen(fd, 16) != 0)
        return;
    address_ = "unix:path=" + path;
}

SilentSocket::~SilentSocket()
{
    if (fd >= 0)
        close(fd);
    if (!path.empty())
        unlink(path.c_str());
}

PlainSessionBus::PlainSessionBus()
{
    char name[] = "/tmp/sorvik-plain-bus-XXXXXX";
    const int file = mkstemp(name);
    if (file < 0)
        return;
    close(file);
    config = name;
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                             "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                             "</policy></busconfig>\n";
    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);
    std::string file_ = "--config-file=" + config;
    char program[] = "/usr/bin/dbus-daemon", nofork[] = "--nofork", print[] = "--print-address=3";
    char* argv[] = {program, nofork, print, file_.data(), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program, &actions, nullptr, argv, environ) == 0)
        pid = child;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[512];
    const ssize_t n = pid > 0 ? read(out[0], buffer, sizeof buffer - 1) : -1;
    close(out[0]);
    if (n > 0) {
        address_.assign(buffer, static_cast<std::size_t>(n));
        address_.erase(address_.find_last_not_of("\n") + 1);
    }
}

PlainSessionBus::~PlainSessionBus()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (!config.empty())
        std::remove(config.c_str());
}

ScopedEnvironment::ScopedEnvironment(std::vector<Variable> variables)
{
    for (const Variable& v : variables) {
        const char* now = std::getenv(v.name);
        before.push_back({v.name, now ? std::optional<std::string>(now) : std::nullopt});
    }
    apply(variables);
}

ScopedEnvironment::~ScopedEnvironment() { apply(before); }

void ScopedEnvironment::apply(const std::vector<Variable>& variables)
{
    for (const Variable& v : variables) {
        if (v.value)
            setenv(v.name, v.value->c_str(), 1);
        else
            unsetenv(v.name);
    }
}

}  // namespace Sorvik::Testing
