// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader of reader.py in a process of its own, run against the
// panel a host test shows: what the reader should find (every control of
// the reading order as a fresh controller describes it, at the panel's
// place on the screen and scale), and the host's answers to what the
// reader asks of it while the host keeps serving its run loop.
#pragma once

#include "panel/geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace Sorvik::Testing {

// The reader's expectations of a panel at its defaults, drawn at `scale`
// with its top left corner at `origin` on the screen, as JSON.
std::string expectedPanel(double scale, Panel::Point origin);

struct ReaderRun {
    // What the host does for an "ask" line ("tab 23", "close"); true when
    // done. Called between the host's own turns.
    std::function<bool(const std::string& what)> answer;
    // Serves the host for about this many milliseconds (its run loop, or a
    // sleep where the host is another process).
    std::function<void(int ms)> serve;
};

// Runs reader.py (its path built in) with the expectations and flags, and
// returns its last line: "ok", or "fail WHY"; "no reader" where it could
// not start, "timeout" where it did not end within `timeoutMs`.
std::string runReader(const std::string& expected, const std::vector<std::string>& flags, const ReaderRun& run,
                      int timeoutMs = 120000);

}  // namespace Sorvik::Testing
