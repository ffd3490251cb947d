// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_adapter/state_stream.h"

namespace Sorvik::Clap {

namespace {

void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Exactly `size` bytes, however the host splits its reads; false at an end
// or an error before that.
bool readExactly(const clap_istream_t* stream, std::uint8_t* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const std::int64_t n = stream->read(stream, into + got, size - got);
        if (n <= 0 || static_cast<std::uint64_t>(n) > size - got)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Bytes packState(const StateBlobs& blobs)
{
    Bytes out;
    out.reserve(streamHeaderSize + blobs.processor.size() + blobs.controller.size());
    put32(out, static_cast<std::uint32_t>(streamMagic));
    put32(out, static_cast<std::uint32_t>(streamVersion));
    put32(out, static_cast<std::uint32_t>(blobs.processor.size()));
    put32(out, static_cast<std::uint32_t>(blobs.controller.size()));
    out.insert(out.end(), blobs.processor.begin(), blobs.processor.end());
    out.insert(out.end(), blobs.controller.begin(), blobs.controller.end());
    return out;
}

std::optional<StateBlobs> readStateStream(const clap_istream_t* stream)
{
    if (!stream || !stream->read)
        return std::nullopt;
    std::uint8_t header[streamHeaderSize];
    if (!readExactly(stream, header, sizeof header))
        return std::nullopt;
    if (get32(header) != static_cast<std::uint32_t>(streamMagic) ||
        get32(header + 4) != static_cast<std::uint32_t>(streamVersion))
        return std::nullopt;
    const std::uint32_t processorSize = get32(header + 8);
    const std::uint32_t controllerSize = get32(header + 12);
    if (processorSize > maxBlobSize || controllerSize > maxBlobSize)
        return std::nullopt;
    StateBlobs blobs;
    blobs.processor.resize(processorSize);
    blobs.controller.resize(controllerSize);
    if (!readExactly(stream, blobs.processor.data(), processorSize) ||
        !readExactly(stream, blobs.controller.data(), controllerSize))
        return std::nullopt;
    return blobs;
}

bool writeAll(const clap_ostream_t* stream, const Bytes& bytes)
{
    if (!stream || !stream->write)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::int64_t n = stream->write(stream, bytes.data() + done, bytes.size() - done);
        if (n <= 0 || static_cast<std::uint64_t>(n) > bytes.size() - done)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace Sorvik::Clap
