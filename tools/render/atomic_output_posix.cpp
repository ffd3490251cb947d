// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"

#include "render_error.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvik::Render {
namespace {

// Temporary files the signal handler removes. Plain fixed storage, since a
// handler may only make async-signal-safe calls (unlink) and read memory.
constexpr int maxPending = 8;
constexpr std::size_t maxPath = 4096;
std::array<std::array<char, maxPath>, maxPending> pendingPaths{};
volatile std::sig_atomic_t pendingUsed[maxPending] = {};

extern "C" void removePendingAndDie(int sig)
{
    for (int i = 0; i < maxPending; ++i)
        if (pendingUsed[i])
            ::unlink(pendingPaths[static_cast<std::size_t>(i)].data());
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installHandlers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = removePendingAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

int registerPending(const std::string& path)
{
    if (path.size() >= maxPath)
        return -1;
    for (int i = 0; i < maxPending; ++i) {
        if (!pendingUsed[i]) {
            std::memcpy(pendingPaths[static_cast<std::size_t>(i)].data(), path.c_str(), path.size() + 1);
            pendingUsed[i] = 1;
            return i;
        }
    }
    return -1;
}

void unregisterPending(int slot)
{
    if (slot >= 0)
        pendingUsed[slot] = 0;
}

std::string errnoText() { return std::strerror(errno); }

// A file the user marked read-only is not replaced behind their back (a
// rename would, and so would root's writes).
void refuseReadOnly(const std::string& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0)
        throw RenderError(target + ": is read-only; it is left as it is");
}

}  // namespace

AtomicOutput::AtomicOutput(const std::string& target) : targetPath(target)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fs::path(target), ec))
        throw RenderError(target + ": is a directory");
    refuseReadOnly(target);
    const fs::path path(target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Beside the target, so that the final rename stays on one file system.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    installHandlers();
    descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        throw RenderError(target + ": cannot create a file in " + folder.string() + ": " + errnoText());
    tempPath = pattern;
    slot = registerPending(tempPath);
    // mkstemp makes the file private; an output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
}

AtomicOutput::~AtomicOutput() { discard(); }

void AtomicOutput::discard()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
    tempPath.clear();
    unregisterPending(slot);
    slot = -1;
}

void AtomicOutput::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw RenderError(targetPath + ": cannot write: " + errnoText());
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicOutput::commit()
{
    if (descriptor < 0 || tempPath.empty())
        throw RenderError(targetPath + ": nothing to commit");
    const bool synced = ::fsync(descriptor) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(descriptor) == 0;
    descriptor = -1;
    if (!synced || !closed) {
        const std::string reason = std::strerror(synced ? errno : syncErrno);
        discard();
        throw RenderError(targetPath + ": cannot finish writing: " + reason);
    }
    if (::rename(tempPath.c_str(), targetPath.c_str()) != 0) {
        const std::string reason = errnoText();
        discard();
        throw RenderError(targetPath + ": cannot replace: " + reason);
    }
    tempPath.clear();
    unregisterPending(slot);
    slot = -1;
}

}  // namespace Sorvik::Render
