// SPDX-License-Identifier: GPL-3.0-or-later
// The host transport sorvik-render plays for --tempo and --play-from. It
// counts samples, as a host does: the first frame that plays sits at the
// sample of --start-beat (until --play-from's frame the transport stands
// there, stopped), each block reports its first frame's sample and the beat
// there, and a loop jumps from the sample of its end back to the sample of
// its start (both placed by the plug-in's own rule, sampleOfBeat). Every
// position is computed from the frame's index, never summed block by block.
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

    // How many of the `frames` frames from `frame` on go into one block: up
    // to the frame that starts playing, since a host starts at a block's
    // first frame; up to the loop's jump, where a host splits its blocks
    // there; all of them otherwise.
    std::int32_t framesBeforeChange(std::int64_t frame, std::int32_t frames) const;

    // The sample position of a frame of the file.
    std::int64_t sampleAt(std::int64_t frame) const;

private:
    bool playing(std::int64_t frame) const;

    // The beat of a sample position, the nearest double, or rounded down to
    // the ticks a host sends.
    double beatOf(std::int64_t sample) const;

    TransportRequest request;
    double sampleRate;
    std::int64_t firstSample = 0;  // of frame 0
    std::int64_t loopStart = 0;    // samples
    std::int64_t loopEnd = 0;
    std::int64_t playFrame = 0;   // the first frame that plays
    std::int64_t firstJump = -1;  // the frame that first jumps back, counted from playFrame; -1: never
};

}  // namespace Sorvik::Render
