// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-snapshot: the faceplate as a PNG, through Cairo natively and
// through GDI+ on Windows.
#include "options.h"
#include "render.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(Sorvik::Snapshot::usage().c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    std::string error;
    const auto options = Sorvik::Snapshot::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "sorvik-snapshot: %s\n%s", error.c_str(), Sorvik::Snapshot::usage().c_str());
        return 2;
    }
    if (!Sorvik::Snapshot::render(*options)) {
        std::fprintf(stderr, "sorvik-snapshot: could not write %s\n", options->output.c_str());
        return 1;
    }
    return 0;
}
