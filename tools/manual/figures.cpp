// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures.h"

#include "chart.h"
#include "measurements.h"
#include "plugin_host.h"

#include "params/params.h"

#include <cmath>
#include <cstdio>

namespace Sorvik::Manual {
namespace {

// Figures are drawn at twice their size, for sharp print and displays.
constexpr double figureScale = 2;

std::string decibels(double gain)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", 20 * std::log10(gain));
    return text;
}

// Pan ticks in the texts of the Pan readout.
Axis panAxis(const Render::PluginHost& host)
{
    Axis axis{-1, 1, {}, "Pan: the position, hard left to hard right"};
    for (double n : {0.0, 0.25, 0.5, 0.75, 1.0})
        axis.ticks.push_back({2 * n - 1, host.valueText(Pan, n)});
    return axis;
}

Axis gainAxis() { return {0, 1, {{0, "0"}, {0.25, "0.25"}, {0.5, "0.5"}, {0.75, "0.75"}, {1, "1"}}, "Gain"}; }

std::vector<Tick> decibelMarks()
{
    std::vector<Tick> marks;
    for (double db : {0.0, -3.0, -6.0, -12.0})
        marks.push_back({std::pow(10.0, db / 20), decibels(std::pow(10.0, db / 20))});
    return marks;
}

}  // namespace

void writePanLawFigure(Render::PluginHost& host, const std::string& path)
{
    Figure figure{780, 440, {}, {}};
    Chart chart{80, 70, 600, 310, "", panAxis(host), gainAxis(), decibelMarks(), {}};
    // The ends, the default (equal power) and the linear law between them.
    const double contours[] = {0.0, Mini::specs[Contour].defaultNormalized, 0.5, 1.0};
    int i = 0;
    for (double contour : contours) {
        const LawCurve law = measurePanLaw(host, contour, 100);
        const Rgb ink = Ink::curves[i++];
        chart.series.push_back({law.pan, law.left, ink, 2.0, false});
        chart.series.push_back({law.pan, law.right, ink, 2.0, true});
        const double centre = law.left[law.left.size() / 2];
        figure.legend.push_back(
            {"Contour " + host.valueText(Contour, contour) + ": " + decibels(centre) + " at the centre", ink, false});
    }
    figure.legend.push_back({"left", Ink::muted, false});
    figure.legend.push_back({"right", Ink::muted, true});
    figure.charts.push_back(chart);
    writeFigure(figure, figureScale, path);
}

void writeStereoFigure(Render::PluginHost& host, const std::string& path)
{
    struct Panel {
        int stereo;
        double width;
    };
    const Panel panels[] = {
        {Mini::StereoSum, 0.0}, {Mini::StereoBalance, 0.0}, {Mini::StereoDual, 0.0}, {Mini::StereoDual, 1.0}};
    const Rgb leftInk = Ink::curves[0], rightInk = Ink::curves[2];
    Figure figure{780, 560, {}, {}};
    int i = 0;
    for (const Panel& p : panels) {
        const double stereo = static_cast<double>(p.stereo) / specOf(Stereo).stepCount;
        std::string title = host.valueText(Stereo, stereo);
        if (p.stereo == Mini::StereoDual)
            title += ", Width " + host.valueText(Width, p.width);
        Axis pan = panAxis(host);
        pan.title = i >= 2 ? "Pan" : "";
        Chart chart{60.0 + 390 * (i % 2), 70.0 + 250 * (i / 2), 300, 170, title, pan, gainAxis(), {}, {}};
        // The centred mono source's level per side: both channels at once.
        const ImageCurve curve = measureImage(host, stereo, p.width, 80);
        const std::size_t middle = curve.pan.size() / 2;
        chart.title += ": a centred mono source " + decibels(curve.leftToLeft[middle] + curve.rightToLeft[middle]);
        // The left input's curves broad beneath the right's, so that both
        // show where the two channels get the same.
        chart.series.push_back({curve.pan, curve.leftToLeft, leftInk, 4.0, false});
        chart.series.push_back({curve.pan, curve.leftToRight, leftInk, 4.0, true});
        chart.series.push_back({curve.pan, curve.rightToLeft, rightInk, 1.5, false});
        chart.series.push_back({curve.pan, curve.rightToRight, rightInk, 1.5, true});
        figure.charts.push_back(chart);
        ++i;
    }
    figure.legend.push_back({"left input to the left side", leftInk, false});
    figure.legend.push_back({"to the right side", leftInk, true});
    figure.legend.push_back({"right input to the left side", rightInk, false});
    figure.legend.push_back({"to the right side", rightInk, true});
    writeFigure(figure, figureScale, path);
}

void writeWaveformFigure(Render::PluginHost& host, const std::string& path)
{
    constexpr double seconds = 1;
    constexpr double fastest = 1;  // the highest Rate without Range x10
    const double slews[] = {0.0, 1.0};
    const Rgb inks[] = {Ink::curves[0], Ink::curves[1]};
    Figure figure{780, 470, {}, {}};
    const int waves = specOf(Waveform).stepCount + 1;
    for (int w = 0; w < waves; ++w) {
        const double wave = static_cast<double>(w) / (waves - 1);
        Chart chart{60.0 + 370 * (w % 2),
                    70.0 + 200 * (w / 2),
                    320,
                    120,
                    host.valueText(Waveform, wave),
                    {0, seconds, {}, ""},
                    {-1, 1, {{-1, "L"}, {0, "C"}, {1, "R"}}, ""},
                    {},
                    {}};
        for (double t = 0; t <= seconds + 1e-9; t += 0.25) {
            char text[16];
            std::snprintf(text, sizeof text, "%g s", t);
            chart.horizontal.ticks.push_back({t, text});
        }
        for (int s = 0; s < 2; ++s) {
            const Trace trace = measureLfo(host, {wave, fastest, slews[s]}, seconds);
            chart.series.push_back({trace.seconds, trace.position, inks[s], s == 0 ? 1.2 : 2.0, false});
        }
        figure.charts.push_back(chart);
    }
    for (int s = 0; s < 2; ++s)
        figure.legend.push_back({"Slew " + host.valueText(Slew, slews[s]), inks[s], false});
    writeFigure(figure, figureScale, path);
}

void writeRandomFigure(Render::PluginHost& host, const std::string& path)
{
    constexpr double seconds = 6;
    const double rate = plainToNormalized(Rate, 1.0);  // a level a second
    const int seeds[] = {1, 2, 3};
    Figure figure{780, 470, {}, {}};
    for (int row = 0; row < 2; ++row) {
        const double smooth = row;
        Chart chart{60,
                    70.0 + 200 * row,
                    680,
                    130,
                    "Smooth " + host.valueText(Smooth, smooth),
                    {0, seconds, {}, row == 1 ? "Time" : ""},
                    {-1, 1, {{-1, "L"}, {0, "C"}, {1, "R"}}, ""},
                    {},
                    {}};
        for (double t = 0; t <= seconds + 1e-9; t += 1) {
            char text[16];
            std::snprintf(text, sizeof text, "%g s", t);
            chart.horizontal.ticks.push_back({t, text});
        }
        for (int i = 0; i < 3; ++i) {
            const LfoSettings settings{0.0, rate, 0.0, smooth, 1.0, plainToNormalized(Seed, seeds[i])};
            const Trace trace = measureLfo(host, settings, seconds);
            chart.series.push_back({trace.seconds, trace.position, Ink::curves[i], 1.8, false});
        }
        figure.charts.push_back(chart);
    }
    for (int i = 0; i < 3; ++i)
        figure.legend.push_back({"Seed " + std::to_string(seeds[i]), Ink::curves[i], false});
    writeFigure(figure, figureScale, path);
}

}  // namespace Sorvik::Manual
