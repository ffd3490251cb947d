// SPDX-License-Identifier: GPL-3.0-or-later
#include "meta_info_xml.h"
#include "preset_file.h"

#include <gtest/gtest.h>

namespace Sorvik::Presets {
namespace {

// A name in any bytes, as a file name may hold it, must come out of a real
// XML parser as well-formed UTF-8: each maximal ill-formed part of a
// sequence as one U+FFFD, as Unicode recommends and decoders do.
TEST(XmlText, EveryPresetNameBecomesWellFormedUtf8)
{
    struct Case {
        const char* what;
        std::string name, parsed;
    } cases[] = {
        {"plain", "CHOP", "CHOP"},
        {"markup", "Tom & \"Jerry\" <1>'s", "Tom & \"Jerry\" <1>'s"},
        {"control characters", "a\tb\nc\x01", "a b c "},
        {"well-formed UTF-8 of every length", "Caf\xC3\xA9 \xE2\x98\x80 \xF0\x9F\x8E\xB9",
         "Caf\xC3\xA9 \xE2\x98\x80 \xF0\x9F\x8E\xB9"},
        {"Latin-1", "caf\xE9", "caf\uFFFD"},
        {"lone continuation byte", "\x80x", "\uFFFDx"},
        {"sequence cut at the end", "ab\xE2\x98", "ab\uFFFD"},
        {"sequence cut by ASCII", "\xF0\x9F\x8Ex", "\uFFFDx"},
        {"bytes never in UTF-8", "\xC0\xAF\xF5\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"no XML character", "\xEF\xBF\xBE\xEF\xBF\xBF", "\uFFFD\uFFFD"},
        {"a replacement character of its own", "\xEF\xBF\xBDx", "\uFFFDx"},
    };
    for (const Case& c : cases) {
        const std::string xml = metaInfo(c.name);
        const auto attributes = Testing::metaInfoAttributes(xml);
        ASSERT_TRUE(attributes) << c.what << ": not well-formed:\n" << xml;
        EXPECT_EQ(attributes->at("Name"), c.parsed) << c.what;
        EXPECT_EQ(attributes->at("PlugInName"), "Sorvik") << c.what;
    }
}

}  // namespace
}  // namespace Sorvik::Presets
