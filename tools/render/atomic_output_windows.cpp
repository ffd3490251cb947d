// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"

#include "render_error.h"
#include "system_error_text.h"
#include "utf8_path.h"
#include "wide_string.h"

#include <windows.h>

#include <algorithm>
#include <fcntl.h>
#include <io.h>

namespace Sorvik::Render {
namespace {

namespace fs = std::filesystem;

// Marks the open file to be deleted when its last handle closes, or clears
// the mark. While it is set, the end of the process for any reason (an
// error, Ctrl+C, a closed console, being killed) takes the file with it.
bool deleteOnClose(HANDLE file, bool remove)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// A name of its own beside the target, so that the final move stays on one
// volume: ".out.wav.k3x9q2".
std::wstring candidateName(const fs::path& target, unsigned attempt)
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    auto n = static_cast<unsigned long long>(now.QuadPart) ^ (GetCurrentProcessId() * 2654435761ull) ^ attempt;
    std::wstring suffix;
    for (int i = 0; i < 6; ++i, n /= 36)
        suffix += L"0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    return L"." + target.filename().wstring() + L"." + suffix;
}

HANDLE createTemporary(const fs::path& folder, const fs::path& target, std::wstring& path)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        path = (folder / candidateName(target, attempt)).wstring();
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// A file the user marked read-only is not replaced behind their back.
void refuseReadOnly(const std::string& target)
{
    const DWORD attributes = GetFileAttributesW(widen(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw RenderError(target + ": is read-only; it is left as it is");
}

}  // namespace

AtomicOutput::AtomicOutput(const std::string& target) : targetPath(target)
{
    const fs::path path = utf8Path(target);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw RenderError(target + ": is a directory");
    refuseReadOnly(target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(L".");
    std::wstring temporary;
    const HANDLE file = createTemporary(folder, path, temporary);
    if (file == INVALID_HANDLE_VALUE)
        throw RenderError(target + ": cannot create a file in " + utf8Text(folder) + ": " +
                          systemErrorText(GetLastError()));
    if (!deleteOnClose(file, true)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        DeleteFileW(temporary.c_str());
        throw RenderError(target + ": cannot create a file in " + utf8Text(folder) + ": " + systemErrorText(error));
    }
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        throw RenderError(target + ": cannot create a file in " + utf8Text(folder));
    }
    tempPath = narrow(temporary);
}

AtomicOutput::~AtomicOutput() { discard(); }

// The temporary file goes with its handle: it is still marked for deletion.
void AtomicOutput::discard()
{
    if (descriptor >= 0)
        _close(descriptor);
    descriptor = -1;
    tempPath.clear();
}

void AtomicOutput::write(const void* data, std::size_t size)
{
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0)
            throw RenderError(targetPath + ": cannot write: " + systemErrorText(GetLastError()));
        bytes += written;
        size -= written;
    }
}

void AtomicOutput::commit()
{
    if (descriptor < 0 || tempPath.empty())
        throw RenderError(targetPath + ": nothing to commit");
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (!FlushFileBuffers(file) || !deleteOnClose(file, false)) {
        const std::string reason = systemErrorText(GetLastError());
        discard();
        throw RenderError(targetPath + ": cannot finish writing: " + reason);
    }
    _close(descriptor);
    descriptor = -1;
    const std::wstring temporary = widen(tempPath);
    tempPath.clear();
    if (!MoveFileExW(temporary.c_str(), widen(targetPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string reason = systemErrorText(GetLastError());
        DeleteFileW(temporary.c_str());
        throw RenderError(targetPath + ": cannot replace: " + reason);
    }
}

}  // namespace Sorvik::Render
