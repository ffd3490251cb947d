// SPDX-License-Identifier: GPL-3.0-or-later
// sorvik-demo-signal: writes the demo's source material, so that `make`
// needs no audio from anywhere: a tone with noise (stereo, 24-bit) and a
// control signal for the side-chain (mono, float). Six seconds unless told.
// With --sides it writes instead a stereo file whose sides differ, the tone
// on the left and the noise on the right, for the stereo modes.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 48000;
double seconds = 6.0;
constexpr double pi = 3.14159265358979323846;

bool write(const std::string& path, int channels, int format, const std::vector<double>& samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "sorvik-demo-signal: %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const auto frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_double(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// A 220 Hz tone with its fifth, over softened noise; the same on both sides,
// so that all of the movement comes from the panner. Apart, the tone is on
// the left and the noise on the right.
std::vector<double> toneAndNoise(int frames, bool apart = false)
{
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    double noise = 0.0;
    std::vector<double> samples;
    for (int k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / sampleRate;
        noise += (white(random) - noise) * 0.2;  // one-pole low-pass
        const double fade = std::min({1.0, t * 20.0, (seconds - t) * 20.0});
        const double tone = 0.30 * std::sin(2 * pi * 220.0 * t) + 0.15 * std::sin(2 * pi * 330.0 * t);
        if (apart) {
            samples.insert(samples.end(), {fade * tone, fade * 0.5 * noise});
        } else {
            const double x = fade * (tone + 0.25 * noise);
            samples.insert(samples.end(), {x, x});
        }
    }
    return samples;
}

// First half a slow sine, second half steps (left, centre, right, centre)
// that show the slew rounding off jumps.
std::vector<double> control(int frames)
{
    std::vector<double> samples;
    const double steps[] = {-1.0, 0.0, 1.0, 0.0};
    for (int k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / sampleRate;
        if (t < seconds / 2)
            samples.push_back(std::sin(2 * pi * 0.5 * t));
        else
            samples.push_back(steps[static_cast<int>((t - seconds / 2) / 0.375) % 4]);
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--sides")
        return write(argv[2], 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24,
                     toneAndNoise(static_cast<int>(seconds * sampleRate), true))
                   ? 0
                   : 1;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: sorvik-demo-signal SOURCE.wav CONTROL.wav [SECONDS]\n"
                     "       sorvik-demo-signal --sides STEREO.wav\n");
        return 2;
    }
    if (argc == 4) {
        seconds = std::atof(argv[3]);
        if (!(seconds > 0.0 && seconds <= 3600.0)) {
            std::fprintf(stderr, "sorvik-demo-signal: SECONDS must be above 0 and at most 3600\n");
            return 2;
        }
    }
    const int frames = static_cast<int>(seconds * sampleRate);
    const bool ok = write(argv[1], 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, toneAndNoise(frames)) &&
                    write(argv[2], 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, control(frames));
    return ok ? 0 : 1;
}
