// SPDX-License-Identifier: GPL-3.0-or-later
// Small sound files for the render tests, written and read with libsndfile
// directly (not through the tool's own reader), in a scratch folder that is
// removed afterwards. Names are UTF-8 on every platform.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sorvik::Render::Testing {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const std::string& name) const;
    // Names of everything in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path root;
};

// The current folder set to `folder` for a while, as a user's shell has it
// when they name a file relative to it; back again afterwards.
class InFolder {
public:
    explicit InFolder(const std::string& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous;
};

struct Sound {
    int sampleRate = 48000;
    int channels = 2;
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<double> samples;     // interleaved, full scale 1
    std::vector<std::int32_t> ints;  // interleaved, as sf_readf_int gives them
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
};

// Writes `samples` (interleaved) through sf_writef_double.
void writeSound(const std::string& path, const Sound& sound);
// Reads a file back, as doubles and as left-aligned ints.
Sound readSound(const std::string& path);

// Frames of a test signal: a tone with a little noise, |x| < 0.8.
std::vector<double> testSignal(std::int64_t frames, int channels, int sampleRate, unsigned seed = 1);
std::vector<double> constantSignal(std::int64_t frames, int channels, double value);

void writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);

}  // namespace Sorvik::Render::Testing
