// SPDX-License-Identifier: GPL-3.0-or-later
// The host transport sorvik-render plays for --tempo: where the song is at
// each frame of the file, and where a loop makes a host split a block. Every
// position is computed from the frame's index, never summed block by block,
// so it carries no rounding from one block into the next.
#pragma once

#include "options.h"
#include "plugin_host.h"

#include <cstdint>

namespace Sorvik::Render {

class Song {
public:
    Song(const TransportRequest& request, double sampleRate);

    // The transport of a block whose first frame is frame `frame` of the file.
    HostTransport at(std::int64_t frame) const;

    // How many of the `frames` frames from `frame` on play before the loop
    // jumps back; all of them when it does not.
    std::int32_t framesBeforeJump(std::int64_t frame, std::int32_t frames) const;

private:
    // The frames from `start` until the position reaches the loop's end (the
    // first frame at or after it jumps).
    std::int64_t framesUntilLoopEnd(double start) const;

    TransportRequest request;
    double beatsPerFrame;
    std::int64_t firstJump = -1;  // the frame that first jumps back; -1: never
    std::int64_t passFrames = 0;  // frames of one pass through the loop
};

}  // namespace Sorvik::Render
