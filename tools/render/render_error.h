// SPDX-License-Identifier: GPL-3.0-or-later
// A failure that stops a render: reported as one line on stderr.
#pragma once

#include <stdexcept>

namespace Sorvik::Render {

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What each line on stderr begins with.
inline constexpr const char* toolName = "sorvik-render";

}  // namespace Sorvik::Render
