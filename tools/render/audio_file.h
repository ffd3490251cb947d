// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files through libsndfile. Integer samples are converted here, not by
// libsndfile, so that a file read and written back unchanged comes out bit
// for bit: n-bit integers map to n / 2^(bits-1) and back with rounding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace Sorvik::Render {

// How samples are stored: bits of an integer format, or floating point.
struct SampleFormat {
    int subtype = 0;      // libsndfile's SF_FORMAT_* subtype
    int integerBits = 0;  // 8, 16, 24 or 32; 0 for float and double

    bool isInteger() const { return integerBits != 0; }
    std::string describe() const;
};

struct AudioInfo {
    std::int64_t frames = 0;
    int sampleRate = 0;
    int channels = 0;
    SampleFormat format;
};

// Reads a whole file block by block as doubles, interleaved.
class AudioReader {
public:
    // Throws RenderError: missing, unreadable or not audio.
    explicit AudioReader(const std::string& path);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    const AudioInfo& info() const { return fileInfo; }

    // Reads up to `frames` frames into `interleaved` (resized as needed);
    // returns the number read, 0 at the end. Throws on a read error.
    std::int64_t read(std::vector<double>& interleaved, std::int64_t frames);

private:
    std::string path;
    sf_private_tag* file = nullptr;
    AudioInfo fileInfo;
    std::vector<std::int32_t> intBuffer;
};

// What an output file is: a WAV file while its 32-bit sizes can count the
// samples, beyond 4 GiB an RF64 file, the WAV of 64-bit sizes that DAWs read.
enum class Container { Wav, Rf64 };
Container containerFor(std::int64_t frames, int channels, const SampleFormat& format);

// Writes a WAV file, or an RF64 file where `frames` frames need one, to an
// already open descriptor (the caller owns it).
class AudioWriter {
public:
    // Throws RenderError if libsndfile cannot write this combination.
    AudioWriter(int fd, const std::string& nameForErrors, int sampleRate, int channels, const SampleFormat& format,
                std::int64_t frames);
    ~AudioWriter();
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    // Throws RenderError when a WAV file would grow past what it can hold
    // (an input longer than it said), rather than let its sizes wrap.
    void write(const std::vector<double>& interleaved, std::int64_t frames);
    // Flushes and closes; throws on failure.
    void close();

    // Integer output: samples that lay beyond full scale and were limited.
    std::int64_t clippedSamples() const { return clipped; }

private:
    std::string name;
    sf_private_tag* file = nullptr;
    int channels = 0;
    SampleFormat format;
    std::vector<std::int32_t> intBuffer;
    std::int64_t clipped = 0;
    std::int64_t framesLeft = -1;  // before a WAV file is full; -1 for RF64
};

// The sample format of a libsndfile format word. Any format reads; only
// 8- to 32-bit integers, float and double can be written back to a WAV.
SampleFormat sampleFormatOf(int sndfileFormat);
bool wavCanHold(const SampleFormat& format);
SampleFormat float32Format();
SampleFormat float64Format();

// The kinds of audio file that the libsndfile this build links reads, as a
// user names them, and those of the usual kinds it lacks (MP3 on Windows).
struct ReadableFormats {
    std::vector<std::string> read;
    std::vector<std::string> missing;
};
ReadableFormats readableFormats();

// n-bit integer, left-aligned in 32 bits as libsndfile's int calls use it,
// to a double in [-1, 1) and back (rounded, limited; `clipped` counts).
double intToSample(std::int32_t value);
std::int32_t sampleToInt(double sample, int bits, bool& clipped);

}  // namespace Sorvik::Render
