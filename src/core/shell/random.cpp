/*
 * Wraps a 64-bit Mersenne Twister, seeded from the clock or a given number, to draw bounded
 * integers and unit reals.
 */
#include "shell/random.h"

#include <chrono>

namespace wc {

Random Random::FromClock()
{
    return Random(static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int32_t Random::Below(int32_t n)
{
    if (n <= 0)
        return 0;
    return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(0, n - 1)(m_engine));
}

double Random::Unit()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

} // namespace wc
