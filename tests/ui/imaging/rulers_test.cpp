/*
 * Tests the single-strip ruler TRuler and the two-strip chart ruler TLmRuler2D as real widgets.
 * Most tests build a ruler, grab it into an image, and probe single pixels with Dark to find where
 * each tick starts and stops. Other tests send synthetic mouse events and count the signals that
 * come back. PaintCounter is installed as an event filter to count paint events, and processEvents
 * flushes pending updates so repaints can be compared before and after a setter. The expected
 * pixel positions are worked out from the strip thickness and the tick spacing, as traced beside
 * each check.
 */
#include "imaging/lmruler2d.h"
#include "imaging/rulers.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace wc {
namespace {

// A pixel counts as drawn when its grey level is below 100 of 255, so light background or
// anti-aliased edge pixels read as empty.
bool Dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 100;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Only counts paints, so the widget still handles every event itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint reach the widget, so counting never suppresses drawing.
        return false;
    }
};

// Sends the press and the release straight to the widget instead of queueing them, so any signal
// they trigger has already run when Click returns.
void Click(QWidget &widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    // At the release the buttons still held are NoButton, while the button that changed is
    // LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST(Ruler, StartsWithItsDefaults)
{
    TRuler ruler;
    EXPECT_EQ(ruler.size(), QSize(200, 20));
    EXPECT_EQ(ruler.Orientations(), RulerOrientation::soRHori);
    EXPECT_EQ(ruler.DPI(), 160);
    EXPECT_EQ(ruler.Zoom(), 1.0);
    EXPECT_EQ(ruler.Start(), 0);
    EXPECT_EQ(ruler.AUnit(), RulerUnit::uDot);

    TLmRuler2D ruler2d;
    EXPECT_EQ(ruler2d.size(), QSize(200, 200));
    EXPECT_EQ(ruler2d.DPI(), 160);
    EXPECT_EQ(ruler2d.CoordinateSystem(), RulerCoordinateSystem::csTopLeft);
    EXPECT_EQ(ruler2d.Thick(), 24);
    EXPECT_EQ(ruler2d.AUnit(), RulerUnit::uDot);
    EXPECT_TRUE(ruler2d.Degree());
    EXPECT_EQ(ruler2d.StartX(), 0);
    EXPECT_EQ(ruler2d.StartY(), 0);
}

// Setters called with a value the ruler already has must not schedule a repaint; a different value
// must schedule one.
TEST(Ruler, SettersRepaintOnlyWhenTheValueChanges)
{
    TLmRuler2D ruler;
    PaintCounter counter;
    ruler.installEventFilter(&counter);
    ruler.show();
    QApplication::processEvents();
    // Later paint counts are compared with this baseline, because showing the widget paints it an
    // unknown number of times.
    const int first = counter.paints;
    // Without an initial paint, the equality check after the no-op setters would prove nothing.
    ASSERT_GT(first, 0);
    // Thick 24, DPI 160 and StartX 0 are the defaults checked in the first test, so these three
    // calls change nothing.
    ruler.SetThick(24);
    ruler.SetDPI(160);
    ruler.SetStartX(0);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, first);
    ruler.SetStartX(40);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, first);
    EXPECT_EQ(ruler.StartX(), 40);
}

TEST(Ruler, SingleStripDrawsTicksOfThreeLengths)
{
    TRuler ruler;
    // 200 by 20 pixels with the default dot unit and zoom 1, which gives ticks 10 pixels apart.
    ruler.resize(200, 20);
    const QImage image = ruler.grab().toImage();
    EXPECT_TRUE(Dark(image, 0, 5)); // level 0 crosses the strip
    EXPECT_TRUE(Dark(image, 50, 12)); // the half tick reaches half-way (20 × 2 / 4 = 10)
    // Above the half tick's end at y = 10, the pixel stays light.
    EXPECT_FALSE(Dark(image, 50, 6));
    EXPECT_TRUE(Dark(image, 40, 17)); // a small tick a quarter (20 × 3 / 4 = 15)
    // The quarter tick ends at y = 15, so y = 12 is light in column 40 even though it is dark in
    // column 50.
    EXPECT_FALSE(Dark(image, 40, 12));
    EXPECT_TRUE(Dark(image, 120, 19)); // the black bottom edge

    ruler.SetOrientations(RulerOrientation::soBVert);
    ruler.resize(20, 200);
    const QImage vertical = ruler.grab().toImage();
    // In soBVert, level 0 is the bottom row, and tick n lies n × 10 pixels above it.
    EXPECT_TRUE(Dark(vertical, 5, 199)); // counting starts at the bottom
    EXPECT_TRUE(Dark(vertical, 12, 199 - 50));
    EXPECT_FALSE(Dark(vertical, 6, 199 - 50));
}

TEST(Ruler, ChartRulerDrawsStripsAtTheBottomAndRight)
{
    TLmRuler2D ruler;
    ruler.resize(300, 200);
    ruler.SetCoordinateSystem(RulerCoordinateSystem::csBottomRight);
    ruler.SetUnit(RulerUnit::uInch);
    ruler.SetThick(28);
    ruler.SetDPI(20);
    // Thick 28 in a 300 by 200 widget: the bottom strip starts at y = 200 − 28 = 172 and stops
    // short of the right strip at x = 300 − 28 = 272; the right strip spans x 272 to 299 and y 0
    // to 171.
    EXPECT_EQ(ruler.HorizontalStrip(), QRect(0, 172, 272, 28));
    EXPECT_EQ(ruler.VerticalStrip(), QRect(272, 0, 28, 172));

    QImage image = ruler.grab().toImage();
    // Tick 5 of the bottom strip, 12 pixels left of the right end (x = 271 - 12), is a small tick: from
    // the inner edge (y = 172) to 2 × (28 / 3) = 18 pixels from the outer edge.
    EXPECT_TRUE(Dark(image, 259, 175));
    // Still inside the small tick, just before its end.
    EXPECT_TRUE(Dark(image, 259, 181));
    // Past the end of the small tick, towards the outer edge.
    EXPECT_FALSE(Dark(image, 259, 184));
    // The column beside the tick is light, so the tick is one pixel wide.
    EXPECT_FALSE(Dark(image, 258, 175));
    // Tick 5 of the right strip, 12 pixels above its lower end (y = 171 - 12).
    EXPECT_TRUE(Dark(image, 275, 159));
    // Past the end of the right strip's tick, towards its outer edge.
    EXPECT_FALSE(Dark(image, 284, 159));
    // The corner stays the control colour.
    EXPECT_NE(image.pixel(290, 190), qRgb(255, 255, 255));
    // Inside the bottom strip, away from any tick, the background is pure white, while the corner
    // square above keeps a different colour.
    EXPECT_EQ(image.pixel(100, 180), qRgb(255, 255, 255));

    // With Degree off, no ticks are drawn, so the pixels that were dark before turn light.
    ruler.SetDegree(false);
    image = ruler.grab().toImage();
    EXPECT_FALSE(Dark(image, 259, 175));
    EXPECT_FALSE(Dark(image, 275, 159));
}

TEST(Ruler, FourDigitLabelsFitTheStrip)
{
    QFont font;
    font.setPixelSize(14);
    // The font is made smaller until the widest label, here "4990", fits in 26 pixels.
    const QFont fitted = FontFitting(font, {QStringLiteral("80"), QStringLiteral("4990")}, 26);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(QStringLiteral("4990")), 26);
    // The 14-pixel font did not fit, so the fitted size is smaller.
    EXPECT_LT(QFontInfo(fitted).pixelSize(), 14);
    // Short labels keep the font as it is.
    EXPECT_EQ(FontFitting(font, {QStringLiteral("80")}, 26), font);
}

// All three systems use a 200 by 200 widget with the default thickness of 24, so each strip's
// first column lies just past the other strip.
TEST(Ruler, EveryCoordinateSystemCountsFromItsOrigin)
{
    // Dots at zoom 1: a tick every 10 pixels; tick 5, 50 pixels from each strip's origin, is the half
    // tick and reaches 2 × (24 / 4) = 12 pixels from the outer edge.
    struct Case
    {
        RulerCoordinateSystem system;
        QPoint horizontalTick; // on tick 5 of the horizontal strip, 3 pixels from the tick's end
        QPoint horizontalBeyond; // on its line, 3 pixels beyond the end
        QPoint verticalTick;
        QPoint verticalBeyond;
    };
    // In csTopLeft the horizontal strip starts after the 24-pixel vertical strip, so tick 5 is at
    // x = 24 + 50 = 74. Its end, at y = 12, is probed at 15 (on the tick) and at 9 (beyond it). In
    // csBottomRight, counting leftwards from x = 175, the strip's last column, gives 175 − 50 =
    // 125.
    const Case cases[] = {
        {RulerCoordinateSystem::csTopLeft, {74, 15}, {74, 9}, {15, 74}, {9, 74}},
        {RulerCoordinateSystem::csBottomLeft, {74, 184}, {74, 190}, {15, 125}, {9, 125}},
        {RulerCoordinateSystem::csBottomRight, {125, 184}, {125, 190}, {184, 125}, {190, 125}},
    };
    for (const Case &c : cases) {
        TLmRuler2D ruler;
        ruler.resize(200, 200);
        ruler.SetCoordinateSystem(c.system);
        const QImage image = ruler.grab().toImage();
        // One pixel to the side of the horizontal tick, and one pixel below the vertical tick,
        // must be light, so each tick is a single line.
        const QPoint side(1, 0);
        const QPoint below(0, 1);
        // Streaming the case's system into the failure message shows which case failed.
        EXPECT_TRUE(Dark(image, c.horizontalTick.x(), c.horizontalTick.y())) << int(c.system);
        EXPECT_FALSE(Dark(image, c.horizontalBeyond.x(), c.horizontalBeyond.y())) << int(c.system);
        EXPECT_FALSE(Dark(image, (c.horizontalTick + side).x(), c.horizontalTick.y())) << int(c.system);
        EXPECT_TRUE(Dark(image, c.verticalTick.x(), c.verticalTick.y())) << int(c.system);
        EXPECT_FALSE(Dark(image, c.verticalBeyond.x(), c.verticalBeyond.y())) << int(c.system);
        EXPECT_FALSE(Dark(image, c.verticalTick.x(), (c.verticalTick + below).y())) << int(c.system);
    }
}

TEST(Ruler, PressesAndClicksAreSignalled)
{
    TLmRuler2D ruler;
    int downs = 0;
    int clicks = 0;
    // The lambda checks that mouseDown carries the press position in widget coordinates.
    QObject::connect(&ruler, &TLmRuler2D::mouseDown, [&](QMouseEvent *event) {
        ++downs;
        EXPECT_EQ(event->position().toPoint(), QPoint(30, 5));
    });
    QObject::connect(&ruler, &TLmRuler2D::clicked, [&] { ++clicks; });
    // One press and release together give exactly one mouseDown and one clicked.
    Click(ruler, QPoint(30, 5));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);

    TRuler single;
    int singleClicks = 0;
    QObject::connect(&single, &TRuler::clicked, [&] { ++singleClicks; });
    Click(single, QPoint(3, 3));
    EXPECT_EQ(singleClicks, 1);
}

} // namespace
} // namespace wc
