// SPDX-License-Identifier: GPL-3.0-or-later
// Hardware::Skin paints the 900 x 560 hardware-style front panel from the
// parameter values, the appearance (0 "ORIGINAL", 1 "VINTAGE",
// 2 "SILVER") and the Control meter value. The editor holds one by value; it
// owns the drawing library's session and the cached background texture.
#pragma once

#include "params/appearance.h"
#include "params/indication.h"
#include "params/params.h"
#include "params/plugin_format.h"
#include "params/presets.h"
#include "skin/drawing.h"
#include "skin/runtime.h"
#include "skin/surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#ifdef _WIN32
struct HDC__;
#endif

namespace Sorvik::Hardware {

class Skin {
public:
    struct Palette {
        Color pointerColor;  // knob pointers and fader indices
        Color scaleColor;    // scales, small print, captions
        Color labelColor;    // strip titles, "APPEARANCE", the rocker
    };

    // The preset table lives beside the parameter table; the faceplate shows
    // it on its keys.
    using Preset = Sorvik::Preset;
    static constexpr const auto& presets = Mini::presets;

    // `format` is the one the host loaded, named at the top right.
    explicit Skin(PluginFormat format = PluginFormat::Vst3);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // Builds the background texture unless it is cached for this appearance
    // and scale (device pixels per panel pixel).
    void background(int appearance, double scale = 1);

    // The whole panel over the cached background, at the surface's scale,
    // with the keyboard's focus ring around `focused` if there is one and
    // the host's marks on the controls if it has sent any (`marks` null:
    // none, and the picture is as if the marks did not exist). The surface
    // is told which layer each part of the panel belongs to.
    void paint(Surface& g, int appearance, const ParamValues& values, double meterValue,
               const Panel::Element* focused = nullptr, const Indications* marks = nullptr);
#ifdef _WIN32
    // Through GDI+ and GDI on a memory device context of the panel's size at
    // that scale.
    void paint(HDC__* target, int appearance, const ParamValues& values, double meterValue, double scale = 1);
#endif

    // Drawing operations of the panel; none of them keeps anything.
    // A strip's knob has size 1 (a scale of radius 46); a smaller one is the
    // same knob with every length and pen in proportion.
    static void knob(Surface& g, float cx, float cy, double value, int appearance, Color scaleColor, Color pointerColor,
                     float size = 1);
    // The cap's centre line runs `travel` pixels down from `top` as the value
    // falls from 1 to 0. A `reach` below 1 shortens the scale's ticks and the
    // plate beside the cap in proportion, for a narrow place.
    static void fader(Surface& g, float x, float top, double value, Color tickColor, Color indicatorColor,
                      float travel = 86, float reach = 1);
    static void text(Surface& g, const wchar_t* string, float x, float y, float width, float height, int size,
                     Color color, bool bold, bool centred, const wchar_t* face);
    static void key(Surface& g, float x, float y, float width, const wchar_t* label, bool lit, int appearance);
    static void rocker(Surface& g, bool processing, int appearance, Color labelColor);
    // Strip k showing parameter `tag` at its value: the column's own, or the
    // one its panel element edits at the current Sync (Note in the Rate
    // column at Tempo).
    static void strip(Surface& g, int k, std::uint32_t tag, double value, int appearance, const Palette& palette);
    static void meter(Surface& g, double meterValue);
    // A small control of the panel table (Phase, Smooth, Mix, Width, Random): title, knob
    // (fader in "SILVER") and readout of the parameter it edits.
    // Seed's window at its element's face, its caption above it.
    static void numberDisplay(Surface& g, const Panel::Element& element, double value, int appearance,
                              const Palette& palette);
    static void smallControl(Surface& g, const Panel::Element& element, double value, int appearance,
                             const Palette& palette);
    static void screw(Surface& g, float cx, float cy, bool vintage);
    // The keyboard's focus ring around an element's face, in the look's colours.
    static void focusRing(Surface& g, const Panel::Element& element, int appearance);
    // The host's marks on an element: a mapped controller, the automation.
    static void indicationMarks(Surface& g, const Panel::Element& element, const Indication& indication);
    static void indicationMarks(Surface& g, const ParamValues& values, const Indications& marks);

    // The preset row the values equal within 1e-5 on every tag, if any.
    static std::optional<int> matchPreset(const ParamValues& values);
    // Appearances other than 1 and 2 use the "ORIGINAL" row.
    static const Palette& palette(int appearance);

    // The cached texture, for tests and tools.
    int backgroundAppearance() const { return cachedAppearance; }
    double backgroundScale() const { return cachedScale; }
    const std::vector<std::uint32_t>& backgroundPixels() const { return pixels; }

private:
    std::uintptr_t gdiplusToken = 0;
    PluginFormat format;
    int cachedAppearance = -1;
    double cachedScale = 1;
    std::vector<std::uint32_t> pixels;
    std::unique_ptr<Bitmap> backgroundBitmap;
};

}  // namespace Sorvik::Hardware
