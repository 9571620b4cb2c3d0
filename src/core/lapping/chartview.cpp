/*
 * Converts between picture pixels and chart cells, which are counted from the chart's bottom-right
 * corner (column 0 at the right edge, row 0 at the bottom), and builds the tiled cell background.
 * CellAt, NeedleAt and CellRect work from the view's Right and Bottom edges; ChartCellTile scales
 * the cell picture, and BuildChartBackground and FillChartBackground repeat it from the
 * bottom-right corner. The scroll helpers translate between scroll-bar positions and view offsets,
 * which run the opposite way; ChartViewAt and ChartScrollPositionForRow mirror each other in that.
 */
#include "lapping/chartview.h"

#include <algorithm>
#include <cstring>

namespace wc {

namespace {

// Rounds towards minus infinity, unlike C++ /. Example: -7 / 2 truncates to -3, the remainder is
// nonzero and the signs differ, so -4; FloorMod(-7, 2) is then 1. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t FloorMod(int64_t a, int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

} // namespace

QString ChartCellPictureName(int32_t backgroundIndex)
{
    switch (backgroundIndex) {
    case 1:
        return QStringLiteral("cellg.bmp");
    case 2:
        return QStringLiteral("cellw.bmp");
    default:
        return QStringLiteral("cell.bmp");
    }
}

int32_t ChartZoomOrDefault(int32_t zoom)
{
    // Any other zoom, including 0, falls back to 4.
    return (zoom == 1 || zoom == 2 || zoom == 4 || zoom == 8 || zoom == 16) ? zoom : 4;
}

int32_t ChartCellSize(int32_t zoom)
{
    return kChartCellPerZoom * ChartZoomOrDefault(zoom);
}

ChartCell CellAt(const ChartView &view, const QSize &picture, QPoint point, bool halfStep)
{
    const int64_t half = halfStep ? view.cellWidth / 2 : 0;
    const int64_t cw = std::max(view.cellWidth, 1);
    const int64_t ch = std::max(view.cellHeight, 1);
    ChartCell cell;
    // Columns grow leftwards from Right - 1 and rows upwards from Bottom - 1. Example with
    // cellWidth 16 and Right 100: x = 84..99 is column 0 and x = 83 column 1; with halfStep the
    // boundaries move half a cell, so x = 92..107 is column 0 and 91 column 1, the nearest needle
    // line.
    cell.column = FloorDiv(view.Right(picture) - 1 + half - point.x(), cw);
    cell.row = FloorDiv(view.Bottom(picture) - 1 - point.y(), ch);
    return cell;
}

int64_t NeedleAt(const ChartView &view, const QSize &picture, int32_t x)
{
    return CellAt(view, picture, QPoint(x, 0), true).column;
}

// Inclusive edges of the cell without the half-step offset, matching CellAt with halfStep false.
ChartRect CellRect(const ChartView &view, const QSize &picture, ChartCell cell)
{
    ChartRect r;
    r.right = view.Right(picture) - 1 - int64_t(view.cellWidth) * cell.column;
    r.left = r.right - view.cellWidth + 1;
    r.bottom = view.Bottom(picture) - 1 - int64_t(view.cellHeight) * cell.row;
    r.top = r.bottom - view.cellHeight + 1;
    return r;
}

QString ChartPositionText(ChartCell cell, bool halfStep, const QString &label)
{
    const QString quote = QStringLiteral("\"");
    const QString x
        = halfStep ? QString::number(cell.column) : QStringLiteral("%1 %2").arg(cell.column).arg(cell.column + 1);
    return QStringLiteral("X ") + label + QStringLiteral("  ") + quote + x + quote + QStringLiteral("     Y ")
        + label + QStringLiteral("  ") + quote + QString::number(cell.row + 1) + quote;
}

int64_t ChartPixelWidth(int32_t cellWidth, int32_t maxNeedles)
{
    // Negative sizes count as 0; the product is taken in 64 bits.
    return int64_t(std::max(cellWidth, 0)) * std::max(maxNeedles, 0);
}

int64_t ChartPixelHeight(int32_t cellHeight, int32_t courses)
{
    return int64_t(std::max(cellHeight, 0)) * std::max(courses, 0);
}

bool ChartImageSizeAllowed(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxChartImageSide || height > kMaxChartImageSide)
        return false;
    return width * height <= kMaxChartImagePixels;
}

QSize ChartBackgroundSize(int32_t cellWidth, int32_t cellHeight, int32_t maxNeedles, int32_t courses)
{
    const int64_t width = ChartPixelWidth(cellWidth, maxNeedles);
    // Only the height is capped; a width over the limits, or zero needles or courses, gives an
    // empty size.
    const int64_t height = std::min<int64_t>(ChartPixelHeight(cellHeight, courses), kMaxChartBackgroundHeight);
    if (!ChartImageSizeAllowed(width, height))
        return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

QImage ChartCellTile(const QImage &cellPicture, int32_t cellWidth, int32_t cellHeight)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return {};
    // A picture that is null or fails to convert leaves source null, giving a black tile.
    QImage source = cellPicture.convertToFormat(QImage::Format_BGR888);
    QImage tile(cellWidth, cellHeight, QImage::Format_BGR888);
    if (tile.isNull())
        return {};
    if (source.isNull()) {
        tile.fill(Qt::black);
        return tile;
    }
    const int sw = source.width();
    const int sh = source.height();
    // Nearest pixel, anchored at the bottom-right corner like the chart: the last row and column of the
    // picture always land on the last row and column of the tile, so a one-pixel grid line along those
    // edges stays one pixel wide at every zoom.
    auto nearest = [](int64_t d, int64_t from, int64_t to) {
        // Example: an 8-pixel picture on a 32-pixel tile maps d = 0..6 to pixel 0, each later
        // group of four to the next pixel, and only d = 31 to pixel 7.
        return static_cast<int>(std::max<int64_t>(0, (d + 1) * from / to - 1));
    };
    for (int y = 0; y < cellHeight; ++y) {
        const uchar *src = source.constScanLine(nearest(y, sh, cellHeight));
        uchar *dst = tile.scanLine(y);
        for (int x = 0; x < cellWidth; ++x)
            std::memcpy(dst + 3 * x, src + 3 * nearest(x, sw, cellWidth), 3);
    }
    return tile;
}

QImage BuildChartBackground(const QImage &cellPicture, int32_t cellWidth, int32_t cellHeight, int32_t maxNeedles,
                            int32_t courses)
{
    const QSize size = ChartBackgroundSize(cellWidth, cellHeight, maxNeedles, courses);
    if (size.isEmpty())
        return {};
    const QImage tile = ChartCellTile(cellPicture, cellWidth, cellHeight);
    QImage background(size, QImage::Format_BGR888);
    if (tile.isNull() || background.isNull())
        return {};
    // The tile rests on the bottom-right corner; everything else repeats from there.
    ChartView view;
    view.cellWidth = cellWidth;
    view.cellHeight = cellHeight;
    FillChartBackground(background, tile, view);
    return background;
}

void FillChartBackground(QImage &picture, const QImage &background, const ChartView &view)
{
    if (picture.isNull() || background.isNull() || picture.format() != QImage::Format_BGR888
        || background.format() != QImage::Format_BGR888)
        return;
    const int64_t bw = background.width();
    const int64_t bh = background.height();
    const int64_t ch = std::max(view.cellHeight, 1);
    // Vertically only whole cells repeat; the bottom rows of the background are whole cells.
    const int64_t period = bh >= ch ? (bh / ch) * ch : bh;
    const int64_t right = view.Right(picture.size());
    const int64_t bottom = view.Bottom(picture.size());
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        // Picture row y is chart pixel bottom - 1 - y above the bottom edge, wrapped into the
        // period and read upwards from the background's last row.
        const int64_t fromBottom = FloorMod(bottom - 1 - y, period);
        const uchar *src = background.constScanLine(static_cast<int>(bh - 1 - fromBottom));
        uchar *dst = picture.scanLine(y);
        // Picture column x shows chart pixel (right - 1 - x) counted from the right edge.
        int64_t sx = bw - 1 - FloorMod(right - 1, bw);
        int x = 0;
        while (x < width) {
            const int64_t run = std::min<int64_t>(bw - sx, width - x);
            std::memcpy(dst + 3 * int64_t(x), src + 3 * sx, static_cast<size_t>(3 * run));
            x += static_cast<int>(run);
            sx = 0;
        }
    }
}

ChartScroll ChartScrollRange(int64_t chartWidth, int64_t chartHeight, QSize viewport)
{
    ChartScroll range;
    // Zero when the chart fits in the viewport.
    range.maxX = std::max<int64_t>(0, chartWidth - viewport.width());
    range.maxY = std::max<int64_t>(0, chartHeight - viewport.height());
    return range;
}

ChartView ChartViewAt(int32_t cellWidth, int32_t cellHeight, int32_t courses, const ChartScroll &range,
                      int64_t positionX, int64_t positionY)
{
    ChartView view;
    view.cellWidth = cellWidth;
    view.cellHeight = cellHeight;
    view.courses = courses;
    // Positions are clamped and mirrored: the largest position gives scroll 0, position 0 the
    // maximum. Example: maxY 500 and positionY 500 give scrollY 0.
    view.scrollX = range.maxX - std::clamp<int64_t>(positionX, 0, range.maxX);
    view.scrollY = range.maxY - std::clamp<int64_t>(positionY, 0, range.maxY);
    return view;
}

int64_t ChartScrollPositionForRow(int32_t cellHeight, int64_t maxY, int32_t viewportHeight, int64_t row)
{
    // scrollY puts the row's centre in the middle of the viewport.
    const int64_t centre = int64_t(cellHeight) * row + cellHeight / 2;
    // Example: cellHeight 16, row 10, viewport 200, maxY 1000: centre 168, scrollY 68, position
    // 932. Rows near either end clamp to scrollY 0 or maxY.
    const int64_t scrollY = std::clamp<int64_t>(centre - viewportHeight / 2, 0, maxY);
    return maxY - scrollY;
}

} // namespace wc
