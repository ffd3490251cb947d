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

fs::path knownFolder(const KNOWNFOLDERID& id)
{
    wchar_t* folder = nullptr;
    fs::path path;
    if (SHGetKnownFolderPath(id, 0, nullptr, &folder) == S_OK)
        path = folder;
    CoTaskMemFree(folder);
    return path;
}

// The user's own plug-ins: %LOCALAPPDATA%\Programs\Common\VST3. Some
// systems (wine 8) know no FOLDERID_UserProgramFilesCommon; the folder is
// the same one under the local application data.
fs::path userVst3Folder()
{
    if (const fs::path common = knownFolder(FOLDERID_UserProgramFilesCommon); !common.empty())
        return common / L"VST3";
    if (const fs::path local = knownFolder(FOLDERID_LocalAppData); !local.empty())
        return local / L"Programs" / L"Common" / L"VST3";
    return {};
}

// Everyone's plug-ins: Common Files\VST3.
fs::path commonVst3Folder()
{
    const fs::path common = knownFolder(FOLDERID_ProgramFilesCommon);
    return common.empty() ? common : common / L"VST3";
}

}  // namespace

std::string locateBundle(const std::string& given)
{
    if (!given.empty())
        return givenBundle(given);
    // Beside this program first: the build folder puts sorvik-render.exe
    // next to Sorvik.vst3, and so may a user who unpacked the zip.
    std::vector<fs::path> places;
    for (const fs::path& folder : {programFolder(), userVst3Folder(), commonVst3Folder()})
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
