// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the panel as both editor hosts compare them: what a window
// shows on the screen against a full paint of the state it should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sorvik::Testing {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top

    bool complete() const
    {
        return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// The pixels that differ within the top-left width x height of both
// pictures (one that a picture lacks among them), and the first as "x,y".
struct Mismatch {
    int count = 0;
    std::string first;
};

inline Mismatch compare(const Picture& shown, const Picture& expected, int width, int height)
{
    const auto at = [](const Picture& p, int x, int y) -> std::int64_t {
        if (!p.complete() || x >= p.width || y >= p.height)
            return -1;
        return p.pixels[static_cast<std::size_t>(y * p.width + x)];
    };
    Mismatch mismatch;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::int64_t got = at(shown, x, y);
            if ((got < 0 || got != at(expected, x, y)) && mismatch.count++ == 0)
                mismatch.first = std::to_string(x) + "," + std::to_string(y);
        }
    return mismatch;
}

}  // namespace Sorvik::Testing
