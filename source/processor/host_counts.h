// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a host's lists one block reads. Hosts send a queue for each
// parameter they change and, per frame, a point a parameter and a few note
// events at most; the counts a broken host reports (INT32_MAX was seen)
// would keep the audio thread reading for seconds. The same holds for a
// CLAP host's event list. Past these bounds the
// rest of a list is left unread, so a block costs in proportion to its
// frames whatever the host claims.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Sorvik {

// Queues a block asks for: some sixty for each parameter the plug-in has,
// which only a host repeating its queues over and over would reach.
inline constexpr std::int32_t maxQueuesAsked = 1024;

// Points of one queue, or events of the list: 16 a frame, and never fewer
// than 4096, so that a short block or a flush of no frames still takes all
// a busy host has for it.
inline constexpr std::int64_t itemsPerFrame = 16;
inline constexpr std::int64_t itemsPerBlock = 4096;

// A CLAP host's one list holds every parameter's values and modulation and
// the notes: four times as much.
inline constexpr std::int64_t clapListScale = 4;

inline std::int64_t itemBound(std::int64_t frames, std::int64_t scale = 1)
{
    return scale * std::max(itemsPerBlock, itemsPerFrame * std::max<std::int64_t>(frames, 0));
}

inline std::int32_t boundedCount(std::int32_t reported, std::int32_t frames)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(reported, itemBound(frames)));
}

}  // namespace Sorvik
