// SPDX-License-Identifier: GPL-3.0-or-later
// A PNG file's pixels, read back for the tests with the platform's own
// decoder (Cairo, or GDI+ on Windows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::Render::Testing {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows from the top

    // 0 outside the picture.
    std::uint32_t at(double x, double y) const
    {
        const int col = static_cast<int>(x);
        const int row = static_cast<int>(y);
        if (col < 0 || row < 0 || col >= width || row >= height)
            return 0;
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)];
    }
};

// Nothing when the file is missing or not a PNG.
std::optional<Picture> readPicture(const std::string& path);

}  // namespace Sorvik::Render::Testing
