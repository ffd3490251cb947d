// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/cairo_fonts.h"

#include "params/utf8.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace Sorvik::Hardware {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fcText(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

Pattern resolve(const wchar_t* name, bool bold)
{
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fcText(toUtf8(name)));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

}  // namespace

std::string toUtf8(const wchar_t* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        char bytes[4];
        out.append(bytes, encodeUtf8(static_cast<char32_t>(*text), bytes));
    }
    return out;
}

std::string matchFamily(const wchar_t* name, bool bold)
{
    const Pattern pattern = resolve(name, bold);
    FcChar8* family = nullptr;
    if (!pattern || FcPatternGetString(pattern.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(family);
}

CairoFonts::~CairoFonts()
{
    for (auto& entry : faces)
        cairo_font_face_destroy(entry.second);
}

cairo_font_face_t* CairoFonts::face(const wchar_t* name, bool bold)
{
    auto key = std::make_pair(std::wstring(name != nullptr ? name : L""), bold);
    if (auto found = faces.find(key); found != faces.end())
        return found->second;
    const Pattern pattern = resolve(key.first.c_str(), bold);
    cairo_font_face_t* face =
        pattern ? cairo_ft_font_face_create_for_pattern(pattern.get())
                : cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                             bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    faces.emplace(std::move(key), face);
    return face;
}

}  // namespace Sorvik::Hardware
