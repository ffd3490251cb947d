// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_run.h"

#include "utf8_path.h"
#include "wide_string.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace Sorvik::Render::Testing {
namespace {

// One argument as the C runtime's command-line parser reads it back:
// quoted when needed, backslashes doubled only before a quote.
std::wstring quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring q = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    q.append(2 * backslashes, L'\\');
    return q + L"\"";
}

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD creation)
{
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Wine lets go of a finished child's inherited handles a moment after its
// process has ended, so a file it wrote may still be in use for a while.
void removeSoon(const std::string& path)
{
    std::error_code ec;
    for (int attempt = 0; attempt < 200 && !std::filesystem::remove(utf8Path(path), ec) && ec; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

ToolRun runTool(const std::string& tool, const ScratchDir& dir, const std::vector<std::string>& args)
{
    std::wstring command = quoted(widen(tool));
    for (const std::string& arg : args)
        command += L" " + quoted(widen(arg));
    const std::string outFile = dir.path("stdout.txt");
    const std::string errFile = dir.path("stderr.txt");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable(widen(outFile), GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritable(widen(errFile), GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    ToolRun run;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code))
            run.exitCode = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        CloseHandle(handle);
    run.out = readText(outFile);
    run.err = readText(errFile);
    removeSoon(outFile);
    removeSoon(errFile);
    return run;
}

bool interruptTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::function<bool(long pid)>& ready, int)
{
    std::wstring command = quoted(widen(tool));
    for (const std::string& arg : args)
        command += L" " + quoted(widen(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError =
        inheritable(L"NUL", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(startup.hStdInput);
    if (!started)
        return false;
    bool running = true;
    while (running && !ready(static_cast<long>(process.dwProcessId))) {
        running = WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (running)
        TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return running;
}

// The temporary file has a hidden name of its own beside the output.
bool writingTemporary(const ScratchDir& dir, long)
{
    const auto names = dir.entries();
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with("."); });
}

std::string nullDevice(const ScratchDir&) { return "NUL"; }

std::string userPluginFolder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    return narrow(local ? local : L"") + "\\Programs\\Common\\VST3";
}

std::string bundleLibrary(const std::string& name) { return "Contents/x86_64-win/" + name + ".vst3"; }

const std::string lineEnd = "\r\n";

}  // namespace Sorvik::Render::Testing
