// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as users type them into a host's text field or a --set, a table a
// kind of parameter, with the normalized value each gives or nothing. The
// controller's, the CLAP plug-in's and sorvik-render's tests read it.
#pragma once

#include "params/params.h"

#include <cmath>
#include <optional>
#include <vector>

namespace Sorvik::Testing {

struct TypedText {
    std::uint32_t tag;
    const char* text;
    std::optional<double> normalized;  // nothing: refused, the value unchanged
};

// Rate's normalized value of a rate in Hz: the exponent of 40 that takes
// 0.05 Hz there.
inline double rateAt(double hz) { return std::log(hz / 0.05) / std::log(40.0); }

// A number, with a point or a comma, then white space and the parameter's
// own unit in any case or nothing; a number beyond the range, an infinity
// among them, gives the nearest end.
inline const std::vector<TypedText> continuousTexts = {
    {Rate, "1.5 Hz", rateAt(1.5)},
    {Rate, "1,5 Hz", rateAt(1.5)},
    {Rate, " 1,5hz ", rateAt(1.5)},
    {Rate, "0.5 HZ", rateAt(0.5)},
    {Rate, "1.5 kHz", std::nullopt},
    {Rate, "0.5 Hz junk", std::nullopt},
    {Rate, "0.5 Hz Hz", std::nullopt},
    {Rate, "Hz", std::nullopt},
    {Rate, "1.000,5", std::nullopt},
    {Rate, "1,5,0", std::nullopt},
    {Rate, "1e308", 1.0},
    {Rate, "1e999 Hz", 1.0},
    {Rate, "-1e308", 0.0},
    {Rate, "inf", 1.0},
    {Rate, "Infinity Hz", 1.0},
    {Rate, "-inf", 0.0},
    {Rate, "nan", std::nullopt},
    {Rate, "-nan Hz", std::nullopt},
    {Pan, "-50 %", 0.25},
    {Pan, "-50,5%", 0.2475},
    {Pan, "50 %%", std::nullopt},
    {Pan, "50 dB", std::nullopt},
    {Pan, "1e400", 1.0},
    {Pan, "-inf %", 0.0},
    {Pan, "inf", 1.0},
    {Input, "+12 DB", 1.0},
    {Input, "-6 db", 0.5},
    {Input, "-6 dBFS", std::nullopt},
    {Slew, "50 MS", 1.0},
    {Slew, "0,5 ms", 0.0},
    {Slew, "5 s", std::nullopt},
    {Phase, "90 \xC2\xB0", 0.25},
    {Phase, "90deg", 0.25},
    {Phase, "180 DEG", 0.5},
    {Phase, "90 degrees", std::nullopt},
    {Mix, "50 %", 0.5},
    {Mix, "50 percent", std::nullopt},
};

// The first release's stepped parameters: a value name exactly as shown,
// or a plain number with nothing but white space after it.
inline const std::vector<TypedText> steppedTexts = {
    {Waveform, "Saw up", 1.0 / 3.0}, {Waveform, "2", 2.0 / 3.0}, {Waveform, "1,0 ", 1.0 / 3.0},
    {Waveform, "2 x", std::nullopt}, {Waveform, "inf", 1.0},     {Mode, "1", 0.5},
    {Mode, "1 LFO", std::nullopt},   {Range, "x10", 1.0},        {Range, "1e9", 1.0},
    {Range, "nan", std::nullopt},
};

// The lists take only their value names, trimmed and in any case; Bypass
// never refuses a text.
inline const std::vector<TypedText> namedTexts = {
    {Note, " 1/4t ", 10.0 / 17.0},  {Note, "2", std::nullopt}, {Sync, "tempo", 1.0}, {Retrigger, "PLAY", 0.5},
    {Retrigger, "1", std::nullopt}, {Bypass, "On", 1.0},       {Bypass, "1", 1.0},   {Bypass, "0.5 junk", 1.0},
    {Bypass, "junk", 0.0},
};

}  // namespace Sorvik::Testing
