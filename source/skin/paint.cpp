// SPDX-License-Identifier: GPL-3.0-or-later
// The front panel as a whole: nameplate, appearance and preset banks, the
// control section with the tempo and motion controls, the footer with its
// legend, and the order in which everything is drawn over the background.
#include "panel/layout.h"
#include "panel/reading_order.h"
#include "skin/draw_helpers.h"
#include "skin/skin.h"
#include "skin/wide_text.h"

#include <cmath>
#include <iterator>

namespace Sorvik::Hardware {

namespace {

// The colours of an appearance beyond its palette.
struct Look {
    Color plateTop, plateBottom, plateEdge, plateLines;
    Color title, titleShadow;
    Color footerTop, footerBottom, credit;
};

const Look& lookOf(int appearance)
{
    static constexpr Look original{0xFF1E2F36, 0xFF111E26, 0x4BCCE0E4, 0x05000000, 0xFFE1E8D5,
                                   0xFF090D0D, 0xFF161F1D, 0xFF252F28, 0xFFBEC19B};
    static constexpr Look vintage{0xFFDCD1A9, 0xFFA09873, 0xFFF4E7BB, 0x09000000, 0xFF2A3525,
                                  0xFFFFFFFF, 0xFF161F1D, 0xFF252F28, 0xFFBEC19B};
    static constexpr Look silver{0xFFD7E1E6, 0xFFA9BBC6, 0x4BCCE0E4, 0x05000000, 0xFF1D3441,
                                 0xFFFFFFFF, 0xFFA3B7C2, 0xFFC8D8DE, 0xFF25414D};
    return appearance == Vintage ? vintage : appearance == Silver ? silver : original;
}

// A selector key's legend for each of its parameter's values.
constexpr const wchar_t* modeLegends[] = {L"MANUAL", L"LFO", L"EXTERNAL"};
constexpr const wchar_t* waveLegends[] = {L"TRIANGLE", L"SAW UP", L"SAW DOWN", L"SQUARE"};
constexpr const wchar_t* syncLegends[] = {L"FREE", L"TEMPO"};
constexpr const wchar_t* retriggerLegends[] = {L"OFF", L"PLAY", L"NOTE"};
constexpr const wchar_t* stereoLegends[] = {L"SUM", L"BALANCE", L"DUAL"};
static_assert(std::size(modeLegends) == Mini::modeNames.size() && std::size(waveLegends) == Mini::waveNames.size() &&
              std::size(syncLegends) == Mini::syncNames.size() &&
              std::size(retriggerLegends) == Mini::retriggerNames.size() &&
              std::size(stereoLegends) == Mini::stereoNames.size());

// A tribute to the designers of the hardware; the interpretation is ours.
constexpr const wchar_t* creditLine = L"W ho\u0142dzie konstruktorom  \u00B7  Cyfrowa interpretacja: Sorvik DSP";
constexpr const wchar_t* monogram = L"SD";

void rule(Surface& g, float x1, float x2, float y, Color dark, Color light)
{
    g.drawLine({x1, y}, {x2, y}, {dark, 1});
    g.drawLine({x1, y + 1}, {x2, y + 1}, {light, 1});
}

void nameplate(Surface& g, const Look& look)
{
    g.fillRectangle({42, 23, 492, 76}, Fill::solid(0x46000000));
    g.fillRectangle({40, 20, 492, 75}, Fill::linear({40, 20}, {40, 95}, look.plateTop, look.plateBottom));
    g.drawLine({41, 21}, {531, 21}, {look.plateEdge, 1});
    g.drawLine({41, 94}, {531, 94}, {0x91030F13, 1});
    for (int y = 22; y <= 91; y += 3) {
        const float fy = static_cast<float>(y);
        g.drawLine({42, fy}, {531, fy}, {look.plateLines, 0.5f});
    }
}

void titles(Surface& g, const Look& look)
{
    arial(g, L"SOR-VIK", {58, 26, 320, 43}, 34, look.titleShadow, true, false);
    arial(g, L"SOR-VIK", {58, 25, 320, 43}, 34, look.title, true, false);
    arial(g, L"MANUAL PANORAMA  /  MODULATED STEREO POSITION", {60, 70, 449, 17}, 9, look.title, false, false);
    arial(g, monogram, {431, 31, 72, 28}, 22, look.title, true, true);
    arial(g, L"1985 / 1.0", {431, 57, 72, 14}, 8, look.title, false, true);
}

// A key of the panel table at its face, marked as that element and as a part
// of its own: the preset and selector keys change with the values, the
// appearance keys only with the look.
void keyAt(Surface& g, const Panel::Element& element, const wchar_t* legend, bool lit, int appearance,
           Layer layer = Layer::Moving)
{
    const RectF face = rectF(element.face);
    g.part(layer);
    g.element(&element);
    Skin::key(g, face.x, face.y, face.width, legend, lit, appearance);
    g.element(nullptr);
}

void appearanceBank(Surface& g, int appearance, const Skin::Palette& palette, PluginFormat format)
{
    arial(g, L"APPEARANCE", {600, 21, 170, 15}, 9, palette.labelColor, true, false);
    // The format the host loaded: a CLAP host's panel says so.
    arial(g, format == PluginFormat::Clap ? L"CLAP EFFECT" : L"VST EFFECT", {774, 21, 85, 15}, 9, palette.scaleColor,
          false, true);
    for (int i = 0; i < appearanceCount; ++i) {
        wchar_t legend[16];
        widen(appearanceNames[static_cast<std::size_t>(i)], legend);
        keyAt(g, Panel::element(Panel::Area::AppearanceKey, i), legend, i == appearance, appearance, Layer::Fixed);
    }
    arial(g, L"FUNCTIONAL DIGITAL INTERPRETATION", {592, 83, 274, 14}, 8, palette.scaleColor, false, true);
}

void presetBank(Surface& g, const ParamValues& values, int appearance)
{
    // Which key is lit depends on every value.
    const std::optional<int> lit = Skin::matchPreset(values);
    for (int i = 0; i < Panel::presetCount; ++i) {
        wchar_t legend[32];
        widen(Mini::presets[static_cast<std::size_t>(i)].legend, legend);
        keyAt(g, Panel::element(Panel::Area::PresetKey, i), legend, lit == i, appearance);
    }
}

// A selector key with its caption above it; it shows the current choice by
// its legend and is never lit.
void selectorKey(Surface& g, Panel::Area area, const wchar_t* caption, const wchar_t* legend, int appearance,
                 const Skin::Palette& palette)
{
    const Panel::Element& key = Panel::element(area);
    const RectF face = rectF(key.face);
    g.part(Layer::Fixed);
    arial(g, caption, {face.x - 3, face.y - 20, face.width + 6, 17}, 9, palette.scaleColor, true, true);
    keyAt(g, key, legend, false, appearance);
}

void controlSection(Surface& g, const ParamValues& values, int appearance, const Skin::Palette& palette)
{
    using Panel::Area;
    const auto legend = [&values](const wchar_t* const* names, ParamId tag) {
        return names[stepIndex(tag, values[tag])];
    };
    selectorKey(g, Area::ModeKey, L"CONTROL MODE", legend(modeLegends, Mode), appearance, palette);
    selectorKey(g, Area::WaveformKey, L"WAVEFORM", legend(waveLegends, Waveform), appearance, palette);
    const bool tenfold = isOn(clamp01(values[Range]));
    selectorKey(g, Area::RangeKey, L"RATE RANGE", tenfold ? L"x10" : L"x1", appearance, palette);
    selectorKey(g, Area::SyncKey, L"SYNC", syncLegends[Panel::atTempo(values[Sync]) ? 1 : 0], appearance, palette);
    selectorKey(g, Area::RetriggerKey, L"RETRIGGER", legend(retriggerLegends, Retrigger), appearance, palette);
    selectorKey(g, Area::StereoKey, L"STEREO", legend(stereoLegends, Stereo), appearance, palette);
    const Panel::Element& seed = Panel::element(Area::SeedDisplay);
    g.element(&seed);
    Skin::numberDisplay(g, seed, values[Seed], appearance, palette);
    g.element(nullptr);

    // A Bypass value that is not a number is cleaned to 0, as the processor
    // does, so the rocker shows what is heard.
    const bool processing = !isOn(clamp01(values[Bypass]));
    g.part(Layer::Moving);
    g.element(&Panel::element(Area::BypassRocker));
    Skin::rocker(g, processing, appearance, palette.labelColor);
    g.element(nullptr);
}

// The footer: the model's legend at its left end, the credit at its right.
void footer(Surface& g, const Look& look)
{
    g.part(Layer::Fixed);
    g.fillRectangle({40, 517, 820, 29}, Fill::linear({40, 517}, {40, 546}, look.footerTop, look.footerBottom));
    g.drawLine({40, 517}, {860, 517}, {0x50000000, 1});
    g.drawLine({40, 546}, {860, 546}, {0x2DFFFFFF, 1});
    arial(g, L"FUNCTIONAL MODEL  /  NOT A COMPONENT-LEVEL EMULATION", {52, 522, 300, 19}, 8, look.credit, false, false);
    arial(g, creditLine, {521, 521, 330, 20}, 11, look.credit, false, true);
}

}  // namespace

std::optional<int> Skin::matchPreset(const ParamValues& values)
{
    constexpr double tolerance = 1e-5;
    for (std::size_t row = 0; row < presets.size(); ++row) {
        bool equal = true;
        for (std::size_t tag = 0; tag < values.size() && equal; ++tag)
            equal = std::fabs(presets[row].values[tag] - values[tag]) <= tolerance;
        if (equal)
            return static_cast<int>(row);
    }
    return std::nullopt;
}

void Skin::screw(Surface& g, float cx, float cy, bool vintage)
{
    for (int n = 7; n >= 5; --n) {
        const float r = static_cast<float>(n);
        g.fillEllipse({cx - r, cy - r + 1, 2 * r, 2 * r}, Fill::solid(0x14000000));
    }
    const RectF head{cx - 4.5f, cy - 4.5f, 9, 9};
    g.fillEllipse(head, Fill::linear({cx - 4.5f, cy - 4.5f}, {cx + 1.8f, cy + 4.5f}, vintage ? 0xFFD4BD7F : 0xFFCCD7D8,
                                     vintage ? 0xFF463921 : 0xFF343F45));
    g.drawEllipse(head, {0xFF181D1B, 0.6f});
    g.drawLine({cx - 2.8f, cy + 1.5f}, {cx + 2.8f, cy - 1.5f}, {0xFF101514, 1.4f});
    g.drawLine({cx - 2.3f, cy + 2.2f}, {cx + 2.8f, cy - 0.6f}, {0xFFECEBD5, 0.55f});
}

void Skin::paint(Surface& g, int appearance, const ParamValues& values, double meterValue,
                 const Panel::Element* focused, const Indications* marks)
{
    background(appearance, g.scale());
    g.part(Layer::Fixed);
    if (backgroundBitmap)
        g.drawImage(*backgroundBitmap);

    const Palette& colors = palette(appearance);
    const Look& look = lookOf(appearance);
    const bool vintage = appearance == Vintage;

    g.drawLine({25, 5}, {25, 554}, {0x3CDEE1CA, 1});
    g.drawLine({874, 5}, {874, 554}, {0x96000000, 1});

    nameplate(g, look);
    titles(g, look);
    screw(g, 49, 29, vintage);
    screw(g, 522, 85, vintage);

    appearanceBank(g, appearance, colors, format);
    rule(g, 40, 859, 112, 0x64000000, 0x14FFFFFF);
    presetBank(g, values, appearance);

    for (int k = 0; k < Panel::columnCount; ++k) {
        const Panel::Element& column = Panel::element(Panel::Area::Column, k);
        const std::uint32_t shown = Panel::targetAt(column, values[Sync]).value;
        g.element(&column);
        strip(g, k, shown, values[shown], appearance, colors);
    }
    g.element(nullptr);

    g.part(Layer::Fixed);
    rule(g, 41, 690, 384, 0x5F000000, 0x19FFFFFF);
    controlSection(g, values, appearance, colors);
    g.element(&Panel::element(Panel::Area::Meter));
    meter(g, meterValue);
    for (int i = 0; i < Panel::smallControlCount; ++i) {
        const Panel::Element& control = Panel::element(Panel::Area::SmallControl, i);
        g.element(&control);
        smallControl(g, control, values[control.target.value], appearance, colors);
    }
    g.element(nullptr);
    footer(g, look);

    screw(g, 34, 12, vintage);
    screw(g, 34, 548, vintage);
    screw(g, 866, 12, vintage);
    screw(g, 866, 548, vintage);

    // The focus ring over everything, as a part of each control that takes
    // the focus (empty but for the focused one), so that a move of the focus
    // redraws the two controls it leaves and reaches and nothing else.
    for (const std::size_t index : Panel::readingOrder) {
        const Panel::Element& control = Panel::elements[index];
        g.part(Layer::Moving);
        if (&control == focused)
            focusRing(g, control, appearance);
    }
    if (marks)
        indicationMarks(g, values, *marks);
}

// Each control's marks over everything, a part of its own, on what the
// control edits now (the Rate column's are Note's at Tempo).
void Skin::indicationMarks(Surface& g, const ParamValues& values, const Indications& marks)
{
    for (const Panel::Element& control : Panel::elements) {
        const Panel::Target target = Panel::targetAt(control, values[Sync]);
        if (target.kind != Panel::Target::Kind::Parameter || !isTableTag(target.value))
            continue;
        g.part(Layer::Moving);
        const Indication& indication = marks.of[target.value];
        if (indication.shows())
            indicationMarks(g, control, indication);
    }
}

}  // namespace Sorvik::Hardware
