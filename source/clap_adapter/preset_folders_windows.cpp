// SPDX-License-Identifier: GPL-3.0-or-later
// Documents\VST3 Presets\Sorvik DSP\Sorvik, wherever the user's Documents
// folder is.
#include "clap_adapter/preset_folders.h"
#include "params/utf8.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace Sorvik::Clap::Platform {

// Asks the shell for the Documents folder, converts its path to UTF-8 and appends the preset
// subfolders.
std::string userPresetFolder()
{
    PWSTR documents = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents) != S_OK) {
        CoTaskMemFree(documents);
        return {};
    }
    // A UTF-16 unit takes at most 3 bytes in UTF-8, plus one for the terminator: 20 units need up
    // to 61.
    std::vector<char> utf8(static_cast<std::size_t>(lstrlenW(documents)) * 3 + 1);
    utf16ToUtf8(reinterpret_cast<const char16_t*>(documents), static_cast<std::size_t>(lstrlenW(documents)),
                utf8.data(), utf8.size());
    CoTaskMemFree(documents);
    return std::string(utf8.data()) + "\\VST3 Presets\\Sorvik DSP\\Sorvik";
}

}  // namespace Sorvik::Clap::Platform
