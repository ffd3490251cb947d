// SPDX-License-Identifier: GPL-3.0-or-later
#include "gdi_paint.h"

#include "panel/geometry.h"
#include "skin/gdi_canvas.h"
#include "skin/skin.h"

namespace Sorvik::Testing {

Picture gdiPaint(int appearance, const ParamValues& values, double meter, double scale, const Panel::Element* focused,
                 PluginFormat format, const Indications* marks)
{
    const Panel::Scale device{scale};
    Picture picture{device.deviceWidth(), device.deviceHeight(), {}};
    Hardware::GdiCanvas canvas(picture.width, picture.height);
    Hardware::Skin skin(format);
    skin.background(appearance, scale);
    skin.paint(*canvas.draw(scale), appearance, values, meter, focused, marks);
    GdiFlush();
    if (const std::uint32_t* bits = canvas.bits()) {
        picture.pixels.assign(bits, bits + static_cast<std::ptrdiff_t>(picture.width) * picture.height);
        for (std::uint32_t& p : picture.pixels)
            p &= 0xFFFFFF;
    }
    return picture;
}

}  // namespace Sorvik::Testing
