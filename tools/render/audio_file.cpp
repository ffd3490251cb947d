// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio_file.h"

#include "render_error.h"
#include "sound_open.h"
#include "utf8_path.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace Sorvik::Render {
namespace {

constexpr double fullScale32 = 2147483648.0;  // 2^31

// A WAV file's sizes count bytes in 32 bits; its header, with libsndfile's
// fmt, fact and PEAK chunks, takes far less room than this.
constexpr std::int64_t wavSizeLimit = 0xFFFFFFFF;
constexpr std::int64_t wavHeaderRoom = 4096;

int bytesPerSample(const SampleFormat& format)
{
    if (format.isInteger())
        return format.integerBits / 8;
    return format.subtype == SF_FORMAT_DOUBLE ? 8 : 4;
}

// The most frames of this shape a WAV file holds.
std::int64_t wavFrames(int channels, const SampleFormat& format)
{
    return (wavSizeLimit - wavHeaderRoom) / (static_cast<std::int64_t>(channels) * bytesPerSample(format));
}

std::string sndError(SNDFILE* file) { return sf_strerror(file); }

// Whether libsndfile offers a major format, or a sample encoding within one:
// it lists only what it was built with.
bool offered(int command, int countCommand, int format)
{
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, command, &info, sizeof info) == 0 && info.format == format)
            return true;
    }
    return false;
}

}  // namespace

SampleFormat sampleFormatOf(int sndfileFormat)
{
    const int subtype = sndfileFormat & SF_FORMAT_SUBMASK;
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return {subtype, 8};
    case SF_FORMAT_PCM_16:
        return {subtype, 16};
    case SF_FORMAT_PCM_24:
        return {subtype, 24};
    case SF_FORMAT_PCM_32:
        return {subtype, 32};
    default:
        return {subtype, 0};
    }
}

bool wavCanHold(const SampleFormat& format)
{
    return format.isInteger() || format.subtype == SF_FORMAT_FLOAT || format.subtype == SF_FORMAT_DOUBLE;
}

SampleFormat float32Format() { return {SF_FORMAT_FLOAT, 0}; }

SampleFormat float64Format() { return {SF_FORMAT_DOUBLE, 0}; }

std::string SampleFormat::describe() const
{
    if (isInteger())
        return std::to_string(integerBits) + "-bit integer";
    if (subtype == SF_FORMAT_FLOAT)
        return "32-bit float";
    if (subtype == SF_FORMAT_DOUBLE)
        return "64-bit float";
    SF_FORMAT_INFO info{};
    info.format = subtype;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name)
        return info.name;
    return "an unknown sample format";
}

ReadableFormats readableFormats()
{
    struct Kind {
        const char* name;
        int major;
        int subtype;  // 0: any
    } kinds[] = {
        {"WAV (RF64 and WAVE_FORMAT_EXTENSIBLE too)", SF_FORMAT_WAV, 0},
        {"AIFF", SF_FORMAT_AIFF, 0},
        {"FLAC", SF_FORMAT_FLAC, 0},
        {"Ogg Vorbis", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
        {"Opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
        {"MP3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
    };
    ReadableFormats formats;
    for (const Kind& kind : kinds) {
        const bool read =
            offered(SFC_GET_FORMAT_MAJOR, SFC_GET_FORMAT_MAJOR_COUNT, kind.major) &&
            (kind.subtype == 0 || offered(SFC_GET_FORMAT_SUBTYPE, SFC_GET_FORMAT_SUBTYPE_COUNT, kind.subtype));
        (read ? formats.read : formats.missing).push_back(kind.name);
    }
    return formats;
}

double intToSample(std::int32_t value) { return static_cast<double>(value) * (1.0 / fullScale32); }

std::int32_t sampleToInt(double sample, int bits, bool& clipped)
{
    // Plain arithmetic, no libm calls: this runs for every output sample.
    const auto scale = std::int64_t{1} << (bits - 1);
    const double q = std::isfinite(sample) ? sample * static_cast<double>(scale) : 0.0;
    // Limited before the conversion so that it cannot overflow; a margin of
    // one code keeps the clip detection exact.
    const double limited = std::clamp(q, -static_cast<double>(scale) - 1.0, static_cast<double>(scale) + 1.0);
    // Halves away from zero.
    auto code = static_cast<std::int64_t>(limited + (limited >= 0.0 ? 0.5 : -0.5));
    clipped = code >= scale || code < -scale;
    code = std::clamp(code, -scale, scale - 1);
    // Left-aligned: libsndfile drops the low bits again for narrow formats.
    return static_cast<std::int32_t>(code * (std::int64_t{1} << (32 - bits)));
}

AudioReader::AudioReader(const std::string& filePath) : path(filePath)
{
    std::error_code ec;
    const auto status = std::filesystem::status(utf8Path(path), ec);
    if (!std::filesystem::exists(status))
        throw RenderError(path + ": no such file");
    if (std::filesystem::is_directory(status))
        throw RenderError(path + ": is a directory, not an audio file");
    if (const auto reason = unreadableReason(path))
        throw RenderError(path + ": cannot read: " + *reason);

    SF_INFO info{};
    file = openSoundFile(path, SFM_READ, info);
    if (!file) {
        if (const auto note = missingCodecNote(path))
            throw RenderError(path + ": " + *note);
        throw RenderError(path + ": not an audio file libsndfile can read (" + sndError(nullptr) + ")");
    }
    fileInfo.frames = info.frames;
    fileInfo.sampleRate = info.samplerate;
    fileInfo.channels = info.channels;
    fileInfo.format = sampleFormatOf(info.format);
}

AudioReader::~AudioReader()
{
    if (file)
        sf_close(file);
}

std::int64_t AudioReader::read(std::vector<double>& interleaved, std::int64_t frames)
{
    const auto samples = static_cast<std::size_t>(frames * fileInfo.channels);
    interleaved.resize(samples);
    sf_count_t got = 0;
    if (fileInfo.format.isInteger()) {
        intBuffer.resize(samples);
        got = sf_readf_int(file, intBuffer.data(), frames);
        std::transform(intBuffer.begin(), intBuffer.begin() + got * fileInfo.channels, interleaved.begin(),
                       intToSample);
    } else {
        got = sf_readf_double(file, interleaved.data(), frames);
    }
    if (got < 0 || (got < frames && sf_error(file) != SF_ERR_NO_ERROR))
        throw RenderError(path + ": read error (" + sndError(file) + ")");
    return got;
}

Container containerFor(std::int64_t frames, int channels, const SampleFormat& format)
{
    return frames <= wavFrames(channels, format) ? Container::Wav : Container::Rf64;
}

AudioWriter::AudioWriter(int fd, const std::string& nameForErrors, int sampleRate, int channelCount,
                         const SampleFormat& sampleFormat, std::int64_t frames)
    : name(nameForErrors), channels(channelCount), format(sampleFormat)
{
    // libsndfile writes 8-bit WAV data unsigned, whatever the source was.
    const int subtype = format.integerBits == 8 ? SF_FORMAT_PCM_U8 : format.subtype;
    const bool rf64 = containerFor(frames, channels, format) == Container::Rf64;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | subtype;
    if (!sf_format_check(&info))
        throw RenderError(name + ": a WAV file cannot hold " + format.describe() + " samples");
    file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file)
        throw RenderError(name + ": cannot write (" + sndError(nullptr) + ")");
    // Float output must carry what the plug-in made, beyond full scale too.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    // An input shorter than it said still gives a WAV file where one holds it.
    if (rf64)
        sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    framesLeft = rf64 ? -1 : wavFrames(channels, format);
}

AudioWriter::~AudioWriter()
{
    if (file)
        sf_close(file);
}

void AudioWriter::write(const std::vector<double>& interleaved, std::int64_t frames)
{
    if (framesLeft >= 0) {
        if (frames > framesLeft)
            throw RenderError(name + ": the input is longer than it said, too long for a WAV file to hold");
        framesLeft -= frames;
    }
    const auto samples = static_cast<std::size_t>(frames * channels);
    sf_count_t put = 0;
    if (format.isInteger()) {
        intBuffer.resize(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            bool limited = false;
            intBuffer[i] = sampleToInt(interleaved[i], format.integerBits, limited);
            clipped += limited ? 1 : 0;
        }
        put = sf_writef_int(file, intBuffer.data(), frames);
    } else {
        put = sf_writef_double(file, interleaved.data(), frames);
    }
    if (put != frames)
        throw RenderError(name + ": write error (" + sndError(file) + ")");
}

void AudioWriter::close()
{
    SNDFILE* closing = file;
    file = nullptr;
    if (closing && sf_close(closing) != 0)
        throw RenderError(name + ": cannot finish the file (" + sndError(nullptr) + ")");
}

}  // namespace Sorvik::Render
