// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/params.h"

#include <algorithm>
#include <cmath>

namespace Sorvik {

namespace {
// Rate is exponential: 0.05 Hz * 40^n.
constexpr double rateMinHz = 0.05;
constexpr double rateSpan = 40.0;
constexpr double lnRateSpan = 3.6888794541139363;
}  // namespace

const ParamSpec& specOf(std::uint32_t tag) { return Mini::specs[tag]; }

double clamp01(double v)
{
    if (!std::isfinite(v) || v < 0.0)
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

double nearest(double x) { return std::round(x); }

double snapToStep(std::uint32_t tag, double v)
{
    v = clamp01(v);
    const std::int32_t steps = specOf(tag).stepCount;
    if (steps == 0)
        return v;
    return nearest(v * steps) / steps;
}

int stepIndex(std::uint32_t tag, double v) { return static_cast<int>(nearest(clamp01(v) * specOf(tag).stepCount)); }

double normalizedToPlain(std::uint32_t tag, double v)
{
    if (!isTableTag(tag))
        return v;
    const double n = clamp01(v);
    if (tag == Rate)
        return rateMinHz * std::pow(rateSpan, n);
    const ParamSpec& row = specOf(tag);
    return (row.max - row.min) * n + row.min;
}

double plainToNormalized(std::uint32_t tag, double plain)
{
    if (!isTableTag(tag))
        return plain;
    // Limited to the range first: a plain value beyond it, however large,
    // or an infinity gives the nearest end, where the arithmetic would
    // overflow to an infinity that cleaning makes 0. NaN stays NaN, so 0.
    const ParamSpec& row = specOf(tag);
    plain = std::clamp(plain, row.min, row.max);
    if (tag == Rate)
        return clamp01(std::log(plain / rateMinHz) / lnRateSpan);
    return clamp01((plain - row.min) / (row.max - row.min));
}

}  // namespace Sorvik
