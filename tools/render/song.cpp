// SPDX-License-Identifier: GPL-3.0-or-later
#include "song.h"

#include "processor/exact_phase.h"
#include "processor/transport.h"

#include <algorithm>
#include <cmath>

namespace Sorvik::Render {

Song::Song(const TransportRequest& r, double rate)
    : request(r), sampleRate(rate), firstSample(sampleOfBeat(r.startBeat, r.tempo, rate)),
      playFrame(r.playFrom ? std::llround(*r.playFrom * rate) : 0)
{
    if (!request.looped || request.stopped)
        return;
    loopStart = sampleOfBeat(request.loopStart, request.tempo, rate);
    loopEnd = sampleOfBeat(request.loopEnd, request.tempo, rate);
    // A song that starts at or past the loop's end never reaches it; a loop
    // shorter than half a sample has no samples to play.
    if (firstSample < loopEnd && loopStart < loopEnd)
        firstJump = loopEnd - firstSample;
}

bool Song::playing(std::int64_t frame) const { return !request.stopped && frame >= playFrame; }

std::int64_t Song::sampleAt(std::int64_t frame) const
{
    if (!playing(frame))
        return firstSample;
    const std::int64_t played = frame - playFrame;
    if (firstJump < 0 || played < firstJump)
        return firstSample + played;
    return loopStart + (played - firstJump) % (loopEnd - loopStart);
}

double Song::beatOf(std::int64_t sample) const
{
    // S T / (60 r), rounded once.
    const double beat = Exact::divide(Exact::twoProduct(static_cast<double>(sample), request.tempo),
                                      Exact::twoProduct(60.0, sampleRate))
                            .hi;
    if (request.positionTicks <= 0)
        return beat;
    const auto ticks = static_cast<double>(request.positionTicks);
    return std::floor(beat * ticks) / ticks;
}

HostTransport Song::at(std::int64_t frame) const
{
    HostTransport t;
    t.tempo = request.tempo;
    t.playing = playing(frame);
    t.sample = sampleAt(frame);
    t.beat = t.playing ? beatOf(t.sample) : request.startBeat;
    if (firstJump >= 0) {
        t.cycle = true;
        t.cycleStart = request.loopStart;
        t.cycleEnd = request.loopEnd;
    }
    return t;
}

std::int32_t Song::framesBeforeChange(std::int64_t frame, std::int32_t frames) const
{
    if (!request.stopped && frame < playFrame)
        return static_cast<std::int32_t>(std::min<std::int64_t>(playFrame - frame, frames));
    if (firstJump < 0 || request.loopInBlock)
        return frames;
    const std::int64_t sample = sampleAt(frame);
    return static_cast<std::int32_t>(std::min<std::int64_t>(loopEnd - sample, frames));
}

}  // namespace Sorvik::Render
