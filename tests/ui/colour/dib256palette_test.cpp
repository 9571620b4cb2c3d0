#include "colour/dib256s.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace wc {
namespace {

// The palette window's control: 7 × 4 squares of 20 pixels, inner margin 2.
class PaletteControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < TPalette::kSize; ++i)
            palette.SetNormal(i, uint8_t(i), uint8_t(100), uint8_t(255 - i));
        control.SetXSquares(7);
        control.SetYSquares(4);
        control.SetTab(2);
        control.resize(16 + 7 * 20, 4 * 20);
        control.SetPalette(&palette);
    }

    // The centre of the square of an entry shown now.
    QPoint Centre(int entry) const { return control.Grid().Square(entry - control.FirstShown()).center(); }

    TPalette palette;
    TDIB256Palette control;
};

TEST_F(PaletteControl, ChoosingScrollsAndRaisesTheUsedCount)
{
    auto *bar = control.findChild<QScrollBar *>(QStringLiteral("sbPalette"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 32);
    EXPECT_EQ(bar->pageStep(), 4);
    EXPECT_EQ(control.ChoiceIndex(), 1);

    QSignalSpy choice(&control, &TDIB256Palette::OnChoiceChange);
    QSignalSpy used(&control, &TDIB256Palette::OnUseColorChange);
    control.SetChoiceIndex(200);
    EXPECT_EQ(control.ScrollPosition(), 26);
    EXPECT_EQ(control.PreviousChoice(), 1);
    EXPECT_EQ(palette.useColor, 200);
    ASSERT_EQ(choice.count(), 1);
    EXPECT_EQ(choice.at(0).at(0).toInt(), 200);
    ASSERT_EQ(used.count(), 1);
    EXPECT_EQ(used.at(0).at(0).toInt(), 200);

    // The same entry again, and a lower one that is visible: no scrolling, no new used count.
    control.SetChoiceIndex(200);
    EXPECT_EQ(choice.count(), 1);
    control.SetChoiceIndex(190);
    EXPECT_EQ(control.ScrollPosition(), 26);
    EXPECT_EQ(palette.useColor, 200);
    EXPECT_EQ(used.count(), 1);

    // A used count of 0 is never raised.
    palette.useColor = 0;
    control.SetChoiceIndex(240);
    EXPECT_EQ(palette.useColor, 0);

    TDIB256Palette empty;
    QSignalSpy none(&empty, &TDIB256Palette::OnChoiceChange);
    empty.SetChoiceIndex(5);
    EXPECT_EQ(empty.ChoiceIndex(), 1);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(PaletteControl, MouseChoosesAndPointsAndTheBackgroundStandsInForEntryOne)
{
    control.SetChoiceIndex(2);
    control.SetScrollPosition(3);
    QSignalSpy cursor(&control, &TDIB256Palette::OnCursorChange);
    // A move without a button (the control is not shown, so the event is sent to it directly).
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), control.mapToGlobal(QPointF(45, 25)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &move);
    ASSERT_GE(cursor.count(), 1);
    EXPECT_EQ(control.CursorIndex(), 2 + 3 * 7 + 7 + 2);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(control.ChoiceIndex(), 32);
    EXPECT_EQ(control.ForegroundRGB(), palette.GetColorData(32).rgb);

    QSignalSpy doubleClick(&control, &TDIB256Palette::OnDblClick);
    QTest::mouseDClick(&control, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(doubleClick.count(), 1);

    control.SetChoiceIndex(1);
    EXPECT_EQ(control.ForegroundColor(), control.BackgroundColor());
    EXPECT_EQ(control.BackgroundRGB(), palette.GetColorData(1).rgb);
}

TEST_F(PaletteControl, SquaresShowTheirColoursAndTheChoice)
{
    control.SetChoiceIndex(4);
    QSignalSpy changed(&control, &TDIB256Palette::OnColorChange);
    control.SetLmStandardColor(3, 42, 1, 10, 200, 30);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(palette.GetColorData(3).kind, ColorKind::LmStandard);

    const QImage shot = control.grab().toImage();
    const QRect square3 = control.Grid().Square(1).adjusted(2, 2, -2, -2);
    EXPECT_EQ(QColor(shot.pixel(Centre(3))), QColor(10, 200, 30));
    EXPECT_EQ(QColor(shot.pixel(square3.topLeft())), QColor(Qt::white)); // outline of a square not chosen
    EXPECT_EQ(QColor(shot.pixel(square3.topLeft() + QPoint(3, 3))), QColor(192, 192, 192));
    const QRect square4 = control.Grid().Square(2).adjusted(2, 2, -2, -2);
    EXPECT_EQ(QColor(shot.pixel(square4.topLeft())), QColor(4, 100, 251)); // the chosen one: its own colour

    // The last rows: entries past 251 are black squares.
    control.SetScrollPosition(99);
    EXPECT_EQ(control.ScrollPosition(), 32);
    const QImage end = control.grab().toImage();
    EXPECT_EQ(QColor(end.pixel(control.Grid().Square(27).adjusted(2, 2, -2, -2).topLeft())), QColor(Qt::black));
    EXPECT_EQ(QColor(end.pixel(Centre(251))), QColor(251, 100, 4));
}

} // namespace
} // namespace wc
