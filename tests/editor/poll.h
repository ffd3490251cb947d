// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on another process (a host the test started): polls, since
// nothing of it arrives in the test's own message queue or run loop.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Sorvik::Testing {

// Whether the condition came to hold within the time.
inline bool pollUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace Sorvik::Testing
