// SPDX-License-Identifier: GPL-3.0-or-later
// An output file that appears whole or not at all: the data goes to a
// temporary file beside the target, which replaces the target only when
// commit() is called. Until then an existing file at the target is left
// alone; the temporary file is removed on failure, on destruction and when
// the process is interrupted (SIGINT, SIGTERM, SIGHUP; on Windows, where it
// is marked for deletion with its handle until the commit, however the
// process ends). A read-only target is refused rather than replaced.
#pragma once

#include <cstddef>
#include <string>

namespace Sorvik::Render {

class AtomicOutput {
public:
    // Creates the temporary file; throws RenderError if the target's
    // folder cannot take it or the target is a directory.
    explicit AtomicOutput(const std::string& target);
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // A C runtime file descriptor (on Windows over the file's handle).
    int fd() const { return descriptor; }
    // Writes all of `data` at the current position; throws RenderError.
    void write(const void* data, std::size_t size);
    const std::string& target() const { return targetPath; }
    const std::string& temporary() const { return tempPath; }

    // Syncs, closes and renames the temporary file over the target.
    void commit();

private:
    void discard();

    std::string targetPath;
    std::string tempPath;
    int descriptor = -1;
    int slot = -1;  // POSIX: its place in the signal handler's list
};

}  // namespace Sorvik::Render
