#include "simulation/cuberoot.h"

#include <initializer_list>

namespace wc {

namespace cuberoot_detail {

// The library's root of x, taken at run time: the compiler would otherwise work out a root of a value it
// can see (exactly rounded, which the library's is not always) and the comparison would be wrong.
double LibraryRoot(double x)
{
    volatile double argument = x;
    return std::cbrt(argument);
}

bool InlineMatchesLibrary()
{
    // Arguments spread over every exponent and the whole mantissa, of both signs, from a fixed sequence.
    volatile uint64_t seed = 0x243F6A8885A308D3ull;
    uint64_t state = seed;
    for (int i = 0; i < 4096; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t exponent = 1 + (state >> 33) % 2046;
        const uint64_t bits = (state & 0x800fffffffffffffull) | (exponent << 52);
        const double x = std::bit_cast<double>(bits);
        if (std::bit_cast<uint64_t>(InlineCubeRoot(x)) != std::bit_cast<uint64_t>(LibraryRoot(x)))
            return false;
    }
    for (double x : {1.0, 8.0, 27.0, 0.125, 2.0, 3.0, 0.5, 1e-300, 1e300})
        if (std::bit_cast<uint64_t>(InlineCubeRoot(x)) != std::bit_cast<uint64_t>(LibraryRoot(x)))
            return false;
    return true;
}

} // namespace cuberoot_detail

#if defined(WARPCRAFT_FOUR_LANES)
bool FourLanes()
{
    static const bool four = CubeRootInline() && ProcessorHasFourLanes();
    return four;
}
#endif

} // namespace wc
