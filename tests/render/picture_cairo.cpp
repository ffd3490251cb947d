// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <cairo.h>

namespace Sorvik::Render::Testing {

std::optional<Picture> readPicture(const std::string& path)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    std::optional<Picture> picture;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        picture.emplace();
        picture->width = cairo_image_surface_get_width(png);
        picture->height = cairo_image_surface_get_height(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        for (int y = 0; y < picture->height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < picture->width; ++x)
                picture->pixels.push_back(row[x] & 0xFFFFFFu);
        }
    }
    cairo_surface_destroy(png);
    return picture;
}

}  // namespace Sorvik::Render::Testing
