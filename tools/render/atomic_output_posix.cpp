// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"

#include "render_error.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Every signal whose default action ends the process, SIGKILL and SIGSTOP
// aside, which cannot be caught. SIGPIPE too: a reader that goes away from
// a FIFO or a pipe ends the program, as it would any program in a pipeline,
// but not before the temporary files are gone.
std::vector<int> endingSignals()
{
    std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
                             SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        signals.push_back(sig);
    return signals;
}

// Only where the default action stands: a signal the user's shell ignores
// (nohup's SIGHUP) stays ignored, and a handler of the host's own stays.
void installHandlers()
{
    for (int sig : endingSignals()) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO))
            continue;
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

// The file a chain of symbolic links ends at: renaming onto the link would
// replace the link and leave the file it leads to as it was. A link that
// leads nowhere yet leads to the file to create.
std::string finalTarget(const std::string& target)
{
    namespace fs = std::filesystem;
    fs::path path(target);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return path.string();
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            throw RenderError(target + ": cannot read the link " + path.string() + ": " + ec.message());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    throw RenderError(target + ": " + std::strerror(ELOOP));
}

// A file with no name in `folder`, which the commit can give one through
// /proc; -1 where the file system or the system does not allow that.
int unnamedIn(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A name of its own beside the file it replaces: ".out.wav.k3x9q2".
std::string hiddenName(const std::filesystem::path& replaced, unsigned attempt)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto n = static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(::getpid()) << 20) ^
             (static_cast<unsigned long long>(attempt) * 2654435761ull);
    std::string suffix;
    for (int i = 0; i < 6; ++i, n /= 36)
        suffix += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    const std::filesystem::path folder = replaced.has_parent_path() ? replaced.parent_path() : ".";
    return (folder / ("." + replaced.filename().string() + "." + suffix)).string();
}

// A file with no name in the temporary folder: it goes when it is closed,
// however the process ends.
int unnamedTemporary(std::string& folder)
{
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    folder = ec ? std::string("/tmp") : temp.string();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    std::string pattern = folder + "/.sorvik-render.XXXXXX";
    const int named = ::mkstemp(pattern.data());
    if (named >= 0)
        ::unlink(pattern.c_str());
    return named;
}

void writeAll(int fd, const char* bytes, std::size_t size, const std::string& target)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw RenderError(target + ": cannot write: " + errnoText());
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// A file as sameFile compares them: its device and inode, and for one that
// does not exist yet, those of its folder and its name there.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;

    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return std::nullopt;
        return FileIdentity{status.st_dev, status.st_ino, {}};
    }
    if (errno != ENOENT)
        return std::nullopt;
    // A link that leads nowhere yet is the file it will make.
    std::filesystem::path made;
    try {
        made = finalTarget(path);
    } catch (const RenderError&) {
        return std::nullopt;
    }
    const std::string folder = made.has_parent_path() ? made.parent_path().string() : ".";
    if (::stat(folder.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, made.filename().string()};
}

}  // namespace

bool sameFile(const std::string& output, const std::string& other)
{
    const auto a = identityOf(output);
    return a && a == identityOf(other);
}

AtomicOutput::AtomicOutput(const std::string& target, Temporary temporary) : targetPath(target)
{
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(target), ec))
        throw RenderError(target + ": is a directory");
    installHandlers();
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        openInPlace();
    else
        createBeside(finalTarget(target), temporary);
}

void AtomicOutput::openInPlace()
{
    std::string folder;
    descriptor = unnamedTemporary(folder);
    if (descriptor < 0)
        throw RenderError(targetPath + ": cannot create a temporary file in " + folder + ": " + errnoText());
    // Without O_TRUNC or O_CREAT: a device or FIFO is opened as it is. A
    // FIFO waits here for its reader, as it does for any writer.
    device = ::open(targetPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (device < 0) {
        const std::string reason = errnoText();
        discard();
        throw RenderError(targetPath + ": cannot write: " + reason);
    }
}

void AtomicOutput::createBeside(const std::string& replaced, Temporary temporary)
{
    namespace fs = std::filesystem;
    refuseReadOnly(targetPath);
    replacedPath = replaced;
    const fs::path path(replaced);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Beside the file it replaces, so that the final rename stays on one
    // file system.
    if (temporary == Temporary::UnnamedWherePossible) {
        descriptor = unnamedIn(folder.string());
        unnamed = descriptor >= 0;
        if (unnamed)
            return;
    }
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        throw RenderError(targetPath + ": cannot create a file in " + folder.string() + ": " + errnoText());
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
    if (device >= 0)
        ::close(device);
    device = -1;
    unnamed = false;
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
    tempPath.clear();
    unregisterPending(slot);
    slot = -1;
}

void AtomicOutput::write(const void* data, std::size_t size)
{
    writeAll(descriptor, static_cast<const char*>(data), size, targetPath);
}

void AtomicOutput::copyInPlace()
{
    std::array<char, 1 << 16> buffer{};
    if (::lseek(descriptor, 0, SEEK_SET) != 0)
        throw RenderError(targetPath + ": cannot read back what was written: " + errnoText());
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw RenderError(targetPath + ": cannot read back what was written: " + errnoText());
        if (got == 0)
            break;
        writeAll(device, buffer.data(), static_cast<std::size_t>(got), targetPath);
    }
    const int target = device;
    device = -1;
    if (::close(target) != 0)
        throw RenderError(targetPath + ": cannot finish writing: " + errnoText());
}

// The unnamed file gets a hidden name beside the file it replaces for the
// moment until the rename, in which the signal handler knows it; returns
// why it could not, or nothing.
std::string AtomicOutput::nameTemporary()
{
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempPath = hiddenName(replacedPath, attempt);
        slot = registerPending(tempPath);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            unnamed = false;
            return {};
        }
        const int error = errno;
        tempPath.clear();
        unregisterPending(slot);
        slot = -1;
        if (error != EEXIST)
            return std::strerror(error);
    }
    return std::strerror(EEXIST);
}

void AtomicOutput::commit()
{
    if (device >= 0) {
        try {
            copyInPlace();
        } catch (const RenderError&) {
            discard();
            throw;
        }
        discard();
        return;
    }
    if (descriptor < 0 || (tempPath.empty() && !unnamed))
        throw RenderError(targetPath + ": nothing to commit");
    std::string reason;
    if (::fsync(descriptor) != 0)
        reason = errnoText();
    else if (unnamed)
        reason = nameTemporary();
    if (::close(descriptor) != 0 && reason.empty())
        reason = errnoText();
    descriptor = -1;
    if (!reason.empty()) {
        discard();
        throw RenderError(targetPath + ": cannot finish writing: " + reason);
    }
    if (::rename(tempPath.c_str(), replacedPath.c_str()) != 0) {
        const std::string failure = errnoText();
        discard();
        throw RenderError(targetPath + ": cannot replace: " + failure);
    }
    tempPath.clear();
    unregisterPending(slot);
    slot = -1;
}

}  // namespace Sorvik::Render
