// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's coordinate space: logical pixels of the 900 x 560 front panel,
// origin top left, y downwards. Everything that places or finds something on
// the panel speaks in these units; only the window shells and the drawing
// back-ends meet device pixels.
#pragma once

namespace Sorvik::Panel {

inline constexpr int width = 900;
inline constexpr int height = 560;

template <typename T>
struct PointOf {
    T x{};
    T y{};
    friend constexpr bool operator==(const PointOf&, const PointOf&) = default;
};

// x to x + width and y to y + height, the far edges excluded: for whole
// pixels, columns x to x + width - 1.
template <typename T>
struct RectOf {
    T x{};
    T y{};
    T width{};
    T height{};

    constexpr T right() const { return x + width; }
    constexpr T bottom() const { return y + height; }
    constexpr bool empty() const { return !(width > 0 && height > 0); }
    constexpr bool contains(PointOf<T> p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    constexpr PointOf<T> centre() const { return {x + width / 2, y + height / 2}; }

    friend constexpr bool operator==(const RectOf&, const RectOf&) = default;
};

// The smallest rectangle that holds both; an empty one adds nothing.
template <typename T>
constexpr RectOf<T> unite(const RectOf<T>& a, const RectOf<T>& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const T left = a.x < b.x ? a.x : b.x;
    const T top = a.y < b.y ? a.y : b.y;
    const T right = a.right() > b.right() ? a.right() : b.right();
    const T bottom = a.bottom() > b.bottom() ? a.bottom() : b.bottom();
    return {left, top, right - left, bottom - top};
}

// How many device pixels one logical pixel covers: 1 on a plain display, 2
// at a display scale of 200 %. Everything is drawn at this factor (shapes,
// pens, text, the texture); mouse positions come back through it.
struct Scale {
    static constexpr double smallest = 0.5;
    static constexpr double largest = 4;

    double factor = 1;

    // A factor the editor draws at; NaN and infinities are not.
    static constexpr bool acceptable(double f) { return f >= smallest && f <= largest; }

    // A length of logical pixels in whole device pixels, rounded.
    constexpr int device(int logical) const { return static_cast<int>(logical * factor + 0.5); }
    constexpr int deviceWidth() const { return device(width); }
    constexpr int deviceHeight() const { return device(height); }
    // A device position in logical pixels.
    constexpr double logical(double devicePosition) const { return devicePosition / factor; }

    friend constexpr bool operator==(Scale, Scale) = default;
};

// The panel's table is in whole logical pixels; the drawing operations take
// fractions of them (Hardware::PointF, Hardware::RectF).
using Point = PointOf<int>;
using Rect = RectOf<int>;

}  // namespace Sorvik::Panel
