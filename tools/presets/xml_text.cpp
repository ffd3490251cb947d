// SPDX-License-Identifier: GPL-3.0-or-later
#include "xml_text.h"

#include <cstddef>

namespace Sorvik::Presets {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The lead bytes of well-formed UTF-8 sequences, each with the number of
// bytes after it and the range its second byte must lie in (which rules
// out overlong forms, surrogates and code points above U+10FFFF); every
// further byte lies in 0x80 to 0xBF.
struct Lead {
    unsigned char first, last;
    std::size_t following;
    unsigned char low, high;
};
constexpr Lead leads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF}, {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF}, {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

struct Sequence {
    std::size_t length;  // at least 1
    bool wellFormed;     // if not, `length` bytes are one maximal ill-formed part
};

// The sequence at the start of a non-empty, non-ASCII `text`.
Sequence sequenceAt(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Lead& lead : leads) {
        if (byte(0) < lead.first || byte(0) > lead.last)
            continue;
        unsigned char low = lead.low, high = lead.high;
        for (std::size_t i = 1; i <= lead.following; ++i) {
            if (i == text.size() || byte(i) < low || byte(i) > high)
                return {i, false};
            low = 0x80;
            high = 0xBF;
        }
        return {lead.following + 1, true};
    }
    return {1, false};
}

// U+FFFE and U+FFFF are no XML characters.
bool xmlAllows(std::string_view sequence) { return sequence != "\xEF\xBF\xBE" && sequence != "\xEF\xBF\xBF"; }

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
        const Sequence s = sequenceAt(text);
        const std::string_view bytes = text.substr(0, s.length);
        out += s.wellFormed && xmlAllows(bytes) ? bytes : replacement;
        text.remove_prefix(s.length);
    }
    return out;
}

}  // namespace Sorvik::Presets
