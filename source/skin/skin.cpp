// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/skin.h"

namespace Sorvik::Hardware {

Skin::Skin(PluginFormat f) : gdiplusToken(startGraphics()), format(f) {}

Skin::~Skin()
{
    if (gdiplusToken != 0)
        stopGraphics(gdiplusToken);
}

}  // namespace Sorvik::Hardware
