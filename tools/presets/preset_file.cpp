// SPDX-License-Identifier: GPL-3.0-or-later
#include "preset_file.h"

#include "xml_text.h"

#include "module/factory_info.h"
#include "params/ids.h"
#include "params/state.h"
#include "whole_file.h"

#include "pluginterfaces/vst/vstpresetkeys.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Sorvik::Presets {

using namespace Steinberg;
using Vst::PresetFile;

namespace {

// The container's fixed parts, as PresetFile lays them out.
constexpr std::size_t headerSize = 4 + 4 + 32 + 8;
constexpr std::size_t classIdAt = 8;
constexpr std::size_t listOffsetAt = 40;
constexpr std::size_t listHeaderSize = 4 + 4;
constexpr std::size_t entrySize = 4 + 8 + 8;
constexpr std::int64_t maxEntries = 128;  // what PresetFile keeps

IPtr<MemoryStream> streamOf(const Bytes& bytes)
{
    auto stream = owned(new MemoryStream());
    if (!bytes.empty())
        stream->write(const_cast<std::uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), nullptr);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

// Little-endian, whatever the machine.
std::int64_t littleEndian(const Bytes& bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | bytes[at + i];
    if (width == 4)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

// Text from a file, safe to print on one line.
std::string printable(const Bytes& bytes, std::size_t at, std::size_t length)
{
    std::string text;
    for (std::size_t i = at; i < at + length && i < bytes.size(); ++i)
        text += std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '?';
    return text;
}

std::string processorClassText()
{
    char8 text[33] = {};
    processorID.toString(text);
    return text;
}

bool sameClass(const Bytes& file)
{
    const std::string ours = processorClassText();
    return std::equal(ours.begin(), ours.end(), file.begin() + classIdAt, [](char a, std::uint8_t b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(b);
    });
}

struct Chunk {
    std::string id;
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

// Header, class and chunk list; fills `chunks` as it goes.
std::optional<std::string> checkContainer(const Bytes& file, std::vector<Chunk>& chunks)
{
    const auto size = static_cast<std::int64_t>(file.size());
    if (file.size() < headerSize)
        return "is truncated: " + std::to_string(size) + " bytes, less than the 48 of a VST 3 preset's header";
    if (std::memcmp(file.data(), "VST3", 4) != 0)
        return std::string("is not a VST 3 preset (it does not begin with 'VST3')");
    if (!sameClass(file))
        return "is a preset of another plug-in (class " + printable(file, classIdAt, 32) + "), not of Sorvik (" +
               processorClassText() + ")";
    const std::int64_t list = littleEndian(file, listOffsetAt, 8);
    if (list < static_cast<std::int64_t>(headerSize))
        return "is damaged: its chunk list offset (" + std::to_string(list) + ") points into the header";
    if (list > size - static_cast<std::int64_t>(listHeaderSize))
        return "is truncated: its chunk list should begin at byte " + std::to_string(list) + ", and the file has " +
               std::to_string(size) + " bytes";
    if (std::memcmp(file.data() + list, "List", 4) != 0)
        return "is damaged: there is no chunk list at byte " + std::to_string(list);
    const std::int64_t count = littleEndian(file, static_cast<std::size_t>(list) + 4, 4);
    if (count < 1 || count > maxEntries)
        return "is damaged: its chunk list claims " + std::to_string(count) + " chunks";
    const std::int64_t listEnd =
        list + static_cast<std::int64_t>(listHeaderSize) + static_cast<std::int64_t>(entrySize) * count;
    if (listEnd > size)
        return "is truncated: its chunk list of " + std::to_string(count) + " chunks ends at byte " +
               std::to_string(listEnd) + ", and the file has " + std::to_string(size) + " bytes";
    for (std::int64_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(list) + listHeaderSize + static_cast<std::size_t>(i) * entrySize;
        Chunk chunk{printable(file, at, 4), littleEndian(file, at + 4, 8), littleEndian(file, at + 12, 8)};
        if (chunk.offset < static_cast<std::int64_t>(headerSize) || chunk.size < 0 || chunk.size > list ||
            chunk.offset > list - chunk.size)
            // Offset and size as the file gives them: their sum may not fit.
            return "is damaged: its chunk list puts the '" + chunk.id + "' chunk of " + std::to_string(chunk.size) +
                   " bytes at byte " + std::to_string(chunk.offset) + ", outside the data area (bytes " +
                   std::to_string(headerSize) + " to " + std::to_string(list) + ")";
        chunks.push_back(chunk);
    }
    return std::nullopt;
}

const Chunk* findChunk(const std::vector<Chunk>& chunks, Vst::ChunkType type)
{
    const std::string id(Vst::getChunkID(type), 4);
    const auto it = std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.id == id; });
    return it == chunks.end() ? nullptr : &*it;
}

Bytes bytesOf(const Bytes& file, const Chunk& chunk)
{
    const auto begin = file.begin() + chunk.offset;
    return Bytes(begin, begin + chunk.size);
}

std::string versionsRead(std::int32_t newest)
{
    return newest == 1 ? "version 1" : "versions 1 to " + std::to_string(newest);
}

// Through the processor's own reader, so that the check and the plug-in
// cannot disagree; only the words are the checker's.
std::optional<std::string> checkComponentState(const Bytes& blob)
{
    ParamValues values{};
    const auto fault = readStateFault(streamOf(blob), values);
    if (!fault)
        return std::nullopt;
    const std::string size = std::to_string(blob.size());
    switch (fault->kind) {
    case StateFault::NotOurs:
        return std::string("its component state is not Sorvik's (it does not begin with 'SOR1')");
    case StateFault::OtherVersion:
        return "its component state is version " + std::to_string(fault->version) + "; this Sorvik reads " +
               versionsRead(stateVersion);
    case StateFault::CutShort:
        return "its component state is " + size + " bytes, cut short: Sorvik's has at least " +
               std::to_string(baseStateSize);
    case StateFault::NotNormalized:
        break;
    case StateFault::ExtensionCutShort:
        return "its component state is " + size + " bytes: the extension after byte " + std::to_string(baseStateSize) +
               " is cut short";
    case StateFault::ExtensionOtherVersion:
        return "its component state's extension is version " + std::to_string(fault->version) + "; this Sorvik reads " +
               versionsRead(extensionVersion);
    case StateFault::ReadFailed:
        return std::string("its component state could not be read");
    }
    return std::string("its component state holds a value that is not a number from 0 to 1");
}

std::optional<std::string> checkControllerState(const Bytes& blob)
{
    std::int32_t appearance = 0;
    if (readAppearance(streamOf(blob), appearance) == AppearanceRead::Rejected)
        return std::string("its controller state is not Sorvik's (a 'SORI' blob with a look from 0 to ") +
               std::to_string(appearanceCount - 1) + ")";
    return std::nullopt;
}

std::string attribute(std::string_view id, std::string_view value, bool fixed)
{
    return "\t<Attr id=\"" + std::string(id) + "\" value=\"" + xmlAttributeText(value) + "\" type=\"string\"" +
           (fixed ? " flags=\"writeProtected\"" : "") + "/>\n";
}

}  // namespace

std::string metaInfo(std::string_view presetName)
{
    using namespace Vst::PresetAttributes;
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaInfo>\n" + attribute("MediaType", "VstPreset", true) +
           attribute(kPlugInName, processorName, true) + attribute(kPlugInCategory, processorSubCategories, true) +
           attribute(kName, presetName, false) + "</MetaInfo>\n";
}

Bytes presetFile(const Bytes& component, const Bytes& controller, std::string_view presetName)
{
    auto file = owned(new MemoryStream());
    const std::string xml = metaInfo(presetName);
    const IPtr<MemoryStream> controllerStream = controller.empty() ? nullptr : streamOf(controller);
    if (!PresetFile::savePreset(file, processorID, streamOf(component), controllerStream, xml.c_str(),
                                static_cast<int32>(xml.size())))
        return {};
    const auto* data = reinterpret_cast<const std::uint8_t*>(file->getData());
    return Bytes(data, data + file->getSize());
}

std::optional<std::string> checkPresetFile(const Bytes& file)
{
    std::vector<Chunk> chunks;
    if (auto wrong = checkContainer(file, chunks))
        return wrong;
    const Chunk* component = findChunk(chunks, Vst::kComponentState);
    if (!component)
        return std::string("has no component state (no 'Comp' chunk)");
    if (auto wrong = checkComponentState(bytesOf(file, *component)))
        return wrong;
    if (const Chunk* controller = findChunk(chunks, Vst::kControllerState))
        return checkControllerState(bytesOf(file, *controller));
    return std::nullopt;
}

std::optional<PresetStates> presetStates(const Bytes& file, std::string& error)
{
    if (auto wrong = checkPresetFile(file)) {
        error = *wrong;
        return std::nullopt;
    }
    std::vector<Chunk> chunks;
    checkContainer(file, chunks);
    PresetStates states{bytesOf(file, *findChunk(chunks, Vst::kComponentState)), {}};
    if (const Chunk* controller = findChunk(chunks, Vst::kControllerState))
        states.controller = bytesOf(file, *controller);
    return states;
}

std::optional<Bytes> readFile(const std::string& path, std::string& error)
{
    return Render::readWholeFile(path, maxFileSize, "preset", error);
}

std::optional<std::string> loadPresetFile(const Bytes& file, Vst::IComponent* component,
                                          Vst::IEditController* controller)
{
    PresetFile preset(streamOf(file));
    if (!preset.readChunkList())
        return std::string("the SDK's preset reader does not take it");
    if (!preset.restoreComponentState(component))
        return std::string("the plug-in refuses its component state");
    if (!preset.restoreComponentState(controller))
        return std::string("the plug-in's controller refuses its component state");
    if (preset.contains(Vst::kControllerState) && !preset.restoreControllerState(controller))
        return std::string("the plug-in's controller refuses its controller state");
    return std::nullopt;
}

}  // namespace Sorvik::Presets
