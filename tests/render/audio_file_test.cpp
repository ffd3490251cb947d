// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio_file.h"
#include "atomic_output.h"
#include "render_error.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Sorvik::Render {
namespace {

using namespace Testing;

// Reads a file with the tool's reader and writes it back with its writer.
// `frames` stands for the input's length, which chooses the container.
void copyThrough(const std::string& from, const std::string& to, const SampleFormat* format = nullptr,
                 std::optional<std::int64_t> frames = std::nullopt)
{
    AudioReader reader(from);
    AtomicOutput out(to);
    AudioWriter writer(out.fd(), to, reader.info().sampleRate, reader.info().channels,
                       format ? *format : reader.info().format, frames.value_or(reader.info().frames));
    std::vector<double> block;
    while (const std::int64_t got = reader.read(block, 1000))
        writer.write(block, got);
    writer.close();
    out.commit();
}

TEST(AudioFile, EveryIntegerAndFloatFormatRoundTripsBitExactly)
{
    struct Case {
        const char* name;
        int format;
        int bits;
    } cases[] = {
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},   {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32},   {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8},
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},     {"in.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0},
        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24}, {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16}, {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
        {"in.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 24}, {"in.wav", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 0},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        Sound sound;
        sound.format = c.format;
        sound.samples = testSignal(3001, 2, sound.sampleRate);
        // Both ends of full scale must survive too.
        sound.samples[0] = -1.0;
        sound.samples[1] = 1.0;
        writeSound(dir.path(c.name), sound);

        AudioReader reader(dir.path(c.name));
        EXPECT_EQ(reader.info().format.integerBits, c.bits) << c.name << " " << c.format;
        EXPECT_EQ(reader.info().frames, 3001);

        copyThrough(dir.path(c.name), dir.path("out.wav"));
        const Sound in = readSound(dir.path(c.name));
        const Sound out = readSound(dir.path("out.wav"));
        EXPECT_EQ(out.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
        EXPECT_EQ(out.sampleRate, 48000);
        if (c.bits != 0)
            EXPECT_EQ(out.ints, in.ints) << c.name << " " << c.format;
        else
            EXPECT_EQ(out.samples, in.samples) << c.name << " " << c.format;
    }
}

// What --help says this build reads, it reads: a file of each kind, written
// by the same libsndfile, comes back whole (a lossy one within its codec's
// error). The Windows build is made without MP3.
TEST(AudioFile, EveryKindOfFileTheHelpNamesReads)
{
    struct Case {
        const char* kind;  // as readableFormats() names it, up to " ("
        const char* file;
        int format;
        double tolerance;
    } cases[] = {
        {"WAV", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1e-4},
        {"AIFF", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1e-4},
        {"FLAC", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1e-4},
        {"Ogg Vorbis", "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05},
        {"Opus", "in.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 0.05},
        {"MP3", "in.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.05},
    };
    const ReadableFormats formats = readableFormats();
    ASSERT_EQ(formats.read.size() + formats.missing.size(), std::size(cases));
    const auto named = [&](const char* kind) {
        for (const std::string& format : formats.read)
            if (format.substr(0, format.find(" (")) == kind)
                return true;
        return false;
    };
#ifdef _WIN32
    EXPECT_EQ(formats.missing, std::vector<std::string>{"MP3"});
#else
    EXPECT_TRUE(formats.missing.empty()) << formats.missing.front();
#endif
    for (const Case& c : cases) {
        if (!named(c.kind))
            continue;
        ScratchDir dir;
        Sound sound;
        sound.format = c.format;
        for (int k = 0; k < 48000; ++k) {
            const double x = 0.5 * std::sin(2.0 * 3.141592653589793 * 441.0 * k / 48000.0);
            sound.samples.insert(sound.samples.end(), {x, x});
        }
        writeSound(dir.path(c.file), sound);
        AudioReader reader(dir.path(c.file));
        EXPECT_EQ(reader.info().channels, 2) << c.kind;
        EXPECT_EQ(reader.info().sampleRate, 48000) << c.kind;
        std::vector<double> block;
        std::vector<double> all;
        while (const std::int64_t got = reader.read(block, 4096))
            all.insert(all.end(), block.begin(), block.begin() + got * 2);
        // Codecs add a little delay or padding at the ends; the middle holds.
        ASSERT_GE(all.size(), sound.samples.size() * 9 / 10) << c.kind;
        double peak = 0.0;
        for (std::size_t i = all.size() / 4; i < all.size() * 3 / 4; ++i)
            peak = std::max(peak, std::abs(all[i]));
        EXPECT_NEAR(peak, 0.5, c.tolerance) << c.kind;
    }
}

TEST(AudioFile, IntegerOutputRoundsAndLimits)
{
    const double lsb16 = 1.0 / 32768.0;
    struct Case {
        double sample;
        int bits;
        std::int32_t expected;
        bool clipped;
    } cases[] = {
        {0.0, 16, 0, false},
        {lsb16 * 0.49, 16, 0, false},
        {lsb16 * 0.51, 16, 1 << 16, false},
        {-lsb16 * 0.51, 16, -(1 << 16), false},
        {-1.0, 16, INT32_MIN, false},
        {1.0, 16, 32767 << 16, true},
        {7.5, 24, 8388607 << 8, true},
        {-3.0, 32, INT32_MIN, true},
        {1.0, 32, INT32_MAX, true},
        {0.5, 8, 64 << 24, false},
    };
    for (const Case& c : cases) {
        bool clipped = false;
        EXPECT_EQ(sampleToInt(c.sample, c.bits, clipped), c.expected) << c.sample << " at " << c.bits;
        EXPECT_EQ(clipped, c.clipped) << c.sample << " at " << c.bits;
    }
}

TEST(AudioFile, Float32OutputKeepsValuesBeyondFullScale)
{
    ScratchDir dir;
    Sound loud;
    loud.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    loud.samples = {1.5, -2.25, 0.25, 0.5};
    writeSound(dir.path("loud.wav"), loud);
    const SampleFormat f32 = float32Format();
    copyThrough(dir.path("loud.wav"), dir.path("out.wav"), &f32);
    EXPECT_EQ(readSound(dir.path("out.wav")).samples, loud.samples);
}

TEST(AudioFile, FormatsAWavCannotHoldAreRefused)
{
    ScratchDir dir;
    Sound ulaw;
    ulaw.format = SF_FORMAT_WAV | SF_FORMAT_ULAW;
    ulaw.samples = testSignal(100, 1, 8000);
    ulaw.channels = 1;
    writeSound(dir.path("ulaw.wav"), ulaw);
    AudioReader reader(dir.path("ulaw.wav"));
    EXPECT_FALSE(wavCanHold(reader.info().format));
    EXPECT_EQ(reader.info().format.describe(), "U-Law");
    EXPECT_TRUE(wavCanHold(float32Format()));
}

// 4 GiB of samples is more than a WAV file's sizes count: an hour of
// float32 at 192 kHz (5.5 GB) goes into an RF64 file.
TEST(AudioFile, OutputsBeyondFourGibibytesAreRf64)
{
    const std::int64_t hour = 3600;
    const SampleFormat pcm16 = sampleFormatOf(SF_FORMAT_PCM_16), pcm24 = sampleFormatOf(SF_FORMAT_PCM_24);
    const SampleFormat u8 = sampleFormatOf(SF_FORMAT_PCM_U8);
    constexpr std::int64_t fourGiB = std::int64_t{1} << 32;
    struct Case {
        const char* what;
        std::int64_t frames;
        int channels;
        SampleFormat format;
        Container container;
    } cases[] = {
        {"an hour of 16-bit at 48 kHz", hour * 48000, 2, pcm16, Container::Wav},
        {"an hour of float64 at 48 kHz", hour * 48000, 2, float64Format(), Container::Wav},
        {"an hour of 24-bit at 192 kHz (3.9 GiB)", hour * 192000, 2, pcm24, Container::Wav},
        {"an hour of float32 at 192 kHz", hour * 192000, 2, float32Format(), Container::Rf64},
        {"4 GiB of data less 64 KiB", (fourGiB - 65536) / 4, 2, pcm16, Container::Wav},
        {"4 GiB of data", fourGiB / 4, 2, pcm16, Container::Rf64},
        {"4 GiB of data less 64 KiB in bytes", fourGiB - 65536, 1, u8, Container::Wav},
        {"4 GiB of data in doubles", fourGiB / 16, 2, float64Format(), Container::Rf64},
        {"nothing", 0, 2, float32Format(), Container::Wav},
    };
    for (const Case& c : cases)
        EXPECT_EQ(containerFor(c.frames, c.channels, c.format), c.container) << c.what;
}

// An input that said it was longer than it turned out: RF64 falls back to a
// WAV file where that holds the samples.
TEST(AudioFile, AnRf64OutputThatStaysSmallIsAWavFile)
{
    ScratchDir dir;
    Sound sound;
    sound.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    sound.samples = testSignal(3001, 2, sound.sampleRate);
    writeSound(dir.path("in.wav"), sound);
    copyThrough(dir.path("in.wav"), dir.path("out.wav"), nullptr, std::int64_t{1} << 40);
    const Sound out = readSound(dir.path("out.wav"));
    EXPECT_EQ(readText(dir.path("out.wav")).substr(0, 4), "RIFF");
    EXPECT_EQ(out.samples, readSound(dir.path("in.wav")).samples);
}

TEST(AudioFile, ReaderNamesWhatIsWrongWithAFile)
{
    ScratchDir dir;
    writeText(dir.path("notes.txt"), "not audio at all\n");
    struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {dir.path("missing.wav"), "no such file"},
        {dir.path(""), "is a directory"},
        {dir.path("notes.txt"), "not an audio file"},
    };
    for (const Case& c : cases) {
        try {
            AudioReader reader(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Sorvik::Render
