// SPDX-License-Identifier: GPL-3.0-or-later
#include "cached_paint.h"

#include "panel/reading_order.h"
#include "skin/layers.h"
#include "skin/skin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace Sorvik::Hardware::Testing {

namespace {

ParamValues filled(double v)
{
    ParamValues values{};
    values.fill(v);
    return values;
}

ParamValues with(ParamValues values, ParamId tag, double v)
{
    values[tag] = v;
    return values;
}

// What differs, as "x,y RRGGBB/RRGGBB" for the first few pixels.
std::string differences(const Canvas& a, const Canvas& b, const CanvasPixel& pixel, int& count)
{
    std::string first;
    count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = pixel(a, x, y) & 0xFFFFFFu, q = pixel(b, x, y) & 0xFFFFFFu;
            if (p == q)
                continue;
            if (++count <= 5) {
                char line[64];
                std::snprintf(line, sizeof line, " %d,%d %06X/%06X", x, y, p, q);
                first += line;
            }
        }
    }
    return first;
}

// Marks on a column, a key, the rocker and a small control; then others.
const Indications& someMarks()
{
    static const Indications marks = [] {
        Indications m;
        m.of[Pan] = {true, 0xFFDC1E28, Automation::Playing, 0};
        m.of[Waveform] = {false, 0, Automation::Recording, 0xFF143CE6};
        m.of[Bypass] = {true, 0, Automation::Present, 0};
        m.of[Mix] = {false, 0, Automation::Overriding, 0};
        m.of[Note] = {true, 0, Automation::None, 0};  // on the Rate column at Tempo
        return m;
    }();
    return marks;
}

const Indications& otherMarks()
{
    static const Indications marks = [] {
        Indications m = someMarks();
        m.of[Pan] = {};
        m.of[Waveform].automation = Automation::Playing;
        m.of[Phase] = {true, 0xFF20C040, Automation::None, 0};
        return m;
    }();
    return marks;
}

const Indications noMarks{};

}  // namespace

std::vector<PanelState> panelStates()
{
    const ParamValues defaults = Mini::defaults();
    std::vector<PanelState> states;
    for (int look = 0; look < 3; ++look) {
        states.push_back({"defaults", look, defaults, 0.5});
        for (std::size_t row = 1; row < Mini::presets.size(); ++row)
            states.push_back({Mini::presets[row].legend, look, Mini::presets[row].values, 0.5});
        states.push_back({"all at 0, meter left", look, filled(0), 0});
        states.push_back({"all at 1, meter right", look, filled(1), 1});
        states.push_back({"all between", look, filled(0.37), 0.5});
        states.push_back({"one knob moved", look, with(filled(0.37), Depth, 0.81), 0.5});
        states.push_back({"meter moved", look, with(filled(0.37), Depth, 0.81), 0.13});
        states.push_back({"bypassed", look, with(defaults, Bypass, 1), 0.5});
        states.push_back(
            {"external, saw down, x10", look, with(with(with(defaults, Mode, 1), Waveform, 2.0 / 3), Range, 1), 0.9});
        const ParamValues tempo = with(with(defaults, Sync, 1), Note, 13.0 / 17);
        states.push_back({"tempo, 1/8T", look, tempo, 0.5});
        states.push_back({"tempo, phase moved", look, with(tempo, Phase, 0.25), 0.3});
        states.push_back({"tempo, the longest note", look, with(with(tempo, Phase, 0.25), Note, 0), 0.3});
        const ParamValues moving = with(with(with(defaults, Retrigger, 0.5), Smooth, 0.3), Mix, 0.6);
        states.push_back({"retrigger play, smooth and mix moved", look, moving, 0.5});
        states.push_back({"retrigger note, mix at 0", look, with(with(moving, Retrigger, 1), Mix, 0), 0.5});
        states.push_back({"defaults again", look, defaults, 0.5});
        // Every kind of control once, then the focus leaves.
        for (std::size_t place : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{17}, std::size_t{20},
                                  Panel::readingOrder.size() - 1})
            states.push_back(
                {"focus at " + std::to_string(place), look, moving, 0.5, &Panel::elements[Panel::readingOrder[place]]});
        states.push_back({"focus gone", look, moving, 0.5});
        states.push_back({"marks", look, moving, 0.5, nullptr, &someMarks()});
        states.push_back({"marks changed", look, moving, 0.5, nullptr, &otherMarks()});
        states.push_back({"marks at tempo", look, tempo, 0.5, nullptr, &otherMarks()});
        states.push_back({"marks cleared", look, moving, 0.5, nullptr, &noMarks});
        states.push_back({"no marks", look, moving, 0.5});
    }
    return states;
}

void expectCachedAsFull(const CanvasMaker& make, const CanvasPixel& pixel, double scale,
                        const std::vector<PanelState>& states)
{
    Skin skin;
    Layers layers(make);
    const Panel::Scale device{scale};
    for (const PanelState& s : states) {
        layers.update(skin, s.appearance, s.values, s.meter, scale, s.focused, s.marks);
        const std::unique_ptr<Canvas> full = make(device.deviceWidth(), device.deviceHeight());
        {
            const auto g = full->draw(scale);
            skin.paint(*g, s.appearance, s.values, s.meter, s.focused, s.marks);
        }
        ASSERT_NE(layers.picture(), nullptr);
        int count = 0;
        const std::string first = differences(*layers.picture(), *full, pixel, count);
        EXPECT_EQ(count, 0) << "look " << s.appearance << ", " << s.what << ", scale " << scale << ": " << count
                            << " pixels differ:" << first;
    }
}

void expectFocusMoveRedrawsTwoControls(const CanvasMaker& make, double scale)
{
    const auto device = [scale](const Panel::Rect& r) {
        const int left = static_cast<int>(std::floor(r.x * scale)), top = static_cast<int>(std::floor(r.y * scale));
        return Panel::Rect{left, top, static_cast<int>(std::ceil(r.right() * scale)) - left,
                           static_cast<int>(std::ceil(r.bottom() * scale)) - top};
    };
    const auto overlap = [](const Panel::Rect& a, const Panel::Rect& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    };
    const ParamValues values = Mini::defaults();
    // Appearance key to preset key (a fixed part and a moving one), column to
    // column, selector key to the rocker, small control to small control.
    const std::pair<std::size_t, std::size_t> moves[] = {{2, 3}, {8, 9}, {19, 20}, {21, 22}, {23, 21}};
    for (int look = 0; look < 3; ++look) {
        Skin skin;
        Layers layers(make);
        layers.update(skin, look, values, 0.5, scale);
        for (const auto& [from, to] : moves) {
            const Panel::Element& a = Panel::elements[Panel::readingOrder[from]];
            const Panel::Element& b = Panel::elements[Panel::readingOrder[to]];
            layers.update(skin, look, values, 0.5, scale, &a);
            const Region region = layers.update(skin, look, values, 0.5, scale, &b);
            EXPECT_FALSE(region.empty());
            for (const Panel::Element& other : Panel::elements)
                for (const Panel::Rect& r : region)
                    EXPECT_FALSE(&other != &a && &other != &b && overlap(r, device(other.face)))
                        << "look " << look << ", focus " << from << " -> " << to << ", scale " << scale << ": redrawn "
                        << r.x << "," << r.y << " " << r.width << "x" << r.height << " reaches element "
                        << &other - Panel::elements.data();
        }
    }
}

}  // namespace Sorvik::Hardware::Testing
