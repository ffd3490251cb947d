// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_host.h"
#include "render_error.h"
#include "utf8_path.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <vector>

namespace Sorvik::Render {

namespace fs = std::filesystem;

namespace {

fs::path programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return fs::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

// The VST3 folder under a known folder: the user's own plug-ins
// (%LOCALAPPDATA%\Programs\Common) or everyone's (Common Files).
fs::path vst3FolderIn(const KNOWNFOLDERID& id)
{
    wchar_t* folder = nullptr;
    fs::path path;
    if (SHGetKnownFolderPath(id, 0, nullptr, &folder) == S_OK)
        path = fs::path(folder) / L"VST3";
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

std::string locateBundle(const std::string& given)
{
    if (!given.empty()) {
        std::error_code ec;
        if (!fs::is_directory(utf8Path(given), ec))
            throw RenderError("the bundle " + given + " is not a folder (a VST 3 bundle is one: Sorvik.vst3)");
        return given;
    }
    // Beside this program first: the build folder puts sorvik-render.exe
    // next to Sorvik.vst3, and so may a user who unpacked the zip.
    std::vector<fs::path> places;
    for (const fs::path& folder :
         {programFolder(), vst3FolderIn(FOLDERID_UserProgramFilesCommon), vst3FolderIn(FOLDERID_ProgramFilesCommon)})
        if (!folder.empty())
            places.push_back(folder / L"Sorvik.vst3");

    std::string looked;
    std::error_code ec;
    for (const fs::path& place : places) {
        if (fs::is_directory(place, ec))
            return utf8Text(place);
        looked += (looked.empty() ? "" : ", ") + utf8Text(place);
    }
    throw RenderError("no Sorvik.vst3 bundle found (looked in " + looked + "); give one with --bundle");
}

}  // namespace Sorvik::Render
