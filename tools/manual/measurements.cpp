// SPDX-License-Identifier: GPL-3.0-or-later
#include "measurements.h"

#include "plugin_host.h"

#include "params/params.h"

#include <algorithm>

namespace Sorvik::Manual {
namespace {

using Render::ParamPoint;
using Render::PluginHost;

constexpr double sampleRate = 48000;

// Normalized value of a list parameter's entry.
double entry(ParamId tag, int index) { return static_cast<double>(index) / specOf(tag).stepCount; }

// Everything at its default but these, from the first frame on.
void startWith(PluginHost& host, std::int32_t block, std::vector<ParamPoint> settings)
{
    const ParamValues defaults = Mini::defaults();
    for (std::uint32_t tag = 0; tag < defaults.size(); ++tag)
        if (std::none_of(settings.begin(), settings.end(), [&](const ParamPoint& p) { return p.id == tag; }))
            settings.push_back({tag, 0, defaults[tag]});
    host.stop();
    host.start({sampleRate, block, false, false}, settings);
}

}  // namespace

LawCurve measurePanLaw(PluginHost& host, double contour, int steps)
{
    // The slew's shortest time is 0.5 ms: 50 ms of frames leave nothing of
    // the way from the centre.
    constexpr std::int32_t block = 480;
    constexpr int blocks = 5;
    LawCurve curve;
    curve.contour = contour;
    for (int i = 0; i <= steps; ++i) {
        const double pan = static_cast<double>(i) / steps;
        startWith(host, block,
                  {{Mode, 0, entry(Mode, Mini::ModeManual)}, {Pan, 0, pan}, {Contour, 0, contour}, {Slew, 0, 0.0}});
        std::fill_n(host.input(0), block, 1.0);
        std::fill_n(host.input(1), block, 1.0);
        for (int b = 0; b < blocks; ++b)
            host.process(block, {});
        curve.pan.push_back(2 * pan - 1);
        curve.left.push_back(host.output(0)[block - 1]);
        curve.right.push_back(host.output(1)[block - 1]);
    }
    host.stop();
    return curve;
}

ImageCurve measureImage(PluginHost& host, double stereo, double width, int steps)
{
    // As the pan law: 50 ms of frames leave nothing of the slew's way.
    constexpr std::int32_t block = 480;
    constexpr int blocks = 5;
    ImageCurve curve;
    for (int i = 0; i <= steps; ++i) {
        const double pan = static_cast<double>(i) / steps;
        curve.pan.push_back(2 * pan - 1);
        // The left channel alone, then the right alone.
        for (int channel = 0; channel < 2; ++channel) {
            startWith(host, block,
                      {{Mode, 0, entry(Mode, Mini::ModeManual)},
                       {Pan, 0, pan},
                       {Slew, 0, 0.0},
                       {Stereo, 0, stereo},
                       {Width, 0, width}});
            std::fill_n(host.input(0), block, channel == 0 ? 1.0 : 0.0);
            std::fill_n(host.input(1), block, channel == 1 ? 1.0 : 0.0);
            for (int b = 0; b < blocks; ++b)
                host.process(block, {});
            (channel == 0 ? curve.leftToLeft : curve.rightToLeft).push_back(host.output(0)[block - 1]);
            (channel == 0 ? curve.leftToRight : curve.rightToRight).push_back(host.output(1)[block - 1]);
        }
    }
    host.stop();
    return curve;
}

Trace measureLfo(PluginHost& host, const LfoSettings& s, double seconds)
{
    // The meter reports once a block: blocks of 16 frames give a point every
    // third of a millisecond.
    constexpr std::int32_t block = 16;
    startWith(host, block,
              {{Mode, 0, entry(Mode, Mini::ModeLfo)},
               {Waveform, 0, s.waveform},
               {Rate, 0, s.rate},
               {Depth, 0, 1.0},
               {Slew, 0, s.slew},
               {Smooth, 0, s.smooth},
               {Random, 0, s.random},
               {Seed, 0, s.seed}});
    std::fill_n(host.input(0), block, 0.0);
    std::fill_n(host.input(1), block, 0.0);
    // One cycle first, so that the slew has left the centre it starts from.
    const auto first = static_cast<std::int64_t>(sampleRate / normalizedToPlain(Rate, s.rate));
    const auto last = first + static_cast<std::int64_t>(seconds * sampleRate);
    Trace trace;
    for (std::int64_t frame = 0; frame < last; frame += block) {
        const auto meter = host.process(block, {});
        if (!meter || frame < first)
            continue;
        trace.seconds.push_back(static_cast<double>(frame + block - first) / sampleRate);
        trace.position.push_back(2 * *meter - 1);
    }
    host.stop();
    return trace;
}

}  // namespace Sorvik::Manual
