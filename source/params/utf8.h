// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 and UTF-16, one codec for the plug-in and the tools. The table's
// texts are UTF-8 (Phase's unit is the degree sign); hosts exchange UTF-16,
// in the SDK's fixed 128-unit strings, and the tools' system calls take
// wide strings. What is not valid on the way in becomes U+FFFD: a lone
// surrogate, and in UTF-8 each longest start of a sequence that could have
// been valid (a stray byte, a lead byte F5 to FF or C0, C1, an overlong
// form, an encoded surrogate, a value beyond U+10FFFF, a sequence cut
// short), as the Unicode standard recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Sorvik {

inline constexpr char32_t replacementCharacter = 0xFFFD;

// The character that begins `text` (`size` bytes, at least 1), and in
// `length` the bytes it takes (at least 1).
char32_t decodeUtf8(const char* text, std::size_t size, std::size_t& length);

// The same for UTF-16 (`size` units, at least 1).
char32_t decodeUtf16(const char16_t* text, std::size_t size, std::size_t& length);

// The bytes of `c` (U+FFFD for a surrogate or beyond U+10FFFF) into `out`,
// which has room for 4; returns how many.
std::size_t encodeUtf8(char32_t c, char* out);

// The units of `c` (U+FFFD for a surrogate or beyond U+10FFFF) into `out`,
// which has room for 2; returns how many.
std::size_t encodeUtf16(char32_t c, char16_t* out);

// Into fixed buffers: cut at a whole character, always ended.
// Writes at most `capacity` - 1 units and the end; returns the units written.
std::size_t utf8ToUtf16(const char* utf8, char16_t* out, std::size_t capacity);

// Reads up to the end or `maxUnits`; writes at most `capacity` - 1 bytes and
// the end; returns the bytes written.
std::size_t utf16ToUtf8(const char16_t* text, std::size_t maxUnits, char* out, std::size_t capacity);

// Whole strings, of any length.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

}  // namespace Sorvik
