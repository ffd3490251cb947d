// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the keyboard's Tab and a screen reader go through the
// panel's controls: the appearance keys, the preset keys, the columns, the
// selector keys, the rocker, the small controls; within each group as a page
// is read, row by row from the top, each row from left to right. Derived
// from the panel table and the groups of panel/kinds.h, so a new control
// takes its place by its kind.
#pragma once

#include "panel/layout.h"

#include <array>
#include <cstddef>

namespace Sorvik::Panel {

constexpr bool takesFocus(const Element& e) { return takesFocus(e.area); }

namespace Detail {

constexpr bool readsBefore(const Element& a, const Element& b)
{
    const Reading ga = behaviourOf(a.area).reading, gb = behaviourOf(b.area).reading;
    if (ga != gb)
        return ga < gb;
    if (a.face.y != b.face.y)
        return a.face.y < b.face.y;
    return a.face.x < b.face.x;
}

constexpr std::size_t focusCount = [] {
    std::size_t n = 0;
    for (const Element& e : elements)
        n += takesFocus(e) ? 1 : 0;
    return n;
}();

}  // namespace Detail

// Indices into `elements`, in reading order.
inline constexpr auto readingOrder = [] {
    std::array<std::size_t, Detail::focusCount> order{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (takesFocus(elements[i]))
            order[n++] = i;
    for (std::size_t i = 1; i < n; ++i)  // insertion sort: stable, constexpr
        for (std::size_t j = i; j > 0 && Detail::readsBefore(elements[order[j]], elements[order[j - 1]]); --j) {
            const std::size_t t = order[j];
            order[j] = order[j - 1];
            order[j - 1] = t;
        }
    return order;
}();

}  // namespace Sorvik::Panel
