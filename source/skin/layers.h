// SPDX-License-Identifier: GPL-3.0-or-later
// The cached paint. The parts of the panel that depend on nothing but the
// look and the scale are drawn once into a layer of their own; after that an
// update copies that layer back only where something shows differently and
// draws there the parts that move (and the fixed ones lying over them), in
// the order of the full paint, so the picture is pixel for pixel what a full
// paint of the same inputs would be.
#pragma once

#include "skin/canvas.h"
#include "skin/recording_surface.h"
#include "skin/skin.h"

#include <memory>
#include <vector>

namespace Sorvik::Hardware {

class Layers {
public:
    explicit Layers(CanvasMaker makeCanvas);

    // Brings the picture up to date and returns the device rectangles that
    // changed: all of it after a new look or scale (or the first time),
    // none when the values show nothing new. `focused` is the control the
    // keyboard's focus ring is drawn around, if any.
    // `marks`: the host's marks on the controls, null for none.
    Region update(Skin& skin, int appearance, const ParamValues& values, double meterValue, double scale,
                  const Panel::Element* focused = nullptr, const Indications* marks = nullptr);

    // The next update draws everything anew.
    void forget();

    // The picture as last updated; null before the first update.
    Canvas* picture() const { return back.get(); }

private:
    struct Part {
        Layer layer;
        std::size_t first;  // its operations in the scene
        std::size_t end;
        Panel::Rect bounds;  // every device pixel it may touch
    };
    struct Scene {
        std::vector<Operation> operations;
        std::vector<Part> parts;
    };

    Scene record(Skin& skin, int appearance, const ParamValues& values, double meterValue, double scale,
                 const Panel::Element* focused, const Indications* marks) const;
    Region changes(const Scene& now) const;
    void drawAll(const Scene& now, double scale);
    void drawMoving(const Scene& now, Region& region, double scale);

    CanvasMaker makeCanvas;
    std::unique_ptr<Canvas> fixed;  // the fixed parts alone
    std::unique_ptr<Canvas> back;   // the whole picture
    Scene shown;
    int shownAppearance = -1;
    double shownScale = 0;
};

}  // namespace Sorvik::Hardware
