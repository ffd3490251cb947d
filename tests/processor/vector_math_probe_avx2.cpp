// Built for AVX2 like pan_law_avx2.cpp, and for the same reason everything
// but templates of the AVX2 policy comes in before the target switch.
#include "vector_math_probe.h"

#include "processor/pan_law.h"

#include <immintrin.h>

#include <array>
#include <cstdint>

#pragma GCC push_options
#pragma GCC target("avx2,fma")

#include "processor/simd_avx2.h"
#include "processor/pan_kernels.h"
#include "processor/vector_math.h"

namespace Sorvik::Testing {

namespace {

using S = Simd::Avx2;

void expAll(const double* z, double* out, int n)
{
    for (int k = 0; k < n; k += S::lanes)
        S::store(out + k, Simd::exp<S>(S::load(z + k)));
}

void logAll(const double* y, double* out, int n)
{
    for (int k = 0; k < n; k += S::lanes)
        S::store(out + k, Simd::log<S>(S::load(y + k)));
}

void powAll(const double* y, const double* e, double* out, int n)
{
    for (int k = 0; k < n; k += S::lanes)
        S::store(out + k, Simd::pow<S>(S::load(y + k), S::load(e + k)));
}

void powFromTableAll(const PowTable& table, const double* y, double* out, int n)
{
    for (int k = 0; k < n; k += S::lanes)
        S::store(out + k, Kernels::powFromTable<S>(table, S::load(y + k)));
}

}  // namespace

VectorMathProbe avx2Probe() { return {"AVX2", expAll, logAll, powAll, powFromTableAll}; }

}  // namespace Sorvik::Testing

#pragma GCC pop_options
