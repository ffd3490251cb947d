// SPDX-License-Identifier: GPL-3.0-or-later
// The --plot picture: the Control meter (the pan position) over time, with
// the note-ons sent marked along its top and the left and right output
// envelopes beneath it, each over its own input channel's envelope in a
// paler tint, so that what the stereo mode makes of each channel shows;
// written as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sorvik::Render {

// Where things sit in the picture, in pixels; y grows downwards.
struct PlotLayout {
    int width = 1000;
    int height = 520;
    double plotLeft = 84.0;
    double plotRight = 972.0;
    double meterTop = 40.0;
    double meterBottom = 240.0;
    double leftLaneTop = 262.0;
    double leftLaneBottom = 362.0;
    double rightLaneTop = 374.0;
    double rightLaneBottom = 474.0;

    int columns() const { return static_cast<int>(plotRight - plotLeft); }
    // Meter 0 (hard left) at the bottom of its lane, 1 (hard right) at the top.
    double meterY(double value) const;
    // A sample in a lane: +1 at its top, 0 in the middle, -1 at its bottom.
    double sampleY(double sample, double laneTop, double laneBottom) const;
    // Centre of column `c`.
    double columnX(int column) const { return plotLeft + column + 0.5; }
};

// Collects what the picture shows while the file renders, one column per
// pixel: the meter's range and the output's peaks.
class PlotRecorder {
public:
    PlotRecorder(std::int64_t totalFrames, int sampleRate, const PlotLayout& layout = {});

    // The meter value reported after the block that ended at `lastFrame`.
    void addMeter(std::int64_t lastFrame, double value);
    // Output samples of frames [firstFrame, firstFrame + frames).
    void addOutput(std::int64_t firstFrame, const double* left, const double* right, std::int32_t frames);
    // Input samples of the same frames: a mono input gives both the same.
    void addInput(std::int64_t firstFrame, const double* left, const double* right, std::int32_t frames);
    // A note-on sent at `frame`; none is sent at or past the end.
    void addNoteOn(std::int64_t frame);
    // The stereo mode as the key beneath the lanes names it ("Dual, Width
    // 40 %").
    void setStereo(const std::string& text) { stereoText = text; }

    struct Range {
        bool set = false;
        double first = 0.0, last = 0.0, min = 0.0, max = 0.0;
        void add(double v);
    };
    struct Column {
        Range meter, left, right, inLeft, inRight;
        bool noteOn = false;
    };

    const std::vector<Column>& columns() const { return cols; }
    const PlotLayout& layout() const { return geometry; }
    const std::string& stereo() const { return stereoText; }
    std::int64_t totalFrames() const { return total; }
    int sampleRate() const { return rate; }

private:
    int columnOf(std::int64_t frame) const;

    PlotLayout geometry;
    std::int64_t total;
    int rate;
    std::vector<Column> cols;
    std::string stereoText;
};

class AtomicOutput;

// Draws the picture through the drawing surface of the faceplate (Cairo
// natively, GDI+ on Windows), its text with fallback fonts (plot_canvas.h),
// and writes it as PNG into `output`; throws RenderError.
void writePlot(const PlotRecorder& recorder, const std::string& title, AtomicOutput& output);

}  // namespace Sorvik::Render
