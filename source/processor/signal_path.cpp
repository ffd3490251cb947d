#include "processor/signal_path.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Sorvik {

namespace {

constexpr double fallbackRateHz = 44100.0;
constexpr double lowestRateHz = 8000.0;
constexpr double glideSeconds = 0.005;
constexpr double inputPeakLimit = 32.0;
// Only Rate ... Slew glide; the switches act on their targets at once.
constexpr int numGlided = Slew + 1;

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The dry signal passes as read, except that a subnormal becomes a zero of
// the same sign: bypass must not hand denormals on.
double flushSubnormal(double v) { return std::fabs(v) < DBL_MIN ? std::copysign(0.0, v) : v; }

}  // namespace

SignalPath::SignalPath() : params(Mini::defaults()), smoothed(Mini::defaults())
{
    updateSwitches();
}

void SignalPath::setSampleRate(double hostRateHz)
{
    dspSampleRate = std::isfinite(hostRateHz) && hostRateHz >= lowestRateHz ? hostRateHz : fallbackRateHz;
    smoothCoeff = 1.0 - std::exp(-1.0 / (glideSeconds * dspSampleRate));
    derived = Derived{};
}

void SignalPath::reset()
{
    smoothed = params;
    lfoPhase = 0.0;
    panPos = 2.0 * params[Pan] - 1.0;
    meterValue = (panPos + 1.0) * 0.5;
}

void SignalPath::applyPoint(std::uint32_t tag, double value)
{
    if (!isTableTag(tag))
        return;
    params[tag] = snapToStep(tag, value);
    updateSwitches();
}

void SignalPath::load(const ParamValues& values)
{
    params = values;
    smoothed = values;
    updateSwitches();
}

void SignalPath::updateSwitches()
{
    bypassOn = isOn(params[Bypass]);
    rangeFactor = isOn(params[Range]) ? 10.0 : 1.0;

    const auto modeIndex = static_cast<int>(nearest(2.0 * params[Mode]));
    mode = modeIndex == Mini::ModeManual || modeIndex == Mini::ModeExternal ? modeIndex : Mini::ModeLfo;

    const auto waveIndex = static_cast<int>(nearest(3.0 * params[Waveform]));
    waveform = waveIndex >= Mini::WaveTriangle && waveIndex <= Mini::WaveSawDown ? waveIndex : Mini::WaveSquare;
}

void SignalPath::glide()
{
    for (int i = 0; i < numGlided; ++i)
        smoothed[i] += (params[i] - smoothed[i]) * smoothCoeff;
}

double SignalPath::oscillator(double phase) const
{
    switch (waveform) {
    case Mini::WaveTriangle:
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Mini::WaveSawUp:
        return 2.0 * phase - 1.0;
    case Mini::WaveSawDown:
        return 1.0 - 2.0 * phase;
    default:
        return phase < 0.5 ? -1.0 : 1.0;
    }
}

double SignalPath::position(double lfo, double sideChain) const
{
    const double base = 2.0 * smoothed[Pan] - 1.0;
    const double depth = smoothed[Depth];
    double p = base;
    if (mode == Mini::ModeLfo)
        p = base + depth * lfo;
    else if (mode == Mini::ModeExternal)
        p = base + depth * std::clamp(sideChain, -1.0, 1.0);
    return std::clamp(p, -1.0, 1.0);
}

void SignalPath::derive()
{
    Derived& d = derived;
    if (smoothed[Rate] != d.rate || rangeFactor != d.rangeFactor) {
        d.rate = smoothed[Rate];
        d.rangeFactor = rangeFactor;
        double f = 0.05 * std::pow(40.0, clamp01(d.rate));
        if (rangeFactor != 1.0)
            f = f * rangeFactor;
        d.phaseStep = f / dspSampleRate;
    }
    if (smoothed[Slew] != d.slew) {
        d.slew = smoothed[Slew];
        const double slewMs = 0.5 + 49.5 * clamp01(d.slew);
        const double a = std::exp(-1.0 / (dspSampleRate * 0.001 * slewMs));
        d.oneMinusA = 1.0 - a;
    }
    if (smoothed[Input] != d.input || smoothed[Output] != d.output) {
        d.input = smoothed[Input];
        d.output = smoothed[Output];
        const double inDb = -24.0 + 36.0 * clamp01(d.input);
        const double outDb = -24.0 + 30.0 * clamp01(d.output);
        d.gain = std::pow(10.0, (inDb + outDb) / 20.0);
    }
}

void SignalPath::lawFor(double x, double exponent)
{
    Derived& d = derived;
    if (x != d.x || exponent != d.exponent) {
        d.x = x;
        d.exponent = exponent;
        d.lawLeft = std::pow(std::max(0.0, 1.0 - x), exponent);
        d.lawRight = std::pow(std::max(0.0, x), exponent);
    }
}

template <typename Sample>
void SignalPath::run(const Channels<Sample>& io, std::int32_t begin, std::int32_t end)
{
    for (std::int32_t k = begin; k < end; ++k) {
        const double in0 = io.in0 ? static_cast<double>(io.in0[k]) : 0.0;
        const double in1 = io.in1 ? static_cast<double>(io.in1[k]) : 0.0;
        const double mono = finiteOrZero((in0 + in1) * 0.5);
        const double sideChain = io.sideChain ? finiteOrZero(static_cast<double>(io.sideChain[k])) : 0.0;

        glide();
        derive();

        const double phase = lfoPhase;
        const double lfo = oscillator(phase);
        const double next = phase + derived.phaseStep;
        lfoPhase = next - std::floor(next);

        const double target = position(lfo, sideChain);
        panPos += (target - panPos) * derived.oneMinusA;
        const double x = (panPos + 1.0) * 0.5;
        meterValue = x;

        const double exponent = 0.25 + 1.5 * smoothed[Contour];
        lawFor(x, exponent);
        const double scaled = std::clamp(mono, -inputPeakLimit, inputPeakLimit) * derived.gain;
        const double outL = derived.lawLeft * scaled;
        const double outR = derived.lawRight * scaled;

        for (int c = 0; c < io.numOuts; ++c) {
            Sample* out = io.outs[c];
            if (!out)
                continue;
            const double v = bypassOn ? flushSubnormal(c == 0 ? in0 : in1) : (c == 0 ? outL : outR);
            out[k] = static_cast<Sample>(v);
        }
    }
}

template void SignalPath::run<float>(const Channels<float>&, std::int32_t, std::int32_t);
template void SignalPath::run<double>(const Channels<double>&, std::int32_t, std::int32_t);

}  // namespace Sorvik
