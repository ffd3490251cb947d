// SPDX-License-Identifier: GPL-3.0-or-later
// One double per register: the policy of simd_sse2.h cut down to a single
// lane, so that a formula written once over a policy also serves the code
// that runs one frame after the other. Plain arithmetic on double, which the
// compiler sees straight through; a mask is a bool. It offers only what such
// shared formulas use.
#pragma once

#include <cmath>

namespace Sorvik::Simd {

struct Scalar {
    using V = double;
    static constexpr int lanes = 1;

    static V splat(double v) { return v; }
    static V load(const double* p) { return *p; }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static V abs(V a) { return std::fabs(a); }
    // As the vector instructions do: b unless a is the smaller (the larger).
    static V min(V a, V b) { return a < b ? a : b; }
    static V max(V a, V b) { return a > b ? a : b; }

    static bool less(V a, V b) { return a < b; }
    static V select(bool mask, V a, V b) { return mask ? a : b; }
};

}  // namespace Sorvik::Simd
