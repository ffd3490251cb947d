// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/run_tool.h"

#include "params/utf8.h"

#include <windows.h>

namespace Sorvik::ClapHost {

namespace {

// The tool is started from a quoted command line in UTF-16 and waited for, and its exit code is
// returned. Program and arguments come in as UTF-8 and pass through here first.
std::wstring wide(const std::string& utf8)
{
    // UTF-8 never needs fewer bytes than UTF-16 needs units, so one unit for each byte, and one
    // for the end, is enough.
    std::u16string units(utf8.size() + 1, u'\0');
    units.resize(utf8ToUtf16(utf8.c_str(), units.data(), units.size()));
    return std::wstring(units.begin(), units.end());
}

// Each argument quoted, as the C runtime splits a command line.
std::wstring quoted(const std::string& arg) { return L"\"" + wide(arg) + L"\""; }

}  // namespace

int runTool(const std::string& program, const std::vector<std::string>& args)
{
    std::wstring line = quoted(program);
    for (const std::string& a : args)
        line += L" " + quoted(a);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process.hProcess, &code);
    // Both handles belong to the caller and are closed whether or not the exit code could be read.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended ? static_cast<int>(code) : -1;
}

}  // namespace Sorvik::ClapHost
