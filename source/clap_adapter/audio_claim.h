// SPDX-License-Identifier: GPL-3.0-or-later
// The audio side's objects (the block's points and notes, the modulation,
// the processor) belong to one call at a time. CLAP has process() and an
// active instance's flush() come on the audio thread, one after the other,
// so the claim is always free and costs one atomic exchange. A host that
// flushes from another thread while a block runs gets the claim once the
// block is over, rather than sharing the objects with it; a block that
// starts during such a flush waits for that flush, a short pass with no
// frames over a bounded number of events.
#pragma once

#include <atomic>

namespace Sorvik::Clap {

class AudioClaim {
public:
    explicit AudioClaim(std::atomic_flag& f) : flag(f)
    {
        while (flag.test_and_set(std::memory_order_acquire))
            while (flag.test(std::memory_order_relaxed)) {
            }
    }
    ~AudioClaim() { flag.clear(std::memory_order_release); }
    AudioClaim(const AudioClaim&) = delete;
    AudioClaim& operator=(const AudioClaim&) = delete;

private:
    std::atomic_flag& flag;
};

}  // namespace Sorvik::Clap
