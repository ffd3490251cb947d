// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Sorvik::Render {
namespace {

constexpr int barWidth = 40;

}  // namespace

std::string progressLine(double fraction, int width)
{
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(std::floor(f * width));
    const int percent = static_cast<int>(std::floor(f * 100.0));
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(width - filled), '.');
    char tail[8];
    std::snprintf(tail, sizeof tail, "] %3d%%", percent);
    return line + tail;
}

Progress::Progress(std::int64_t totalFrames, int sampleRate, bool enabled)
    : total(totalFrames),
      active(enabled && sampleRate > 0 &&
             static_cast<double>(totalFrames) >= progressMinSeconds * static_cast<double>(sampleRate))
{
}

Progress::~Progress() { finish(); }

void Progress::update(std::int64_t doneFrames)
{
    if (!active)
        return;
    const double fraction = static_cast<double>(doneFrames) / static_cast<double>(total);
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    std::fprintf(stderr, "\r%s", progressLine(fraction, barWidth).c_str());
    std::fflush(stderr);
}

void Progress::finish()
{
    if (!active)
        return;
    active = false;
    if (lastPercent < 0)
        return;
    // Erase the bar, so the next line (an error, say) starts clean.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(progressLine(0.0, barWidth).size()), "");
    std::fflush(stderr);
}

}  // namespace Sorvik::Render
