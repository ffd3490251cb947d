// SPDX-License-Identifier: GPL-3.0-or-later
#include "bad_preset_files.h"

#include "factory_presets.h"
#include "params/presets.h"
#include "params/state.h"
#include "support/blobs.h"
#include "support/streams.h"

#include <cstring>
#include <limits>

namespace Sorvik::Presets::Testing {

namespace {

using Sorvik::Testing::BlobStream;
using Sorvik::Testing::operator+;

void putLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A preset file around a given component blob, with the default look.
Bytes withComponent(const Bytes& component) { return presetFile(component, controllerBlob(0), "odd"); }

}  // namespace

Bytes processorBlob(const ParamValues& values)
{
    BlobStream stream;
    writeState(&stream, values);
    return stream.bytes();
}

Bytes controllerBlob(std::int32_t look)
{
    // "SORI" (least significant byte first), version 1, the look.
    Bytes blob = {'I', 'R', 'O', 'S', 1, 0, 0, 0, 0, 0, 0, 0};
    putLittleEndian(blob, 8, static_cast<std::uint32_t>(look), 4);
    return blob;
}

std::vector<ComponentState> refusedComponentStates()
{
    const Bytes chop = processorBlob(Mini::presets[2].values);
    const auto first = [&](std::size_t size) { return Bytes(chop.begin(), chop.begin() + static_cast<long>(size)); };
    const auto replaced = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        Bytes bytes = chop;
        putLittleEndian(bytes, at, value, width);
        return bytes;
    };
    const std::uint64_t aboveOne = 0x3FF0000000000001;
    return {
        {"short component state", first(95), "95 bytes, cut short: Sorvik's has at least 96"},
        {"magic alone", first(4), "4 bytes, cut short: Sorvik's has at least 96"},
        {"cut in the extension", first(183), "183 bytes: the extension after byte 96 is cut short"},
        {"version 3 cut after Width", first(168), "168 bytes: the extension after byte 96 is cut short"},
        {"version 3 cut after Mix", first(152), "152 bytes: the extension after byte 96 is cut short"},
        {"version 3 cut after Phase", first(128), "128 bytes: the extension after byte 96 is cut short"},
        {"extension magic alone", first(100), "100 bytes: the extension after byte 96 is cut short"},
        {"cut in the extension's magic", first(99), "99 bytes: the extension after byte 96 is cut short"},
        {"extension version", replaced(100, 4, 4), "extension is version 4; this Sorvik reads versions 1 to 3"},
        {"version 2 cut in Mix",
         [] {
             const Bytes motion = Sorvik::Testing::motionReleaseBlob(Mini::presets[2].values);
             return Bytes(motion.begin(), motion.end() - 1);
         }(),
         "151 bytes: the extension after byte 96 is cut short"},
        {"component magic", replaced(0, 0x534F5232, 4), "component state is not Sorvik's"},
        {"component version", first(4) + Bytes{2, 0, 0, 0}, "version 2; this Sorvik reads version 1"},
        {"value above 1", replaced(8, aboveOne, 8), "not a number from 0 to 1"},
        {"extension value above 1", replaced(104, aboveOne, 8), "not a number from 0 to 1"},
        {"Width above 1", replaced(160, aboveOne, 8), "not a number from 0 to 1"},
        {"Seed above 1", replaced(176, aboveOne, 8), "not a number from 0 to 1"},
    };
}

std::vector<ComponentState> loadableComponentStates()
{
    const Bytes chop = processorBlob(Mini::presets[2].values);
    const Bytes base(chop.begin(), chop.begin() + baseStateSize);
    return {
        {"as saved before the extension", base, ""},
        {"another extension after the 96 bytes", base + Bytes{'N', 'E', 'X', 'T'}, ""},
        {"three bytes after the 96 that are not the extension's", base + Bytes{'T', 'R', 'X'}, ""},
        {"a byte after the extension", chop + Bytes{0}, ""},
        {"as the tempo release saved it", Sorvik::Testing::tempoReleaseBlob(Mini::presets[2].values), ""},
        {"as the motion release saved it", Sorvik::Testing::motionReleaseBlob(Mini::presets[2].values), ""},
    };
}

std::vector<BadPresetFile> badPresetFiles()
{
    const Preset& chopPreset = Mini::presets[2];
    const Bytes good = factoryPresetFile(chopPreset);
    const std::size_t list = good.size() - 8 - 3 * 20;  // component, controller, meta info
    const std::size_t firstEntry = list + 8;
    const auto changed = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        Bytes bytes = good;
        putLittleEndian(bytes, at, value, width);
        return bytes;
    };
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    const Bytes chop = processorBlob(chopPreset.values);
    Bytes otherClass = good;
    std::memcpy(otherClass.data() + 8, "0123456789ABCDEF0123456789ABCDEF", 32);
    const auto farthest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

    std::vector<BadPresetFile> files = {
        {"empty", Bytes{}, "is truncated: 0 bytes"},
        {"another plug-in's", otherClass, "another plug-in (class 0123456789ABCDEF0123456789ABCDEF)"},
        {"wrong magic", changed(0, 0x32545356, 4), "not a VST 3 preset"},
        {"cut in the header", cut(30), "is truncated: 30 bytes"},
        {"cut in the data", cut(100), "chunk list should begin at byte"},
        {"cut in the chunk list", cut(good.size() - 7), "is truncated: its chunk list of 3 chunks"},
        {"list offset into the header", changed(40, 8, 8), "chunk list offset (8) points into the header"},
        {"no list marker", changed(list, 0x7473694D, 4), "no chunk list at byte"},
        {"no chunks", changed(list + 4, 0, 4), "claims 0 chunks"},
        {"chunk beyond the data", changed(firstEntry + 4, list, 8),
         "puts the 'Comp' chunk of 184 bytes at byte " + std::to_string(list)},
        {"chunk of negative size", changed(firstEntry + 12, ~0ull, 8), "'Comp' chunk of -1 bytes"},
        {"chunk at the last byte a file could have", changed(firstEntry + 4, farthest, 8),
         "'Comp' chunk of 184 bytes at byte 9223372036854775807, outside the data area"},
        {"no component chunk", changed(firstEntry, 0x676F7250, 4), "no component state"},
        {"controller state", presetFile(chop, controllerBlob(3), "odd"), "controller state is not Sorvik's"},
    };
    for (const ComponentState& state : refusedComponentStates())
        files.push_back({state.what, withComponent(state.blob), state.says});
    return files;
}

}  // namespace Sorvik::Presets::Testing
