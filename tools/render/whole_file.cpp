// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_file.h"

#include "utf8_path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Sorvik::Render {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxSize,
                                                       const std::string& kind, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = utf8Path(path);
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) {
        error = "no such file";
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        error = "is a folder, not a " + kind + " file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(maxSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        error = "cannot read it to the end";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxSize) {
        error = "is larger than " + std::to_string(maxSize) + " bytes, too large for a " + kind + " file";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Sorvik::Render
