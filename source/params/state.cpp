// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/state.h"

#include "base/source/fstreamer.h"

#include <cmath>

namespace Sorvik {

using Steinberg::IBStreamer;
using Steinberg::int32;
using Steinberg::int64;

namespace {

using Fault = StateFault::Kind;

// Values are taken as stored, neither cleaned nor snapped; one that is not a
// normalized value at all spoils the blob.
std::optional<StateFault> readValues(IBStreamer& in, ParamValues& values, int first, int end, Fault cutShort)
{
    for (int tag = first; tag < end; ++tag) {
        double& v = values[static_cast<std::size_t>(tag)];
        if (!in.readDouble(v))
            return StateFault{cutShort};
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

// What follows the 96 bytes. Anything but our magic is not ours to read: the
// stream goes back to where it was, and the later parameters take their
// defaults, as in every blob saved before they existed.
std::optional<StateFault> readExtension(Steinberg::IBStream* stream, IBStreamer& in, ParamValues& values)
{
    for (int tag = baseParamCount; tag < kNumParams; ++tag)
        values[static_cast<std::size_t>(tag)] = Mini::specs[static_cast<std::size_t>(tag)].defaultNormalized;
    int64 start = 0;
    const bool known = stream->tell(&start) == Steinberg::kResultOk;
    int32 magic = 0;
    if (!in.readInt32(magic) || magic != extensionMagic) {
        if (known)
            stream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
        return std::nullopt;
    }
    int32 version = 0;
    if (!in.readInt32(version))
        return StateFault{Fault::ExtensionCutShort};
    if (version < 1 || version > extensionVersion)
        return StateFault{Fault::ExtensionOtherVersion, version};
    return readValues(in, values, baseParamCount, extensionEnd[version], Fault::ExtensionCutShort);
}

}  // namespace

std::optional<StateFault> readStateFault(Steinberg::IBStream* stream, ParamValues& values)
{
    if (!stream)
        return StateFault{Fault::NotOurs};
    IBStreamer in(stream, kLittleEndian);
    int32 magic = 0;
    if (!in.readInt32(magic) || magic != processorMagic)
        return StateFault{Fault::NotOurs};
    int32 version = 0;
    if (!in.readInt32(version))
        return StateFault{Fault::CutShort};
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
    IBStreamer in(stream, kLittleEndian);
    int32 magic = 0;
    if (!in.readInt32(magic))
        return AppearanceRead::Empty;
    int32 version = 0;
    int32 value = 0;
    if (!in.readInt32(version) || !in.readInt32(value))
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
