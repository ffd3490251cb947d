// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_open.h"

#include "system_error_text.h"
#include "utf8_path.h"
#include "wide_string.h"

#include <windows.h>

#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#include <sndfile.h>

#include <cwctype>
#include <fstream>

namespace Sorvik::Render {

// Opening it shows what a mere look at its attributes would not: no right
// to read it, or another program holding it locked.
std::optional<std::string> unreadableReason(const std::string& path)
{
    const HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemErrorText(GetLastError());
    CloseHandle(file);
    return std::nullopt;
}

// By its name or its first bytes: an ID3 tag, or an MPEG audio frame's sync.
std::optional<std::string> missingCodecNote(const std::string& path)
{
    const std::filesystem::path file = utf8Path(path);
    std::wstring extension = file.extension().wstring();
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    unsigned char start[3] = {};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(start), sizeof start);
    const bool tagged = start[0] == 'I' && start[1] == 'D' && start[2] == '3';
    const bool frame = start[0] == 0xFF && (start[1] & 0xE0) == 0xE0;
    if (extension == L".mp3" || extension == L".mp2" || tagged || frame)
        return std::string("this Windows build of sorvik-render reads no MP3 files; convert it to WAV or FLAC first");
    return std::nullopt;
}

SNDFILE* openSoundFile(const std::string& path, int mode, SF_INFO& info)
{
    return sf_wchar_open(widen(path).c_str(), mode, &info);
}

}  // namespace Sorvik::Render
