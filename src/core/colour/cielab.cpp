/*
 * Converts one 8-bit screen colour to whole-number CIE L*a*b*. Each channel is made linear in
 * percent, the three are mixed to XYZ, adapted to the D50 white, passed through the Lab curve and
 * rounded.
 */
#include "colour/cielab.h"

#include <cmath>

namespace wc {

namespace {

// One channel made linear, in percent of full scale.
double LinearChannel(uint8_t value)
{
    double c = value / 255.0;
    c = c > 0.03928 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
    return c * 100.0;
}

double LabCurve(double t)
{
    // Below the threshold a straight line replaces the cube root, whose slope grows without bound
    // near zero; this keeps very dark colours stable.
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

int32_t Rounded(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

} // namespace

CieLab RgbToCieLab(uint8_t red, uint8_t green, uint8_t blue)
{
    const double r = LinearChannel(red);
    const double g = LinearChannel(green);
    const double b = LinearChannel(blue);

    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;

    const double x50 = 1.0479 * x + 0.0229 * y - 0.0502 * z;
    const double y50 = 0.0296 * x + 0.9904 * y - 0.0171 * z;
    const double z50 = -0.0092 * x + 0.0151 * y + 0.7519 * z;

    const double fx = LabCurve(x50 / 96.43);
    const double fy = LabCurve(y50 / 100.0);
    const double fz = LabCurve(z50 / 82.51);
    return CieLab {Rounded(116.0 * fy - 16.0), Rounded(500.0 * (fx - fy)), Rounded(200.0 * (fy - fz))};
}

} // namespace wc
