/*
 * Converts between CMY and HLS picker values, plain colours, and positions on the CMY gauges and
 * the 140-pixel HLS wheel. Each conversion clamps its inputs first, so out-of-range values never
 * wrap. The wheel is drawn pixel by pixel through WheelPixel. Clicks are sorted by WheelPartAt and
 * then read by WheelHue or WheelLightnessSaturation. The marker functions follow the same formulas
 * in reverse, so a picked value is drawn close to where it was clicked.
 */
#include "colour/colourpickers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wc {

namespace {

// The ring is drawn for distances above 55 up to 70, but clicks count as the ring only from 56.
// The hue marker sits at 63, inside the ring.
constexpr double kRingInner = 55.0;
constexpr double kRingOuter = 70.0;
constexpr double kRingPick = 56.0;
constexpr double kMarkerRadius = 63.0;
// The triangle: rows 70 − 48 … 70 + 48, its left edge at column 42.
constexpr int kTriangleHalf = 48;
constexpr int kTriangleLeft = 42;
constexpr int kTriangleBottom = kWheelCentre + kTriangleHalf; // 118

double Distance(int x, int y)
{
    return std::hypot(double(x - kWheelCentre), double(y - kWheelCentre));
}

// Columns of the triangle right of its left edge in the rows 70 ± d.
int TriangleSpan(int d)
{
    // At the centre row (d = 0) the span is 72·7/4 − 42 = 84 columns. At d = 48 it is 24·7/4 − 42
    // = 0, so each corner row holds a single pixel.
    return (72 - d) * 7 / 4 - 42;
}

// The row width the picking uses at a height y.
int PickWidth(int y)
{
    // At y = 70 this gives 336/4 = 84, matching the drawn span. At |y − 70| = 48 it gives 0.
    return (336 - 7 * std::abs(y - kWheelCentre)) / 4;
}

} // namespace

int ClampCmyValue(int value)
{
    return std::clamp(value, 0, 255);
}

CMY ClampCmy(const CMY &cmy)
{
    return CMY {ClampCmyValue(cmy.cyan), ClampCmyValue(cmy.magenta), ClampCmyValue(cmy.yellow)};
}

// Clamps before subtracting, so the uint8_t casts only receive 0…255.
RGBQuad CmyColour(const CMY &cmy)
{
    const CMY c = ClampCmy(cmy);
    return RGBQuad::FromRGB(uint8_t(255 - c.cyan), uint8_t(255 - c.magenta), uint8_t(255 - c.yellow));
}

// y = 0 gives 255 and y = 140 gives 0. y = 70 gives 70·255/140 = 127 by integer division. Points
// beyond the gauge are clamped.
int CmyGaugeValue(int y)
{
    return ClampCmyValue((kCmyGaugeHeight - y) * 255 / kCmyGaugeHeight);
}

// The round trip is not exact: value 127 gives 140 − 127·140/255 = 140 − 69 = 71, one pixel below
// y = 70.
int CmyGaugeY(int value)
{
    return kCmyGaugeHeight - ClampCmyValue(value) * kCmyGaugeHeight / 255;
}

HlsValue ClampHls(const HlsValue &hls)
{
    return HlsValue {std::clamp(hls.hue, 0, 359), std::clamp(hls.lightness, 0, 100),
                     std::clamp(hls.saturation, 0, 100)};
}

HlsValue HlsOfColour(const RGBQuad &colour, int previousHue)
{
    double h = 0, l = 0, s = 0;
    RGBQUAD2HLS(colour, h, l, s);
    HlsValue out;
    out.lightness = int(l * 100 + 0.5);
    out.saturation = int(s * 100 + 0.5);
    // Either signal from RGBQUAD2HLS, zero saturation or the kGreyHue value, counts as grey.
    if (s == 0 || h == kGreyHue)
        out.hue = std::clamp(previousHue, 0, 359);
    else
        out.hue = int(h + 0.5) % 360;
    if (out.lightness == 0)
        out.saturation = 0;
    return ClampHls(out);
}

RGBQuad HlsColour(const HlsValue &hls)
{
    const HlsValue v = ClampHls(hls);
    return HLS2RGBQUAD(v.hue, v.lightness / 100.0, v.saturation / 100.0);
}

double WheelAngle(int x, int y)
{
    double a = std::atan2(double(kWheelCentre - y), double(x - kWheelCentre)) * 180.0 / std::numbers::pi;
    if (a < 0)
        a += 360.0;
    return a;
}

std::optional<RGBQuad> WheelPixel(int x, int y, int hue)
{
    // The triangle's corners reach into the ring; the triangle is drawn over it.
    const int d = std::abs(y - kWheelCentre);
    const int f = TriangleSpan(d);
    const int column = x - kTriangleLeft;
    // Saturation runs from 0 at the left edge to 1 at the row's last column. Lightness runs from 1
    // at the top row (y = 22) through 0.5 at the centre to 0 at the bottom row (y = 118).
    if (d <= kTriangleHalf && column >= 0 && column <= f) {
        const double saturation = f > 0 ? double(column) / f : 0.0;
        const double lightness = y >= kWheelCentre ? (kTriangleHalf - d) / 96.0 : (kTriangleHalf + d) / 96.0;
        return HLS2RGBQUAD(std::clamp(hue, 0, 359), lightness, saturation);
    }
    const double dist = Distance(x, y);
    // Ring pixels use full saturation and lightness 0.5 at the hue of their angle.
    if (dist > kRingInner && dist <= kRingOuter)
        return HLS2RGBQUAD(WheelAngle(x, y), 0.5, 1.0);
    return std::nullopt;
}

QImage RenderHlsWheel(int hue)
{
    QImage image(kWheelSize, kWheelSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < kWheelSize; ++y) {
        // Writes each scanline directly as QRgb, which matches the 32-bit ARGB format. Pixels with
        // no colour keep the transparent fill.
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWheelSize; ++x)
            if (const auto c = WheelPixel(x, y, hue))
                row[x] = qRgb(c->red, c->green, c->blue);
    }
    return image;
}

WheelPart WheelPartAt(int x, int y)
{
    const double dist = Distance(x, y);
    if (dist > kRingOuter)
        return WheelPart::None;
    // Everything closer than 56 counts as the triangle, including the blank area around it.
    // WheelLightnessSaturation clamps such points.
    return dist >= kRingPick ? WheelPart::Ring : WheelPart::Triangle;
}

int WheelHue(int x, int y)
{
    return int(WheelAngle(x, y)) % 360;
}

HlsValue WheelLightnessSaturation(int x, int y, const HlsValue &current)
{
    HlsValue out = current;
    // Example: a click at (84, 70) gives lightness 48·100/96 = 50 and saturation (84 − 42)·100/84
    // = 50.
    out.lightness = std::clamp((kTriangleBottom - y) * 100 / 96, 0, 100);
    const int w = PickWidth(y);
    out.saturation = w <= 3 ? 0 : std::clamp((x - kTriangleLeft) * 100 / w, 0, 100);
    return out;
}

QPoint WheelHueMarker(int hue)
{
    // Hue 0 lands at (133, 70) and hue 90 at (70, 7), because y grows downwards.
    const double a = std::clamp(hue, 0, 359) * std::numbers::pi / 180.0;
    return QPoint(int(std::lround(kWheelCentre + kMarkerRadius * std::cos(a))),
                  int(std::lround(kWheelCentre - kMarkerRadius * std::sin(a))));
}

QPoint WheelTriangleMarker(int lightness, int saturation)
{
    // Lightness 50 gives y = 118 − 48 = 70. There PickWidth is 84, so saturation 50 gives x = 42 +
    // 42 = 84, the same point the picking example reads.
    const int y = kTriangleBottom - int(std::lround(std::clamp(lightness, 0, 100) * 0.96));
    const int w = std::max(0, PickWidth(y));
    return QPoint(kTriangleLeft + int(std::lround(std::clamp(saturation, 0, 100) * w / 100.0)), y);
}

} // namespace wc
