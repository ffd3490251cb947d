// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

namespace Sorvik::Manual {
namespace {

constexpr Rgb background{0.97, 0.97, 0.95};
constexpr Rgb plotFill{1.0, 1.0, 1.0};
constexpr double textSize = 11;

void colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Text whose anchor sits at (x, y): alignX 0 left, 0.5 centred, 1 right;
// vertically centred.
void label(cairo_t* cr, const std::string& text, double x, double y, double alignX, double size = textSize)
{
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext{};
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x - ext.x_advance * alignX, y - ext.height * 0.5 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

double textWidth(cairo_t* cr, const std::string& text)
{
    cairo_set_font_size(cr, textSize);
    cairo_text_extents_t ext{};
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

double toX(const Chart& c, double v)
{
    return c.x + (v - c.horizontal.min) / (c.horizontal.max - c.horizontal.min) * c.width;
}
double toY(const Chart& c, double v)
{
    return c.y + c.height - (v - c.vertical.min) / (c.vertical.max - c.vertical.min) * c.height;
}

void dashes(cairo_t* cr, bool dashed)
{
    const double pattern[] = {6.0, 4.0};
    cairo_set_dash(cr, pattern, dashed ? 2 : 0, 0);
}

void frame(cairo_t* cr, const Chart& c)
{
    colour(cr, plotFill);
    cairo_rectangle(cr, c.x, c.y, c.width, c.height);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    for (const Tick& t : c.horizontal.ticks) {
        const double x = toX(c, t.value);
        colour(cr, Ink::grid);
        cairo_move_to(cr, x, c.y);
        cairo_line_to(cr, x, c.y + c.height);
        cairo_stroke(cr);
        colour(cr, Ink::text);
        label(cr, t.text, x, c.y + c.height + 12, 0.5);
    }
    for (const Tick& t : c.vertical.ticks) {
        const double y = toY(c, t.value);
        colour(cr, Ink::grid);
        cairo_move_to(cr, c.x, y);
        cairo_line_to(cr, c.x + c.width, y);
        cairo_stroke(cr);
        colour(cr, Ink::text);
        label(cr, t.text, c.x - 6, y, 1.0);
    }
    colour(cr, Ink::muted);
    for (const Tick& t : c.rightMarks)
        label(cr, t.text, c.x + c.width + 6, toY(c, t.value), 0.0);
    colour(cr, Ink::grid);
    cairo_rectangle(cr, c.x + 0.5, c.y + 0.5, c.width - 1, c.height - 1);
    cairo_stroke(cr);
}

void titles(cairo_t* cr, const Chart& c)
{
    colour(cr, Ink::text);
    if (!c.title.empty())
        label(cr, c.title, c.x, c.y - 10, 0.0, 12);
    if (!c.horizontal.title.empty())
        label(cr, c.horizontal.title, c.x + c.width * 0.5, c.y + c.height + 30, 0.5);
    if (!c.vertical.title.empty()) {
        cairo_save(cr);
        cairo_translate(cr, c.x - 48, c.y + c.height * 0.5);
        cairo_rotate(cr, -1.5707963267948966);
        label(cr, c.vertical.title, 0, 0, 0.5);
        cairo_restore(cr);
    }
}

void curves(cairo_t* cr, const Chart& c)
{
    cairo_save(cr);
    cairo_rectangle(cr, c.x, c.y, c.width, c.height);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Series& s : c.series) {
        const std::size_t n = std::min(s.x.size(), s.y.size());
        for (std::size_t i = 0; i < n; ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, toX(c, s.x[i]), toY(c, s.y[i]));
        colour(cr, s.colour);
        cairo_set_line_width(cr, s.width);
        dashes(cr, s.dashed);
        cairo_stroke(cr);
    }
    dashes(cr, false);
    cairo_restore(cr);
}

// A row of entries along the top, going on in a second row when full.
void legend(cairo_t* cr, const Figure& f)
{
    const double left = f.charts.empty() ? 16 : f.charts.front().x;
    double x = left;
    double y = 16;
    cairo_set_line_width(cr, 2.0);
    for (const LegendEntry& e : f.legend) {
        const double width = 30 + textWidth(cr, e.text);
        if (x > left && x + width > f.width - 16) {
            x = left;
            y += 20;
        }
        colour(cr, e.colour);
        dashes(cr, e.dashed);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 24, y);
        cairo_stroke(cr);
        colour(cr, Ink::text);
        label(cr, e.text, x + 30, y, 0.0);
        x += width + 22;
    }
    dashes(cr, false);
}

}  // namespace

void writeFigure(const Figure& f, double scale, const std::string& path)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(f.width * scale),
                                                        static_cast<int>(f.height * scale));
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, scale, scale);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    colour(cr, background);
    cairo_paint(cr);
    for (const Chart& c : f.charts) {
        frame(cr, c);
        curves(cr, c);
        titles(cr, c);
    }
    legend(cr, f);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("could not write " + path);
}

}  // namespace Sorvik::Manual
