// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/signal_path.h"

#include "processor/gliding_pass.h"
#include "processor/mix_pass.h"
#include "processor/pan_law.h"
#include "processor/pan_kernels.h"
#include "processor/position_pass.h"
#include "processor/random_pass.h"
#include "processor/sample_rate.h"
#include "processor/steady_image.h"
#include "processor/steady_pass.h"
#include "simd/simd_sse2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Sorvik {

namespace {

constexpr double glideSeconds = 0.005;

}  // namespace

SignalPath::SignalPath() : params(Mini::defaults()), smoothed(Mini::defaults()) {}

void SignalPath::setSampleRate(double hostRateHz)
{
    dspSampleRate = dspRateFor(hostRateHz);
    smoothCoeff = 1.0 - std::exp(-1.0 / (glideSeconds * dspSampleRate));
    derived.reset();
}

void SignalPath::reset()
{
    smoothed = params;
    lfoPhase = 0.0;
    lfoCycles = 0;
    clock.reset();
    wasPlaying = false;
    panPos = 2.0 * params[Pan] - 1.0;
    meterValue = (panPos + 1.0) * 0.5;
}

void SignalPath::applyPoint(std::uint32_t tag, double value)
{
    if (isTableTag(tag))
        params[tag] = snapToStep(tag, value);
}

void SignalPath::load(const ParamValues& values)
{
    params = values;
    smoothed = values;
}

void SignalPath::noteOn(std::int32_t k)
{
    if (stepIndex(Retrigger, params[Retrigger]) == Mini::RetriggerNote)
        restart(Trigger::Note, k);
}

// phi = 0 at block frame k, so the waveform is read at Phase. Where the song
// position places the phase, a note moves the lock's origin to itself and a
// start of playback changes nothing. Manual and External read no phase and
// leave it running.
void SignalPath::restart(Trigger trigger, std::int32_t k)
{
    if (stepIndex(Mode, params[Mode]) != Mini::ModeLfo)
        return;
    const bool tempo = isOn(params[Sync]);
    if (tempo && clock.locked()) {
        if (trigger == Trigger::Note)
            clock.restart(k);
        return;
    }
    lfoPhase = 0.0;
    lfoCycles = 0;
    if (tempo)
        clock.restart(k);
}

// Smooth and Mix come to rest on their targets: a glide that one more step
// would not move takes its target, so that a control turned back to its
// default runs the default's code again.
void SignalPath::settle(std::uint32_t tag)
{
    const double s = smoothed[tag];
    const double t = params[tag];
    if (s != t && s + (t - s) * smoothCoeff == s)
        smoothed[tag] = t;
}

// Smooth glides where the oscillator reads it, and comes to rest on its
// target; elsewhere it takes its target at once. Its bit of the moving
// glides.
unsigned SignalPath::settleSmooth(int mode)
{
    if (mode == Mini::ModeLfo)
        settle(Smooth);
    else
        smoothed[Smooth] = params[Smooth];
    return smoothed[Smooth] != params[Smooth] ? 1u << Smooth : 0u;
}

// Derived again only when a target of one that acts at once has changed,
// compared two at a time.
SignalPath::AtOnceSettings SignalPath::atOnceSettings()
{
    const double* now = &params[firstAtOnce];
    using Simd::Sse2;
    unsigned changed = 0;
    std::size_t i = 0;
    for (; i + 2 <= atOnceSpan; i += 2)
        changed |= Sse2::laneMask(Sse2::notEqual(Sse2::load(now + i), Sse2::load(&atOnceTargets[i])));
    if constexpr (atOnceSpan % 2 != 0)
        changed |= now[i] != atOnceTargets[i] ? 1u : 0u;
    if (changed == 0)
        return atOnceValues;
    std::copy(now, now + atOnceSpan, atOnceTargets.begin());
    AtOnceSettings& settings = atOnceValues;
    settings.bypass = isOn(params[Bypass]);
    settings.rangeFactor = isOn(params[Range]) ? 10.0 : 1.0;
    settings.mode = stepIndex(Mode, params[Mode]);
    settings.waveform = stepIndex(Waveform, params[Waveform]);
    settings.tempo = isOn(params[Sync]);
    settings.cycleBeats = Mini::notes[static_cast<std::size_t>(stepIndex(Note, params[Note]))].beats;
    settings.phaseOffset = settings.mode == Mini::ModeLfo ? normalizedToPlain(Phase, params[Phase]) / 360.0 : 0.0;
    settings.stereo = stepIndex(Stereo, params[Stereo]);
    settings.seed = static_cast<int>(Mini::specs[Seed].min) + stepIndex(Seed, params[Seed]);
    return settings;
}

// The oscillator's step per sample: Rate (and Range) in Free, the tempo and
// the note value in Tempo.
double SignalPath::phaseStep(const AtOnceSettings& settings)
{
    if (settings.tempo)
        return clock.step(settings.cycleBeats);
    return derived.phaseStep(smoothed[Rate], settings.rangeFactor, dspSampleRate);
}

// The phase the waveform is taken at, frac(phi + Phase / 360). The steppers
// carry it instead of phi through a chunk whose step stays put, and phi
// advances on its own by the same steps.
double SignalPath::seenPhase(const AtOnceSettings& settings) const
{
    return settings.phaseOffset == 0.0 ? lfoPhase : advancePhase(lfoPhase, settings.phaseOffset);
}

// Whether this chunk's positions and exponents must lie in the vector pow's
// domain: a slew from inside [-1, 1] towards finite targets limited to
// [-1, 1], with a coefficient in [0, 1], stays inside (so x is 0 or at least
// 2^-54, and 1 - x likewise), and a glide between contours in [0, 1] keeps
// the exponent in [0.25, 1.75]. Only a state set from outside can miss it.
bool SignalPath::lawInDomain() const
{
    const auto unit = [](double v) { return v >= 0.0 && v <= 1.0; };
    const auto finite = [](double v) { return std::isfinite(v); };
    return panPos >= -1.0 && panPos <= 1.0 && dspSampleRate > 0.0 && finite(lfoPhase) && finite(params[Pan]) &&
           finite(smoothed[Pan]) && finite(params[Depth]) && finite(smoothed[Depth]) && unit(params[Contour]) &&
           unit(smoothed[Contour]);
}

// A glide that one more step would not move has come to rest for good: the
// same inputs give the same result until its target changes, which only
// happens between stretches. Bit i is set for each parameter i of Rate ...
// Slew that still moves.
unsigned SignalPath::movingGlides() const
{
    // Two by two: [Rate Pan] [Depth Contour] [Input Output] [Output Slew],
    // which the gliding pass keeps in as many registers. Smooth (which
    // run() asks about) glides alone, Mix in the pass that mixes, Width
    // beside the image, Random in the random motion's pass.
    static_assert(Mini::glidingTags == std::array<std::uint32_t, 11>{Rate, Pan, Depth, Contour, Input, Output, Slew,
                                                                     Smooth, Mix, Width, Random},
                  "a parameter that glides needs its place here and in the gliding pass's registers");
    using Simd::Sse2;
    const Sse2::V c = Sse2::splat(smoothCoeff);
    const auto moved = [&](std::size_t i) {
        const Sse2::V s = Sse2::load(&smoothed[i]);
        const Sse2::V next = Sse2::add(s, Sse2::mul(Sse2::sub(Sse2::load(&params[i]), s), c));
        return Sse2::laneMask(Sse2::notEqual(next, s)) << i;
    };
    return moved(Rate) | moved(Depth) | moved(Input) | moved(Output);
}

// The side-chain as a control: zero where not finite, limited to [-1, 1].
template <typename Sample>
void SignalPath::sideChainControl(const Sample* sideChain, int n)
{
    if (!sideChain) {
        std::fill(control, control + n, 0.0);
        return;
    }
    using Simd::Sse2;
    const auto clean = [](Sse2::V v) {
        return Sse2::min(Sse2::max(Kernels::finiteOrZero<Sse2>(v), Sse2::splat(-1.0)), Sse2::splat(1.0));
    };
    int k = 0;
    for (; k + Sse2::lanes <= n; k += Sse2::lanes)
        Sse2::store(control + k, clean(Sse2::load(sideChain + k)));
    if (k < n)
        Sse2::storeOne(control + k, clean(Sse2::loadOne(sideChain + k)));
}

// The mono sum, or the image kept, from the chunk's gains; inlined, so that
// the sum pays one branch for the choice.
template <typename Sample>
[[gnu::always_inline]] inline void SignalPath::pan(const AtOnceSettings& settings, const PanGains& gains,
                                                   const ChunkIo<Sample>& io, int n)
{
    if (settings.stereo == Mini::StereoSum) [[likely]]
        return panStereo(gains, io.in0, io.in1, io.left, io.right, n);
    image.stillX = meterValue;
    const bool still = !gains.positions && !image.widths && !gains.exponents;
    image.fixed = still ? &stillImage.at(settings.stereo, meterValue, image.width, gains.exponent) : nullptr;
    panImage(gains, image, io.in0, io.in1, io.left, io.right, n);
}

// Every glide at rest: the controls are constants of the chunk.
template <typename Sample>
void SignalPath::steadyChunk(const AtOnceSettings& settings, const ChunkIo<Sample>& io, int n)
{
    const SteadyMotion steady{settings.mode,
                              settings.waveform,
                              phaseStep(settings),
                              derived.oneMinusA(smoothed[Slew], dspSampleRate),
                              2.0 * smoothed[Pan] - 1.0,
                              smoothed[Depth],
                              smoothed[Smooth]};
    const double exponent = exponentOf(smoothed[Contour]);
    const double gain = derived.gain(smoothed[Input], smoothed[Output]);

    // Without modulation the target is fixed, and once the slew has come to
    // rest only the oscillator's phase still moves.
    const bool modulated = settings.mode != Mini::ModeManual && steady.depth != 0.0;
    const double target = std::clamp(steady.base, -1.0, 1.0);
    const bool still = !modulated && panPos + (target - panPos) * steady.oneMinusA == panPos;
    if (!still) {
        Motion motion{seenPhase(settings), panPos};
        const bool cheap = io.written && !settings.bypass && cheapLaw(exponent);
        const bool fused = cheap && settings.stereo == Mini::StereoSum;
        const bool fusedImage = cheap && settings.stereo != Mini::StereoSum && !image.widths;
        if (fused)
            steadyPan(steady, control, exponent, gain, motion, io.in0, io.in1, io.left, io.right, n);
        else if (fusedImage)
            steadyImage(steady, control, exponent, gain, image, motion, io.in0, io.in1, io.left, io.right, n);
        else
            steadyPositions(steady, control, motion, positions, n);
        lfoPhase = settings.phaseOffset == 0.0 ? motion.phase : advancePhase(lfoPhase, steady.phaseStep, n);
        panPos = motion.panPos;
        meterValue = (panPos + 1.0) * 0.5;
        if (fused || fusedImage)
            return;
    } else {
        lfoPhase = advancePhase(lfoPhase, steady.phaseStep, n);
        meterValue = (panPos + 1.0) * 0.5;
    }

    if (!io.written)
        return;
    if (settings.bypass)
        return passDry(io.in0, io.in1, io.left, io.right, n);
    PanGains gains;
    gains.exponent = exponent;
    gains.gain = gain;
    if (still) {
        if (settings.stereo == Mini::StereoSum)
            derived.stillLaw(meterValue, exponent, gains.lawLeft, gains.lawRight);
    } else {
        positions[n] = positions[n - 1];
        gains.positions = positions;
        gains.inDomain = !cheapLaw(exponent) && lawInDomain();
        if (powTable.exponent != exponent && powCoversExponent(exponent))
            powTable.build(exponent);
    }
    gains.powTable = &powTable;
    pan(settings, gains, io, n);
}

// Some glide still moves: the formulas sample by sample, with the exponent
// and the trims as per-frame arrays only where they move.
template <typename Sample>
void SignalPath::glidingChunk(const AtOnceSettings& settings, const ChunkIo<Sample>& io, int n, unsigned moving)
{
    const auto moves = [moving](int param) { return (moving >> param & 1u) != 0; };
    // Only a gliding Rate in Free changes the step within the chunk; then the
    // stepper carries phi and shifts it sample by sample.
    const bool stepVaries = moves(Rate) && !settings.tempo;
    const bool shiftedStart = !stepVaries && settings.phaseOffset != 0.0;
    const GlidingSetup setup{settings.mode,
                             settings.waveform,
                             settings.rangeFactor,
                             dspSampleRate,
                             smoothCoeff,
                             stepVaries,
                             moves(Slew),
                             moves(Contour),
                             moves(Input) || moves(Output),
                             moves(Smooth),
                             smoothed[Smooth],
                             phaseStep(settings),
                             stepVaries ? settings.phaseOffset : 0.0};
    PanGains gains;
    gains.exponent = exponentOf(smoothed[Contour]);
    gains.gain = derived.gain(smoothed[Input], smoothed[Output]);

    if (setup.contourMoves || !cheapLaw(gains.exponent))
        gains.inDomain = lawInDomain();

    Motion motion{shiftedStart ? seenPhase(settings) : lfoPhase, panPos};
    const bool cheap =
        io.written && !settings.bypass && !setup.contourMoves && !setup.trimsMove && cheapLaw(gains.exponent);
    const bool fused = cheap && settings.stereo == Mini::StereoSum;
    const bool fusedImage = cheap && settings.stereo != Mini::StereoSum && !image.widths;
    if (fused)
        glidingPan(setup, params, smoothed, derived, motion, control, gains.exponent, gains.gain, io.in0, io.in1,
                   io.left, io.right, n);
    else if (fusedImage)
        glidingImage(setup, params, smoothed, derived, motion, control, gains.exponent, gains.gain, image, io.in0,
                     io.in1, io.left, io.right, n);
    else
        glidingPositions(setup, params, smoothed, derived, motion, control, positions, exponents, trimDecades, n);
    lfoPhase = shiftedStart ? advancePhase(lfoPhase, setup.phaseStep, n) : motion.phase;
    panPos = motion.panPos;
    meterValue = (panPos + 1.0) * 0.5;
    if (fused || fusedImage || !io.written)
        return;
    if (settings.bypass)
        return passDry(io.in0, io.in1, io.left, io.right, n);

    positions[n] = positions[n - 1];
    gains.positions = positions;
    if (setup.contourMoves) {
        exponents[n] = exponents[n - 1];
        gains.exponents = exponents;
    }
    if (setup.trimsMove) {
        trimDecades[n] = trimDecades[n - 1];
        gains.trimDecades = trimDecades;
    }
    pan(settings, gains, io, n);
}

// Width glides in every mode, so that a switch to Dual finds it where the
// glide has it; only Dual reads it, frame by frame while it moves. It comes
// to rest on its target at the sample where one more step would not move
// it, wherever the host's blocks end.
void SignalPath::glideWidth(bool dual, int n)
{
    const double c = smoothCoeff;
    const double target = params[Width];
    double w = smoothed[Width];
    const auto step = [&] {
        const double next = w + (target - w) * c;
        w = next == w ? target : next;
    };
    image.widths = nullptr;
    if (!dual || w == target) {
        for (int k = 0; k < n && w != target; ++k)
            step();
    } else {
        for (int k = 0; k < n; ++k) {
            step();
            widths[k] = w;
        }
        widths[n] = widths[n - 1];
        image.widths = widths;
    }
    smoothed[Width] = w;
    image.width = w;
}

// Random glides where the oscillator reads it, and takes its target at once
// in Manual and External, which ignore it. At 0 and at rest nothing random
// is drawn, and the LFO runs as it did before Random existed.
bool SignalPath::randomInUse(int mode)
{
    if (mode != Mini::ModeLfo) {
        smoothed[Random] = params[Random];
        return false;
    }
    return params[Random] != 0.0 || smoothed[Random] != 0.0;
}

// The oscillator's whole cycles before phi at the chunk's first frame: the
// song position's, exact, where it places the phase, else phi's wraps.
std::int64_t SignalPath::cyclesAtChunk(const AtOnceSettings& settings)
{
    if (settings.tempo && clock.locked())
        return clock.wholeCycles(settings.cycleBeats, lfoPhase);
    return lfoCycles;
}

// Where no song position counts the cycles, phi's wraps over a chunk that
// moved it from `from` by n steps: one at most in Free (a chunk is far
// shorter than the fastest cycle), at Tempo as many as the steps add up to.
void SignalPath::countWraps(const AtOnceSettings& settings, double from, int n)
{
    if (!settings.tempo) {
        lfoCycles += lfoPhase < from ? 1 : 0;
        return;
    }
    if (clock.locked())
        return;
    const double moved = from + static_cast<double>(n) * clock.step(settings.cycleBeats) - lfoPhase;
    // A broken host's tempo can step the phase by more than any count: the
    // count is held within the cycle counts' range (exact while below 2^53).
    if (std::isfinite(moved))
        lfoCycles = Exact::cycleCount(static_cast<double>(lfoCycles) + std::round(moved));
}

// The oscillator blended with the random levels, as the control that the
// position kernels read in External mode; the phase, its cycles and the
// glides of Smooth and Random come from the random pass.
template <typename Sample>
void SignalPath::randomChunk(const AtOnceSettings& settings, const ChunkIo<Sample>& io, int n, unsigned moving)
{
    const bool rateMoves = (moving >> Rate & 1u) != 0 && !settings.tempo;
    const RandomSetup setup{settings.waveform,   settings.seed,  settings.phaseOffset, smoothCoeff,
                            phaseStep(settings), rateMoves,      settings.rangeFactor, dspSampleRate,
                            params[Rate],        params[Smooth], params[Random]};
    RandomMotion motion{lfoPhase, cyclesAtChunk(settings), smoothed[Rate], smoothed[Smooth], smoothed[Random]};
    static_assert(RandomScratch::frames == chunkFrames);
    randomControls(setup, derived, motion, randomScratch, control, n);

    AtOnceSettings external = settings;
    external.mode = Mini::ModeExternal;
    external.phaseOffset = 0.0;
    if (moving == 0)
        steadyChunk(external, io, n);
    else
        glidingChunk(external, io, n, moving);
    lfoPhase = motion.phase;
    lfoCycles = motion.cycles;
    smoothed[Smooth] = motion.smooth;
    smoothed[Random] = motion.random;
}

// The chunk's inputs as Mix adds them back: zero where not finite and
// limited to the peak, as the mono sum is.
template <typename Sample>
void SignalPath::keepDry(const ChunkIo<Sample>& io, int n)
{
    Sorvik::keepDry(io.in0, io.in1, dryLeft, dryRight, n);
}

// out = m (the panned output) + (1 - m) (the input, trimmed), frame by frame,
// with Mix and the trims gliding as the chunk's glides did (the trims from
// where they stood before it). Bypassed or with nowhere to write, Mix only
// glides.
template <typename Sample>
void SignalPath::mixDry(const ChunkIo<Sample>& io, int n, double input, double output, bool trimsMove, bool write)
{
    const double c = smoothCoeff;
    const double target = params[Mix];
    double m = smoothed[Mix];
    if (!write) {
        for (int k = 0; k < n && m != target; ++k)
            m += (target - m) * c;
    } else if (m == target && !trimsMove) {
        // At rest every frame's step adds 0: one m and one dry gain for all.
        const double dry = (1.0 - m) * derived.gain(input, output);
        mixDryAtRest(m, dry, dryLeft, dryRight, io.left, io.right, n);
    } else {
        double gain = derived.gain(input, output);
        for (int k = 0; k < n; ++k) {
            m += (target - m) * c;
            if (trimsMove) {
                input += (params[Input] - input) * c;
                output += (params[Output] - output) * c;
                gain = derived.gain(input, output);
            }
            const double dry = (1.0 - m) * gain;
            io.left[k] = static_cast<Sample>(m * static_cast<double>(io.left[k]) + dry * dryLeft[k]);
            io.right[k] = static_cast<Sample>(m * static_cast<double>(io.right[k]) + dry * dryRight[k]);
        }
    }
    smoothed[Mix] = m;
    settle(Mix);
}

template <typename Sample>
void SignalPath::run(const Channels<Sample>& io, std::int32_t begin, std::int32_t end)
{
    static constexpr Sample silence[chunkFrames] = {};
    Sample spareLeft[chunkFrames];
    Sample spareRight[chunkFrames];

    Sample* const* outs = io.outs;
    const int numOuts = outs ? io.numOuts : 0;
    bool written = false;
    for (int c = 0; c < numOuts; ++c)
        written = written || outs[c];

    const AtOnceSettings settings = atOnceSettings();
    // A block's first stretch: the first block that plays after one that
    // did not restarts the oscillator with Retrigger at Play.
    if (begin == 0 && transport.playing != wasPlaying) {
        wasPlaying = transport.playing;
        if (wasPlaying && stepIndex(Retrigger, params[Retrigger]) == Mini::RetriggerPlay)
            restart(Trigger::Play, 0);
    }
    if (!settings.tempo)
        clock.leaveTempo();
    for (std::int32_t k = begin, n = 0; k < end; k += n) {
        n = std::min<std::int32_t>(end - k, chunkFrames);
        // At Tempo the clock places the phase and says how far it may step.
        if (settings.tempo) {
            // A Square's edges and Random's cycles fall on their exact frames.
            const bool decides = settings.mode == Mini::ModeLfo && (settings.waveform == Mini::WaveSquare ||
                                                                    params[Random] != 0.0 || smoothed[Random] != 0.0);
            clock.placeEdges(decides, settings.phaseOffset);
            n = clock.chunk(k, n, settings.cycleBeats, lfoPhase);
        }
        if (settings.mode == Mini::ModeExternal)
            sideChainControl(io.sideChain ? io.sideChain + k : nullptr, n);

        const ChunkIo<Sample> chunk{io.in0 ? io.in0 + k : silence, io.in1 ? io.in1 + k : silence,
                                    numOuts > 0 && outs[0] ? outs[0] + k : spareLeft,
                                    numOuts > 1 && outs[1] ? outs[1] + k : spareRight, written};
        // A gliding Smooth and a Mix below 100 %, asked in one branch.
        unsigned smoothMoves = 0;
        bool mixing = false;
        double inputBefore = 0.0, outputBefore = 0.0;
        const int asked = static_cast<int>(smoothed[Smooth] != params[Smooth]) | static_cast<int>(params[Mix] != 1.0) |
                          static_cast<int>(smoothed[Mix] != 1.0);
        if (asked != 0) [[unlikely]] {
            smoothMoves = settleSmooth(settings.mode);
            mixing = mixes();
            if (mixing) {
                inputBefore = smoothed[Input];
                outputBefore = smoothed[Output];
                if (written && !settings.bypass)
                    keepDry(chunk, n);
            }
        }

        if (settings.stereo != Mini::StereoSum || smoothed[Width] != params[Width]) [[unlikely]] {
            glideWidth(settings.stereo == Mini::StereoDual && written && !settings.bypass, n);
            image.mode = settings.stereo;
        }

        const unsigned moving = movingGlides() | smoothMoves;
        const double phaseBefore = lfoPhase;
        if (randomInUse(settings.mode)) [[unlikely]] {
            randomChunk(settings, chunk, n, moving);
        } else {
            if (moving == 0)
                steadyChunk(settings, chunk, n);
            else
                glidingChunk(settings, chunk, n, moving);
            countWraps(settings, phaseBefore, n);
        }

        if (mixing)
            mixDry(chunk, n, inputBefore, outputBefore, (moving & (1u << Input | 1u << Output)) != 0,
                   written && !settings.bypass);

        // Every further channel carries the right one.
        for (int c = 2; c < numOuts; ++c)
            if (outs[c])
                std::memcpy(outs[c] + k, chunk.right, static_cast<std::size_t>(n) * sizeof(Sample));
    }
}

template void SignalPath::run<float>(const Channels<float>&, std::int32_t, std::int32_t);
template void SignalPath::run<double>(const Channels<double>&, std::int32_t, std::int32_t);

}  // namespace Sorvik
