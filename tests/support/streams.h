// SPDX-License-Identifier: GPL-3.0-or-later
// Byte streams for state tests: blobs built byte by byte, a stream that
// refuses to take more than a given number of bytes, and one that hands out
// its bytes as a host's stream may.
#pragma once

#include "public.sdk/source/common/memorystream.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Sorvik::Testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes le32(std::int32_t v)
{
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

inline Bytes le64(double v)
{
    Bytes b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stream over a copy of `bytes`, positioned at the start.
class BlobStream : public Steinberg::MemoryStream {
public:
    explicit BlobStream(const Bytes& bytes = {})
    {
        Steinberg::int32 written = 0;
        if (!bytes.empty())
            write(const_cast<std::uint8_t*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
        seek(0, kIBSeekSet, nullptr);
    }
    Bytes bytes()
    {
        const auto length = static_cast<std::size_t>(getSize());
        const auto* data = reinterpret_cast<const std::uint8_t*>(getData());
        return Bytes(data, data + length);
    }
    Steinberg::int64 position()
    {
        Steinberg::int64 pos = 0;
        tell(&pos);
        return pos;
    }
};

// Takes `capacity` bytes, then fails every write.
class FullStream : public Steinberg::MemoryStream {
public:
    explicit FullStream(Steinberg::int32 capacity) : room(capacity) {}
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override
    {
        if (numBytes > room) {
            if (numBytesWritten)
                *numBytesWritten = 0;
            return Steinberg::kResultFalse;
        }
        room -= numBytes;
        return MemoryStream::write(buffer, numBytes, numBytesWritten);
    }

private:
    Steinberg::int32 room;
};

// Hands out at most `chunk` bytes a read, and fails the read that would
// reach byte `failAt` (none when negative), handing out nothing.
class HostReadStream : public BlobStream {
public:
    HostReadStream(const Bytes& bytes, Steinberg::int32 chunk, Steinberg::int64 failAt = -1)
        : BlobStream(bytes), most(chunk), failing(failAt)
    {
    }
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const Steinberg::int64 at = position();
        const Steinberg::int32 n = numBytes < most ? numBytes : most;
        if (failing >= 0 && at <= failing && failing < at + n) {
            if (numBytesRead)
                *numBytesRead = 0;
            return Steinberg::kResultFalse;
        }
        return MemoryStream::read(buffer, n, numBytesRead);
    }

private:
    Steinberg::int32 most;
    Steinberg::int64 failing;
};

}  // namespace Sorvik::Testing
