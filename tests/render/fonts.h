// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the machine has a font for a character, asked of the platform's
// font list (fontconfig, or GDI's installed families on Windows), so a test
// of text in another script can skip where no font could draw it.
#pragma once

namespace Sorvik::Render::Testing {

bool someFontHas(char32_t c);

}  // namespace Sorvik::Render::Testing
