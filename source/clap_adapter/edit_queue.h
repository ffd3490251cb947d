// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's edits on their way from the main thread to the block that
// hands them to the host: gesture begins, values and gesture ends, in the
// order the panel made them. One writer (the main thread), one reader (the
// audio thread, or the main thread's flush while nothing is processed), a
// fixed ring: neither side allocates, locks or waits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace Sorvik::Clap {

struct PanelEdit {
    enum class Kind : std::uint8_t { Begin, Value, End };
    Kind kind = Kind::Value;
    std::uint32_t tag = 0;
    double value = 0.0;  // normalized, for a Value
    std::uint64_t serial = 0;
};

class EditQueue {
public:
    // Room for every parameter's begin, value and end many times over: a
    // preset key sends all of them at once, and a drag's moves between two
    // blocks are a few values each.
    static constexpr std::size_t capacity = 1024;

    // Main thread. False, and nothing queued, when the ring is full (the
    // host has not processed for a long while).
    bool push(const PanelEdit& edit)
    {
        const std::size_t w = written.load(std::memory_order_relaxed);
        if (w - read.load(std::memory_order_acquire) >= capacity)
            return false;
        ring[w % capacity] = edit;
        written.store(w + 1, std::memory_order_release);
        return true;
    }
    // Room for `count` more.
    bool hasRoom(std::size_t count) const
    {
        return written.load(std::memory_order_relaxed) - read.load(std::memory_order_acquire) + count <= capacity;
    }

    // Reading side.
    bool pop(PanelEdit& edit)
    {
        const std::size_t r = read.load(std::memory_order_relaxed);
        if (r == written.load(std::memory_order_acquire))
            return false;
        edit = ring[r % capacity];
        read.store(r + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<PanelEdit, capacity> ring{};
    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> read{0};
};

}  // namespace Sorvik::Clap
