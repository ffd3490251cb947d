// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a built tool as a user would, with its output collected.
#pragma once

#include "sound_files.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Render::Testing {

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// `tool` with `args`, no standard input; stdout and stderr go through files
// in `dir`, which are removed again.
ToolRun runTool(const std::string& tool, const ScratchDir& dir, const std::vector<std::string>& args);

// Starts `tool` with `args` (its output discarded) and stops it as soon as
// `ready` is true (asked every millisecond with the tool's process id) the
// way a user or the system does: natively with `signal` (SIGINT, as Ctrl+C
// sends it), on Windows with TerminateProcess, which gives the program no
// say at all. False when it ended before being stopped.
bool interruptTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::function<bool(long pid)>& ready, int signal = SIGINT);

// Whether the tool running as `pid` is writing a file in `dir` that is not
// in its place yet: one with no name (natively, as /proc shows it) or a
// hidden one.
bool writingTemporary(const ScratchDir& dir, long pid);

// A `ready` for interruptTool: a few milliseconds after the tool began to
// write into `dir`, well past the moment its temporary file is made and
// before a long render is finished.
inline std::function<bool(long pid)> writingAWhile(const ScratchDir& dir)
{
    using Clock = std::chrono::steady_clock;
    return [&dir, began = std::optional<Clock::time_point>()](long pid) mutable {
        if (!began && writingTemporary(dir, pid))
            began = Clock::now();
        return began && Clock::now() - *began > std::chrono::milliseconds(5);
    };
}

// Where the user's own VST 3 plug-ins go, as the system names it (not as the
// tools find it): ~/.vst3, or %LOCALAPPDATA%\Programs\Common\VST3.
std::string userPluginFolder();

// How the tools end a line of text they write to a file or a pipe (the C
// library's text mode makes it "\r\n" on Windows).
extern const std::string lineEnd;

// A device that takes whatever is written to it: NUL on Windows; natively a
// null device node of the test's own in `dir` where the test may make one
// (as root), so that a fault cannot replace the system's /dev/null, else
// /dev/null.
std::string nullDevice(const ScratchDir& dir);

// Where a bundle named NAME.vst3 keeps its library on this platform,
// relative to the bundle's folder.
std::string bundleLibrary(const std::string& name);

}  // namespace Sorvik::Render::Testing
