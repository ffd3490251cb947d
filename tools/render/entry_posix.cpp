// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_main.h"

int main(int argc, char** argv) { return toolMain(std::vector<std::string>(argv + 1, argv + argc)); }
