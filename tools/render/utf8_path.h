// SPDX-License-Identifier: GPL-3.0-or-later
// The tools keep file names as UTF-8 text, whatever the platform. A path made
// from a plain string takes it in the system's narrow encoding, which on
// Windows is a legacy code page, so paths are made and read through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Sorvik::Render {

inline std::filesystem::path utf8Path(std::string_view text)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string utf8Text(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace Sorvik::Render
