// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot.h"

#include "atomic_output.h"
#include "plot_canvas.h"
#include "render_error.h"
#include "wide_string.h"

#include "skin/png.h"
#include "skin/runtime.h"
#include "skin/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace Sorvik::Render {

double PlotLayout::meterY(double value) const
{
    const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.5;
    return meterBottom - v * (meterBottom - meterTop);
}

double PlotLayout::sampleY(double sample, double laneTop, double laneBottom) const
{
    const double s = std::isfinite(sample) ? std::clamp(sample, -1.0, 1.0) : 0.0;
    const double middle = (laneTop + laneBottom) * 0.5;
    return middle - s * (laneBottom - laneTop) * 0.5;
}

void PlotRecorder::Range::add(double v)
{
    if (!set) {
        set = true;
        first = min = max = v;
    }
    min = std::min(min, v);
    max = std::max(max, v);
    last = v;
}

PlotRecorder::PlotRecorder(std::int64_t totalFrames, int sampleRate, const PlotLayout& layout)
    : geometry(layout), total(totalFrames), rate(sampleRate), cols(static_cast<std::size_t>(layout.columns()))
{
}

int PlotRecorder::columnOf(std::int64_t frame) const
{
    if (total <= 0)
        return 0;
    const std::int64_t c = frame * static_cast<std::int64_t>(cols.size()) / total;
    return static_cast<int>(std::clamp<std::int64_t>(c, 0, static_cast<std::int64_t>(cols.size()) - 1));
}

void PlotRecorder::addMeter(std::int64_t lastFrame, double value)
{
    cols[static_cast<std::size_t>(columnOf(lastFrame))].meter.add(value);
}

void PlotRecorder::addOutput(std::int64_t firstFrame, const double* left, const double* right, std::int32_t frames)
{
    for (std::int32_t k = 0; k < frames; ++k) {
        Column& c = cols[static_cast<std::size_t>(columnOf(firstFrame + k))];
        c.left.add(left[k]);
        c.right.add(right[k]);
    }
}

void PlotRecorder::addInput(std::int64_t firstFrame, const double* left, const double* right, std::int32_t frames)
{
    for (std::int32_t k = 0; k < frames; ++k) {
        Column& c = cols[static_cast<std::size_t>(columnOf(firstFrame + k))];
        c.inLeft.add(left[k]);
        c.inRight.add(right[k]);
    }
}

void PlotRecorder::addNoteOn(std::int64_t frame)
{
    if (frame >= 0 && frame < total)
        cols[static_cast<std::size_t>(columnOf(frame))].noteOn = true;
}

namespace {

using Hardware::Color;
using Hardware::Fill;
using Hardware::Pen;
using Hardware::PointF;
using Hardware::RectF;
using Hardware::Surface;
using Hardware::TextRect;

constexpr Color background = Color::rgb(247, 247, 242);
constexpr Color laneFill = Color::rgb(255, 255, 255);
constexpr Color grid = Color::rgb(209, 209, 204);
constexpr Color ink = Color::rgb(38, 38, 38);
constexpr Color meterInk = Color::rgb(217, 84, 26);
constexpr Color leftInk = Color::rgb(41, 102, 179);
constexpr Color rightInk = Color::rgb(51, 140, 77);
// The inputs' tints: the lanes' inks a quarter strength on the lane's white.
constexpr Color leftInputInk = Color::rgb(201, 217, 236);
constexpr Color rightInputInk = Color::rgb(204, 226, 211);
constexpr const wchar_t* face = L"Arial";
constexpr double meterPen = 1.5;

RectF rect(double x, double y, double width, double height)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}

PointF point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// A grid line or a lane's edge: one pixel wide or high, on whole pixels.
void hairline(Surface& s, double x, double y, double width, double height)
{
    s.fillRectangle(rect(x, y, width, height), Fill::solid(grid));
}

// One line of text, vertically centred on the pixel row `y`: left-aligned
// from the pixel column `x`, or centred on it.
void label(Surface& s, const std::string& text, double x, double y, int size, bool centred)
{
    // Wide enough for any text the picture can show; the picture clips it.
    constexpr int reach = 2000;
    const auto column = static_cast<int>(std::floor(x));
    const auto row = static_cast<int>(std::floor(y));
    const int left = centred ? column - reach / 2 : column;
    const TextRect box{left, row - size, left + reach + (centred ? 1 : 0), row + size + 1};
    s.drawText(widen(text).c_str(), box, size, ink, false, centred, face);
}

void lane(Surface& s, const PlotLayout& l, double top, double bottom, const std::string& name)
{
    const double width = l.plotRight - l.plotLeft;
    s.fillRectangle(rect(l.plotLeft, top, width, bottom - top), Fill::solid(laneFill));
    hairline(s, l.plotLeft, top, width, 1);
    hairline(s, l.plotLeft, bottom - 1, width, 1);
    hairline(s, l.plotLeft, top, 1, bottom - top);
    hairline(s, l.plotRight - 1, top, 1, bottom - top);
    // Centred in the margin left of the lane.
    label(s, name, (l.plotLeft - 8.0) / 2, (top + bottom) * 0.5, 11, true);
}

// Seconds between time ticks: at most about ten ticks across.
double tickStep(double seconds)
{
    for (double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0})
        if (seconds / step <= 10.0)
            return step;
    return 3600.0;
}

void timeAxis(Surface& s, const PlotRecorder& rec)
{
    const PlotLayout& l = rec.layout();
    const double seconds = rec.sampleRate() > 0 ? static_cast<double>(rec.totalFrames()) / rec.sampleRate() : 0.0;
    if (seconds <= 0.0)
        return;
    const double step = tickStep(seconds);
    for (int i = 0; i * step <= seconds + 1e-9; ++i) {
        const double t = i * step;
        const double x = std::min(std::round(l.plotLeft + t / seconds * (l.plotRight - l.plotLeft)), l.plotRight - 1);
        for (auto [top, bottom] : {std::pair{l.meterTop, l.meterBottom}, std::pair{l.leftLaneTop, l.leftLaneBottom},
                                   std::pair{l.rightLaneTop, l.rightLaneBottom}})
            hairline(s, x, top, 1, bottom - top);
        char text[32];
        std::snprintf(text, sizeof text, "%g s", t);
        label(s, text, x, l.rightLaneBottom + 14.0, 10, true);
    }
}

void meterGrid(Surface& s, const PlotLayout& l)
{
    const std::pair<double, const char*> marks[] = {{0.0, "L"}, {0.25, ""}, {0.5, "C"}, {0.75, ""}, {1.0, "R"}};
    for (auto [value, name] : marks) {
        const double y = std::min(std::round(l.meterY(value)), l.meterBottom - 1);
        hairline(s, l.plotLeft, y, l.plotRight - l.plotLeft, 1);
        label(s, name, l.plotRight + 8.0, y, 10, false);
    }
}

// The position as a line through each column's range: from where the last
// column ended to where this one starts, then over all it covered.
void meterTrace(Surface& s, const PlotRecorder& rec)
{
    const PlotLayout& l = rec.layout();
    const Pen pen{meterInk, static_cast<float>(meterPen)};
    std::optional<PointF> previous;
    for (int c = 0; c < static_cast<int>(rec.columns().size()); ++c) {
        const PlotRecorder::Range& m = rec.columns()[static_cast<std::size_t>(c)].meter;
        if (!m.set)
            continue;
        const double x = l.columnX(c);
        if (previous)
            s.drawLine(*previous, point(x, l.meterY(m.first)), pen);
        // Half the pen beyond both ends, as a round join would reach.
        const double half = meterPen / 2.0;
        s.drawLine(point(x, l.meterY(m.max) - half), point(x, l.meterY(m.min) + half), pen);
        previous = point(x, l.meterY(m.last));
    }
}

// A short dark tick hanging from the meter lane's top edge at each note-on,
// where the position restarts with Retrigger at Note.
void noteOnMarks(Surface& s, const PlotRecorder& rec)
{
    const PlotLayout& l = rec.layout();
    for (int c = 0; c < static_cast<int>(rec.columns().size()); ++c)
        if (rec.columns()[static_cast<std::size_t>(c)].noteOn)
            s.fillRectangle(rect(l.plotLeft + c - 1, l.meterTop + 1, 3, 9), Fill::solid(ink));
}

enum class Trace { left, right, inLeft, inRight };

const PlotRecorder::Range& rangeOf(const PlotRecorder::Column& col, Trace trace)
{
    switch (trace) {
    case Trace::left:
        return col.left;
    case Trace::right:
        return col.right;
    case Trace::inLeft:
        return col.inLeft;
    case Trace::inRight:
        return col.inRight;
    }
    return col.left;
}

void envelope(Surface& s, const PlotRecorder& rec, Trace trace, double top, double bottom, Color colour)
{
    const PlotLayout& l = rec.layout();
    for (int c = 0; c < static_cast<int>(rec.columns().size()); ++c) {
        const PlotRecorder::Range& r = rangeOf(rec.columns()[static_cast<std::size_t>(c)], trace);
        if (!r.set)
            continue;
        const double yTop = l.sampleY(r.max, top, bottom);
        const double yBottom = l.sampleY(r.min, top, bottom);
        // At least one pixel, so that silence still shows as a line.
        const double h = std::max(1.0, yBottom - yTop);
        s.fillRectangle(rect(l.plotLeft + c, (yTop + yBottom - h) * 0.5, 1.0, h), Fill::solid(colour));
    }
}

// Beneath the time axis: the stereo mode, and which tint is which.
void stereoKey(Surface& s, const PlotRecorder& rec)
{
    const PlotLayout& l = rec.layout();
    const double y = l.rightLaneBottom + 34.0;
    std::string text = "pale: each input channel   full: the output";
    if (!rec.stereo().empty())
        text = "Stereo " + rec.stereo() + "   " + text;
    for (auto [x, colour] : {std::pair{l.plotLeft, leftInputInk}, std::pair{l.plotLeft + 10.0, rightInputInk}})
        s.fillRectangle(rect(x, y - 4.0, 8.0, 8.0), Fill::solid(colour));
    label(s, text, l.plotLeft + 24.0, y, 10, false);
}

void draw(Surface& s, const PlotRecorder& rec, const std::string& title)
{
    const PlotLayout& l = rec.layout();
    s.fillRectangle(rect(0, 0, l.width, l.height), Fill::solid(background));
    label(s, title, l.plotLeft, l.meterTop * 0.5, 13, false);
    lane(s, l, l.meterTop, l.meterBottom, "CONTROL");
    lane(s, l, l.leftLaneTop, l.leftLaneBottom, "LEFT");
    lane(s, l, l.rightLaneTop, l.rightLaneBottom, "RIGHT");
    meterGrid(s, l);
    timeAxis(s, rec);
    // Each input beneath its output: where the mode lets a channel through
    // unchanged the tint hides, where it fades or moves the channel it shows.
    envelope(s, rec, Trace::inLeft, l.leftLaneTop, l.leftLaneBottom, leftInputInk);
    envelope(s, rec, Trace::inRight, l.rightLaneTop, l.rightLaneBottom, rightInputInk);
    envelope(s, rec, Trace::left, l.leftLaneTop, l.leftLaneBottom, leftInk);
    envelope(s, rec, Trace::right, l.rightLaneTop, l.rightLaneBottom, rightInk);
    stereoKey(s, rec);
    noteOnMarks(s, rec);
    meterTrace(s, rec);
}

// The drawing library's session (GDI+ on Windows) for as long as it draws.
class Graphics {
public:
    Graphics() : token(Hardware::startGraphics()) {}
    ~Graphics() { Hardware::stopGraphics(token); }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

private:
    std::uintptr_t token;
};

}  // namespace

void writePlot(const PlotRecorder& rec, const std::string& title, AtomicOutput& output)
{
    const Graphics graphics;
    const std::unique_ptr<Hardware::Canvas> canvas = plotCanvases()(rec.layout().width, rec.layout().height);
    draw(*canvas->draw(1.0), rec, title);
    const std::vector<std::uint8_t> png = Hardware::pngOf(*canvas);
    if (png.empty())
        throw RenderError(output.target() + ": cannot write the plot (the PNG encoder failed)");
    output.write(png.data(), png.size());
}

}  // namespace Sorvik::Render
