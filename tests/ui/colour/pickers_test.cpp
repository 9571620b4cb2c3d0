/*
 * Exercises the CMY and HLS colour picker controls built on the fixture's context. Typed values in
 * their fields are clamped to each channel's range, and gauges, bars and the wheel turn mouse
 * positions into values. Each control reports user changes through signals that QSignalSpy counts,
 * while SetColor changes the value without signalling, so the spies count only input. The HLS
 * control comes in a wheel kind and a bars kind, and both are checked against the same value
 * ranges.
 */
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/pickerparts.h"
#include "ui/colour/colourfixture.h"

#include <QSignalSpy>

namespace wc::test {
namespace {

class ColourPickerControls : public ColourWindowTest
{
protected:
    void SetUp() override
    {
        ColourWindowTest::SetUp();
        StartContext();
    }

    // Finds a child by object name; when none exists it records a non-fatal failure naming it and
    // returns the null pointer.
    template<class T>
    static T *Child(QWidget *parent, const char *name)
    {
        T *found = parent->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(ColourPickerControls, CmyFieldsClampTypedValuesAndGaugesFollowTheMouse)
{
    TLmCMY cmy(*context);
    QSignalSpy cyan(&cmy, &TLmCMY::OnCyanChange);
    QSignalSpy colour(&cmy, &TLmCMY::OnColorChange);
    cmy.SetColor(RGBQuad::FromRGB(200, 100, 50));
    // Each CMY channel is 255 minus its RGB channel: 255-200 = 55, 255-100 = 155, 255-50 = 205.
    EXPECT_EQ(cmy.Value(), (CMY {55, 155, 205}));
    EXPECT_EQ(cyan.count(), 0); // setters do not signal

    auto *edCyan = Child<TPickerField>(&cmy, "edCyan");
    // 300 is clamped to 255 and written back to the field; cyan 255 makes red 0, giving 0, 100,
    // 50, with one cyan signal and one colour signal.
    Enter(edCyan, QStringLiteral("300"));
    EXPECT_EQ(cmy.Cyan(), 255);
    EXPECT_EQ(edCyan->text(), QStringLiteral("255"));
    ASSERT_EQ(cyan.count(), 1);
    EXPECT_EQ(cyan.at(0).at(0).toInt(), 255);
    EXPECT_EQ(cmy.Color(), RGBQuad::FromRGB(0, 100, 50));
    ASSERT_EQ(colour.count(), 1);

    // An emptied field shows its value again and changes nothing.
    Enter(edCyan, QString());
    EXPECT_EQ(edCyan->text(), QStringLiteral("255"));
    EXPECT_EQ(cyan.count(), 1);

    auto *gauge = Child<TPickerGauge>(&cmy, "pbYellow");
    QSignalSpy yellow(&cmy, &TLmCMY::OnYellowChange);
    // At y 70 the gauge gives 127 and at its top edge 255, so the value rises toward the top; each
    // click signals once.
    QTest::mouseClick(gauge, Qt::LeftButton, {}, QPoint(10, 70));
    EXPECT_EQ(cmy.Yellow(), 127);
    EXPECT_EQ(Child<TPickerField>(&cmy, "edYellow")->text(), QStringLiteral("127"));
    QTest::mouseClick(gauge, Qt::LeftButton, {}, QPoint(10, 0));
    EXPECT_EQ(cmy.Yellow(), 255);
    EXPECT_EQ(yellow.count(), 2);
}

TEST_F(ColourPickerControls, HlsWheelPicksHueOnTheRingAndLightnessSaturationInTheTriangle)
{
    TLmHLS hls(*context, TLmHLS::Kind::Wheel);
    hls.SetColor(RGBQuad::FromRGB(255, 0, 0));
    // Pure red is hue 0, lightness 50, saturation 100.
    EXPECT_EQ(hls.Value(), (HlsValue {0, 50, 100}));
    hls.SetColor(RGBQuad::FromRGB(128, 128, 128)); // a grey keeps the hue shown
    EXPECT_EQ(hls.Hue(), 0);

    QSignalSpy hue(&hls, &TLmHLS::OnHueChange);
    QSignalSpy colour(&hls, &TLmHLS::OnColorChange);
    auto *wheel = Child<TPickerWheel>(&hls, "pbWheel");
    ASSERT_EQ(wheel->size(), QSize(140, 140));
    // The top of the ring stands for hue 90, not 0.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(70, 7)); // top of the ring
    EXPECT_EQ(hls.Hue(), 90);
    ASSERT_EQ(hue.count(), 1);
    // A click inside the triangle sets lightness and saturation together and keeps the hue from
    // the ring.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(84, 70)); // middle row, half way across
    EXPECT_EQ(hls.Lig(), 50);
    EXPECT_EQ(hls.Sat(), 50);
    EXPECT_EQ(hls.Hue(), 90);
    EXPECT_EQ(Child<TPickerField>(&hls, "edSat")->text(), QStringLiteral("50"));
    ASSERT_EQ(colour.count(), 2);
    // Two colour signals, one per click, and the last carries the RGB of hue 90, lightness 50,
    // saturation 50.
    EXPECT_EQ(colour.last().at(0).value<RGBQuad>(), HlsColour(HlsValue {90, 50, 50}));
    // Outside the wheel nothing happens.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(colour.count(), 2);

    // Hue is clamped to 359 and lightness to 100, even for a number far out of range, and the
    // wheel keeps the control's value.
    Enter(Child<TPickerField>(&hls, "edHue"), QStringLiteral("400"));
    EXPECT_EQ(hls.Hue(), 359);
    Enter(Child<TPickerField>(&hls, "edLig"), QStringLiteral("99999999"));
    EXPECT_EQ(hls.Lig(), 100);
    EXPECT_EQ(wheel->Value(), hls.Value());
}

TEST_F(ColourPickerControls, HlsBarsPickAlongTheirLength)
{
    // The bars kind has no wheel child at all.
    TLmHLS hls(*context, TLmHLS::Kind::Bars);
    EXPECT_EQ(hls.findChild<TPickerWheel *>(), nullptr);
    QSignalSpy lig(&hls, &TLmHLS::OnLigChange);
    // On the bars x 180 gives hue 359 and x 90 lightness 50; x -20, left of the bar, clamps
    // saturation to 0.
    QTest::mouseClick(Child<TPickerGauge>(&hls, "pbHue"), Qt::LeftButton, {}, QPoint(180, 5));
    EXPECT_EQ(hls.Hue(), 359);
    QTest::mouseClick(Child<TPickerGauge>(&hls, "pbLig"), Qt::LeftButton, {}, QPoint(90, 5));
    EXPECT_EQ(hls.Lig(), 50);
    EXPECT_EQ(lig.count(), 1);
    QTest::mouseClick(Child<TPickerGauge>(&hls, "pbSat"), Qt::LeftButton, {}, QPoint(-20, 5));
    EXPECT_EQ(hls.Sat(), 0);
    // Saturation 0 at lightness 50 is the grey 127, 127, 127, whatever the hue.
    EXPECT_EQ(hls.Color(), RGBQuad::FromRGB(127, 127, 127));
}

} // namespace
} // namespace wc::test
