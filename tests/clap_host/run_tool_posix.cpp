// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_host/run_tool.h"

#include <spawn.h>
#include <sys/wait.h>

// The tool is started directly, without a shell, and waited for, so its files are complete when
// runTool returns. It inherits this process's environment, and with it a HOME that was changed by
// setenv.
extern char** environ;

namespace Sorvik::ClapHost {

int runTool(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must not change until the child has been
    // started.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status and gives -1 too.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace Sorvik::ClapHost
