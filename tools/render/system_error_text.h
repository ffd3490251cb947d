// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own words for a system error code, on one line.
#pragma once

#include <string>

namespace Sorvik::Render {

std::string systemErrorText(unsigned long code);

}  // namespace Sorvik::Render
