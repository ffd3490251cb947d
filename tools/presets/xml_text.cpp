// SPDX-License-Identifier: GPL-3.0-or-later
#include "xml_text.h"

#include "params/utf8.h"

#include <cstddef>
#include <optional>

namespace Sorvik::Presets {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The character at the start of a non-empty `text` as it stands, or nothing
// when its first `length` bytes are no UTF-8 (the codec then gives U+FFFD
// for them, which otherwise only its own three bytes give) or a character
// XML does not allow (U+FFFE, U+FFFF).
std::optional<std::string_view> xmlCharacterAt(std::string_view text, std::size_t& length)
{
    const char32_t c = decodeUtf8(text.data(), text.size(), length);
    const std::string_view bytes = text.substr(0, length);
    if ((c == replacementCharacter && bytes != replacement) || c == 0xFFFE || c == 0xFFFF)
        return std::nullopt;
    return bytes;
}

std::string_view asciiInAttribute(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return static_cast<unsigned char>(c) < 0x20 ? " " : std::string_view();
    }
}

}  // namespace

std::string xmlAttributeText(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        if (static_cast<unsigned char>(text[0]) < 0x80) {
            const std::string_view escaped = asciiInAttribute(text[0]);
            out += escaped.empty() ? text.substr(0, 1) : escaped;
            text.remove_prefix(1);
            continue;
        }
        std::size_t length = 0;
        out += xmlCharacterAt(text, length).value_or(replacement);
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace Sorvik::Presets
