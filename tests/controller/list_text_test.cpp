// SPDX-License-Identifier: GPL-3.0-or-later
// The lists (Sync, Note) as a host's text field and a command line type
// them: a name, trimmed and in any case, or nothing at all. Read as a number,
// "1/4t" would be index 1 of the list, the 2/1 note.
#include "controller/controller.h"
#include "params/params.h"
#include "params/utf8.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace Sorvik {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct ListText : ::testing::Test {
    void SetUp() override
    {
        ctrl = owned(new Controller());
        ASSERT_EQ(ctrl->initialize(nullptr), kResultOk);
    }
    void TearDown() override { ctrl->terminate(); }

    std::string shown(ParamID tag, double v)
    {
        String128 s{};
        EXPECT_EQ(ctrl->getParamStringByValue(tag, v, s), kResultOk);
        char text[3 * 128 + 1] = {};
        utf16ToUtf8(s, 128, text, sizeof text);
        return text;
    }

    tresult parse(ParamID tag, const std::string& input, double& out)
    {
        String128 s{};
        utf8ToUtf16(input.c_str(), s, 128);
        return ctrl->getParamValueByString(tag, s, out);
    }

    IPtr<Controller> ctrl;
};

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The names as the manual and the README list them, in index order.
struct List {
    ParamID tag;
    std::vector<std::string> names;
};
const List lists[] = {
    {Sync, {"Free", "Tempo"}},
    {Note,
     {"4/1", "2/1", "1/1.", "1/1", "1/1T", "1/2.", "1/2", "1/2T", "1/4.", "1/4", "1/4T", "1/8.", "1/8", "1/8T", "1/16.",
      "1/16", "1/16T", "1/32"}},
};

TEST_F(ListText, EveryNameBothWaysTrimmedAndInAnyCase)
{
    for (const List& list : lists) {
        const auto steps = static_cast<double>(list.names.size() - 1);
        ASSERT_EQ(Mini::specs[list.tag].stepCount, steps) << Mini::specs[list.tag].name;
        for (std::size_t i = 0; i < list.names.size(); ++i) {
            const std::string& name = list.names[i];
            const double value = static_cast<double>(i) / steps;
            EXPECT_EQ(shown(list.tag, value), name);
            for (const std::string& typed : {name, lower(name), " " + lower(name) + " ", "\t" + name + "\r\n"}) {
                double out = -1.0;
                EXPECT_EQ(parse(list.tag, typed, out), kResultOk) << "'" << typed << "'";
                EXPECT_EQ(out, value) << "'" << typed << "'";
            }
        }
    }
}

TEST_F(ListText, ATextThatNamesNoValueIsRefusedNotReadAsAnIndex)
{
    const struct {
        ParamID tag;
        const char* typed;
    } cases[] = {
        {Note, "1/7"},   {Note, "1/5"},  {Note, "1/64"}, {Note, "1"},      {Note, "3/4"},
        {Note, "17"},    {Note, "0"},    {Note, "1/4x"}, {Note, "1/4 T"},  {Note, "1/4TT"},
        {Note, "1 / 4"}, {Note, ""},     {Note, "   "},  {Note, "0x3"},    {Note, "1/4\xC2\xB0"},
        {Sync, "0"},     {Sync, "1"},    {Sync, "Temp"}, {Sync, "Tempo!"}, {Sync, "T empo"},
        {Sync, ""},      {Sync, "0.75"}, {Sync, "inf"},
    };
    for (const auto& c : cases) {
        double out = -1.0;
        EXPECT_EQ(parse(c.tag, c.typed, out), kResultFalse) << Mini::specs[c.tag].name << " '" << c.typed << "'";
        EXPECT_EQ(out, -1.0) << Mini::specs[c.tag].name << " '" << c.typed << "'";
    }
}

}  // namespace
}  // namespace Sorvik
