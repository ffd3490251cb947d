// SPDX-License-Identifier: GPL-3.0-or-later
#include "render.h"

#include "panel/reading_order.h"
#include "skin/layers.h"
#include "skin/skin.h"

#include <cstdio>

namespace Sorvik::Snapshot {

namespace {

using Hardware::Canvas;
using Hardware::Skin;

const Panel::Element* focused(const Options& o)
{
    return o.focus ? &Panel::elements[Panel::readingOrder[*o.focus]] : nullptr;
}

// Every part of the panel drawn anew on a canvas, as a paint without the
// cached layer does.
void fullPaint(Skin& skin, Canvas& canvas, const Options& o)
{
    const auto g = canvas.draw(o.scale);
    skin.paint(*g, o.appearance, o.values, o.meter, focused(o));
}

double timeFullPaints(Skin& skin, Canvas& canvas, const Options& o)
{
    const double start = cpuMilliseconds();
    for (int i = 0; i < o.repeat; ++i)
        fullPaint(skin, canvas, o);
    return (cpuMilliseconds() - start) / o.repeat;
}

// The cached paint after one value changed: Pan moving back and forth, which
// redraws its pointer and its readout and nothing else.
double timeOneValueChanged(Skin& skin, const Options& o)
{
    Hardware::Layers layers(canvasMaker());
    ParamValues values = o.values;
    values[Pan] = 0.3;
    layers.update(skin, o.appearance, values, o.meter, o.scale);
    const double start = cpuMilliseconds();
    for (int i = 0; i < o.repeat; ++i) {
        values[Pan] = i % 2 == 0 ? 0.7 : 0.3;
        layers.update(skin, o.appearance, values, o.meter, o.scale);
    }
    return (cpuMilliseconds() - start) / o.repeat;
}

// The cached paint after a Tab: the ring moving between the Rate and Pan
// columns, which redraws those two columns and nothing else.
double timeFocusMoved(Skin& skin, const Options& o)
{
    Hardware::Layers layers(canvasMaker());
    const Panel::Element* columns[2] = {&Panel::element(Panel::Area::Column, 0),
                                        &Panel::element(Panel::Area::Column, 1)};
    layers.update(skin, o.appearance, o.values, o.meter, o.scale, columns[1]);
    const double start = cpuMilliseconds();
    for (int i = 0; i < o.repeat; ++i)
        layers.update(skin, o.appearance, o.values, o.meter, o.scale, columns[i % 2]);
    return (cpuMilliseconds() - start) / o.repeat;
}

}  // namespace

bool render(const Options& options)
{
    Skin skin;
    skin.background(options.appearance, options.scale);
    const Panel::Scale scale{options.scale};
    const std::unique_ptr<Canvas> canvas = canvasMaker()(scale.deviceWidth(), scale.deviceHeight());
    if (options.repeat > 0) {
        std::printf("%s, scale %g, %d paints each, CPU time per paint:\n", backEndName(), options.scale,
                    options.repeat);
        std::printf("full paint: %.3f ms\n", timeFullPaints(skin, *canvas, options));
        std::printf("one value changed: %.3f ms\n", timeOneValueChanged(skin, options));
        std::printf("focus moved: %.3f ms\n", timeFocusMoved(skin, options));
    }
    fullPaint(skin, *canvas, options);
    return writePng(*canvas, options.output);
}

}  // namespace Sorvik::Snapshot
