// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <windows.h>

#include <vector>

namespace Sorvik::Render::Testing {

namespace {

int CALLBACK addRanges(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT made = CreateFontIndirectW(font);
    HGDIOBJ previous = SelectObject(dc, made);
    // The font's Unicode ranges, as GDI reports them.
    const DWORD bytes = GetFontUnicodeRanges(dc, nullptr);
    std::vector<char> buffer(bytes);
    auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
    auto& want = *reinterpret_cast<std::pair<char32_t, bool>*>(found);
    if (bytes != 0 && GetFontUnicodeRanges(dc, set) != 0)
        for (DWORD r = 0; r < set->cRanges; ++r)
            if (want.first >= set->ranges[r].wcLow && want.first < set->ranges[r].wcLow + set->ranges[r].cGlyphs)
                want.second = true;
    SelectObject(dc, previous);
    DeleteObject(made);
    DeleteDC(dc);
    return want.second ? 0 : 1;
}

}  // namespace

bool someFontHas(char32_t c)
{
    std::pair<char32_t, bool> found{c, false};
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, addRanges, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found.second;
}

}  // namespace Sorvik::Render::Testing
