// SPDX-License-Identifier: GPL-3.0-or-later
#include "cached_paint.h"

#include "skin/layers.h"
#include "skin/skin.h"

#include <gtest/gtest.h>

#include <cstdio>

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
        layers.update(skin, s.appearance, s.values, s.meter, scale);
        const std::unique_ptr<Canvas> full = make(device.deviceWidth(), device.deviceHeight());
        {
            const auto g = full->draw(scale);
            skin.paint(*g, s.appearance, s.values, s.meter);
        }
        ASSERT_NE(layers.picture(), nullptr);
        int count = 0;
        const std::string first = differences(*layers.picture(), *full, pixel, count);
        EXPECT_EQ(count, 0) << "look " << s.appearance << ", " << s.what << ", scale " << scale << ": " << count
                            << " pixels differ:" << first;
    }
}

}  // namespace Sorvik::Hardware::Testing
