// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_pictures.h"

#include "control_names.h"

#include "panel/layout.h"
#include "params/appearance.h"
#include "skin/cairo_canvas.h"
#include "skin/skin.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace Sorvik::Manual {
namespace {

using Panel::Rect;

constexpr double controlScale = 2;
// Room around a control, in panel pixels, so that its edge and its shadow
// show; keys and the rocker carry their caption above them.
constexpr int margin = 8;
constexpr int captionRoom = 22;
// How far below its face a key's shadow reaches.
constexpr int shadowRoom = 4;

std::unique_ptr<Hardware::CairoCanvas> paint(const PanelState& state, int appearance, double scale)
{
    Hardware::Skin skin;
    skin.background(appearance, scale);
    const Panel::Scale s{scale};
    auto canvas = std::make_unique<Hardware::CairoCanvas>(s.deviceWidth(), s.deviceHeight());
    const auto g = canvas->draw(scale);
    skin.paint(*g, appearance, state.values, state.meter, state.focused);
    return canvas;
}

bool captionAbove(Panel::Area area)
{
    using Panel::Area;
    return area == Area::AppearanceKey || area == Area::ModeKey || area == Area::WaveformKey ||
           area == Area::RangeKey || area == Area::SyncKey || area == Area::RetriggerKey || area == Area::StereoKey ||
           area == Area::SeedDisplay || area == Area::BypassRocker;
}

// The part of the panel a control's picture shows: the control with room
// around it, but no edge (nor the shadow under it) of another element above
// it.
Rect pictureRect(const std::string& name, const Rect& control, bool caption)
{
    int top = std::max(0, control.y - margin - (caption ? captionRoom : 0));
    const int left = std::max(0, control.x - margin);
    const int right = std::min(Panel::width, control.right() + margin);
    const int bottom = std::min(Panel::height, control.bottom() + margin);
    for (const Panel::Element& e : Panel::elements) {
        const bool across = e.face.x < right && e.face.right() > left;
        if (controlName(e) != name && across && e.face.bottom() <= control.y)
            top = std::max(top, e.face.bottom() + shadowRoom + 1);
    }
    return {left, top, right - left, bottom - top};
}

void writeCut(const Hardware::CairoCanvas& canvas, const Rect& r, double scale, const std::string& path)
{
    const Panel::Scale s{scale};
    cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.device(r.width), s.device(r.height));
    cairo_t* cr = cairo_create(cut);
    cairo_set_source_surface(cr, canvas.image(), -s.device(r.x), -s.device(r.y));
    cairo_paint(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(cut, path.c_str());
    cairo_surface_destroy(cut);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("could not write " + path);
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void writeLooks(const PanelState& state, const std::string& folder)
{
    for (int look = 0; look < appearanceCount; ++look) {
        const auto canvas = paint(state, look, 1);
        const std::string path = folder + "/panel-" + lower(appearanceNames[static_cast<std::size_t>(look)]) + ".png";
        if (!canvas->writePng(path.c_str()))
            throw std::runtime_error("could not write " + path);
    }
}

namespace {

struct Control {
    Rect area;
    bool caption = false;
};

// Each control's rectangle: the faces and hit areas of its elements together.
std::map<std::string, Control> controlAreas()
{
    std::map<std::string, Control> controls;
    for (const Panel::Element& e : Panel::elements) {
        Control& c = controls[controlName(e)];
        c.area = unite(c.area, unite(e.face, e.hit));
        c.caption = c.caption || captionAbove(e.area);
    }
    return controls;
}

}  // namespace

void writeControls(const PanelState& state, const std::string& folder)
{
    const auto canvas = paint(state, Original, controlScale);
    for (const auto& [name, c] : controlAreas())
        writeCut(*canvas, pictureRect(name, c.area, c.caption), controlScale, folder + "/control-" + name + "@2x.png");
}

void writeControl(const PanelState& state, const std::string& name, const std::string& path)
{
    const auto controls = controlAreas();
    const auto c = controls.find(name);
    if (c == controls.end())
        throw std::runtime_error("the panel has no control " + name);
    writeCut(*paint(state, Original, controlScale), pictureRect(name, c->second.area, c->second.caption), controlScale,
             path);
}

}  // namespace Sorvik::Manual
