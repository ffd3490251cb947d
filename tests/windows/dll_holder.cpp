// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a host that has the plug-in open: loads a DLL as a host does and holds
// it until told to let go, so that the setup program's test can install over
// a plug-in in use.
//   dll_holder.exe DLL FOLDER
// Once the DLL is loaded it makes the file FOLDER\loaded; it frees the DLL and
// ends when the file FOLDER\release appears. Files rather than an event, so
// that the test script needs no program of its own to signal.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool touch(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: dll_holder DLL FOLDER\n");
        return 2;
    }
    HMODULE module = LoadLibraryW(argv[1]);
    if (!module) {
        std::fwprintf(stderr, L"dll_holder: cannot load %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    const std::wstring folder = argv[2];
    if (!touch(folder + L"\\loaded")) {
        std::fwprintf(stderr, L"dll_holder: cannot write in %ls (error %lu)\n", folder.c_str(), GetLastError());
        FreeLibrary(module);
        return 1;
    }
    while (!exists(folder + L"\\release"))
        Sleep(20);
    FreeLibrary(module);
    return 0;
}
