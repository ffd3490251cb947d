// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/state.h"

#include "base/source/fstreamer.h"
#include "params/stream_reader.h"

#include <algorithm>
#include <cmath>

namespace Sorvik {

using Steinberg::IBStreamer;
using Steinberg::int32;
using Steinberg::int64;

namespace {

using Fault = StateFault::Kind;

// A read that did not bring its bytes: `ended` if the stream ended, a
// failed read always.
std::optional<StateFault> faultOf(StreamRead read, Fault ended)
{
    if (read == StreamRead::Whole)
        return std::nullopt;
    return StateFault{read == StreamRead::Ended ? ended : Fault::ReadFailed};
}

// Values are taken as stored, neither cleaned nor snapped; one that is not a
// normalized value at all spoils the blob.
std::optional<StateFault> readValues(StreamReader& in, ParamValues& values, int first, int end, Fault cutShort)
{
    for (int tag = first; tag < end; ++tag) {
        double& v = values[static_cast<std::size_t>(tag)];
        if (auto fault = faultOf(in.real(v), cutShort))
            return fault;
        if (!std::isfinite(v) || v < 0.0 || v > 1.0)
            return StateFault{Fault::NotNormalized};
    }
    return std::nullopt;
}

bool writeValues(IBStreamer& out, const ParamValues& values, int first, int end)
{
    for (int tag = first; tag < end; ++tag)
        if (!out.writeDouble(values[static_cast<std::size_t>(tag)]))
            return false;
    return true;
}

// The extension's magic as the stream holds it.
constexpr std::uint8_t extensionMagicBytes[4] = {0x54, 0x52, 0x4F, 0x53};
static_assert(extensionMagic == 0x534F5254, "the bytes above are this magic, least significant first");

// What follows the 96 bytes. Bytes that are not our magic, nor its start,
// are not ours to read: the stream goes back to where it was, and the later
// parameters take their defaults, as in every blob saved before they
// existed. A stream that ends inside the magic held an extension cut short.
std::optional<StateFault> readExtension(Steinberg::IBStream* stream, StreamReader& in, ParamValues& values)
{
    for (int tag = baseParamCount; tag < kNumParams; ++tag)
        values[static_cast<std::size_t>(tag)] = Mini::specs[static_cast<std::size_t>(tag)].defaultNormalized;
    int64 start = 0;
    const bool known = stream->tell(&start) == Steinberg::kResultOk;
    std::uint8_t magic[4] = {};
    int32 got = 0;
    const StreamRead read = in.bytes(magic, 4, got);
    if (read == StreamRead::Failed)
        return StateFault{Fault::ReadFailed};
    const bool ours = std::equal(magic, magic + got, extensionMagicBytes);
    if (read == StreamRead::Ended && got > 0 && ours)
        return StateFault{Fault::ExtensionCutShort};
    if (read == StreamRead::Ended || !ours) {
        if (known)
            stream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
        return std::nullopt;
    }
    int32 version = 0;
    if (auto fault = faultOf(in.int32(version), Fault::ExtensionCutShort))
        return fault;
    if (version < 1 || version > extensionVersion)
        return StateFault{Fault::ExtensionOtherVersion, version};
    return readValues(in, values, baseParamCount, extensionEnd[version], Fault::ExtensionCutShort);
}

}  // namespace

std::optional<StateFault> readStateFault(Steinberg::IBStream* stream, ParamValues& values)
{
    if (!stream)
        return StateFault{Fault::NotOurs};
    StreamReader in(stream);
    int32 magic = 0;
    if (auto fault = faultOf(in.int32(magic), Fault::NotOurs))
        return fault;
    if (magic != processorMagic)
        return StateFault{Fault::NotOurs};
    int32 version = 0;
    if (auto fault = faultOf(in.int32(version), Fault::CutShort))
        return fault;
    if (version != stateVersion)
        return StateFault{Fault::OtherVersion, version};
    if (auto fault = readValues(in, values, 0, baseParamCount, Fault::CutShort))
        return fault;
    return readExtension(stream, in, values);
}

bool readState(Steinberg::IBStream* stream, ParamValues& values) { return !readStateFault(stream, values); }

bool writeState(Steinberg::IBStream* stream, const ParamValues& values)
{
    IBStreamer out(stream, kLittleEndian);
    return out.writeInt32(processorMagic) && out.writeInt32(stateVersion) &&
           writeValues(out, values, 0, baseParamCount) && out.writeInt32(extensionMagic) &&
           out.writeInt32(extensionVersion) && writeValues(out, values, baseParamCount, kNumParams);
}

AppearanceRead readAppearance(Steinberg::IBStream* stream, std::int32_t& appearance)
{
    StreamReader in(stream);
    int32 magic = 0;
    switch (in.int32(magic)) {
    case StreamRead::Whole:
        break;
    case StreamRead::Ended:  // fewer than four bytes: no state at all
        return AppearanceRead::Empty;
    case StreamRead::Failed:
        return AppearanceRead::Rejected;
    }
    int32 version = 0;
    int32 value = 0;
    if (in.int32(version) != StreamRead::Whole || in.int32(value) != StreamRead::Whole)
        return AppearanceRead::Rejected;
    if (magic != controllerMagic || version != stateVersion || value < 0 || value >= appearanceCount)
        return AppearanceRead::Rejected;
    appearance = value;
    return AppearanceRead::Loaded;
}

bool writeAppearance(Steinberg::IBStream* stream, std::int32_t appearance)
{
    IBStreamer out(stream, kLittleEndian);
    return out.writeInt32(controllerMagic) && out.writeInt32(stateVersion) && out.writeInt32(appearance);
}

}  // namespace Sorvik
