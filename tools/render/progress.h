// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line progress bar on stderr, redrawn in place; shown only when
// stderr is a terminal (console.h) and the file is long enough to wait for.
// Plain characters and carriage returns only, so that it fits any console,
// a classic Windows one included.
#pragma once

#include <cstdint>
#include <string>

namespace Sorvik::Render {

inline constexpr double progressMinSeconds = 10.0;

// "[#####.....]  50%" for a fraction 0 to 1 (limited), `width` cells wide.
std::string progressLine(double fraction, int width);

class Progress {
public:
    // Enabled when `enabled` and the audio lasts at least progressMinSeconds.
    Progress(std::int64_t totalFrames, int sampleRate, bool enabled);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::int64_t doneFrames);
    // Clears the line; called on success and on failure alike.
    void finish();

    bool shown() const { return active; }

private:
    std::int64_t total;
    bool active;
    int lastPercent = -1;
};

}  // namespace Sorvik::Render
