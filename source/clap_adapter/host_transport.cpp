// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/host_transport.h"

#include "processor/transport.h"

#include "clap/fixedpoint.h"

#include <cmath>

namespace Sorvik::Clap {

using Steinberg::Vst::ProcessContext;

namespace {

double beatsOf(clap_beattime t) { return static_cast<double>(t) / static_cast<double>(CLAP_BEATTIME_FACTOR); }
double secondsOf(clap_sectime t) { return static_cast<double>(t) / static_cast<double>(CLAP_SECTIME_FACTOR); }

// The song position in samples, as a VST 3 host counts it.
std::int64_t samplesOf(const clap_event_transport_t& t, double sampleRate)
{
    if (t.flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE)
        return std::llround(secondsOf(t.song_pos_seconds) * sampleRate);
    if ((t.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) && (t.flags & CLAP_TRANSPORT_HAS_TEMPO) && t.tempo > 0.0 &&
        std::isfinite(t.tempo))
        return sampleOfBeat(beatsOf(t.song_pos_beats), t.tempo, sampleRate);
    return 0;
}

}  // namespace

void toProcessContext(const clap_event_transport_t* transport, double sampleRate, std::int64_t steadyTime,
                      ProcessContext& context)
{
    context = ProcessContext{};
    context.sampleRate = sampleRate;
    context.continousTimeSamples = steadyTime;
    if (steadyTime >= 0)
        context.state |= ProcessContext::kContTimeValid;
    if (!transport)
        return;
    const clap_event_transport_t& t = *transport;
    const auto when = [&](std::uint32_t clapFlag, std::uint32_t vstFlag) {
        if (t.flags & clapFlag)
            context.state |= vstFlag;
    };
    when(CLAP_TRANSPORT_IS_PLAYING, ProcessContext::kPlaying);
    when(CLAP_TRANSPORT_IS_RECORDING, ProcessContext::kRecording);
    when(CLAP_TRANSPORT_IS_LOOP_ACTIVE, ProcessContext::kCycleActive | ProcessContext::kCycleValid);
    when(CLAP_TRANSPORT_HAS_TEMPO, ProcessContext::kTempoValid);
    when(CLAP_TRANSPORT_HAS_BEATS_TIMELINE, ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid);
    when(CLAP_TRANSPORT_HAS_TIME_SIGNATURE, ProcessContext::kTimeSigValid);
    context.tempo = t.tempo;
    context.projectTimeMusic = beatsOf(t.song_pos_beats);
    context.barPositionMusic = beatsOf(t.bar_start);
    context.cycleStartMusic = beatsOf(t.loop_start_beats);
    context.cycleEndMusic = beatsOf(t.loop_end_beats);
    context.timeSigNumerator = t.tsig_num;
    context.timeSigDenominator = t.tsig_denom;
    context.projectTimeSamples = samplesOf(t, sampleRate);
}

}  // namespace Sorvik::Clap
