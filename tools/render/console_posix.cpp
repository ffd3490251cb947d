// SPDX-License-Identifier: GPL-3.0-or-later
#include "console.h"

#include <cstdio>
#include <unistd.h>

namespace Sorvik::Render {

void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void writeErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace Sorvik::Render
