// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 to wide strings and back: UTF-16 where wchar_t has 16 bits (the
// Windows calls that take file names and text), UTF-32 elsewhere (the
// drawing surfaces' text), through the plug-in's own codec (params/utf8.h):
// what is not valid UTF-8, UTF-16 or UTF-32 becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace Sorvik::Render {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

}  // namespace Sorvik::Render
