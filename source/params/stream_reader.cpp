// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/stream_reader.h"

#include <cstring>

namespace Sorvik {

StreamRead StreamReader::bytes(std::uint8_t* into, std::int32_t size, std::int32_t& got)
{
    got = 0;
    while (got < size) {
        Steinberg::int32 now = 0;
        if (stream->read(into + got, size - got, &now) != Steinberg::kResultOk || now < 0 || now > size - got)
            return StreamRead::Failed;
        if (now == 0)
            return StreamRead::Ended;
        got += now;
    }
    return StreamRead::Whole;
}

namespace {
std::uint64_t littleEndian(const std::uint8_t* b, int size)
{
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[i];
    return v;
}
}  // namespace

StreamRead StreamReader::int32(std::int32_t& value)
{
    std::uint8_t b[4];
    std::int32_t got = 0;
    const StreamRead read = bytes(b, 4, got);
    if (read == StreamRead::Whole)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(b, 4)));
    return read;
}

StreamRead StreamReader::real(double& value)
{
    std::uint8_t b[8];
    std::int32_t got = 0;
    const StreamRead read = bytes(b, 8, got);
    if (read == StreamRead::Whole) {
        const std::uint64_t bits = littleEndian(b, 8);
        std::memcpy(&value, &bits, 8);
    }
    return read;
}

}  // namespace Sorvik
