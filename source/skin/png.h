// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas's pixels as the bytes of a PNG file, opaque (the alpha a canvas
// holds is not the picture's): Cairo's encoder for a Cairo image, GDI+'s for
// a GDI bitmap. Empty when the encoder fails.
#pragma once

#include "skin/canvas.h"

#include <cstdint>
#include <vector>

namespace Sorvik::Hardware {

std::vector<std::uint8_t> pngOf(const Canvas& canvas);

}  // namespace Sorvik::Hardware
