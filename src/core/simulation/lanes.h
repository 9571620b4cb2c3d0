#pragma once

// The processor's four-lane instructions, used where it has them: the simulation takes four values at
// once with them where each lane does exactly what the one-at-a-time code does, so results are the same to
// the bit with or without them.

#if defined(__x86_64__) && defined(__GNUC__)
#define WARPCRAFT_FOUR_LANES 1
#include <immintrin.h>

namespace wc {

// Whether this processor has the four-lane instructions.
inline bool ProcessorHasFourLanes()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

} // namespace wc
#endif
