#pragma once

#include <cstdint>

namespace wc {

// A colour in CIE L*a*b* as whole numbers.
struct CieLab
{
    int32_t L = 0;
    int32_t a = 0;
    int32_t b = 0;

    friend bool operator==(const CieLab &, const CieLab &) = default;
};

// CIE L*a*b* of a screen colour (red, green, blue 0..255) under the D50 white, as the production
// server expects it: the sRGB channels made linear (a channel up to 0.03928 of full scale is divided
// by 12.92, above it raised to the power 2.4 after adding 0.055 and dividing by 1.055), converted to
// XYZ, adapted from D65 to D50 by the Bradford matrix and then to L*, a*, b* against the white
// (96.43, 100, 82.51). Each value is rounded half away from zero. White gives 100/0/0, black 0/0/0.
CieLab RgbToCieLab(uint8_t red, uint8_t green, uint8_t blue);

} // namespace wc
