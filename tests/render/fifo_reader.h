// SPDX-License-Identifier: GPL-3.0-or-later
// A reader at a FIFO, as `aplay` or `sox -` would be at the other end.
#pragma once

#include <future>
#include <string>

namespace Sorvik::Render::Testing {

// Everything read from `fifo` until its writer closes it, or its first
// `limit` bytes, after which the reader closes it as one that leaves early.
// The reader waits in another thread and is left behind if no writer ever
// comes, so that a test that waits with a timeout fails instead of hanging.
std::future<std::string> readFifo(const std::string& fifo, std::size_t limit = std::string::npos);

}  // namespace Sorvik::Render::Testing
