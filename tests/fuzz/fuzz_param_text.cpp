// SPDX-License-Identifier: GPL-3.0-or-later
// Any text for any tag, both ways: parsing gives a normalized value in 0...1
// (one of a list's values for a list) or leaves the output alone, the meter
// takes no text, a decimal comma reads as a point and white space after a
// text changes nothing; every value has a short text.
#include "lasting_objects.h"
#include "params/params.h"

#include "pluginterfaces/base/ustring.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace Sorvik;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct Text {
    String128 units{};
};

Text withPoints(const String128 text)
{
    Text out;
    for (std::size_t i = 0; i < 128; ++i)
        out.units[i] = text[i] == u',' ? u'.' : text[i];
    return out;
}

Text withSpace(const String128 text, std::size_t length)
{
    Text out;
    std::memcpy(out.units, text, 128 * sizeof(TChar));
    out.units[length] = u' ';
    out.units[length + 1] = 0;
    return out;
}

// `text` gives the same answer and value as the text before it did.
bool sameReading(Controller& ctrl, ParamID tag, Text text, tresult result, double value)
{
    ParamValue out = 12345.0;
    const tresult again = ctrl.getParamValueByString(tag, text.units, out);
    return again == result && (result != kResultOk || out == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Controller* ctrl = &Fuzzing::lastingController();
    if (size < 1)
        return 0;
    const ParamID tags[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100, 14, 0xFFFFFFFF};
    const ParamID tag = tags[data[0] % (sizeof tags / sizeof tags[0])];
    ++data;
    --size;

    // The rest is UTF-16 text, at most 127 units, terminated.
    String128 text{};
    const std::size_t units = std::min<std::size_t>(size / 2, 127);
    std::memcpy(text, data, units * 2);
    text[units] = 0;

    const double sentinel = 12345.0;
    ParamValue out = sentinel;
    const tresult result = ctrl->getParamValueByString(tag, text, out);
    if (isTableTag(tag)) {
        if (result == kResultOk && !(out >= 0.0 && out <= 1.0))
            std::abort();
        if (result != kResultOk && out != sentinel)
            std::abort();
        // A list's text names one of its values, never a point between.
        const double steps = Mini::specs[tag].stepCount;
        if (isList(tag) && result == kResultOk && out != std::round(out * steps) / steps)
            std::abort();
        // Not for Bypass, whose numbers keep the first release's reading,
        // which stops at a comma, nor for the lists, whose names have points
        // ("1/2.") and no commas; a stepped parameter's exact names take no
        // space after them.
        if (tag != Bypass && !isList(tag) && !sameReading(*ctrl, tag, withPoints(text), result, out))
            std::abort();
        if (steps == 0 && units < 127 && !sameReading(*ctrl, tag, withSpace(text, units), result, out))
            std::abort();
    } else if (tag == ControlMeter && (result != kResultFalse || out != sentinel)) {
        std::abort();
    }

    if (size >= 8) {
        double v;
        std::memcpy(&v, data, 8);
        String128 shown{};
        if (ctrl->getParamStringByValue(tag, v, shown) == kResultOk && isTableTag(tag)) {
            char ascii[129] = {};
            UString(shown, 128).toAscii(ascii, 128);
            if (std::strlen(ascii) == 0 || std::strlen(ascii) > 63)
                std::abort();
        }
    }
    return 0;
}
