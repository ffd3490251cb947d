// SPDX-License-Identifier: GPL-3.0-or-later
// An audio file opened through libsndfile by a UTF-8 name, with the
// platform's own call for names (sf_wchar_open on Windows).
#pragma once

#include <optional>
#include <string>

struct sf_private_tag;
struct SF_INFO;

namespace Sorvik::Render {

// Why the file cannot be opened for reading (the system's reason), or
// nothing when it can.
std::optional<std::string> unreadableReason(const std::string& path);

// `mode` is libsndfile's SFM_READ or SFM_WRITE.
// For a file libsndfile could not open: a note when it is of a kind this
// platform's libsndfile was built without (MP3 on Windows), else nothing.
std::optional<std::string> missingCodecNote(const std::string& path);

sf_private_tag* openSoundFile(const std::string& path, int mode, SF_INFO& info);

}  // namespace Sorvik::Render
