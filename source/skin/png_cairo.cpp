// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/png.h"

#include "skin/cairo_canvas.h"

#include <cairo.h>

namespace Sorvik::Hardware {
namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(closure);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::uint8_t> pngOf(const Canvas& canvas)
{
    const auto& cairo = static_cast<const CairoCanvas&>(canvas);
    cairo_surface_flush(cairo.image());
    // The same pixels as an RGB24 image, so the file has no alpha channel.
    cairo_surface_t* opaque = cairo_image_surface_create_for_data(cairo_image_surface_get_data(cairo.image()),
                                                                  CAIRO_FORMAT_RGB24, cairo.width(), cairo.height(),
                                                                  cairo_image_surface_get_stride(cairo.image()));
    std::vector<std::uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(opaque, append, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_surface_destroy(opaque);
    return bytes;
}

}  // namespace Sorvik::Hardware
