// SPDX-License-Identifier: GPL-3.0-or-later
// What the tools tell the user, on stdout and stderr. Text is UTF-8 inside
// the program; a Windows console gets it through its wide-character calls,
// so that file names in any language show as they are, and a file or a pipe
// gets the UTF-8 bytes.
#pragma once

#include <string_view>

namespace Sorvik::Render {

void writeOut(std::string_view text);
void writeErr(std::string_view text);

// True when stderr is a console or terminal that a progress line can be
// redrawn on.
bool stderrIsTerminal();

}  // namespace Sorvik::Render
