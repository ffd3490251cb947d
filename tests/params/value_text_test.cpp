// SPDX-License-Identifier: GPL-3.0-or-later
// The formatter's numbers against exact arithmetic: the binary plain value
// written out with two decimals, halves to even, as "%.2f" gives in the C
// locale on glibc; the same bytes on every platform.
#include "params/params.h"
#include "params/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Sorvik {
namespace {

__extension__ typedef __int128 Int128;

// `x` with two decimals from its exact value m * 2^e, in 128-bit integers.
std::string exactTwoDecimals(double x)
{
    int e = 0;
    const double fraction = std::frexp(std::fabs(x), &e);
    const auto m = static_cast<Int128>(std::ldexp(fraction, 53));  // |x| = m * 2^(e - 53), exactly
    e -= 53;
    Int128 hundredths = 0;
    if (e >= 0) {
        hundredths = m * 100 << e;
    } else if (e > -120) {
        const Int128 divisor = static_cast<Int128>(1) << -e;
        hundredths = m * 100 / divisor;
        const Int128 twiceRest = 2 * (m * 100 % divisor);
        if (twiceRest > divisor || (twiceRest == divisor && hundredths % 2 == 1))
            ++hundredths;
    }
    const auto whole = static_cast<long long>(hundredths / 100);
    const auto cents = static_cast<int>(hundredths % 100);
    return std::string(std::signbit(x) ? "-" : "") + std::to_string(whole) + "." + (cents < 10 ? "0" : "") +
           std::to_string(cents);
}

std::string shown(std::uint32_t tag, double normalized) { return formatValue(tag, normalized).data(); }

TEST(ValueText, NumbersAreTheExactValueRoundedHalfToEven)
{
    for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag) {
        const ParamSpec& row = Mini::specs[tag];
        if (row.stepCount != 0)
            continue;
        for (int i = 0; i <= 4096; ++i) {
            const double n = i / 4096.0;
            const std::string unit = std::string(" ") + row.unit;
            EXPECT_EQ(shown(tag, n), exactTwoDecimals(normalizedToPlain(tag, n)) + unit) << row.name << " " << n;
        }
    }
}

// Plain values that lie exactly halfway between two hundredths, and a
// negative value that rounds to zero.
TEST(ValueText, HalvesGoToTheEvenHundredth)
{
    struct Case {
        std::uint32_t tag;
        double normalized;
        const char* text;
    } cases[] = {
        {Pan, 0.500625, "0.12 %"},
        {Depth, 0.00125, "0.12 %"},
        {Depth, 0.00375, "0.38 %"},
        {Pan, 99.999 / 200, "-0.00 %"},
        {Phase, 0.125 / 360, "0.12 \xC2\xB0"},
        {ControlMeter, 1.0 / 32, "0.0312"},
        {ControlMeter, 3.0 / 32, "0.0938"},
        {ControlMeter, -1.0, "0.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.tag, c.normalized), c.text) << c.tag << " " << c.normalized;
        if (c.tag != ControlMeter) {
            EXPECT_EQ(shown(c.tag, c.normalized),
                      exactTwoDecimals(normalizedToPlain(c.tag, c.normalized)) + " " + Mini::specs[c.tag].unit);
        }
    }
}

}  // namespace
}  // namespace Sorvik
