// SPDX-License-Identifier: GPL-3.0-or-later
// A literal, sample-by-sample transcription of the panning formulas with no
// caching and no shortcuts. The processor must match it; the benchmarks keep
// it as the cost of doing everything the plain way.
#pragma once

#include "params/params.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Sorvik::Testing {

struct StereoFrame {
    double left;
    double right;
};

class ReferencePath {
public:
    ParamValues params = Mini::defaults();
    ParamValues smoothed = Mini::defaults();
    double dspSampleRate = 44100.0;
    double smoothCoeff = 0.0;
    double lfoPhase = 0.0;
    // The oscillator's whole cycles before phi: the song's while it places
    // phi, else phi's wraps since the oscillator started.
    std::int64_t cycles = 0;
    std::int64_t freeCycles = 0;  // at the stopped run's start
    double panPos = 0.0;
    double meterValue = 0.5;
    // The host's transport in the block, and the frame's index in it.
    double tempoBpm = 120.0;
    bool tempoValid = false;
    bool playing = false;
    double songPosition = 0.0;
    std::int64_t songSample = 0;
    int frame = 0;
    // While the song plays, Tempo counts from the host's sample position
    // where that agrees with its beat, else from a beat it anchored to (and
    // the frames since); stopped, from the phase it started from.
    enum class Lock { None, Samples, Beats };
    Lock lock = Lock::None;
    double anchorBeat = 0.0;
    std::int64_t sinceAnchor = 0;
    bool freeAnchored = false;
    double freePhase = 0.0, freeLength = 0.0, freeTempo = 0.0;
    std::int64_t sinceFree = 0;
    // Retrigger: whether the transport played in the previous block, and
    // whether this block is the first to play after one that did not; while
    // the song plays, the beat of the last note that moved the lock (until
    // the next note, a locate or a stop), and where the song was expected.
    bool transportPlayed = false;
    bool playStarts = false;
    bool noteLocked = false;
    double noteBeat = 0.0;
    double expectedBeat = 0.0;

    void setupProcessing(double rate)
    {
        dspSampleRate = std::isfinite(rate) && rate >= 8000.0 ? rate : 44100.0;
        smoothCoeff = 1.0 - std::exp(-1.0 / (0.005 * dspSampleRate));
        reset();
    }

    void reset()
    {
        smoothed = params;
        lfoPhase = 0.0;
        cycles = 0;
        panPos = 2.0 * params[Pan] - 1.0;
        meterValue = (panPos + 1.0) * 0.5;
        lock = Lock::None;
        freeAnchored = false;
        transportPlayed = false;
        noteLocked = false;
    }

    // What a block's process context says; null is no context. A block's
    // beat within 1/480 of a beat of where the anchor predicted it keeps the
    // anchor; anything else (a start, a locate, another tempo) anchors anew.
    void beginBlock(const Steinberg::Vst::ProcessContext* context)
    {
        using Steinberg::Vst::ProcessContext;
        const auto has = [&](Steinberg::uint32 flag) { return context && (context->state & flag) != 0; };
        const Lock before = lock;
        const double tempoBefore = tempoBpm;
        tempoBpm = 120.0;
        tempoValid = has(ProcessContext::kTempoValid) && std::isfinite(context->tempo) && context->tempo > 0.0;
        if (tempoValid)
            tempoBpm = context->tempo;
        playing = has(ProcessContext::kPlaying) && has(ProcessContext::kProjectTimeMusicValid) &&
                  std::isfinite(context->projectTimeMusic);
        songPosition = playing ? context->projectTimeMusic : 0.0;
        songSample = playing ? context->projectTimeSamples : 0;
        frame = 0;
        lock = Lock::None;
        const bool transportPlays = has(ProcessContext::kPlaying);
        playStarts = transportPlays && !transportPlayed;
        transportPlayed = transportPlays;
        if (!playing || std::fabs(songPosition - expectedBeat) > 1.0 / 480.0)
            noteLocked = false;
        if (!playing)
            return;
        freeAnchored = false;
        const double beatsPerFrame = tempoBpm / (60.0 * dspSampleRate);
        if (tempoValid && std::fabs(static_cast<double>(songSample) * beatsPerFrame - songPosition) <= 1.0 / 480.0) {
            lock = Lock::Samples;
            return;
        }
        const bool follows =
            before == Lock::Beats && tempoBefore == tempoBpm &&
            std::fabs(anchorBeat + static_cast<double>(sinceAnchor) * beatsPerFrame - songPosition) <= 1.0 / 480.0;
        if (!follows) {
            anchorBeat = songPosition;
            sinceAnchor = 0;
        }
        lock = Lock::Beats;
    }

    void applyPoint(std::uint32_t id, double v)
    {
        if (id >= kNumParams)
            return;
        if (!std::isfinite(v) || v < 0.0)
            v = 0.0;
        if (v > 1.0)
            v = 1.0;
        const int steps = Mini::specs[id].stepCount;
        if (steps != 0)
            v = std::round(v * steps) / steps;
        params[id] = v;
    }

    // The song position of the frame about to be stepped, while it plays.
    double beatNow() const
    {
        const double beatsPerFrame = tempoBpm / (60.0 * dspSampleRate);
        return lock == Lock::Samples ? static_cast<double>(songSample + frame) * beatsPerFrame
                                     : anchorBeat + static_cast<double>(sinceAnchor) * beatsPerFrame;
    }

    // Retrigger: phi = 0 at the frame about to be stepped, in LFO mode only;
    // where the song position places phi, a note moves the lock's origin to
    // itself instead and a start of playback does nothing.
    void restart(bool note)
    {
        if (std::round(2.0 * params[Mode]) != 1.0)
            return;
        if (params[Sync] >= 0.5 && playing) {
            if (note) {
                noteLocked = true;
                noteBeat = beatNow();
            }
            return;
        }
        lfoPhase = 0.0;
        cycles = 0;
        freeAnchored = false;
    }
    void noteOn()
    {
        if (std::round(2.0 * params[Retrigger]) == 2.0)
            restart(true);
    }

    // SplitMix64 of (seed 2^32 + k) mod 2^64 as the words say it, its top 53
    // bits a fraction u, the level 2u - 1; the wrap-around written out with
    // 128-bit products.
    static double level(int seed, std::int64_t k)
    {
        __extension__ typedef unsigned __int128 U;
        const U mod = U(1) << 64;
        const auto wrap = [&](U v) { return v % mod; };
        U z = wrap(U(static_cast<std::uint64_t>(seed)) * (U(1) << 32) + U(static_cast<std::uint64_t>(k)));
        z = wrap(z + 0x9E3779B97F4A7C15ull);
        z = wrap((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull);
        z = wrap((z ^ (z >> 27)) * 0x94D049BB133111EBull);
        z = z ^ (z >> 31);
        const double u = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(z >> 11)), -53);
        return 2.0 * u - 1.0;
    }

    // One sample; in bypass the dry input comes back.
    StereoFrame step(double in0, double in1, double sc)
    {
        if (frame == 0 && playStarts) {
            playStarts = false;
            if (std::round(2.0 * params[Retrigger]) == 1.0)
                restart(false);
        }
        double mono = (in0 + in1) * 0.5;
        if (!std::isfinite(mono))
            mono = 0.0;
        if (!std::isfinite(sc))
            sc = 0.0;

        for (int i = 0; i < kNumParams; ++i)
            smoothed[i] += (params[i] - smoothed[i]) * smoothCoeff;

        // Tempo: one cycle lasts L beats; while the song plays, phi follows
        // its position (unless that is beyond dividing); stopped, it runs
        // from where it started at the tempo.
        const bool tempo = params[Sync] >= 0.5;
        const double L =
            Mini::notes[static_cast<std::size_t>(std::round(clamp01(params[Note]) * Mini::specs[Note].stepCount))]
                .beats;
        if (tempo && playing) {
            const double beat = beatNow();
            const double song = (noteLocked ? beat - noteBeat : beat) / L;
            if (std::isfinite(song - std::floor(song))) {
                lfoPhase = song - std::floor(song);
                cycles = static_cast<std::int64_t>(std::floor(song));
            }
        } else if (tempo) {
            if (!freeAnchored || freeLength != L || freeTempo != tempoBpm) {
                freeAnchored = true;
                freePhase = lfoPhase;
                freeCycles = cycles;
                freeLength = L;
                freeTempo = tempoBpm;
                sinceFree = 0;
            }
            const double y = freePhase + static_cast<double>(sinceFree) * tempoBpm / (60.0 * L * dspSampleRate);
            lfoPhase = y - std::floor(y);
            cycles = freeCycles + static_cast<std::int64_t>(std::floor(y));
            ++sinceFree;
        } else {
            freeAnchored = false;
        }
        ++frame;
        if (lock == Lock::Beats)
            ++sinceAnchor;
        if (playing)
            expectedBeat = beatNow();

        const int wave = static_cast<int>(std::round(3.0 * params[Waveform]));
        const double phi = lfoPhase;
        const double shifted = phi + (360.0 * params[Phase]) / 360.0;
        const double seen = shifted - std::floor(shifted);
        double lfo;
        if (wave == 0)
            lfo = 1.0 - 4.0 * std::fabs(seen - 0.5);
        else if (wave == 1)
            lfo = 2.0 * seen - 1.0;
        else if (wave == 2)
            lfo = 1.0 - 2.0 * seen;
        else
            lfo = seen < 0.5 ? -1.0 : 1.0;
        // Smooth fades the waveform into its fundamental.
        const double pi = 3.14159265358979323846;
        const double fundamental = wave == 0                ? -std::cos(2.0 * pi * seen)
                                   : wave == 1 || wave == 3 ? -std::sin(2.0 * pi * seen)
                                                            : std::sin(2.0 * pi * seen);
        lfo = (1.0 - smoothed[Smooth]) * lfo + smoothed[Smooth] * fundamental;
        // Random: the cycle k = floor(c) of c = cycles + phi + Phase / 360
        // holds its level, and with Smooth glides to the next one's.
        if (smoothed[Random] != 0.0) {
            const std::int64_t k = cycles + static_cast<std::int64_t>(std::floor(shifted));
            const int seed = 1 + static_cast<int>(std::round(999.0 * params[Seed]));
            const double hold = level(seed, k), next = level(seed, k + 1);
            const double glide = hold + (next - hold) * (1.0 - std::cos(pi * seen)) / 2.0;
            const double rnd = (1.0 - smoothed[Smooth]) * hold + smoothed[Smooth] * glide;
            lfo = (1.0 - smoothed[Random]) * lfo + smoothed[Random] * rnd;
        }

        double f = 0.05 * std::pow(40.0, clamp01(smoothed[Rate]));
        if (params[Range] >= 0.5)
            f = f * 10.0;
        if (tempo)
            f = tempoBpm / (60.0 * L);
        const double y = phi + f / dspSampleRate;
        lfoPhase = y - std::floor(y);
        // A broken host's tempo can make the step no number or beyond any
        // count; the count then stays where it is.
        if (std::abs(y) < 0x1p62)
            cycles += static_cast<std::int64_t>(std::floor(y));

        const double base = 2.0 * smoothed[Pan] - 1.0;
        const double d = smoothed[Depth];
        const int mode = static_cast<int>(std::round(2.0 * params[Mode]));
        double p = base;
        if (mode == 0)
            p = base;
        else if (mode == 2)
            p = base + d * std::clamp(sc, -1.0, 1.0);
        else
            p = base + d * lfo;
        p = std::clamp(p, -1.0, 1.0);

        const double s = 0.5 + 49.5 * clamp01(smoothed[Slew]);
        const double a = std::exp(-1.0 / (dspSampleRate * 0.001 * s));
        panPos += (p - panPos) * (1.0 - a);
        const double x = (panPos + 1.0) * 0.5;
        meterValue = x;

        const double inDb = -24.0 + 36.0 * clamp01(smoothed[Input]);
        const double outDb = -24.0 + 30.0 * clamp01(smoothed[Output]);
        const double g = std::pow(10.0, (inDb + outDb) / 20.0);
        const double e = 0.25 + 1.5 * smoothed[Contour];
        const double scaled = std::clamp(mono, -32.0, 32.0) * g;
        double outL = std::pow(std::max(0.0, 1.0 - x), e) * scaled;
        double outR = std::pow(std::max(0.0, x), e) * scaled;
        // The image kept: each channel cleaned as the mono sum is.
        const auto clean = [](double in) { return std::isfinite(in) ? std::clamp(in, -32.0, 32.0) : 0.0; };
        const int stereo = static_cast<int>(std::round(2.0 * params[Stereo]));
        if (stereo == 1) {
            outL = g * clean(in0) * std::min(1.0, std::pow(std::max(0.0, 2.0 * (1.0 - x)), e));
            outR = g * clean(in1) * std::min(1.0, std::pow(std::max(0.0, 2.0 * x), e));
        } else if (stereo == 2) {
            const double w = smoothed[Width];
            const double xL = std::clamp(x - w / 2.0, 0.0, 1.0);
            const double xR = std::clamp(x + w / 2.0, 0.0, 1.0);
            outL = g * (std::pow(std::max(0.0, 1.0 - xL), e) * clean(in0) +
                        std::pow(std::max(0.0, 1.0 - xR), e) * clean(in1));
            outR = g * (std::pow(std::max(0.0, xL), e) * clean(in0) + std::pow(std::max(0.0, xR), e) * clean(in1));
        }

        if (params[Bypass] >= 0.5)
            return {in0, in1};
        // Mix: each channel's own input, trimmed, under the panned signal.
        const auto dry = [&](double in) { return clean(in) * g; };
        const double m = smoothed[Mix];
        return {m * outL + (1.0 - m) * dry(in0), m * outR + (1.0 - m) * dry(in1)};
    }
};

}  // namespace Sorvik::Testing
