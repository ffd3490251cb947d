// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_run.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Sorvik::Render::Testing {
namespace {

std::string quoted(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

ToolRun runTool(const std::string& tool, const ScratchDir& dir, const std::vector<std::string>& args)
{
    std::string command = quoted(tool);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    const std::string outFile = dir.path("stdout.txt");
    const std::string errFile = dir.path("stderr.txt");
    command += " >" + quoted(outFile) + " 2>" + quoted(errFile) + " </dev/null";
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readText(outFile);
    run.err = readText(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

bool interruptTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::function<bool(long pid)>& ready, int signal)
{
    std::vector<std::string> words{tool};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    // No core file from the signals that dump one: the child takes the
    // limit it starts with.
    rlimit cores{};
    ::getrlimit(RLIMIT_CORE, &cores);
    const rlimit noCores{0, cores.rlim_max};
    ::setrlimit(RLIMIT_CORE, &noCores);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    ::setrlimit(RLIMIT_CORE, &cores);
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    int status = 0;
    while (!ready(pid)) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, signal);
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

bool writingTemporary(const ScratchDir& dir, long pid)
{
    // An unnamed file shows as "DIR/#INODE (deleted)".
    const std::string folder = dir.path("");
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string file = std::filesystem::read_symlink(fd.path(), ec).string();
        if (!ec && file.size() > folder.size() && file.starts_with(folder) &&
            (file[folder.size()] == '#' || file[folder.size()] == '.'))
            return true;
    }
    return false;
}

std::string nullDevice(const ScratchDir& dir)
{
    const std::string own = dir.path("null");
    return ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? own : "/dev/null";
}

std::string userPluginFolder()
{
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.vst3";
}

std::string bundleLibrary(const std::string& name) { return "Contents/x86_64-linux/" + name + ".so"; }

const std::string lineEnd = "\n";

}  // namespace Sorvik::Render::Testing
