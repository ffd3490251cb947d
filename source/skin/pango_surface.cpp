// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/pango_surface.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <string>

namespace Sorvik::Hardware {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontDeleter {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct MetricsDeleter {
    void operator()(PangoFontMetrics* metrics) const { pango_font_metrics_unref(metrics); }
};

double units(int pango) { return static_cast<double>(pango) / PANGO_SCALE; }

std::unique_ptr<PangoFontDescription, FontDeleter> describe(const wchar_t* face, bool bold, double pixels)
{
    std::unique_ptr<PangoFontDescription, FontDeleter> font(pango_font_description_new());
    // The family goes through fontconfig's aliases, as CairoFonts' does.
    pango_font_description_set_family(font.get(), toUtf8(face).c_str());
    pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(font.get(), pixels * PANGO_SCALE);
    return font;
}

}  // namespace

void PangoSurface::drawText(const wchar_t* text, const TextRect& rect, int size, Color color, bool bold, bool centred,
                            const wchar_t* face)
{
    const TextRect device = scaled(rect, scale());
    const std::string utf8 = toUtf8(text);
    const double width = device.right - device.left;
    const double height = device.bottom - device.top;
    if (utf8.empty() || width <= 0 || height <= 0)
        return;

    cairo_t* const target = context();
    cairo_save(target);
    // Laid out in device pixels, as CairoSurface does.
    cairo_identity_matrix(target);
    cairo_new_path(target);
    cairo_rectangle(target, device.left, device.top, width, height);
    cairo_clip(target);

    const std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(target));
    const auto font = describe(face, bold, size * scale());
    pango_layout_set_font_description(layout.get(), font.get());
    // One line: a line break in a name is shown, not followed.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), utf8.c_str(), -1);

    const std::unique_ptr<PangoFontMetrics, MetricsDeleter> metrics(
        pango_context_get_metrics(pango_layout_get_context(layout.get()), font.get(), nullptr));
    const double ascent = units(pango_font_metrics_get_ascent(metrics.get()));
    const double descent = units(pango_font_metrics_get_descent(metrics.get()));
    PangoRectangle logical{};
    pango_layout_get_extents(layout.get(), nullptr, &logical);

    const double x = centred ? device.left + std::floor((width - units(logical.width)) / 2) : device.left;
    const double top = device.top + std::floor((height - (ascent + descent)) / 2);
    const double baseline = std::round(top + ascent);

    cairo_set_source_rgb(target, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0);
    cairo_move_to(target, x, baseline);
    pango_cairo_show_layout_line(target, pango_layout_get_line_readonly(layout.get(), 0));
    cairo_restore(target);
}

}  // namespace Sorvik::Hardware
