// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_files.h"

#include "sound_open.h"
#include "utf8_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

namespace Sorvik::Render::Testing {

ScratchDir::ScratchDir()
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        root = std::filesystem::temp_directory_path() / ("sorvik-render-test." + std::to_string(entropy()));
        if (std::filesystem::create_directory(root))
            return;
    }
    throw std::runtime_error("no scratch folder could be made");
}

std::string ScratchDir::path(const std::string& name) const { return utf8Text(root / utf8Path(name)); }

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

InFolder::InFolder(const std::string& folder) : previous(std::filesystem::current_path())
{
    std::filesystem::current_path(utf8Path(folder));
}

InFolder::~InFolder()
{
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
}

std::vector<std::string> ScratchDir::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(utf8Text(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

void writeSound(const std::string& path, const Sound& sound)
{
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channels;
    info.format = sound.format;
    SNDFILE* file = openSoundFile(path, SFM_WRITE, info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // Full-scale doubles must map to the top code, not wrap.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    ASSERT_EQ(sf_writef_double(file, sound.samples.data(), sound.frames()), sound.frames());
    sf_close(file);
}

Sound readSound(const std::string& path)
{
    Sound sound;
    SF_INFO info{};
    SNDFILE* file = openSoundFile(path, SFM_READ, info);
    if (!file)
        throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    sound.format = info.format;
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sound.ints.resize(sound.samples.size());
    sf_readf_double(file, sound.samples.data(), info.frames);
    sf_seek(file, 0, SEEK_SET);
    sf_readf_int(file, sound.ints.data(), info.frames);
    sf_close(file);
    return sound;
}

std::vector<double> testSignal(std::int64_t frames, int channels, int sampleRate, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-0.1, 0.1);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(frames * channels));
    for (std::int64_t k = 0; k < frames; ++k) {
        const double tone = 0.6 * std::sin(2.0 * std::numbers::pi * 441.0 * static_cast<double>(k) / sampleRate);
        for (int ch = 0; ch < channels; ++ch)
            samples.push_back(tone + noise(random));
    }
    return samples;
}

std::vector<double> constantSignal(std::int64_t frames, int channels, double value)
{
    return std::vector<double>(static_cast<std::size_t>(frames * channels), value);
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(utf8Path(path), std::ios::binary) << text;
}

std::string readText(const std::string& path)
{
    std::ifstream in(utf8Path(path), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace Sorvik::Render::Testing
