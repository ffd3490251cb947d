// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian values from a host's stream, however it splits its reads: a
// read that hands over fewer bytes than asked is followed by another until
// the bytes are there. A read that hands over none is the end of the
// stream; one that fails is an error, never taken for the end.
#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>

namespace Sorvik {

enum class StreamRead { Whole, Ended, Failed };

class StreamReader {
public:
    explicit StreamReader(Steinberg::IBStream* s) : stream(s) {}

    // `size` bytes into `into`; `got` says how many came before an end or a
    // failure.
    StreamRead bytes(std::uint8_t* into, std::int32_t size, std::int32_t& got);
    StreamRead int32(std::int32_t& value);
    StreamRead real(double& value);

private:
    Steinberg::IBStream* stream;
};

}  // namespace Sorvik
