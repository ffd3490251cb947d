// SPDX-License-Identifier: GPL-3.0-or-later
// Where the oscillator must stand at Tempo, in quadruple precision: the
// reference the song lock is held to, written from what a note value means
// rather than from the plug-in's arithmetic. A note's length in beats comes
// from its name ("1/8T": an eighth, two thirds as long), the cycles from the
// sample position, the tempo and the rate as the host sends them.
#pragma once

#include <cstdint>
#include <string>

namespace Sorvik::Testing {

__extension__ typedef __float128 Quad;  // GCC's, on both toolchains

// A length in beats as a fraction.
struct Beats {
    std::int64_t num;
    std::int64_t den;
};

// "a/b", "a/b." or "a/bT": a/b of a whole note (four beats), a dot 3/2 of
// that, T 2/3.
inline Beats beatsOfNoteName(const std::string& name)
{
    const auto slash = name.find('/');
    std::int64_t num = 4 * std::stoll(name.substr(0, slash));
    std::size_t end = slash + 1;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9')
        ++end;
    std::int64_t den = std::stoll(name.substr(slash + 1, end - slash - 1));
    if (name.ends_with("."))
        num *= 3, den *= 2;
    if (name.ends_with("T"))
        num *= 2, den *= 3;
    return {num, den};
}

// y - floor(y), for |y| below 2^62.
inline Quad fracOf(Quad y)
{
    Quad f = y - static_cast<Quad>(static_cast<std::int64_t>(y));
    if (f < 0)
        f += 1;
    return f;
}

// frac(S T / (60 r L)) for a note of `length` beats.
inline double phaseAtSample(std::int64_t sample, double tempoBpm, double sampleRate, Beats length)
{
    const Quad beats = static_cast<Quad>(sample) * static_cast<Quad>(tempoBpm) / (60 * static_cast<Quad>(sampleRate));
    return static_cast<double>(fracOf(beats * length.den / length.num));
}

// frac(phi0 + n T / (60 r L)): a free run of n frames from phi0.
inline double phaseAfterFrames(double phi0, std::int64_t frames, double tempoBpm, double sampleRate, Beats length)
{
    const Quad cycles = static_cast<Quad>(frames) * static_cast<Quad>(tempoBpm) * length.den /
                        (60 * static_cast<Quad>(sampleRate) * length.num);
    return static_cast<double>(fracOf(static_cast<Quad>(phi0) + cycles));
}

// frac(beat / L).
inline double phaseAtBeat(double beat, Beats length)
{
    return static_cast<double>(fracOf(static_cast<Quad>(beat) * length.den / length.num));
}

// The distance of two phases on the circle, where 0 and 1 meet.
inline double cycleDistance(double a, double b)
{
    double d = a - b;
    d -= static_cast<double>(static_cast<std::int64_t>(d));
    d = d < 0.0 ? -d : d;
    return d < 0.5 ? d : 1.0 - d;
}

}  // namespace Sorvik::Testing
