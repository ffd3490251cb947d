// SPDX-License-Identifier: GPL-3.0-or-later
// An output file that appears whole or not at all: the data goes to a
// temporary file beside the target, which replaces the target only when
// commit() is called. Until then an existing file at the target is left
// alone, and however the process ends no temporary file stays behind where
// the system allows it: on Linux the file has no name until the commit
// (O_TMPFILE) and goes with the process, SIGKILL too; where the file system
// refuses that, a hidden file is removed on failure, on destruction and by
// every signal that ends the process and can be caught. On Windows it is
// marked for deletion with its handle until the commit. A read-only target
// is refused rather than replaced.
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

// The temporary file beside the target: one with no name where the file
// system makes them, or a hidden one as where it does not, so that this
// case can be tried on any file system. On Windows it always has a name.
enum class Temporary { UnnamedWherePossible, Named };

class AtomicOutput {
public:
    // Creates the temporary file (and opens a target that is written in
    // place); throws RenderError if the target's folder cannot take it, the
    // target cannot be written or it is a directory.
    explicit AtomicOutput(const std::string& target, Temporary temporary = Temporary::UnnamedWherePossible);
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
    void createBeside(const std::string& replaced, Temporary temporary);
    void copyInPlace();
    std::string nameTemporary();  // POSIX
    void discard();

    std::string targetPath;    // as given, for messages
    std::string replacedPath;  // the file the commit replaces
    std::string tempPath;      // beside it; empty when written in place or while it has no name
    int descriptor = -1;       // the temporary file
    int device = -1;           // a target written in place, open
    bool unnamed = false;      // POSIX: the temporary file has no name yet
    int slot = -1;             // POSIX: its place in the signal handler's list
};

// Whether writing `output` would write over the file `other`: one regular
// file however either is named (through links and "..", on Windows in any
// letter case: by device and inode, or volume and file index), or, while
// neither exists yet, one name in one folder. A device or a FIFO is written
// in place and never replaced, so it is never the same.
bool sameFile(const std::string& output, const std::string& other);

}  // namespace Sorvik::Render
