// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/layers.h"

#include <algorithm>
#include <cmath>

namespace Sorvik::Hardware {

namespace {

using Kind = Operation::Kind;

// The panel-pixel box an operation's geometry spans, pens included.
RectF reach(const Operation& op)
{
    float left = op.rect.x, top = op.rect.y;
    float right = op.rect.x + op.rect.width, bottom = op.rect.y + op.rect.height;
    float pad = 0;
    switch (op.kind) {
    case Kind::DrawLine:
        left = std::min(op.from.x, op.to.x);
        right = std::max(op.from.x, op.to.x);
        top = std::min(op.from.y, op.to.y);
        bottom = std::max(op.from.y, op.to.y);
        pad = op.pen.width / 2;
        break;
    case Kind::DrawEllipse:
    case Kind::DrawArc:
        pad = op.pen.width / 2;
        break;
    case Kind::Text:
        left = static_cast<float>(op.textRect.left);
        top = static_cast<float>(op.textRect.top);
        right = static_cast<float>(op.textRect.right);
        bottom = static_cast<float>(op.textRect.bottom);
        break;
    default:
        break;
    }
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return {left - pad, top - pad, right - left + 2 * pad, bottom - top + 2 * pad};
}

// Every device pixel the operation may touch: its reach at the scale, out to
// whole pixels, and one more for antialiasing and the rounding of text boxes.
Panel::Rect deviceBounds(const Operation& op, double scale)
{
    const RectF r = reach(op);
    const auto device = [scale](float v) { return static_cast<double>(v) * scale; };
    const int left = static_cast<int>(std::floor(device(r.x))) - 1;
    const int top = static_cast<int>(std::floor(device(r.y))) - 1;
    const int right = static_cast<int>(std::ceil(device(r.x + r.width))) + 1;
    const int bottom = static_cast<int>(std::ceil(device(r.y + r.height))) + 1;
    return {left, top, right - left, bottom - top};
}

bool overlap(const Panel::Rect& a, const Panel::Rect& b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

Panel::Rect clipped(const Panel::Rect& r, int width, int height)
{
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    const int right = std::min(r.right(), width), bottom = std::min(r.bottom(), height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

bool sameDrawing(const std::vector<Operation>& a, const Operation* b, std::size_t first, std::size_t end)
{
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(first), a.begin() + static_cast<std::ptrdiff_t>(end), b);
}

}  // namespace

Layers::Layers(CanvasMaker maker) : makeCanvas(std::move(maker)) {}

void Layers::forget() { shownAppearance = -1; }

Layers::Scene Layers::record(Skin& skin, int appearance, const ParamValues& values, double meterValue, double scale,
                             const Panel::Element* focused, const Indications* marks) const
{
    RecordingSurface recorder(scale);
    // Whatever the painter draws before it names a part is fixed.
    recorder.part(Layer::Fixed);
    skin.paint(recorder, appearance, values, meterValue, focused, marks);
    Scene scene{std::move(recorder.operations), {}};
    scene.parts.reserve(recorder.partLayers.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < recorder.partLayers.size(); ++k) {
        Part part{recorder.partLayers[k], next, next, {}};
        for (; next < scene.operations.size() && scene.operations[next].part == static_cast<int>(k); ++next)
            part.bounds = unite(part.bounds, deviceBounds(scene.operations[next], scale));
        part.end = next;
        scene.parts.push_back(part);
    }
    return scene;
}

Region Layers::update(Skin& skin, int appearance, const ParamValues& values, double meterValue, double scale,
                      const Panel::Element* focused, const Indications* marks)
{
    Scene now = record(skin, appearance, values, meterValue, scale, focused, marks);
    const Panel::Scale device{scale};
    const bool anew =
        !back || appearance != shownAppearance || scale != shownScale || now.parts.size() != shown.parts.size();
    Region region;
    if (anew) {
        fixed = makeCanvas(device.deviceWidth(), device.deviceHeight());
        back = makeCanvas(device.deviceWidth(), device.deviceHeight());
        drawAll(now, scale);
        region = {{0, 0, back->width(), back->height()}};
    } else {
        region = changes(now);
        if (!region.empty())
            drawMoving(now, region, scale);
    }
    shown = std::move(now);
    shownAppearance = appearance;
    shownScale = scale;
    return region;
}

// Each moving part that draws differently now: where it was and where it is.
Region Layers::changes(const Scene& now) const
{
    Region region;
    for (std::size_t i = 0; i < now.parts.size(); ++i) {
        const Part& was = shown.parts[i];
        const Part& is = now.parts[i];
        if (is.layer != Layer::Moving)
            continue;
        const bool same = is.end - is.first == was.end - was.first &&
                          sameDrawing(shown.operations, now.operations.data() + is.first, was.first, was.end);
        if (same)
            continue;
        const Panel::Rect r = clipped(unite(was.bounds, is.bounds), back->width(), back->height());
        if (!r.empty())
            region.push_back(r);
    }
    return region;
}

void Layers::drawAll(const Scene& now, double scale)
{
    {
        const std::unique_ptr<Surface> g = fixed->draw(scale);
        for (const Part& part : now.parts)
            if (part.layer == Layer::Fixed)
                for (std::size_t i = part.first; i < part.end; ++i)
                    replay(now.operations[i], *g);
    }
    Region everything{{0, 0, back->width(), back->height()}};
    drawMoving(now, everything, scale);
}

// The fixed layer where the region is, then every part above it that
// reaches into the region, in the order of the full paint. The region first
// grows to hold every such part whole, so the parts are drawn without a clip
// and rasterise exactly as in a full paint (a clip makes back-ends round
// antialiased edges differently).
void Layers::drawMoving(const Scene& now, Region& region, double scale)
{
    std::vector<bool> drawn(now.parts.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < now.parts.size(); ++k) {
            const Part& part = now.parts[k];
            if (drawn[k] || part.layer == Layer::Fixed || part.bounds.empty())
                continue;
            const bool reaches = std::any_of(region.begin(), region.end(),
                                             [&](const Panel::Rect& r) { return overlap(part.bounds, r); });
            if (!reaches)
                continue;
            drawn[k] = true;
            const Panel::Rect whole = clipped(part.bounds, back->width(), back->height());
            if (!whole.empty()) {
                region.push_back(whole);
                grew = true;
            }
        }
    }
    back->copy(*fixed, region);
    const std::unique_ptr<Surface> g = back->draw(scale);
    for (std::size_t k = 0; k < now.parts.size(); ++k)
        if (drawn[k])
            for (std::size_t i = now.parts[k].first; i < now.parts[k].end; ++i)
                replay(now.operations[i], *g);
}

}  // namespace Sorvik::Hardware
