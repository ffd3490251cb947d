// SPDX-License-Identifier: GPL-3.0-or-later
#include "cairo_paint.h"

#include "panel/geometry.h"
#include "skin/cairo_canvas.h"
#include "skin/skin.h"

namespace Sorvik::Testing {

Picture cairoPaint(int appearance, const ParamValues& values, double meter, double scale, const Panel::Element* focused,
                   PluginFormat format, const Indications* marks)
{
    const Panel::Scale device{scale};
    Picture picture{device.deviceWidth(), device.deviceHeight(), {}};
    Hardware::CairoCanvas canvas(picture.width, picture.height);
    Hardware::Skin skin(format);
    skin.background(appearance, scale);
    skin.paint(*canvas.draw(scale), appearance, values, meter, focused, marks);
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(canvas.pixel(x, y) & 0xFFFFFF);
    return picture;
}

}  // namespace Sorvik::Testing
