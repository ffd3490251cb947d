// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_open.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Sorvik::Render {

std::optional<std::string> unreadableReason(const std::string& path)
{
    if (::access(path.c_str(), R_OK) == 0)
        return std::nullopt;
    return std::strerror(errno);
}

std::optional<std::string> missingCodecNote(const std::string&) { return std::nullopt; }

SNDFILE* openSoundFile(const std::string& path, int mode, SF_INFO& info) { return sf_open(path.c_str(), mode, &info); }

}  // namespace Sorvik::Render
