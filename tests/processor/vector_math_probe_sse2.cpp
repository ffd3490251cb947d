#include "vector_math_probe.h"

#include "processor/simd_sse2.h"
#include "processor/pan_kernels.h"
#include "processor/vector_math.h"

namespace Sorvik::Testing {

namespace {

using S = Simd::Sse2;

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

VectorMathProbe sse2Probe() { return {"SSE2", expAll, logAll, powAll, powFromTableAll}; }

}  // namespace Sorvik::Testing
