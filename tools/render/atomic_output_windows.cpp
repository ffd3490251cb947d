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
#include <optional>
#include <vector>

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

// An existing target that is not a file on a disk (NUL, CON, a pipe), open
// for writing; INVALID_HANDLE_VALUE for anything else. A file on a disk is
// opened without truncation and closed again untouched.
HANDLE openDevice(const fs::path& target)
{
    const HANDLE handle = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK)
        return handle;
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
}

// The file that symbolic links (or junctions on the way) lead to: moving
// onto the link would replace the link and leave that file as it was.
fs::path finalTarget(const fs::path& target)
{
    const HANDLE handle = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return target;
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (n >= path.size()) {
        path.resize(n);
        n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(handle);
    if (n == 0 || n >= path.size())
        return target;
    path.resize(n);
    return path;
}

void writeAll(HANDLE file, const char* bytes, std::size_t size, const std::string& target)
{
    while (size > 0) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0)
            throw RenderError(target + ": cannot write: " + systemErrorText(GetLastError()));
        bytes += written;
        size -= written;
    }
}

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// A file as sameFile compares them: its volume and file index, and for one
// that does not exist yet, those of its folder and its name there.
struct FileIdentity {
    DWORD volume = 0;
    ULONGLONG index = 0;
    std::wstring name;
};

// Opened for no access at all, which any other opener's sharing allows;
// through links, as a write through the name would go.
std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(const fs::path& path, DWORD& error)
{
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    error = ERROR_SUCCESS;
    if (!known)
        return std::nullopt;
    return information;
}

ULONGLONG indexOf(const BY_HANDLE_FILE_INFORMATION& information)
{
    return (static_cast<ULONGLONG>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

std::optional<FileIdentity> identityOf(const fs::path& path)
{
    DWORD error = ERROR_SUCCESS;
    if (const auto file = informationOf(path, error)) {
        if (file->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return std::nullopt;
        return FileIdentity{file->dwVolumeSerialNumber, indexOf(*file), {}};
    }
    if (error != ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    const auto folder = informationOf(path.has_parent_path() ? path.parent_path() : fs::path(L"."), error);
    if (!folder)
        return std::nullopt;
    return FileIdentity{folder->dwVolumeSerialNumber, indexOf(*folder), path.filename().wstring()};
}

}  // namespace

bool sameFile(const std::string& output, const std::string& other)
{
    const auto a = identityOf(utf8Path(output));
    const auto b = identityOf(utf8Path(other));
    // Names in a folder are told apart without regard to letter case.
    return a && b && a->volume == b->volume && a->index == b->index &&
           CompareStringOrdinal(a->name.c_str(), -1, b->name.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The temporary file always has a name here, and goes with its handle
// however the process ends.
AtomicOutput::AtomicOutput(const std::string& target, Temporary) : targetPath(target)
{
    const fs::path path = utf8Path(target);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw RenderError(target + ": is a directory");
    if (const HANDLE file = openDevice(path); file != INVALID_HANDLE_VALUE) {
        device = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
        if (device < 0) {
            CloseHandle(file);
            throw RenderError(target + ": cannot write");
        }
        openInPlace();
        return;
    }
    refuseReadOnly(target);
    createBeside(utf8Text(finalTarget(path)), Temporary::Named);
}

// The data gathers in the temporary folder, in a file that goes with its
// handle.
void AtomicOutput::openInPlace()
{
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    folder.resize(n > 0 && n < folder.size() ? n : 0);
    std::wstring temporary;
    const HANDLE file =
        createTemporary(folder.empty() ? fs::path(L".") : fs::path(folder), L"sorvik-render", temporary);
    if (file == INVALID_HANDLE_VALUE || !deleteOnClose(file, true)) {
        const std::string reason = systemErrorText(GetLastError());
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileW(temporary.c_str());
        }
        discard();
        throw RenderError(targetPath + ": cannot create a temporary file in " + narrow(folder) + ": " + reason);
    }
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        discard();
        throw RenderError(targetPath + ": cannot create a temporary file in " + narrow(folder));
    }
}

void AtomicOutput::createBeside(const std::string& replaced, Temporary)
{
    replacedPath = replaced;
    const fs::path path = utf8Path(replaced);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(L".");
    std::wstring temporary;
    const HANDLE file = createTemporary(folder, path, temporary);
    if (file == INVALID_HANDLE_VALUE)
        throw RenderError(targetPath + ": cannot create a file in " + utf8Text(folder) + ": " +
                          systemErrorText(GetLastError()));
    if (!deleteOnClose(file, true)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        DeleteFileW(temporary.c_str());
        throw RenderError(targetPath + ": cannot create a file in " + utf8Text(folder) + ": " + systemErrorText(error));
    }
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        throw RenderError(targetPath + ": cannot create a file in " + utf8Text(folder));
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
    if (device >= 0)
        _close(device);
    device = -1;
    tempPath.clear();
}

void AtomicOutput::write(const void* data, std::size_t size)
{
    writeAll(handleOf(descriptor), static_cast<const char*>(data), size, targetPath);
}

void AtomicOutput::copyInPlace()
{
    const HANDLE from = handleOf(descriptor);
    if (SetFilePointer(from, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        throw RenderError(targetPath + ": cannot read back what was written: " + systemErrorText(GetLastError()));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            throw RenderError(targetPath + ": cannot read back what was written: " + systemErrorText(GetLastError()));
        if (got == 0)
            break;
        writeAll(handleOf(device), buffer.data(), got, targetPath);
    }
}

void AtomicOutput::commit()
{
    if (device >= 0) {
        try {
            copyInPlace();
        } catch (const RenderError&) {
            discard();
            throw;
        }
        discard();
        return;
    }
    if (descriptor < 0 || tempPath.empty())
        throw RenderError(targetPath + ": nothing to commit");
    const HANDLE file = handleOf(descriptor);
    if (!FlushFileBuffers(file) || !deleteOnClose(file, false)) {
        const std::string reason = systemErrorText(GetLastError());
        discard();
        throw RenderError(targetPath + ": cannot finish writing: " + reason);
    }
    _close(descriptor);
    descriptor = -1;
    const std::wstring temporary = widen(tempPath);
    tempPath.clear();
    if (!MoveFileExW(temporary.c_str(), widen(replacedPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string reason = systemErrorText(GetLastError());
        DeleteFileW(temporary.c_str());
        throw RenderError(targetPath + ": cannot replace: " + reason);
    }
}

}  // namespace Sorvik::Render
