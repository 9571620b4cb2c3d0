#include "lapping/chartdraw.h"

#include "document/texlayer.h"
#include "lapping/chartsymbol.h"

#include <QImage>

#include <gtest/gtest.h>

namespace wc {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// A document of `bars` bars whose bar 0 has the given chain; the yarn is white.
TexLayer Design(std::vector<ChainLink> chain, int bars = 1)
{
    TexLayer doc;
    for (int i = 0; i < bars; ++i)
        doc.AddBar();
    doc.SetCourses(static_cast<int32_t>(chain.size()));
    doc.bars[0].chain = std::move(chain);
    return doc;
}

QImage Paper(int w, int h, QColor colour = kBlack)
{
    QImage picture(w, h, QImage::Format_BGR888);
    picture.fill(colour);
    return picture;
}

ChartView View(int courses, int cell = 20)
{
    ChartView view;
    view.cellWidth = view.cellHeight = cell;
    view.courses = courses;
    return view;
}

int CountColour(const QImage &picture, QColor colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixelColor(x, y) == colour;
    return n;
}

// Geometry at 20-pixel cells in a 100 x 40 picture: X(c) = 99 - 20c is the right edge of column c,
// x(c) = X(c) - 10 its centre; row 0 is centred on y = 29, row 1 on y = 9; r = 5.
TEST(CourseSymbol, TwoThreeThenOneZeroAtHandPickedPixels)
{
    TexLayer doc = Design({{2, 3, 0}, {1, 0, 0}});
    QImage picture = Paper(100, 40);
    DrawBars(doc, picture, View(2));
    // Exits were recomputed: 2-3 turns back (exit 2), 1-0 turns back (exit 1).
    EXPECT_EQ(doc.bars[0].chain[0].exit, 2);
    EXPECT_EQ(doc.bars[0].chain[1].exit, 1);
    const struct
    {
        int x, y;
        bool set;
    } pixels[] = {
        // Course 1 (2-3, going up, first course): entry from the right side point (x(2) + r, y) = (54, 29) up
        // to the top (49, 24); the yarn turns back, so the exit arc runs round the right side to the lower
        // diagonal point (49 + 0.7072135785 r, 29 + 0.7072135785 r) -> (52, 32) and on to (54, 31).
        {54, 29, true},
        {49, 24, true},
        {52, 32, true},
        {54, 31, true},
        {49, 29, false}, // centre of the loop
        {44, 29, false}, // far side stays open
        // Course 2 (1-0, going down, coming from 3 above): entry from (x(0) - r, y - 0.4 r) = (84, 7) to the
        // upper diagonal point (85, 5), arc to the top (89, 4); exit round the left side to (85, 12) and
        // (84, 11).
        {84, 7, true},
        {85, 5, true},
        {89, 4, true},
        {85, 12, true},
        {84, 11, true},
        {89, 9, false},
        {94, 9, false},
    };
    for (const auto &p : pixels)
        EXPECT_EQ(picture.pixelColor(p.x, p.y) == kWhite, p.set) << p.x << "," << p.y;
}

TEST(CourseSymbol, LaidInCourseIsATickOnTheNeedle)
{
    TexLayer doc = Design({{3, 3, 3}});
    QImage picture = Paper(100, 20);
    DrawBars(doc, picture, View(1));
    // X(3) = 39; row centre 9; from 9 + 5 up to 9 - 5.
    for (int y = 4; y <= 14; ++y)
        EXPECT_EQ(picture.pixelColor(39, y), kWhite) << y;
    EXPECT_NE(picture.pixelColor(39, 3), kWhite);
    EXPECT_NE(picture.pixelColor(39, 15), kWhite);
    EXPECT_EQ(CountColour(picture, kWhite), 11);
}

TEST(CourseSymbol, WideOverlapRunsAlongTheTop)
{
    // 3-0 on one course: exit 1 (the next course starts at 3 again). Top line at y - r = 4 from x(2) = 49
    // to x(0) = 89.
    TexLayer doc = Design({{3, 0, 0}});
    QImage picture = Paper(100, 20);
    DrawBars(doc, picture, View(1));
    EXPECT_EQ(doc.bars[0].chain[0].exit, 1);
    for (int x = 49; x <= 89; ++x)
        EXPECT_EQ(picture.pixelColor(x, 4), kWhite) << x;
    EXPECT_NE(picture.pixelColor(30, 4), kWhite);
}

TEST(CourseSymbol, DiagonalPointsUseTheLoopConstant)
{
    // With a radius large enough the constant is seen: 80-pixel cells, r = 20, 0.7072135785 * 20 =
    // 14.144; 1/sqrt(2) * 20 = 14.142. Both truncate alike here, so check the exact point list instead.
    std::vector<LinePoint> points;
    CourseSymbolInput in;
    in.link = {1, 0, 1};
    in.prevTo = 3; // coming from above
    in.prevExit = 3;
    in.nextFrom = 2; // neither to nor exit: the exit runs to the lower diagonal point
    AppendCourseSymbol(points, in, 80, 80);
    ASSERT_GE(points.size(), 4u);
    // Centre of column 0: x = -1 - 40 = -41, y = -1 - 40 = -41, r = 20.
    EXPECT_EQ(points[0], (LinePoint {-61, -49})); // (x - r, y - 0.4 r)
    EXPECT_EQ(points[1], (LinePoint {-56, -56})); // floor(-41 - 14.144), floor(-41 - 14.144)
    EXPECT_EQ(points.back(), (LinePoint {-61, -33})); // (x - r, y + 0.4 r)
    EXPECT_EQ(points[points.size() - 2], (LinePoint {-56, -27})); // floor(-41 - 14.144), floor(-41 + 14.144)
    const LinePoint top {-41, -61};
    EXPECT_NE(std::find(points.begin(), points.end(), top), points.end());
}

TEST(CourseSymbol, EntryShapeFollowsTheCourseBelow)
{
    // A 1-0 course entered from the side (prevExit == from), from above (prevTo >= from) and from below.
    CourseSymbolInput in;
    in.link = {1, 0, 1};
    in.nextFrom = 1;
    std::vector<LinePoint> side, above, below;
    in.prevTo = 2;
    in.prevExit = 1;
    AppendCourseSymbol(side, in, 20, 20);
    in.prevExit = 2;
    AppendCourseSymbol(above, in, 20, 20);
    in.prevTo = 0;
    in.prevExit = 0;
    AppendCourseSymbol(below, in, 20, 20);
    // Centre (-11, -11), r = 5.
    EXPECT_EQ(side.front(), (LinePoint {-16, -11})); // side point
    EXPECT_EQ(above.front(), (LinePoint {-16, -13})); // (x - r, y - 0.4 r)
    EXPECT_EQ(below.front(), (LinePoint {-13, -6})); // (x - 0.4 r, y + r)
    // The exit goes to the near side point when the next course starts at the exit.
    EXPECT_EQ(side.back(), (LinePoint {-16, -11}));
}

TEST(DrawBars, BarsAreOnePixelApart)
{
    TexLayer doc = Design({{3, 3, 3}}, 4);
    for (int k = 1; k < 4; ++k)
        doc.bars[k].chain = {{3, 3, 3}};
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
    for (int k = 0; k < 4; ++k) {
        doc.yarns.emplace_back();
        doc.yarns.back().color = colours[k].red() | colours[k].green() << 8 | colours[k].blue() << 16;
        doc.bars[k].threading = {{k + 1, 1, true, false}};
    }
    QImage picture = Paper(100, 20);
    DrawBars(doc, picture, View(1));
    // Bar 0 at x 39, y 4..14; bar 1 one pixel right; bar 2 one pixel down; bar 3 both.
    EXPECT_EQ(picture.pixelColor(39, 4), colours[0]);
    EXPECT_EQ(picture.pixelColor(40, 4), colours[1]);
    EXPECT_EQ(picture.pixelColor(39, 15), colours[2]);
    EXPECT_EQ(picture.pixelColor(40, 15), colours[3]);
}

TEST(DrawBars, InvisibleBarsAreNotDrawn)
{
    TexLayer doc = Design({{3, 3, 3}});
    doc.bars[0].visibleInChart = false;
    QImage picture = Paper(100, 20);
    DrawBars(doc, picture, View(1));
    EXPECT_EQ(CountColour(picture, kBlack), 100 * 20);
}

TEST(DrawBars, BlackYarnShowsOnEveryBackground)
{
    for (const QColor paper : {kBlack, kWhite, QColor(176, 176, 176)}) {
        TexLayer doc = Design({{3, 3, 3}});
        doc.yarns[0].color = 0x000000;
        QImage picture = Paper(100, 20, paper);
        DrawBars(doc, picture, View(1));
        const QColor line = picture.pixelColor(39, 9);
        EXPECT_NE(line, paper) << paper.name().toStdString();
        EXPECT_EQ(line, QColor(255 - paper.red(), 255 - paper.green(), 255 - paper.blue()));
        EXPECT_EQ(picture.pixelColor(30, 9), paper);
    }
}

TEST(DrawBars, BlackLinesCrossingEachOtherStayVisible)
{
    // Two black bars drawing the same tick: the pixels are inverted once, not twice.
    TexLayer doc = Design({{3, 3, 3}}, 3);
    doc.bars[1].chain = {{3, 3, 3}};
    doc.bars[2].chain = {{3, 3, 3}};
    doc.bars[1].visibleInChart = false;
    doc.yarns[0].color = 0;
    QImage picture = Paper(100, 20);
    DrawBars(doc, picture, View(1));
    // Bar 2 is one pixel lower: rows 5..14 are shared with bar 0.
    EXPECT_EQ(picture.pixelColor(39, 9), kWhite);
}

TEST(DrawBars, RepeatViewDrawsALinePerThreadedNeedle)
{
    // Threading 2 In, 1 Out; a laid-in course at 0 draws a tick at X(i) for every threaded needle i.
    TexLayer doc = Design({{0, 0, 0}});
    doc.bars[0].threading = {{0, 2, true, false}, {0, 1, false, false}};
    doc.bars[0].repeatInChart = true;
    QImage picture = Paper(200, 20);
    DrawBars(doc, picture, View(1));
    auto tick = [&](int needle) { return picture.pixelColor(199 - 20 * needle, 9) == kWhite; };
    const bool expected[] = {true, true, false, true, true, false, true, true, false, true};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tick(i), expected[i]) << i;
}

TEST(DrawBars, RepeatViewRepeatsEveryCompleteNeedleCount)
{
    // A manual complete-needle count of 4 over a threading of 3: needle i shows slot (i mod 4) mod 3.
    TexLayer doc = Design({{0, 0, 0}});
    doc.bars[0].threading = {{0, 2, true, false}, {0, 1, false, false}};
    doc.bars[0].repeatInChart = true;
    doc.completeNeedlesAuto = 0;
    doc.completeNeedles = 4;
    QImage picture = Paper(200, 20);
    DrawBars(doc, picture, View(1));
    auto tick = [&](int needle) { return picture.pixelColor(199 - 20 * needle, 9) == kWhite; };
    const bool expected[] = {true, true, false, true, true, true, false, true, true, true};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tick(i), expected[i]) << i;
}

TEST(DrawBars, RepeatViewUsesEachNeedlesYarnAndShift)
{
    TexLayer doc = Design({{0, 0, 0}});
    doc.yarns.emplace_back();
    doc.yarns[1].color = 0x0000FF; // red
    doc.bars[0].threading = {{0, 1, true, false}, {1, 1, true, false}};
    doc.bars[0].repeatInChart = true;
    doc.bars[0].shift = 1;
    QImage picture = Paper(200, 20);
    DrawBars(doc, picture, View(1));
    EXPECT_EQ(picture.pixelColor(179, 9), kWhite); // needle 0 at shift 1
    EXPECT_EQ(picture.pixelColor(159, 9), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(139, 9), kWhite);
    // The repeat goes on to the right edge: needle -1 (the last of the repeat) lands on column 0.
    EXPECT_EQ(picture.pixelColor(199, 9), QColor(255, 0, 0));
}

TEST(DrawBars, HugeCompleteNeedleCountNeedsNoWidePicture)
{
    // A repeat as wide as the bound allows is drawn only where it is seen.
    TexLayer doc = Design({{0, 0, 0}});
    doc.bars[0].repeatInChart = true;
    doc.completeNeedlesAuto = 0;
    doc.completeNeedles = static_cast<int32_t>(kMaxCompleteNeedles);
    QImage picture = Paper(200, 80);
    DrawBars(doc, picture, View(1, 80));
    EXPECT_EQ(picture.pixelColor(199, 39), kWhite);
}

TEST(DrawBars, PositionsFarOffTheChartDoNotHang)
{
    TexLayer doc = Design({{INT32_MAX, INT32_MIN, 0}, {-5, 2000000000, 0}, {1, 0, 0}});
    doc.bars[0].repeatInChart = true;
    QImage picture = Paper(300, 60);
    DrawBars(doc, picture, View(3));
    SUCCEED();
}

TEST(DrawBars, ScrolledViewShowsTheSamePixelsAsTheFullChart)
{
    // 2 bars, 80 courses at zoom 16 (6400 pixels high): any window onto the chart is a crop of the whole.
    TexLayer doc = Design({}, 2);
    doc.SetCourses(80);
    for (int c = 0; c < 80; ++c)
        doc.bars[0].chain[c] = {c % 5, (c * 3) % 4, 0};
    doc.bars[1].repeatInChart = true;
    doc.bars[1].threading = {{0, 3, true, false}, {0, 2, false, false}};
    doc.yarns[0].color = 0x00FFFF;
    ChartImageSettings settings;
    settings.zoom = 16;
    settings.maxNeedles = 12;
    settings.courses = 80;
    const QImage full = ChartFullImage(doc, settings);
    ASSERT_EQ(full.size(), QSize(960, 6400));
    const QImage tile = ChartCellTile(QImage(), 80, 80);
    for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 1234), QPoint(200, 6000), QPoint(0, 5900)}) {
        ChartView view = View(80, 80);
        view.scrollX = scroll.x();
        view.scrollY = scroll.y();
        QImage window(700, 500, QImage::Format_BGR888);
        RenderChart(doc, window, tile, view, false);
        const int offsetX = full.width() - window.width() - scroll.x();
        const int offsetY = full.height() - window.height() - scroll.y();
        const QImage crop = full.copy(offsetX, offsetY, window.width(), window.height());
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x) {
                ASSERT_EQ(window.pixel(x, y), crop.pixel(x, y))
                    << scroll.x() << "," << scroll.y() << " at " << x << "," << y;
            }
        }
    }
}

TEST(DrawCursor, FramesTheCursorCellOrTheSelection)
{
    TexLayer doc = Design({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    doc.bars[0].visibleInChart = false;
    const QColor green(0, 128, 0);
    QImage picture = Paper(100, 60);
    doc.pickMode = 1;
    doc.SetCursor(1, 1);
    DrawCursor(doc, picture, View(3));
    EXPECT_TRUE(doc.cursorShown);
    // Cell (1, 1): x 60..79, y 20..39.
    EXPECT_EQ(picture.pixelColor(60, 20), green);
    EXPECT_EQ(picture.pixelColor(79, 39), green);
    EXPECT_EQ(picture.pixelColor(70, 30), kBlack);
    EXPECT_EQ(CountColour(picture, green), 4 * 19);

    // Half a cell to the right while Alt or Ctrl is held.
    picture = Paper(100, 60);
    doc.halfStepPick = true;
    DrawCursor(doc, picture, View(3));
    EXPECT_EQ(picture.pixelColor(70, 20), green);
    EXPECT_EQ(picture.pixelColor(89, 39), green);
    EXPECT_EQ(picture.pixelColor(60, 20), kBlack);

    // A selection from (0, 0) to (2, 1): x 40..99, y 20..59.
    picture = Paper(100, 60);
    doc.halfStepPick = false;
    doc.pickMode = 0;
    doc.selStartX = 2;
    doc.selStartY = 0;
    doc.selEndX = 0;
    doc.selEndY = 1;
    DrawCursor(doc, picture, View(3));
    EXPECT_EQ(picture.pixelColor(40, 20), green);
    EXPECT_EQ(picture.pixelColor(99, 59), green);
    EXPECT_EQ(picture.pixelColor(40, 59), green);

    // A cursor outside the picture is not drawn.
    picture = Paper(100, 60);
    doc.pickMode = 1;
    doc.SetCursor(9, 1);
    DrawCursor(doc, picture, View(3));
    EXPECT_FALSE(doc.cursorShown);
    EXPECT_EQ(CountColour(picture, green), 0);
}

TEST(ChartFullImage, SizeFollowsZoomAndRefusesHugeCharts)
{
    TexLayer doc = Design({{1, 0, 0}, {1, 2, 0}});
    ChartImageSettings settings;
    settings.courses = 2;
    settings.maxNeedles = 10;
    const struct
    {
        int zoom;
        QSize size;
    } cases[] = {{1, {50, 10}}, {4, {200, 40}}, {16, {800, 160}}, {0, {200, 40}}};
    for (const auto &c : cases) {
        settings.zoom = c.zoom;
        ChartImageStatus status = ChartImageStatus::Empty;
        EXPECT_EQ(ChartFullImage(doc, settings, &status).size(), c.size) << c.zoom;
        EXPECT_EQ(status, ChartImageStatus::Ok);
    }
    settings.zoom = 16;
    settings.courses = 5000;
    settings.maxNeedles = 150;
    ChartImageStatus status = ChartImageStatus::Ok;
    EXPECT_TRUE(ChartFullImage(doc, settings, &status).isNull());
    EXPECT_EQ(status, ChartImageStatus::TooLarge);
    settings.courses = 0;
    EXPECT_TRUE(ChartFullImage(doc, settings, &status).isNull());
    EXPECT_EQ(status, ChartImageStatus::Empty);
}

} // namespace
} // namespace wc

namespace wc {
namespace {

TEST(ChartNeedlesInUse, SpansTheLappingAndWholeThreadingRepeats)
{
    // Bar 0: 1-0 / 1-2 (positions 0..2), bar 1: 3-2 / 3-4 shifted by two (positions 4..6, hidden in
    // some cases). One free column each side of the lapping.
    const std::vector<ChainLink> tricot {{1, 0, 0}, {1, 2, 0}};
    const struct
    {
        const char *name;
        bool secondVisible;
        int32_t shift;
        std::vector<WaleState> threading; // of both bars
        bool threaded;
        ChartNeedleRange expected;
    } cases[] = {
        {"one bar, lapping only", false, 0, {{0, 1, true, false}}, false, {-1, 5}},
        {"both bars, lapping only", true, 2, {{0, 1, true, false}}, false, {-1, 9}},
        // A full set repeats every needle: whole repeats up to 12 columns.
        {"full set", false, 0, {{0, 1, true, false}}, true, {-1, 12}},
        // One in, three out: repeats of four needles, as many as reach 12 columns (5 + 4 + 4).
        {"one in three out", false, 0, {{0, 1, true, false}, {0, 3, false, false}}, true, {-1, 13}},
        // A repeat wider than 12 columns: one of it beside the lapping.
        {"one in nine out", true, 2, {{0, 1, true, false}, {0, 9, false, false}}, true, {-1, 19}},
    };
    for (const auto &c : cases) {
        TexLayer doc;
        doc.AddBar();
        doc.AddBar();
        doc.SetCourses(2);
        doc.bars[0].chain = tricot;
        doc.bars[1].chain = {{3, 2, 0}, {3, 4, 0}};
        doc.bars[1].shift = c.shift;
        doc.bars[1].visibleInChart = c.secondVisible;
        for (Tex &bar : doc.bars)
            bar.threading = c.threading;
        EXPECT_EQ(ChartNeedlesInUse(doc, c.threaded), c.expected) << c.name;
    }
}

TEST(ChartNeedlesInUse, NothingOnTheChartGivesOneColumn)
{
    TexLayer doc;
    doc.AddBar();
    doc.SetCourses(2);
    doc.bars[0].visibleInChart = false;
    EXPECT_EQ(ChartNeedlesInUse(doc, true), (ChartNeedleRange {0, 1}));
}

} // namespace
} // namespace wc
