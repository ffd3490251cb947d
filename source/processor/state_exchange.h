// SPDX-License-Identifier: GPL-3.0-or-later
// Hands parameter sets between the host's main thread (setState, getState)
// and the audio thread (process) without a lock, without allocating and
// without ever making the audio thread wait:
// - a loaded set is posted whole and taken whole at the start of a block;
// - after every block the audio thread publishes the targets it is using, so
//   getState sees one coherent set, or the set just posted if the audio
//   thread has not taken it yet.
#pragma once

#include "params/params.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Sorvik {

// Any number of writers and readers, none of them ever waiting: a writer
// claims the slot for its write, and one that finds it claimed writes
// nothing and is told so (its caller writes again later); a reader that
// overlaps a write is told to try again instead of seeing a torn set. A
// claim is only ever held by a write under way, so the slot is never left
// claimed.
class ParamMailbox {
public:
    explicit ParamMailbox(const ParamValues& initial);
    bool write(const ParamValues& values, std::uint64_t stamp);
    bool tryRead(ParamValues& values, std::uint64_t& stamp) const;
    // The stamp of the last complete write, or of one under way.
    std::uint64_t latestStamp() const { return stampValue.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<std::uint64_t> stampValue{0};
    std::array<std::atomic<double>, kNumParams> slots;
};

class StateExchange {
public:
    explicit StateExchange(const ParamValues& initial);

    // Main thread.
    void post(const ParamValues& loaded);
    // Never waits long: after a bounded number of reads that each overlap a
    // write, the set the last clean read found.
    ParamValues current() const;

    // Audio thread, or the main thread while nothing is being processed.
    // Whether a set newer than the one last taken may be waiting: one load,
    // so a block can skip takePosted() when nothing was posted.
    bool hasNewPost() const { return toAudio.latestStamp() != takenGeneration; }
    bool takePosted(ParamValues& loaded);
    // A publish that found another write under way (a host calling from two
    // threads at once) leaves the mailbox behind: publishPending() until a
    // later publish gets through.
    void publish(const ParamValues& targets);
    bool publishPending() const { return unpublished; }

    // Tries of a read, or of a post, that each meet a write under way before
    // the caller settles for what it has.
    static constexpr int maxAttempts = 256;

private:
    ParamMailbox toAudio;
    ParamMailbox fromAudio;
    std::uint64_t postedGeneration = 0;  // main thread only
    ParamValues lastPosted;              // main thread only
    mutable ParamValues lastRead;        // main thread only
    mutable std::uint64_t lastReadGeneration = 0;
    std::uint64_t takenGeneration = 0;  // audio side only
    bool unpublished = false;           // audio side only
};

}  // namespace Sorvik
