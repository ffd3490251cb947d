// SPDX-License-Identifier: GPL-3.0-or-later
#include "meta_info_xml.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <expat.h>

#include <cstring>
#include <memory>

namespace Sorvik::Presets::Testing {

using namespace Steinberg;

std::string metaInfoOf(const Bytes& file)
{
    auto stream = owned(new MemoryStream());
    stream->write(const_cast<std::uint8_t*>(file.data()), static_cast<int32>(file.size()), nullptr);
    Vst::PresetFile preset(stream);
    int32 size = 0;
    if (!preset.readChunkList() || !preset.readMetaInfo(nullptr, size))
        return {};
    std::string xml(static_cast<std::size_t>(size), '\0');
    if (!preset.readMetaInfo(xml.data(), size))
        return {};
    xml.resize(static_cast<std::size_t>(size));
    return xml;
}

namespace {

using Attributes = std::map<std::string, std::string>;

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    if (std::strcmp(name, "Attr") != 0)
        return;
    const XML_Char* id = nullptr;
    const XML_Char* value = nullptr;
    for (const XML_Char** a = attributes; *a; a += 2) {
        if (std::strcmp(a[0], "id") == 0)
            id = a[1];
        else if (std::strcmp(a[0], "value") == 0)
            value = a[1];
    }
    if (id && value)
        (*static_cast<Attributes*>(data))[id] = value;
}

}  // namespace

std::optional<Attributes> metaInfoAttributes(std::string_view xml)
{
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    Attributes attributes;
    XML_SetUserData(parser.get(), &attributes);
    XML_SetStartElementHandler(parser.get(), startElement);
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) != XML_STATUS_OK)
        return std::nullopt;
    return attributes;
}

}  // namespace Sorvik::Presets::Testing
