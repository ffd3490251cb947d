// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <fontconfig/fontconfig.h>

namespace Sorvik::Render::Testing {

bool someFontHas(char32_t c)
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, family);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(family);
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace Sorvik::Render::Testing
