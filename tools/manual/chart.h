// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's figures: charts of curves with their axes, grid and legend,
// drawn with Cairo and written as PNG at a multiple of their size.
#pragma once

#include <string>
#include <vector>

namespace Sorvik::Manual {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Series {
    std::vector<double> x, y;
    Rgb colour;
    double width = 1.5;
    bool dashed = false;
};

struct Tick {
    double value = 0;
    std::string text;
};

struct Axis {
    double min = 0, max = 1;
    std::vector<Tick> ticks;  // each with a grid line
    std::string title;
};

// One plotting area of a figure, in the figure's points.
struct Chart {
    double x = 0, y = 0, width = 0, height = 0;
    std::string title;
    Axis horizontal, vertical;
    std::vector<Tick> rightMarks;  // labels along the right edge, without grid lines
    std::vector<Series> series;
};

struct LegendEntry {
    std::string text;
    Rgb colour;
    bool dashed = false;
};

struct Figure {
    int width = 0, height = 0;  // points
    std::vector<Chart> charts;
    std::vector<LegendEntry> legend;  // in a row along the top
};

// At `scale` pixels per point; throws std::runtime_error when the file
// cannot be written.
void writeFigure(const Figure& figure, double scale, const std::string& path);

// Colours the figures share; the first three are those of the render tool's
// plot, so that the figures and its plots read alike.
namespace Ink {
inline constexpr Rgb text{0.15, 0.15, 0.15};
inline constexpr Rgb grid{0.82, 0.82, 0.80};
inline constexpr Rgb muted{0.45, 0.45, 0.45};
inline constexpr Rgb curves[] = {
    {0.16, 0.40, 0.70}, {0.85, 0.33, 0.10}, {0.20, 0.55, 0.30}, {0.55, 0.30, 0.65}, {0.75, 0.60, 0.10}};
}  // namespace Ink

}  // namespace Sorvik::Manual
