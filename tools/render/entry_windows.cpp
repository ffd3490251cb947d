// SPDX-License-Identifier: GPL-3.0-or-later
// Windows hands a program its command line as UTF-16; main's narrow argv
// would carry it in the legacy code page, losing what that cannot hold.
#include "tool_main.h"

#include "wide_string.h"

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Sorvik::Render::narrow(argv[i]));
    return toolMain(args);
}
