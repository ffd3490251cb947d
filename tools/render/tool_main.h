// SPDX-License-Identifier: GPL-3.0-or-later
// A tool's body behind the platform's entry point (entry_posix.cpp,
// entry_windows.cpp): its arguments, without the program's name, as UTF-8.
#pragma once

#include <string>
#include <vector>

int toolMain(const std::vector<std::string>& args);
