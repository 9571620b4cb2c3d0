/*
 * Checks the pure helpers behind the colour pickers. These cover clamping of CMY values, the
 * mapping between a 140-pixel gauge and 0..255, HLS rounding and clamping, and the geometry of a
 * 140-pixel hue wheel. The wheel's ring picks the hue and its inner triangle picks lightness and
 * saturation. Drawing, markers and picking are checked on the same points, so a marker placed for
 * a value must pick back about that value.
 */
#include "colour/colourpickers.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(ColourPickers, CmyValuesAreClampedNotWrapped)
{
    EXPECT_EQ(ClampCmyValue(300), 255);
    EXPECT_EQ(ClampCmyValue(-4), 0);
    EXPECT_EQ(ClampCmyValue(77), 77);
    // CMY {300, -1, 55} clamps to (255, 0, 55), and each channel taken from 255 gives RGB (0, 255,
    // 200).
    const RGBQuad c = CmyColour(CMY {300, -1, 55});
    EXPECT_EQ(c, RGBQuad::FromRGB(0, 255, 200));
    // Gauges 140 pixels high.
    EXPECT_EQ(CmyGaugeValue(0), 255);
    EXPECT_EQ(CmyGaugeValue(140), 0);
    // The gauge maps 70 to 127.5 of 255, and 127.5 comes out as 127, not 128.
    EXPECT_EQ(CmyGaugeValue(70), 127);
    EXPECT_EQ(CmyGaugeValue(-30), 255);
    EXPECT_EQ(CmyGaugeValue(400), 0);
    // Gauge position and value are not exact inverses, so a round trip may drift by up to 2.
    for (int v : {0, 1, 100, 254, 255})
        EXPECT_NEAR(CmyGaugeValue(CmyGaugeY(v)), v, 2) << v;
}

TEST(ColourPickers, HlsOfAColourIsRoundedAndGreysKeepTheirHue)
{
    EXPECT_EQ(HlsOfColour(RGBQuad::FromRGB(255, 0, 0), 17), (HlsValue {0, 50, 100}));
    // A grey has no hue of its own, so the hue passed in, here 17, is kept.
    EXPECT_EQ(HlsOfColour(RGBQuad::FromRGB(128, 128, 128), 17), (HlsValue {17, 50, 0}));
    EXPECT_EQ(HlsOfColour(RGBQuad::FromRGB(0, 0, 0), 200), (HlsValue {200, 0, 0}));
    // A hue just below 360 rounds to 0, not to 360.
    EXPECT_EQ(HlsOfColour(RGBQuad::FromRGB(255, 0, 1), 0).hue, 0);
    // Hue clamps to 0..359, and lightness and saturation clamp to 0..100.
    EXPECT_EQ(ClampHls(HlsValue {400, -3, 101}), (HlsValue {359, 0, 100}));
    EXPECT_EQ(ClampHls(HlsValue {-1, 50, 50}), (HlsValue {0, 50, 50}));
    EXPECT_EQ(HlsColour(HlsValue {120, 50, 100}), RGBQuad::FromRGB(0, 255, 0));
    // Hue 999 and lightness 150 are clamped first, and lightness 100 then gives white whatever the
    // hue.
    EXPECT_EQ(HlsColour(HlsValue {999, 150, 0}), RGBQuad::FromRGB(255, 255, 255));
}

TEST(ColourPickers, WheelPickingAtAFewPoints)
{
    // The ring: angles counter-clockwise from the right, y growing downwards.
    EXPECT_EQ(WheelPartAt(133, 70), WheelPart::Ring);
    EXPECT_EQ(WheelHue(133, 70), 0);
    EXPECT_EQ(WheelHue(70, 7), 90);
    EXPECT_EQ(WheelHue(7, 70), 180);
    EXPECT_EQ(WheelHue(70, 133), 270);
    // Measured from the centre (70, 70), a distance of 56 is still ring and 55 is triangle. The
    // ring reaches out to 70, so x 140 is ring and 141 is outside.
    EXPECT_EQ(WheelPartAt(70 + 56, 70), WheelPart::Ring);
    EXPECT_EQ(WheelPartAt(70 + 55, 70), WheelPart::Triangle);
    EXPECT_EQ(WheelPartAt(0, 0), WheelPart::None);
    EXPECT_EQ(WheelPartAt(140, 70), WheelPart::Ring);
    EXPECT_EQ(WheelPartAt(141, 70), WheelPart::None);

    struct Case
    {
        int x, y, lightness, saturation;
    } const cases[] = {
        {42, 70, 50, 0}, // left edge, middle row
        {126, 70, 50, 100}, // right tip: w = 84
        {84, 70, 50, 50},   {42, 118, 0, 0}, {42, 22, 100, 0}, {20, 70, 50, 0}, // left of the triangle: clamped
        {60, 10, 100, 0}, // above: clamped, w ≤ 3 gives saturation 0
        {120, 140, 0, 0},
    };
    // Picking inside the triangle never changes the hue, which stays at the current 210.
    const HlsValue current {210, 1, 1};
    for (const Case &c : cases) {
        const HlsValue v = WheelLightnessSaturation(c.x, c.y, current);
        EXPECT_EQ(v.lightness, c.lightness) << c.x << "," << c.y;
        EXPECT_EQ(v.saturation, c.saturation) << c.x << "," << c.y;
        EXPECT_EQ(v.hue, 210);
    }
}

TEST(ColourPickers, WheelPictureAndMarkers)
{
    // The triangle is drawn for hue 120, while the ring shows every hue at full saturation.
    const QImage wheel = RenderHlsWheel(120);
    ASSERT_EQ(wheel.size(), QSize(kWheelSize, kWheelSize));
    EXPECT_EQ(wheel.pixel(133, 70), qRgb(255, 0, 0)); // hue 0 on the ring
    EXPECT_EQ(qAlpha(wheel.pixel(2, 2)), 0); // outside
    EXPECT_EQ(wheel.pixel(126, 70), qRgb(0, 255, 0)); // the triangle's tip: full saturation of hue 120
    EXPECT_EQ(wheel.pixel(70, 12), qRgb(127, 255, 0)); // the ring at 90 degrees
    EXPECT_EQ(wheel.pixel(42, 70), qRgb(127, 127, 127));
    EXPECT_EQ(wheel.pixel(42, 118), qRgb(0, 0, 0));
    EXPECT_EQ(wheel.pixel(42, 22), qRgb(255, 255, 255));
    // The triangle narrows to a single pixel at its bottom corner, so two pixels to the right is
    // already transparent.
    EXPECT_EQ(qAlpha(wheel.pixel(44, 118)), 0); // the bottom row is one pixel

    EXPECT_EQ(WheelHueMarker(0), QPoint(133, 70));
    EXPECT_EQ(WheelHueMarker(90), QPoint(70, 7));
    EXPECT_EQ(WheelTriangleMarker(50, 100), QPoint(126, 70));
    EXPECT_EQ(WheelTriangleMarker(0, 0), QPoint(42, 118));
    // A marker point picks back its own values.
    for (int l : {10, 50, 90})
        for (int s : {0, 50, 100}) {
            // Marker points are whole pixels, so picking back may be off by 2 in lightness and 3
            // in saturation.
            const QPoint m = WheelTriangleMarker(l, s);
            const HlsValue v = WheelLightnessSaturation(m.x(), m.y(), HlsValue {});
            EXPECT_NEAR(v.lightness, l, 2) << l << " " << s;
            EXPECT_NEAR(v.saturation, s, 3) << l << " " << s;
        }
}

} // namespace
} // namespace wc
