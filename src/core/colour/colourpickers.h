#pragma once

#include "colour/tclrutil.h"

#include <QImage>
#include <QPoint>

#include <optional>

namespace wc {

// Arithmetic of the CMY and HLS colour pickers (the palette window's panels and the picker controls).

// CMY: each value 0 to 255; typed values outside are clamped, never wrapped.
int ClampCmyValue(int value);
CMY ClampCmy(const CMY &cmy);
// The plain colour of a CMY value: (255 − C, 255 − M, 255 − Y).
RGBQuad CmyColour(const CMY &cmy);
inline constexpr int kCmyGaugeHeight = 140;
// The value a point at height y of a CMY gauge stands for: (140 − y) × 255 div 140, clamped to 0 … 255.
int CmyGaugeValue(int y);
// The inverse: the height at which a gauge shows a value.
int CmyGaugeY(int value);

// HLS in whole numbers: hue 0 to 359 degrees, lightness and saturation 0 to 100 percent.
struct HlsValue
{
    int hue = 0;
    int lightness = 0;
    int saturation = 0;
    friend bool operator==(const HlsValue &, const HlsValue &) = default;
};
// Typed values outside the ranges are clamped, never wrapped.
HlsValue ClampHls(const HlsValue &hls);
// A colour's HLS rounded to whole numbers (hue + 0.5, lightness × 100 + 0.5, saturation × 100 + 0.5).
// A grey keeps `previousHue`, and lightness 0 gives saturation 0. A hue that rounds up to 360 is 0.
HlsValue HlsOfColour(const RGBQuad &colour, int previousHue);
// The plain colour of an HLS value.
RGBQuad HlsColour(const HlsValue &hls);

// The HLS wheel: a 140 × 140 picture with the hue ring (distance above 55 and at most 70 from the
// centre (70, 70)) around a lightness/saturation triangle of the current hue.
inline constexpr int kWheelSize = 140;
inline constexpr int kWheelCentre = 70;
// The angle of a point in degrees, counter-clockwise from the positive x axis (y grows downwards), in
// 0 … 360.
double WheelAngle(int x, int y);
// The colour a wheel pixel shows for a hue, or nothing outside the ring and the triangle.
std::optional<RGBQuad> WheelPixel(int x, int y, int hue);
// The wheel picture for a hue: ARGB, transparent outside the ring and the triangle.
QImage RenderHlsWheel(int hue);

// What a click or drag on the wheel changes.
enum class WheelPart { None, Ring, Triangle };
// The part at a point: the ring at distance 56 … 70, the triangle below 56, nothing beyond 70.
WheelPart WheelPartAt(int x, int y);
// The hue of a ring point (0 … 359).
int WheelHue(int x, int y);
// Lightness (118 − y) × 100 div 96 and saturation (x − 42) × 100 div w with w = (336 − 7 |y − 70|) div 4
// (saturation 0 when w ≤ 3), both clamped to 0 … 100. Only these two fields of the result are set.
HlsValue WheelLightnessSaturation(int x, int y, const HlsValue &current);
// Where the markers are drawn: on the ring at radius 63 for the hue, in the triangle for lightness and
// saturation.
QPoint WheelHueMarker(int hue);
QPoint WheelTriangleMarker(int lightness, int saturation);

} // namespace wc
