// SPDX-License-Identifier: GPL-3.0-or-later
#include "song.h"

#include <algorithm>
#include <cmath>

namespace Sorvik::Render {

Song::Song(const TransportRequest& r, double sampleRate) : request(r), beatsPerFrame(r.tempo / (60.0 * sampleRate))
{
    // A song that starts at or past the loop's end never reaches it.
    if (request.looped && !request.stopped && request.startBeat < request.loopEnd) {
        firstJump = framesUntilLoopEnd(request.startBeat);
        passFrames = std::max<std::int64_t>(framesUntilLoopEnd(request.loopStart), 1);
    }
}

std::int64_t Song::framesUntilLoopEnd(double start) const
{
    // The first frame n whose position start + n * beatsPerFrame reaches the
    // end, by the very expression at() computes positions with.
    auto n = static_cast<std::int64_t>(std::ceil((request.loopEnd - start) / beatsPerFrame));
    while (n > 0 && start + static_cast<double>(n - 1) * beatsPerFrame >= request.loopEnd)
        --n;
    while (start + static_cast<double>(n) * beatsPerFrame < request.loopEnd)
        ++n;
    return n;
}

HostTransport Song::at(std::int64_t frame) const
{
    HostTransport t;
    t.tempo = request.tempo;
    t.playing = !request.stopped;
    if (request.stopped)
        t.beat = request.startBeat;
    else if (firstJump < 0 || frame < firstJump)
        t.beat = request.startBeat + static_cast<double>(frame) * beatsPerFrame;
    else
        t.beat = request.loopStart + static_cast<double>((frame - firstJump) % passFrames) * beatsPerFrame;
    return t;
}

std::int32_t Song::framesBeforeJump(std::int64_t frame, std::int32_t frames) const
{
    if (firstJump < 0)
        return frames;
    const std::int64_t left = frame < firstJump ? firstJump - frame : passFrames - (frame - firstJump) % passFrames;
    return static_cast<std::int32_t>(std::min<std::int64_t>(left, frames));
}

}  // namespace Sorvik::Render
