#include "lapping/chartview.h"

#include "lapping/designchart.h"

#include <QImage>

#include <gtest/gtest.h>

namespace wc {
namespace {

// A 20 x 20 cell: paper with a grid line along the right and bottom edges, as the shipped pictures.
QImage GridCell(QColor paper = Qt::black, QColor grid = QColor(72, 72, 72))
{
    QImage cell(20, 20, QImage::Format_BGR888);
    cell.fill(paper);
    for (int i = 0; i < 20; ++i) {
        cell.setPixelColor(19, i, grid);
        cell.setPixelColor(i, 19, grid);
    }
    return cell;
}

TEST(ChartView, ZoomGivesFivePixelsPerStepAndBadZoomsFallBack)
{
    const struct
    {
        int zoom;
        int cell;
    } cases[] = {{1, 5}, {2, 10}, {4, 20}, {8, 40}, {16, 80}, {0, 20}, {3, 20}, {-4, 20}, {32, 20}};
    for (const auto &c : cases)
        EXPECT_EQ(ChartCellSize(c.zoom), c.cell) << "zoom " << c.zoom;
}

TEST(ChartView, CellAtCountsFromTheBottomRight)
{
    ChartView view; // 20 x 20 cells, not scrolled
    const QSize picture(100, 100);
    const struct
    {
        QPoint point;
        bool halfStep;
        int64_t column, row;
    } cases[] = {
        {{99, 99}, false, 0, 0}, // bottom-right pixel
        {{80, 80}, false, 0, 0}, // top-left pixel of the same cell
        {{79, 79}, false, 1, 1},
        {{0, 0}, false, 4, 4},
        // Alt or Ctrl: a column covers half a cell on either side of its needle (its right edge).
        {{90, 50}, true, 0, 2},
        {{89, 50}, true, 1, 2},
        {{70, 50}, true, 1, 2},
        {{69, 50}, true, 2, 2},
    };
    for (const auto &c : cases) {
        const ChartCell cell = CellAt(view, picture, c.point, c.halfStep);
        EXPECT_EQ(cell.column, c.column) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(cell.row, c.row) << c.point.x() << "," << c.point.y();
    }
    view.scrollX = 40; // two columns hidden on the right
    view.scrollY = 25;
    EXPECT_EQ(CellAt(view, picture, {99, 99}, false), (ChartCell {2, 1}));
    EXPECT_EQ(NeedleAt(view, picture, 91), 2);
}

TEST(ChartView, CellRectMatchesPicking)
{
    ChartView view;
    view.scrollX = 7;
    view.scrollY = 13;
    const QSize picture(130, 90);
    for (const ChartCell cell : {ChartCell {0, 0}, ChartCell {3, 2}, ChartCell {5, 4}}) {
        const ChartRect r = CellRect(view, picture, cell);
        EXPECT_EQ(r.right - r.left + 1, 20);
        EXPECT_EQ(r.bottom - r.top + 1, 20);
        for (const QPoint p : {QPoint(int(r.left), int(r.top)), QPoint(int(r.right), int(r.bottom))})
            EXPECT_EQ(CellAt(view, picture, p, false), cell);
        EXPECT_NE(CellAt(view, picture, QPoint(int(r.left) - 1, int(r.top)), false), cell);
    }
}

TEST(ChartView, PositionText)
{
    EXPECT_EQ(ChartPositionText({5, 2}, false, QStringLiteral(":")), QStringLiteral("X :  \"5 6\"     Y :  \"3\""));
    EXPECT_EQ(ChartPositionText({5, 2}, true, QStringLiteral(":")), QStringLiteral("X :  \"5\"     Y :  \"3\""));
}

TEST(ChartView, BackgroundIsAtMostAThousandPixelsHigh)
{
    EXPECT_EQ(ChartBackgroundSize(20, 20, 150, 16), QSize(3000, 320));
    // 80 courses at zoom 16 need 6400 pixels; the point paper stops at 1000.
    EXPECT_EQ(ChartPixelHeight(80, 80), 6400);
    EXPECT_EQ(ChartBackgroundSize(80, 80, 150, 80), QSize(12000, 1000));
    // Sizes that would not fit are refused before anything is allocated.
    EXPECT_TRUE(ChartBackgroundSize(80, 80, 10066325, 16).isEmpty());
    EXPECT_TRUE(ChartBackgroundSize(80, 80, INT32_MAX, 5000).isEmpty());
    EXPECT_TRUE(ChartBackgroundSize(20, 20, 150, 0).isEmpty());
    EXPECT_TRUE(BuildChartBackground(GridCell(), 80, 80, 10066325, 16).isNull());
}

TEST(ChartView, BackgroundIsTiledFromTheBottomRight)
{
    // 1000 = 12 x 80 + 40: the top row of cells is cut in half.
    const QImage bg = BuildChartBackground(GridCell(), 80, 80, 3, 80);
    ASSERT_EQ(bg.size(), QSize(240, 1000));
    const QColor grid(72, 72, 72);
    EXPECT_EQ(bg.pixelColor(239, 999), grid);
    EXPECT_EQ(bg.pixelColor(239 - 80, 500), grid); // vertical line of the second column
    EXPECT_EQ(bg.pixelColor(100, 999 - 80), grid); // horizontal line of the second row
    // However far the cell is stretched, its grid line stays one pixel wide.
    EXPECT_EQ(bg.pixelColor(100, 999 - 81), QColor(Qt::black));
    EXPECT_EQ(bg.pixelColor(239 - 81, 500), QColor(Qt::black));
    // The cut cell at the top is the lower half of a cell.
    EXPECT_EQ(bg.pixelColor(100, 0), QColor(Qt::black));
    EXPECT_EQ(bg.pixelColor(100, 39), grid);
    EXPECT_EQ(bg.pixelColor(100, 38), QColor(Qt::black));
    EXPECT_EQ(bg.pixelColor(100, 40), QColor(Qt::black));
}

TEST(ChartView, LongDesignScrollsOverEveryCourseWithTheShortBackground)
{
    // 80 courses at zoom 16: the chart is 6400 pixels high, the background 1000.
    const int cell = ChartCellSize(16);
    const int courses = 80;
    const QImage bg = BuildChartBackground(GridCell(), cell, cell, 10, courses);
    ASSERT_EQ(bg.height(), 1000);
    const QSize viewport(800, 600);
    const ChartScroll range
        = ChartScrollRange(ChartPixelWidth(cell, 10), ChartPixelHeight(cell, courses), viewport);
    EXPECT_EQ(range.maxY, 6400 - 600);
    EXPECT_EQ(range.maxX, 0);

    // Scrolled to the very top: the top row of the picture is the top of course 80.
    const ChartView top = ChartViewAt(cell, cell, courses, range, 0, 0);
    EXPECT_EQ(CellAt(top, viewport, {799, 0}, false).row, 79);
    // Scroll bars start at their ends: the bottom right (course 1) is visible.
    const ChartView start = ChartViewAt(cell, cell, courses, range, range.maxX, range.maxY);
    EXPECT_EQ(CellAt(start, viewport, {799, 599}, false), (ChartCell {0, 0}));

    // Wherever the chart is scrolled the paper lines stay on the cell borders.
    QImage picture(viewport, QImage::Format_BGR888);
    for (const int64_t position : {int64_t(0), int64_t(1234), int64_t(3333), range.maxY}) {
        const ChartView view = ChartViewAt(cell, cell, courses, range, 0, position);
        FillChartBackground(picture, bg, view);
        for (int y = 0; y < picture.height(); ++y) {
            const ChartRect r = CellRect(view, viewport, CellAt(view, viewport, {400, y}, false));
            const bool onLine = y == r.bottom;
            ASSERT_EQ(picture.pixelColor(400, y) == QColor(72, 72, 72), onLine)
                << "position " << position << " y " << y;
        }
    }
}

TEST(ChartView, ScrollPositionForARowShowsIt)
{
    const ChartScroll range = ChartScrollRange(3000, 100 * 20, QSize(600, 400));
    for (const int64_t row : {0, 10, 57, 99}) {
        const int64_t pos = ChartScrollPositionForRow(20, range.maxY, 400, row);
        const ChartView view = ChartViewAt(20, 20, 100, range, 0, pos);
        const ChartRect r = CellRect(view, QSize(600, 400), {0, row});
        EXPECT_GE(r.top, 0) << row;
        EXPECT_LT(r.bottom, 400) << row;
    }
}

TEST(ChartView, CellTileKeepsTheGridLineAtEveryZoom)
{
    for (const int zoom : {1, 2, 4, 8, 16}) {
        const int side = ChartCellSize(zoom);
        const QImage tile = ChartCellTile(GridCell(), side, side);
        ASSERT_EQ(tile.size(), QSize(side, side));
        for (int i = 0; i < side; ++i) {
            EXPECT_EQ(tile.pixelColor(side - 1, i), QColor(72, 72, 72)) << zoom;
            EXPECT_EQ(tile.pixelColor(i, side - 1), QColor(72, 72, 72)) << zoom;
        }
        EXPECT_EQ(tile.pixelColor(side - 2, side - 2), QColor(Qt::black)) << zoom;
    }
}

TEST(ChartView, CellPictureNames)
{
    EXPECT_EQ(ChartCellPictureName(0), QStringLiteral("cell.bmp"));
    EXPECT_EQ(ChartCellPictureName(1), QStringLiteral("cellg.bmp"));
    EXPECT_EQ(ChartCellPictureName(2), QStringLiteral("cellw.bmp"));
    EXPECT_EQ(ChartCellPictureName(7), QStringLiteral("cell.bmp"));
}

TEST(ChartView, ShippedCellPicturesAreTwentyByTwenty)
{
    for (int i = 0; i < 3; ++i) {
        const QImage cell(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/") + ChartCellPictureName(i));
        ASSERT_FALSE(cell.isNull()) << i;
        EXPECT_EQ(cell.size(), QSize(20, 20));
        // Paper and grid line differ, and the grid runs along the right and bottom edges.
        EXPECT_NE(cell.pixel(5, 5), cell.pixel(19, 5));
        EXPECT_EQ(cell.pixel(19, 5), cell.pixel(5, 19));
    }
}

TEST(ChartChecks, BoxesBelongToBarsByNumbering)
{
    EXPECT_EQ(ChartBoxBar(1, 3, false), 0);
    EXPECT_EQ(ChartBoxBar(3, 3, false), 2);
    EXPECT_EQ(ChartBoxBar(1, 3, true), 2); // "GB 1" is the last bar
    EXPECT_EQ(ChartBoxBar(3, 3, true), 0);
    EXPECT_EQ(ChartBoxBar(4, 3, true), -1);
    EXPECT_EQ(ChartBoxBar(0, 3, false), -1);
}

TEST(ChartChecks, RepeatBoxesComeFromTheSectionVisibilityFromTheBars)
{
    TexLayer doc;
    for (int i = 0; i < 3; ++i)
        doc.AddBar();
    doc.bars[1].visibleInChart = false;
    DesignChartData chart;
    chart.repeatChecks = {false, true, true, true, false, false, true};
    chart.overlapChecks = {};
    ApplyChartRepeatChecks(chart, doc);
    EXPECT_FALSE(doc.bars[0].repeatInChart);
    EXPECT_TRUE(doc.bars[1].repeatInChart);
    EXPECT_TRUE(doc.bars[2].repeatInChart);
    EXPECT_TRUE(doc.bars[0].visibleInChart);

    SyncChartChecks(doc, chart);
    EXPECT_EQ(chart.overlapChecks, (std::array<bool, 7> {true, false, true, false, false, false, false}));
    EXPECT_EQ(chart.repeatChecks, (std::array<bool, 7> {false, true, true, false, false, false, false}));
}

} // namespace
} // namespace wc
