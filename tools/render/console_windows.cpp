// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include "wide_string.h"

#include <windows.h>

#include <cstdio>

namespace Sorvik::Render {
namespace {

// A console, not a file, a pipe or the NUL device (which the C library
// calls a terminal too).
bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void write(std::FILE* stream, DWORD which, std::string_view text)
{
    const HANDLE handle = GetStdHandle(which);
    if (!isConsole(handle)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    std::fflush(stream);
    const std::wstring wide = widen(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

}  // namespace

void writeOut(std::string_view text) { write(stdout, STD_OUTPUT_HANDLE, text); }

void writeErr(std::string_view text) { write(stderr, STD_ERROR_HANDLE, text); }

bool stderrIsTerminal() { return isConsole(GetStdHandle(STD_ERROR_HANDLE)); }

}  // namespace Sorvik::Render
