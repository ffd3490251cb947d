// SPDX-License-Identifier: GPL-3.0-or-later
#include "torture/transport_plan.h"

#include <cstdio>
#include <limits>

namespace Sorvik::Torture {

using Steinberg::uint32;
using Steinberg::Vst::ProcessContext;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr uint32 playing =
    ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;

uint32 anyState(Choices& choices)
{
    if (choices.percent(60))
        return playing;
    if (choices.percent(20))
        return static_cast<uint32>(choices.bits());
    static constexpr uint32 flags[] = {ProcessContext::kPlaying, ProcessContext::kTempoValid,
                                       ProcessContext::kProjectTimeMusicValid, ProcessContext::kCycleActive,
                                       ProcessContext::kRecording};
    uint32 state = 0;
    for (uint32 flag : flags)
        if (choices.percent(50))
            state |= flag;
    return state;
}

double anyTempo(Choices& choices)
{
    static constexpr double odd[] = {0.0,   -120.0,
                                     nan,   inf,
                                     -inf,  1e-300,
                                     1e300, std::numeric_limits<double>::max(),
                                     -0.0,  std::numeric_limits<double>::denorm_min()};
    if (choices.percent(70))
        return 20.0 + 280.0 * choices.unit();
    return choices.percent(85) ? choices.pick(odd) : choices.anyDouble();
}

double anyBeat(Choices& choices)
{
    static constexpr double odd[] = {0.0,
                                     13.5,
                                     -4.0,
                                     -1e-300,
                                     1e15,
                                     1e300,
                                     -1e300,
                                     nan,
                                     inf,
                                     -inf,
                                     std::numeric_limits<double>::max(),
                                     -0.0,
                                     0.9999999999999999};
    if (choices.percent(40))
        return -8.0 + 1000.0 * choices.unit();
    return choices.percent(85) ? choices.pick(odd) : choices.anyDouble();
}

}  // namespace

TransportPlan planTransport(Choices& choices)
{
    TransportPlan p;
    p.present = choices.percent(80);
    if (!p.present)
        return p;
    p.state = anyState(choices);
    p.tempo = anyTempo(choices);
    p.rolling = choices.percent(50);
    if (!p.rolling)
        p.beat = anyBeat(choices);
    return p;
}

ProcessContext contextOf(const TransportPlan& plan, std::int64_t framesPlayed)
{
    ProcessContext c{};
    c.state = plan.state;
    c.sampleRate = 48000.0;
    c.tempo = plan.tempo;
    c.projectTimeSamples = framesPlayed;
    c.projectTimeMusic = plan.rolling ? static_cast<double>(framesPlayed) * 120.0 / (60.0 * 48000.0) : plan.beat;
    return c;
}

std::string describe(const TransportPlan& plan)
{
    if (!plan.present)
        return "no context";
    char text[160];
    if (plan.rolling)
        std::snprintf(text, sizeof text, "context 0x%x at %.17g BPM, rolling", static_cast<unsigned>(plan.state),
                      plan.tempo);
    else
        std::snprintf(text, sizeof text, "context 0x%x at %.17g BPM, beat %.17g", static_cast<unsigned>(plan.state),
                      plan.tempo, plan.beat);
    return text;
}

}  // namespace Sorvik::Torture
