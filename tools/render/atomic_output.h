// SPDX-License-Identifier: GPL-3.0-or-later
// An output file that appears whole or not at all: the data goes to a
// temporary file beside the target, which replaces the target only when
// commit() is called. Until then an existing file at the target is left
// alone; the temporary file is removed on failure, on destruction and when
// the process is interrupted (SIGINT, SIGTERM, SIGHUP, SIGPIPE; on Windows,
// where it is marked for deletion with its handle until the commit, however
// the process ends). A read-only target is refused rather than replaced.
//
// A symbolic link stays: the file it leads to is the one replaced, with the
// temporary file beside that one. A target that exists and is not a regular
// file (a FIFO, a device such as /dev/null or NUL, a pipe) is never
// replaced: the data gathers in an unnamed temporary file, where a writer
// can go back and finish a header, and is copied into the target whole at
// the commit.
#pragma once

#include <cstddef>
#include <string>

namespace Sorvik::Render {

class AtomicOutput {
public:
    // Creates the temporary file (and opens a target that is written in
    // place); throws RenderError if the target's folder cannot take it, the
    // target cannot be written or it is a directory.
    explicit AtomicOutput(const std::string& target);
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // A C runtime file descriptor (on Windows over the file's handle) of
    // the temporary file; it can seek.
    int fd() const { return descriptor; }
    // Writes all of `data` at the current position; throws RenderError.
    void write(const void* data, std::size_t size);
    const std::string& target() const { return targetPath; }

    // Syncs, closes and renames the temporary file over the file it
    // replaces, or copies it into a target written in place.
    void commit();

private:
    void openInPlace();
    void createBeside(const std::string& replaced);
    void copyInPlace();
    void discard();

    std::string targetPath;    // as given, for messages
    std::string replacedPath;  // the file the commit replaces
    std::string tempPath;      // beside it; empty when written in place
    int descriptor = -1;       // the temporary file
    int device = -1;           // a target written in place, open
    int slot = -1;             // POSIX: its place in the signal handler's list
};

// Whether writing `output` would write over the file `other`: one regular
// file however either is named (through links and "..", on Windows in any
// letter case: by device and inode, or volume and file index), or, while
// neither exists yet, one name in one folder. A device or a FIFO is written
// in place and never replaced, so it is never the same.
bool sameFile(const std::string& output, const std::string& other);

}  // namespace Sorvik::Render
