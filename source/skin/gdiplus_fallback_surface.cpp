// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/gdiplus_fallback_surface.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace Sorvik::Hardware {

namespace {

bool hasGlyph(HDC dc, wchar_t c)
{
    WORD glyph = 0;
    return GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
}

int CALLBACK addFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list)
{
    auto& families = *reinterpret_cast<std::vector<std::wstring>*>(list);
    // '@' names the same family turned for vertical writing.
    if (font->lfFaceName[0] != L'@')
        families.emplace_back(font->lfFaceName);
    return 1;
}

// Families that cover much of what Arial lacks, in the order Windows' own
// fallback prefers them, then every installed family once.
std::vector<std::wstring> fallbackFamilies(HDC dc)
{
    std::vector<std::wstring> families{L"Segoe UI",   L"Microsoft YaHei UI", L"Yu Gothic UI",    L"Malgun Gothic",
                                       L"Nirmala UI", L"Segoe UI Symbol",    L"Arial Unicode MS"};
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, addFamily, reinterpret_cast<LPARAM>(&families), 0);
    std::vector<std::wstring> unique;
    for (const std::wstring& f : families)
        if (std::find(unique.begin(), unique.end(), f) == unique.end())
            unique.push_back(f);
    return unique;
}

// The fonts of one line: the face selected into the device context, and
// fallback families at its size and weight, made as they are needed.
class LineFonts {
public:
    explicit LineFonts(HDC target) : dc(target), face_(GetCurrentObject(target, OBJ_FONT))
    {
        GetObjectW(face_, sizeof base, &base);
    }
    ~LineFonts()
    {
        SelectObject(dc, face_);
        for (auto& made : fonts)
            if (made.second != nullptr)
                DeleteObject(made.second);
    }
    LineFonts(const LineFonts&) = delete;
    LineFonts& operator=(const LineFonts&) = delete;

    HGDIOBJ face() const { return face_; }

    // The font that draws `c`: the face when it has it, else the first
    // family that has it, else the face (its box).
    HGDIOBJ fontFor(wchar_t c)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            return face_;
        SelectObject(dc, face_);
        if (hasGlyph(dc, c))
            return face_;
        if (families.empty())
            families = fallbackFamilies(dc);
        for (const std::wstring& family : families) {
            HFONT font = fontOf(family);
            if (font != nullptr && SelectObject(dc, font) != nullptr && hasGlyph(dc, c))
                return font;
        }
        return face_;
    }

private:
    HFONT fontOf(const std::wstring& family)
    {
        if (auto found = fonts.find(family); found != fonts.end())
            return found->second;
        LOGFONTW font = base;
        wcsncpy(font.lfFaceName, family.c_str(), LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font.lfCharSet = DEFAULT_CHARSET;
        HFONT made = CreateFontIndirectW(&font);
        fonts.emplace(family, made);
        return made;
    }

    HDC dc;
    HGDIOBJ face_;
    LOGFONTW base{};
    std::vector<std::wstring> families;
    std::map<std::wstring, HFONT> fonts;
};

struct Run {
    const wchar_t* text;
    int length;
    HGDIOBJ font;
    int width = 0;
};

std::vector<Run> runsOf(const wchar_t* text, LineFonts& fonts)
{
    std::vector<Run> runs;
    for (const wchar_t* c = text; *c != 0; ++c) {
        HGDIOBJ font = fonts.fontFor(*c);
        if (!runs.empty() && runs.back().font == font)
            ++runs.back().length;
        else
            runs.push_back({c, 1, font});
    }
    return runs;
}

}  // namespace

void GdiplusFallbackSurface::textLine(HDC dc, const wchar_t* text, RECT& box, UINT format)
{
    LineFonts fonts(dc);
    std::vector<Run> runs = runsOf(text, fonts);
    if (runs.size() <= 1 && (runs.empty() || runs.front().font == fonts.face())) {
        SelectObject(dc, fonts.face());
        GdiplusSurface::textLine(dc, text, box, format);
        return;
    }
    int total = 0;
    for (Run& run : runs) {
        SelectObject(dc, run.font);
        SIZE size{};
        GetTextExtentPoint32W(dc, run.text, run.length, &size);
        run.width = size.cx;
        total += size.cx;
    }
    // The face's line, centred as DrawTextW centres it, holds the baseline.
    SelectObject(dc, fonts.face());
    TEXTMETRICW face{};
    GetTextMetricsW(dc, &face);
    const int baseline = box.top + (box.bottom - box.top - face.tmHeight) / 2 + face.tmAscent;
    int x = (format & DT_CENTER) != 0 ? (box.left + box.right - total) / 2 : box.left;
    const UINT align = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    for (const Run& run : runs) {
        SelectObject(dc, run.font);
        ExtTextOutW(dc, x, baseline, ETO_CLIPPED, &box, run.text, static_cast<UINT>(run.length), nullptr);
        x += run.width;
    }
    SetTextAlign(dc, align);
}

}  // namespace Sorvik::Hardware
