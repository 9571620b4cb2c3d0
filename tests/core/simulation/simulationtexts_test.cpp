/*
 * Tests the simulation settings text boxes and the picture view's scrolling helpers. SettingTexts
 * turns zoom, fabric width, courses per centimetre and fuzz into four strings. ApplySettingTexts
 * reads them back and rejects unreadable or negative input without touching the settings.
 * Otherwise it clamps values into range, rewrites the boxes whose value it corrected, and
 * recomputes wales per inch and pixel sizes from the machine. VisiblePart, ScrollRange and
 * PaintVisiblePart map a scroll offset to the part of the picture that lands in the view.
 */
#include "simulation/simulationtexts.h"

#include "document/texlayer.h"
#include "simulation/pictureview.h"
#include "simulation/simulationsettings.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Gauge 28 and width 105 make wales per inch 2940 over the fabric width, the expression checked
// after each apply.
MainData Machine()
{
    MainData m;
    m.gauge = 28;
    m.width = 105;
    return m;
}

TEST(SimulationTexts, SettingsShowInTheBoxes)
{
    SimulationSettings s;
    // Defaults: zoom 4 with no tenths shows with one decimal, width 54, cpc 20, fuzz 0.
    EXPECT_EQ(SettingTexts(s), (SimulationSettingTexts {"4.0", "54", "20", "0"}));
    s.zoom = 1;
    s.tenths = 5;
    s.fabricWidth = 42.125;
    s.cpc = 18.5;
    s.fuzz = 7;
    // Width 42.125 shows with at most two decimals, as 42.13, while whole and one-decimal values
    // show unchanged.
    EXPECT_EQ(SettingTexts(s), (SimulationSettingTexts {"1.5", "42.13", "18.5", "7"}));
}

TEST(SimulationTexts, ApplyCorrectsWhatTheBoxesShow)
{
    const struct
    {
        SimulationSettingTexts typed;
        SimulationSettingTexts shown;
        int32_t zoom, tenths;
        double width, cpc;
        int32_t fuzz;
    } cases[] = {
        {{"4.0", "42", "20", "0"}, {"4.0", "42", "20", "0"}, 4, 0, 42, 20, 0},
        // Empty boxes: zoom 4.0, width and courses per centimetre 0, then raised to 1.
        {{"", "", "", "3"}, {"4.0", "1", "1", "3"}, 4, 0, 1, 1, 3},
        {{"2", "0.5", "0", "0"}, {"2", "1", "1", "0"}, 2, 0, 1, 1, 0},
        {{"2", "60", "150", "120"}, {"2", "60", "100", "99"}, 2, 0, 60, 100, 99},
        {{"2", "1200.5", "20", "0"}, {"2", "1000", "20", "0"}, 2, 0, 1000, 20, 0},
        {{"0", "42", "20", "0"}, {"1.0", "42", "20", "0"}, 1, 0, 42, 20, 0},
        {{"0.7", "42", "20", "0"}, {"1.0", "42", "20", "0"}, 1, 0, 42, 20, 0},
        {{"150", "42", "20", "0"}, {"100", "42", "20", "0"}, 100, 0, 42, 20, 0},
        {{"250", "42", "20", "0"}, {"100", "42", "20", "0"}, 100, 0, 42, 20, 0},
        {{"1.5", "42", "20", "0"}, {"1.5", "42", "20", "0"}, 1, 5, 42, 20, 0},
        {{"1.25", "42", "20", "0"}, {"1.25", "42", "20", "0"}, 1, 2, 42, 20, 0},
        {{"2.3", "42", "20", "0"}, {"2.3", "42", "20", "0"}, 2, 3, 42, 20, 0},
        {{"8.", "42", "20.5", "0"}, {"8.", "42", "20.5", "0"}, 8, 0, 42, 20.5, 0},
    };
    // A box in range keeps its text as typed, even "8." or "1.25", which stores only tenths 2.
    // Empty, zero or out-of-range values are replaced: zoom kept to 1 to 100, width to 1 to 1000,
    // cpc to 1 to 100, fuzz to at most 99.
    for (const auto &c : cases) {
        SimulationSettingTexts texts = c.typed;
        SimulationSettings s;
        ASSERT_TRUE(ApplySettingTexts(texts, s, Machine())) << c.typed.zoom.toStdString();
        EXPECT_EQ(texts, c.shown) << c.typed.zoom.toStdString();
        EXPECT_EQ(s.zoom, c.zoom) << c.typed.zoom.toStdString();
        EXPECT_EQ(s.tenths, c.tenths) << c.typed.zoom.toStdString();
        EXPECT_DOUBLE_EQ(s.fabricWidth, c.width);
        EXPECT_DOUBLE_EQ(s.cpc, c.cpc);
        EXPECT_EQ(s.fuzz, c.fuzz);
        // Finished wales per inch and the pixel sizes follow.
        EXPECT_DOUBLE_EQ(s.wpi, 28.0 * 105 / c.width);
        // Pixel sizes use the stored zoom, so a typed 1.25 gives 1.2 * 104.14 / wpi.
        EXPECT_DOUBLE_EQ(s.pw, (c.zoom + c.tenths * 0.1) * 104.14 / s.wpi);
        EXPECT_DOUBLE_EQ(s.pc, (c.zoom + c.tenths * 0.1) * 41 / c.cpc);
    }
}

TEST(SimulationTexts, UnreadableBoxesStoreNothing)
{
    const SimulationSettingTexts wrong[] = {
        {"1.2.3", "42", "20", "0"}, {"4", "4x", "20", "0"},   {"4", "42", "-5", "0"},
        {"4", "42", "20", ""},      {"4", "42", "20", "1.5"}, {"4", "42", "20", "-1"},
    };
    // Each set has one bad box: two decimal points, trailing letters, a negative cpc, or an empty,
    // fractional or negative fuzz. Unlike an empty width or cpc, an empty fuzz is rejected.
    for (const auto &typed : wrong) {
        SimulationSettingTexts texts = typed;
        SimulationSettings s;
        s.zoom = 3;
        const SimulationSettings before = s;
        EXPECT_FALSE(ApplySettingTexts(texts, s, Machine()));
        EXPECT_EQ(s, before);
    }
}

TEST(PictureView, VisiblePartAndScrollRange)
{
    // The visible part is the view rectangle at the scroll offset cut to the picture: at (900,
    // 700) only 100 by 100 remain, and past the edge nothing.
    EXPECT_EQ(VisiblePart({1000, 800}, {0, 0}, {300, 200}), QRect(0, 0, 300, 200));
    EXPECT_EQ(VisiblePart({1000, 800}, {900, 700}, {300, 200}), QRect(900, 700, 100, 100));
    EXPECT_TRUE(VisiblePart({100, 100}, {200, 0}, {50, 50}).isEmpty());
    // The scroll range is picture size minus view size, never below zero.
    EXPECT_EQ(ScrollRange({1000, 800}, {300, 200}), QSize(700, 600));
    EXPECT_EQ(ScrollRange({100, 80}, {300, 200}), QSize(0, 0));
}

TEST(PictureView, PaintsTheScrolledPartAtTheViewsCorner)
{
    // Each pixel encodes its own coordinates, red x * 4 and green y * 5, so any view pixel shows
    // which picture pixel was drawn there.
    QImage picture(64, 48, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 4, y * 5, 7));
    QImage view(20, 30, QImage::Format_RGB32);
    view.fill(Qt::white);
    QPainter painter(&view);
    PaintVisiblePart(painter, picture, QPoint(50, 30), view.size());
    painter.end();
    // Columns 50..63 and rows 30..47 of the picture; the rest of the view stays as it was.
    EXPECT_EQ(view.pixelColor(0, 0), QColor(200, 150, 7));
    EXPECT_EQ(view.pixelColor(13, 17), QColor(63 * 4, 47 * 5, 7));
    EXPECT_EQ(view.pixelColor(14, 0), QColor(Qt::white));
    EXPECT_EQ(view.pixelColor(0, 18), QColor(Qt::white));
}

} // namespace
} // namespace wc
