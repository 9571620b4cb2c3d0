#pragma once

// The cube root the relaxation takes, without a call into the maths library.
//
// The relaxation's results must not move by a bit, so this is not a cheaper approximation: it is the
// computation the platform's maths library performs for a normal argument (reduction of |x| to [0.5, 1),
// a polynomial first guess, one rational correction step, the root of the power of two put back), written
// out so that the sweeps avoid the call and its two helper calls, and so that four roots can be taken at
// once. The first use checks it against the library on a few thousand arguments; where they differ (another
// library) every root is the library's own.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "simulation/lanes.h"

namespace wc {

namespace cuberoot_detail {

inline constexpr double kCbrt2 = 1.2599210498948731648; // 2^(1/3)
inline constexpr double kSqrCbrt2 = 1.5874010519681994748; // 2^(2/3)
inline constexpr double kFactor[5] = {1.0 / kSqrCbrt2, 1.0 / kCbrt2, 1.0, kCbrt2, kSqrCbrt2};
inline constexpr uint64_t kMantissa = 0x000fffffffffffffull;
inline constexpr uint64_t kHalfExponent = uint64_t(1022) << 52; // the exponent of [0.5, 1)

// The exponent field of a double: 0 for zero and subnormals, 0x7ff for infinities and NaN.
inline int ExponentField(double x)
{
    return static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7ff);
}

// The factor of 2^(xe mod 3 / 3) and the power of two 2^(xe / 3), both with C's truncating division.
inline double Factor(int xe)
{
    return kFactor[2 + xe % 3];
}
inline double PowerOfTwo(int xe)
{
    return std::bit_cast<double>(uint64_t(1023 + xe / 3) << 52);
}

// The root of m in [0.5, 1) without the factor and the power of two.
inline double Reduced(double xm, double factor)
{
    const double u
        = (0.354895765043919860
           + ((1.50819193781584896
               + ((-2.11499494167371287
                   + ((2.44693122563534430
                       + ((-1.83469277483613086 + (0.784932344976639262 - 0.145263899385486377 * xm) * xm) * xm))
                      * xm))
                  * xm))
              * xm));
    const double t2 = u * u * u;
    return u * (t2 + 2.0 * xm) / (2.0 * t2 + xm) * factor;
}

// The written-out root of a normal double.
inline double InlineCubeRoot(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int xe = ExponentField(x) - 1022;
    const double xm = std::bit_cast<double>((bits & kMantissa) | kHalfExponent);
    const double root = Reduced(xm, Factor(xe)) * PowerOfTwo(xe);
    return std::bit_cast<double>(std::bit_cast<uint64_t>(root) | (bits & 0x8000000000000000ull));
}

bool InlineMatchesLibrary();

} // namespace cuberoot_detail

// Whether the written-out root gives the library's results here (checked once).
inline bool CubeRootInline()
{
    static const bool matches = cuberoot_detail::InlineMatchesLibrary();
    return matches;
}

// std::cbrt(x), to the bit.
inline double CubeRoot(double x)
{
    using namespace cuberoot_detail;
    const int field = ExponentField(x);
    if (field == 0 || field == 0x7ff || !CubeRootInline())
        return std::cbrt(x);
    return InlineCubeRoot(x);
}

#if defined(WARPCRAFT_FOUR_LANES)
// Whether four roots may be taken at once: the processor has four-lane instructions and
// CubeRootInline() holds.
bool FourLanes();

namespace cuberoot_detail {

// The roots of the four lanes of x at once into *root, with the processor's four-lane instructions
// (only where FourLanes()); false, and nothing taken, when a lane is not a positive normal double.
__attribute__((target("avx"))) inline bool CubeRootFour(__m256d x, __m256d *root)
{
    alignas(32) double lanes[4], factor[4], power[4];
    _mm256_store_pd(lanes, x);
    for (int i = 0; i < 4; ++i) {
        const uint64_t bits = std::bit_cast<uint64_t>(lanes[i]);
        const int field = static_cast<int>(bits >> 52); // the sign bit included: a negative is refused
        if (field == 0 || field >= 0x7ff)
            return false;
        factor[i] = Factor(field - 1022);
        power[i] = PowerOfTwo(field - 1022);
    }
    const __m256d xm = _mm256_or_pd(_mm256_and_pd(x, _mm256_castsi256_pd(_mm256_set1_epi64x(int64_t(kMantissa)))),
                                    _mm256_castsi256_pd(_mm256_set1_epi64x(int64_t(kHalfExponent))));
    __m256d u = _mm256_sub_pd(_mm256_set1_pd(0.784932344976639262),
                              _mm256_mul_pd(_mm256_set1_pd(0.145263899385486377), xm));
    u = _mm256_add_pd(_mm256_set1_pd(-1.83469277483613086), _mm256_mul_pd(u, xm));
    u = _mm256_add_pd(_mm256_set1_pd(2.44693122563534430), _mm256_mul_pd(u, xm));
    u = _mm256_add_pd(_mm256_set1_pd(-2.11499494167371287), _mm256_mul_pd(u, xm));
    u = _mm256_add_pd(_mm256_set1_pd(1.50819193781584896), _mm256_mul_pd(u, xm));
    u = _mm256_add_pd(_mm256_set1_pd(0.354895765043919860), _mm256_mul_pd(u, xm));
    const __m256d t2 = _mm256_mul_pd(_mm256_mul_pd(u, u), u);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d ratio = _mm256_div_pd(_mm256_mul_pd(u, _mm256_add_pd(t2, _mm256_mul_pd(two, xm))),
                                        _mm256_add_pd(_mm256_mul_pd(two, t2), xm));
    *root = _mm256_mul_pd(_mm256_mul_pd(ratio, _mm256_load_pd(factor)), _mm256_load_pd(power));
    return true;
}

} // namespace cuberoot_detail
#endif

} // namespace wc
