// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one of the project's built tools to its end, as a user would from a
// shell: its exit status, or -1 when it did not start.
#pragma once

#include <string>
#include <vector>

namespace Sorvik::ClapHost {

int runTool(const std::string& program, const std::vector<std::string>& args);

}  // namespace Sorvik::ClapHost
