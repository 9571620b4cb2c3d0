/*
 * Draws the lapping chart into a 24-bit picture. DrawBars builds one lapping line per shown bar
 * over the visible rows, hands it to a ChartLineRaster and draws it at one horizontal offset
 * (single bars) or one per threaded needle (repeated bars), finishing the raster once at the end.
 * DrawCursor frames the cursor or selection, RenderChart layers background, bars and cursor, and
 * ChartFullImage renders every course off-screen. The bar routines rebuild thread maps and may
 * update the complete-needle count before reading them, which is why they take the document
 * non-const.
 */
#include "lapping/chartdraw.h"

#include "document/texlayer.h"
#include "imaging/lmmemory.h"
#include "lapping/chartraster.h"
#include "lapping/chartsymbol.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace wc {

namespace {

// Guard against lapping lines spread over absurd widths: at most this many lines beyond the visible
// columns are tried per repeated bar.
constexpr int64_t kMaxExtraLines = 4096;

// Rounds toward negative infinity, so negative rows and needles index chains and thread maps
// cyclically: FloorDiv(−7, 3) = −3, FloorMod(−7, 3) = 2.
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

// The lapping line of one bar at line index 0, placed in the picture (chart edges, rows, the bar's
// one-pixel offsets and its shift included); line index i lies cellWidth x i pixels further left.
struct LineTemplate
{
    std::vector<LinePoint> points;
    // Horizontal extent of the points, used to find which shifted copies can reach the picture.
    int64_t minX = 0;
    int64_t maxX = 0;
};

void BuildTemplate(const Tex &bar, int32_t barIndex, const ChartView &view, const QSize &size, int64_t firstRow,
                   int64_t lastRow, LineTemplate *t)
{
    t->points.clear();
    const int64_t n = static_cast<int64_t>(bar.chain.size());
    // A positive shift moves the bar shift cells left; bit 0 of the bar index adds one pixel
    // rightward.
    const int64_t right = view.Right(size) + ((barIndex & 1) ? 1 : 0) - int64_t(view.cellWidth) * bar.shift;
    const int64_t bottom = view.Bottom(size) + ((barIndex & 2) ? 1 : 0);
    for (int64_t j = firstRow; j <= lastRow; ++j) {
        const size_t start = t->points.size();
        CourseSymbolInput in;
        in.link = bar.chain[static_cast<size_t>(FloorMod(j, n))];
        // Course 0 has no previous course, so its own start stands in for the previous end and
        // exit.
        if (j == 0) {
            in.prevTo = in.prevExit = in.link.from;
            in.firstCourse = true;
        } else {
            const ChainLink &prev = bar.chain[static_cast<size_t>(FloorMod(j - 1, n))];
            in.prevTo = prev.to;
            in.prevExit = prev.exit;
        }
        // The chain wraps: course j uses link j mod n, and the last visible course looks ahead to
        // link (j + 1) mod n.
        in.nextFrom = bar.chain[static_cast<size_t>(FloorMod(j + 1, n))].from;
        AppendCourseSymbol(t->points, in, view.cellWidth, view.cellHeight);
        // Course j lies j cells above the bottom edge; the symbol's points are moved there and
        // right by the bar's offset.
        const int64_t dy = bottom - int64_t(view.cellHeight) * j;
        for (size_t p = start; p < t->points.size(); ++p) {
            t->points[p].x += right;
            t->points[p].y += dy;
        }
    }
    if (t->points.empty())
        return;
    auto [lo, hi] = std::minmax_element(t->points.begin(), t->points.end(),
                                        [](const LinePoint &a, const LinePoint &b) { return a.x < b.x; });
    t->minX = lo->x;
    t->maxX = hi->x;
}

// The repeat unit of the repeated bars: the complete-needle count when it is usable, else nothing
// (each bar then repeats by its own threading length).
int64_t RepeatWidth(const TexLayer &doc)
{
    // A count outside 1 .. kMaxCompleteNeedles gives 0, telling callers to use a threading length
    // instead.
    if (doc.completeNeedles <= 0 || doc.completeNeedles > kMaxCompleteNeedles)
        return 0;
    return doc.completeNeedles;
}

int32_t FirstSlotColor(const Tex &bar, const std::vector<Yarn> &yarns)
{
    if (!bar.threadMap.empty()) {
        // Only the first slot is read, threaded or not; white when there is no slot or its yarn
        // index is out of range.
        const int32_t index = bar.threadMap.front().yarnIndex;
        if (index >= 0 && index < static_cast<int32_t>(yarns.size()))
            return yarns[static_cast<size_t>(index)].color;
    }
    return 0xFFFFFF;
}

void DrawRepeatedBar(ChartLineRaster &painter, const TexLayer &doc, const Tex &bar, const LineTemplate &t,
                     const ChartView &view, int64_t width, int64_t repeat)
{
    const int64_t cw = std::max(view.cellWidth, 1);
    const int64_t length = bar.ThreadMapLength();
    if (length == 0)
        return;
    // Line i lies cellWidth x i pixels left of the template.
    int64_t first = FloorDiv(t.minX - width - 2 + cw - 1, cw);
    int64_t last = FloorDiv(t.maxX + 2, cw);
    const int64_t limit = width / cw + 2 + 2 * kMaxExtraLines;
    // A range far too wide is cut to limit lines centred on its middle, keeping the loop bounded.
    if (last - first > limit) {
        const int64_t middle = first + (last - first) / 2;
        first = middle - limit / 2;
        last = middle + limit / 2;
    }
    for (int64_t i = first; i <= last; ++i) {
        // The needle repeats every repeat columns and the slot every threading length within it:
        // repeat 12, length 5, i = 19 gives needle 7 and slot 2.
        const int64_t needle = FloorMod(i, repeat > 0 ? repeat : length);
        const ThreadSlot &slot = bar.threadMap[static_cast<size_t>(FloorMod(needle, length))];
        if (!slot.threaded || slot.yarnIndex < 0 || slot.yarnIndex >= static_cast<int32_t>(doc.yarns.size()))
            continue;
        painter.Draw(-cw * i, doc.yarns[static_cast<size_t>(slot.yarnIndex)].color);
    }
}

} // namespace

void DrawBars(TexLayer &doc, QImage &picture, const ChartView &view)
{
    if (picture.isNull() || view.cellWidth <= 0 || view.cellHeight <= 0 || view.courses <= 0)
        return;
    // Updated before RepeatWidth reads it, so the repeat follows the current threading.
    doc.UpdateCompleteNeedles();
    const int64_t repeat = RepeatWidth(doc);
    const QSize size = picture.size();
    const int64_t ch = view.cellHeight;
    // Rows partly visible, and one more on each side so that underlaps into them are drawn.
    const int64_t firstRow = std::max<int64_t>(0, FloorDiv(view.scrollY, ch) - 1);
    // scrollY 20, cell 8, height 100: rows 1 .. 15, cut to the chart's courses; scrolling past the
    // last course leaves firstRow above lastRow.
    const int64_t lastRow = std::min<int64_t>(view.courses - 1, FloorDiv(view.scrollY + size.height() - 1, ch) + 1);
    if (firstRow > lastRow)
        return;

    ChartLineRaster painter(picture);
    LineTemplate t;
    // Pass 0 draws repeated bars and pass 1 single ones, so single lines lie on top.
    for (int pass = 0; pass < 2; ++pass) {
        const bool repeatedPass = pass == 0;
        for (int32_t k = 0; k < doc.BarCount(); ++k) {
            Tex &bar = doc.bars[static_cast<size_t>(k)];
            if (!bar.visibleInChart || bar.repeatInChart != repeatedPass || bar.chain.empty())
                continue;
            bar.RecomputeExits();
            bar.ExpandThreading();
            BuildTemplate(bar, k, view, size, firstRow, lastRow, &t);
            painter.SetLine(t.points);
            if (repeatedPass)
                DrawRepeatedBar(painter, doc, bar, t, view, size.width(), repeat);
            else
                painter.Draw(0, FirstSlotColor(bar, doc.yarns));
        }
    }
    painter.Finish();
}

void DrawCursor(TexLayer &doc, QImage &picture, const ChartView &view)
{
    doc.cursorShown = false;
    if (picture.isNull() || view.cellWidth <= 0 || view.cellHeight <= 0)
        return;
    ChartCell low, high;
    if (doc.pickMode == 0) {
        low = {std::min(doc.selStartX, doc.selEndX), std::min(doc.selStartY, doc.selEndY)};
        high = {std::max(doc.selStartX, doc.selEndX), std::max(doc.selStartY, doc.selEndY)};
    } else {
        low = high = {doc.cursorX, doc.cursorY};
        // A cursor outside the chart's courses draws nothing; a selection is not checked this way.
        if (low.row < 0 || low.row >= view.courses)
            return;
    }
    // Columns count leftward and rows upward, so the high cell gives the left and top edges and
    // the low cell the right and bottom.
    const ChartRect a = CellRect(view, picture.size(), high);
    const ChartRect b = CellRect(view, picture.size(), low);
    const int64_t shift = doc.halfStepPick ? view.cellWidth / 2 : 0;
    const int64_t left = a.left + shift, right = b.right + shift;
    const int64_t top = a.top, bottom = b.bottom;
    if (right < 0 || bottom < 0 || left >= picture.width() || top >= picture.height())
        return;
    // Clamping to two pixels past each side keeps values in int range while off-picture frame
    // edges stay out of view.
    auto clampX = [&](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -2, picture.width() + 2)); };
    auto clampY = [&](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -2, picture.height() + 2)); };
    QPainter painter(&picture);
    painter.setPen(QPen(QColor::fromRgb(kChartCursorColor), 0));
    const int l = clampX(left), r = clampX(right), t = clampY(top), btm = clampY(bottom);
    painter.drawRect(QRect(l, t, r - l, btm - t));
    doc.cursorShown = true;
}

void RenderChart(TexLayer &doc, QImage &picture, const QImage &background, const ChartView &view, bool drawCursor)
{
    // Each step paints over the previous one, so this order decides what lies on top.
    FillChartBackground(picture, background, view);
    DrawBars(doc, picture, view);
    if (drawCursor)
        DrawCursor(doc, picture, view);
}

void DrawBars(TexLayer &doc, TLumoraBitmap &picture, const ChartView &view)
{
    if (picture.BitsPerPixel() == 24)
        DrawBars(doc, picture.Image(), view);
}

void DrawCursor(TexLayer &doc, TLumoraBitmap &picture, const ChartView &view)
{
    if (picture.BitsPerPixel() == 24)
        DrawCursor(doc, picture.Image(), view);
}

void RenderChart(TexLayer &doc, TLumoraBitmap &picture, const TLumoraBitmap &background, const ChartView &view,
                 bool drawCursor)
{
    // Both picture and background must be 24-bit, else nothing is drawn.
    if (picture.BitsPerPixel() == 24 && background.BitsPerPixel() == 24)
        RenderChart(doc, picture.Image(), background.Image(), view, drawCursor);
}

QImage ChartFullImage(TexLayer &doc, const ChartImageSettings &settings, ChartImageStatus *status)
{
    auto fail = [&](ChartImageStatus s) {
        if (status)
            *status = s;
        return QImage();
    };
    const int32_t cell = ChartCellSize(settings.zoom);
    if (settings.courses <= 0 || settings.maxNeedles <= 0)
        return fail(ChartImageStatus::Empty);
    const int64_t width = ChartPixelWidth(cell, settings.maxNeedles);
    const int64_t height = ChartPixelHeight(cell, settings.courses);
    // The size is checked before allocating; a null tile or picture after allocation is reported
    // as OutOfMemory.
    if (!ChartImageSizeAllowed(width, height))
        return fail(ChartImageStatus::TooLarge);
    const QImage tile = ChartCellTile(settings.cellPicture, cell, cell);
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_BGR888);
    if (tile.isNull() || picture.isNull())
        return fail(ChartImageStatus::OutOfMemory);
    ChartView view;
    view.cellWidth = cell;
    view.cellHeight = cell;
    view.courses = settings.courses;
    view.scrollX = int64_t(settings.firstNeedle) * cell;
    FillChartBackground(picture, tile, view);
    DrawBars(doc, picture, view);
    if (status)
        *status = ChartImageStatus::Ok;
    return picture;
}

ChartNeedleRange ChartNeedlesInUse(TexLayer &doc, bool threaded)
{
    // longestThreading starts at 1, so the repeat used below is never 0.
    int64_t low = INT64_MAX, high = INT64_MIN, longestThreading = 1;
    for (int32_t k = 0; k < doc.BarCount(); ++k) {
        Tex &bar = doc.bars[static_cast<size_t>(k)];
        if (!bar.visibleInChart || bar.chain.empty())
            continue;
        bar.ExpandThreading();
        longestThreading = std::max<int64_t>(longestThreading, bar.ThreadMapLength());
        for (const ChainLink &link : bar.chain) {
            for (const int32_t position : {link.from, link.to}) {
                low = std::min(low, int64_t(position) + bar.shift);
                high = std::max(high, int64_t(position) + bar.shift);
            }
        }
    }
    if (low > high)
        return {0, 1};
    // A lapping between positions p and q fills the needle spaces p - 1 .. q: one free column each side.
    low -= 1;
    high += 1;
    int64_t count = high - low + 1;
    if (threaded) {
        doc.UpdateCompleteNeedles();
        const int64_t repeat = RepeatWidth(doc) > 0 ? RepeatWidth(doc) : longestThreading;
        // Whole repeats to reach 12 columns, at least one: positions 0 .. 3 give −1 .. 4, 6
        // columns; with repeat 4, (12 − 6 + 3) ÷ 4 = 2 repeats, 14 columns.
        const int64_t repeats = std::max<int64_t>(1, (kMinThreadedChartNeedles - count + repeat - 1) / repeat);
        count += repeats * repeat;
    }
    count = std::min<int64_t>(count, kMaxChartNeedleRange);
    // first is the lowest needle space, clamped into int32 range after the margins.
    return {static_cast<int32_t>(std::clamp<int64_t>(low, INT32_MIN, INT32_MAX)), static_cast<int32_t>(count)};
}

} // namespace wc
