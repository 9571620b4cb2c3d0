#pragma once

#include "shell/environmentsettings.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

namespace wc {

// The lapping chart is point paper read from the bottom right: needle space 0 is the rightmost
// column, course 1 the bottom row. A picture of the chart shows a window onto it; these helpers place
// that window, pick cells in it and build the empty point paper behind it.

inline constexpr int32_t kChartCellPerZoom = 5; // cell side at zoom 1 ("X 1/4")
inline constexpr int32_t kChartCellPictureSide = 20; // the cell pictures of the data folder
inline constexpr int32_t kMaxChartBackgroundHeight = 1000; // the point paper repeats above this
// The largest picture the chart makes (background, full chart image), in pixels and per side.
inline constexpr int64_t kMaxChartImagePixels = int64_t(1) << 26;
inline constexpr int64_t kMaxChartImageSide = 65500;

// The cell picture of a background of the data folder: "cell.bmp" (0, Black), "cellg.bmp" (1, Gray),
// "cellw.bmp" (2, White); an index out of range counts as Black.
QString ChartCellPictureName(int32_t backgroundIndex);

// Zoom 1, 2, 4, 8 or 16 ("X 1/4" .. "X 4"); anything else counts as the default zoom 4.
int32_t ChartZoomOrDefault(int32_t zoom);
// Pixels per needle space and per course: 5 x zoom.
int32_t ChartCellSize(int32_t zoom);

// Which part of the chart a picture shows.
struct ChartView
{
    int32_t cellWidth = 20;
    int32_t cellHeight = 20;
    int64_t scrollX = 0; // chart pixels hidden right of the picture (0: column 0 touches the right edge)
    int64_t scrollY = 0; // chart pixels hidden below the picture (0: course 1 touches the bottom edge)
    int32_t courses = 0; // rows of the chart

    // Picture coordinates of the chart's right and bottom edges ("right" and "bottom" of the drawing):
    // the right edge pixel of column c is Right - 1 - cellWidth * c.
    int64_t Right(const QSize &picture) const { return picture.width() + scrollX; }
    int64_t Bottom(const QSize &picture) const { return picture.height() + scrollY; }
};

// A cell of the chart: needle-space column and course row, both from 0.
struct ChartCell
{
    int64_t column = 0;
    int64_t row = 0;

    friend bool operator==(const ChartCell &, const ChartCell &) = default;
};

// The cell under a point of the picture. With halfStep (Alt or Ctrl held) columns are taken half a
// cell to the right, so the pointer snaps to needles instead of needle spaces.
ChartCell CellAt(const ChartView &view, const QSize &picture, QPoint point, bool halfStep);

// The needle nearest to a point: the column a half-step pick gives.
int64_t NeedleAt(const ChartView &view, const QSize &picture, int32_t x);

// The rectangle a cell occupies in the picture (may lie outside it).
struct ChartRect
{
    int64_t left = 0, top = 0, right = 0, bottom = 0; // inclusive pixel bounds
};
ChartRect CellRect(const ChartView &view, const QSize &picture, ChartCell cell);

// The status-bar text of a pointer position: X and Y with the language entry `label` and the
// 1-based row; with halfStep one needle, otherwise the two needle spaces around the column.
QString ChartPositionText(ChartCell cell, bool halfStep, const QString &label);

// Sizes of the chart in pixels, computed in 64 bits. Width: cellWidth x maxNeedles; height: courses x
// cellHeight (the background stops at 1000 pixels, see ChartBackgroundSize).
int64_t ChartPixelWidth(int32_t cellWidth, int32_t maxNeedles);
int64_t ChartPixelHeight(int32_t cellHeight, int32_t courses);

// Whether a picture of that size may be made at all.
bool ChartImageSizeAllowed(int64_t width, int64_t height);

// The size of the empty point paper: cellWidth x maxNeedles wide, min(courses x cellHeight, 1000)
// high. An empty size when it is not allowed (too large) or degenerate.
QSize ChartBackgroundSize(int32_t cellWidth, int32_t cellHeight, int32_t maxNeedles, int32_t courses);

// One cell picture stretched to cellWidth x cellHeight by nearest pixel, as 24-bit blue-green-red; the
// picture's last row and column always give the tile's last row and column.
QImage ChartCellTile(const QImage &cellPicture, int32_t cellWidth, int32_t cellHeight);

// The empty point paper: the cell tile repeated from the bottom-right corner leftward and upward. A
// null picture when the size is not allowed or memory runs out.
QImage BuildChartBackground(const QImage &cellPicture, int32_t cellWidth, int32_t cellHeight, int32_t maxNeedles,
                            int32_t courses);

// Fills a picture with the part of the point paper the view shows. The background repeats every cell,
// so designs taller than the background (and pictures larger than it) are filled by wrapping into it:
// vertically by whole cells, horizontally by its width.
void FillChartBackground(QImage &picture, const QImage &background, const ChartView &view);

// Scrolling over a chart of chartWidth x chartHeight pixels shown in a viewport: the scroll-bar
// maximum is the part that does not fit; position == maximum shows the bottom-right corner.
struct ChartScroll
{
    int64_t maxX = 0;
    int64_t maxY = 0;
};
ChartScroll ChartScrollRange(int64_t chartWidth, int64_t chartHeight, QSize viewport);
// The view of a scroll-bar position (positions are clamped into their ranges).
ChartView ChartViewAt(int32_t cellWidth, int32_t cellHeight, int32_t courses, const ChartScroll &range,
                      int64_t positionX, int64_t positionY);
// The vertical scroll-bar position that shows course row `row` near the middle of the viewport.
int64_t ChartScrollPositionForRow(int32_t cellHeight, int64_t maxY, int32_t viewportHeight, int64_t row);

} // namespace wc
