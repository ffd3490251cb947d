#include "processor/vector_level.h"

namespace Sorvik {

namespace {

VectorLevel detect()
{
    // Runs among the static constructors, possibly before the compiler's own
    // detection has.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? VectorLevel::Avx2 : VectorLevel::Sse2;
}

const VectorLevel supported = detect();
VectorLevel limit = VectorLevel::Avx2;

}  // namespace

VectorLevel vectorLevel() { return supported < limit ? supported : limit; }

void limitVectorLevel(VectorLevel highest) { limit = highest; }

}  // namespace Sorvik
