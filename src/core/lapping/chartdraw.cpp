#include "lapping/chartdraw.h"

#include "document/texlayer.h"
#include "lapping/chartsymbol.h"

#include <QPainter>

#include <algorithm>

namespace wc {

namespace {

// Guard against lapping lines spread over absurd widths: at most this many lines beyond the visible
// columns are tried per repeated bar.
constexpr int64_t kMaxExtraLines = 4096;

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

bool IsBlack(int32_t color)
{
    return (color & 0xFFFFFF) == 0;
}

// The lapping line of one bar at line index 0, placed in the picture (chart edges, rows, the bar's
// one-pixel offsets and its shift included); line index i lies cellWidth x i pixels further left.
struct LineTemplate
{
    std::vector<LinePoint> points;
    int64_t minX = 0;
    int64_t maxX = 0;
};

void BuildTemplate(const Tex &bar, int32_t barIndex, const ChartView &view, const QSize &size, int64_t firstRow,
                   int64_t lastRow, LineTemplate *t)
{
    t->points.clear();
    const int64_t n = static_cast<int64_t>(bar.chain.size());
    const int64_t right = view.Right(size) + ((barIndex & 1) ? 1 : 0) - int64_t(view.cellWidth) * bar.shift;
    const int64_t bottom = view.Bottom(size) + ((barIndex & 2) ? 1 : 0);
    for (int64_t j = firstRow; j <= lastRow; ++j) {
        const size_t start = t->points.size();
        CourseSymbolInput in;
        in.link = bar.chain[static_cast<size_t>(FloorMod(j, n))];
        if (j == 0) {
            in.prevTo = in.prevExit = in.link.from;
            in.firstCourse = true;
        } else {
            const ChainLink &prev = bar.chain[static_cast<size_t>(FloorMod(j - 1, n))];
            in.prevTo = prev.to;
            in.prevExit = prev.exit;
        }
        in.nextFrom = bar.chain[static_cast<size_t>(FloorMod(j + 1, n))].from;
        AppendCourseSymbol(t->points, in, view.cellWidth, view.cellHeight);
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

// Draws lapping lines one pixel wide straight into the picture's rows. Every segment covers all
// pixels from its first to its last point, stepping along its longer axis and rounding the other
// coordinate half up, so a line looks the same wherever it is translated and however the picture cuts
// it. Lines of black yarns go into a mask that inverts the picture at the end.
class LinePainter
{
public:
    explicit LinePainter(QImage &picture) : m_picture(picture), m_width(picture.width()), m_height(picture.height())
    { }

    void Draw(const LineTemplate &t, int64_t dx, int32_t color)
    {
        if (t.points.empty() || t.maxX + dx < 0 || t.minX + dx >= m_width)
            return;
        m_toMask = IsBlack(color);
        if (m_toMask && m_mask.empty())
            m_mask.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
        m_bgr[0] = static_cast<uchar>((color >> 16) & 0xFF);
        m_bgr[1] = static_cast<uchar>((color >> 8) & 0xFF);
        m_bgr[2] = static_cast<uchar>(color & 0xFF);
        if (t.points.size() == 1)
            Segment(t.points[0].x + dx, t.points[0].y, t.points[0].x + dx, t.points[0].y);
        for (size_t i = 1; i < t.points.size(); ++i)
            Segment(t.points[i - 1].x + dx, t.points[i - 1].y, t.points[i].x + dx, t.points[i].y);
    }

    // Inverts the picture under the black lines.
    void Finish()
    {
        if (m_mask.empty())
            return;
        for (int y = 0; y < m_height; ++y) {
            const uint8_t *mask = m_mask.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
            uchar *row = m_picture.scanLine(y);
            for (int x = 0; x < m_width; ++x) {
                if (mask[x]) {
                    row[3 * x] = 255 - row[3 * x];
                    row[3 * x + 1] = 255 - row[3 * x + 1];
                    row[3 * x + 2] = 255 - row[3 * x + 2];
                }
            }
        }
    }

private:
    void Plot(int64_t x, int64_t y)
    {
        if (m_toMask) {
            m_mask[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = 1;
        } else {
            uchar *p = m_picture.scanLine(static_cast<int>(y)) + 3 * x;
            p[0] = m_bgr[0];
            p[1] = m_bgr[1];
            p[2] = m_bgr[2];
        }
    }

    void Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
    {
        if (std::max(x0, x1) < 0 || std::min(x0, x1) >= m_width || std::max(y0, y1) < 0
            || std::min(y0, y1) >= m_height)
            return;
        const int64_t adx = x1 > x0 ? x1 - x0 : x0 - x1;
        const int64_t ady = y1 > y0 ? y1 - y0 : y0 - y1;
        if (adx >= ady)
            Walk(x0, y0, x1 > x0 ? 1 : -1, y1 > y0 ? 1 : -1, adx, ady, m_width, m_height, false);
        else
            Walk(y0, x0, y1 > y0 ? 1 : -1, x1 > x0 ? 1 : -1, ady, adx, m_height, m_width, true);
    }

    // Steps k = 0..major along the major axis (a, stepping sa) and sets the minor coordinate
    // b0 + sb * round(k * minor / major); only the steps inside the picture are visited.
    void Walk(int64_t a0, int64_t b0, int64_t sa, int64_t sb, int64_t major, int64_t minor, int64_t aLimit,
              int64_t bLimit, bool swapped)
    {
        int64_t kLo = sa > 0 ? -a0 : a0 - (aLimit - 1);
        int64_t kHi = sa > 0 ? aLimit - 1 - a0 : a0;
        kLo = std::max<int64_t>(kLo, 0);
        kHi = std::min<int64_t>(kHi, major);
        if (kLo > kHi)
            return;
        const __int128 twoMajor = 2 * static_cast<__int128>(std::max<int64_t>(major, 1));
        const __int128 numerator = 2 * static_cast<__int128>(kLo) * minor + std::max<int64_t>(major, 1);
        int64_t q = static_cast<int64_t>(numerator / twoMajor);
        int64_t r = static_cast<int64_t>(numerator % twoMajor);
        const int64_t step = 2 * minor;
        const int64_t wrap = static_cast<int64_t>(twoMajor);
        for (int64_t k = kLo; k <= kHi; ++k) {
            const int64_t a = a0 + sa * k;
            const int64_t b = b0 + sb * q;
            if (b >= 0 && b < bLimit) {
                if (swapped)
                    Plot(b, a);
                else
                    Plot(a, b);
            }
            r += step;
            if (r >= wrap) {
                r -= wrap;
                ++q;
            }
        }
    }

    QImage &m_picture;
    const int64_t m_width;
    const int64_t m_height;
    std::vector<uint8_t> m_mask;
    bool m_toMask = false;
    uchar m_bgr[3] = {};
};

// The repeat unit of the repeated bars: the complete-needle count when it is usable, else nothing
// (each bar then repeats by its own threading length).
int64_t RepeatWidth(const TexLayer &doc)
{
    if (doc.completeNeedles <= 0 || doc.completeNeedles > kMaxCompleteNeedles)
        return 0;
    return doc.completeNeedles;
}

int32_t FirstSlotColor(const Tex &bar, const std::vector<Yarn> &yarns)
{
    if (!bar.threadMap.empty()) {
        const int32_t index = bar.threadMap.front().yarnIndex;
        if (index >= 0 && index < static_cast<int32_t>(yarns.size()))
            return yarns[static_cast<size_t>(index)].color;
    }
    return 0xFFFFFF;
}

void DrawRepeatedBar(LinePainter &painter, const TexLayer &doc, const Tex &bar, const LineTemplate &t,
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
    if (last - first > limit) {
        const int64_t middle = first + (last - first) / 2;
        first = middle - limit / 2;
        last = middle + limit / 2;
    }
    for (int64_t i = first; i <= last; ++i) {
        const int64_t needle = FloorMod(i, repeat > 0 ? repeat : length);
        const ThreadSlot &slot = bar.threadMap[static_cast<size_t>(FloorMod(needle, length))];
        if (!slot.threaded || slot.yarnIndex < 0 || slot.yarnIndex >= static_cast<int32_t>(doc.yarns.size()))
            continue;
        painter.Draw(t, -cw * i, doc.yarns[static_cast<size_t>(slot.yarnIndex)].color);
    }
}

} // namespace

void DrawBars(TexLayer &doc, QImage &picture, const ChartView &view)
{
    if (picture.isNull() || view.cellWidth <= 0 || view.cellHeight <= 0 || view.courses <= 0)
        return;
    doc.UpdateCompleteNeedles();
    const int64_t repeat = RepeatWidth(doc);
    const QSize size = picture.size();
    const int64_t ch = view.cellHeight;
    // Rows partly visible, and one more on each side so that underlaps into them are drawn.
    const int64_t firstRow = std::max<int64_t>(0, FloorDiv(view.scrollY, ch) - 1);
    const int64_t lastRow = std::min<int64_t>(view.courses - 1, FloorDiv(view.scrollY + size.height() - 1, ch) + 1);
    if (firstRow > lastRow)
        return;

    LinePainter painter(picture);
    LineTemplate t;
    for (int pass = 0; pass < 2; ++pass) {
        const bool repeatedPass = pass == 0;
        for (int32_t k = 0; k < doc.BarCount(); ++k) {
            Tex &bar = doc.bars[static_cast<size_t>(k)];
            if (!bar.visibleInChart || bar.repeatInChart != repeatedPass || bar.chain.empty())
                continue;
            bar.RecomputeExits();
            bar.ExpandThreading();
            BuildTemplate(bar, k, view, size, firstRow, lastRow, &t);
            if (repeatedPass)
                DrawRepeatedBar(painter, doc, bar, t, view, size.width(), repeat);
            else
                painter.Draw(t, 0, FirstSlotColor(bar, doc.yarns));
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
        if (low.row < 0 || low.row >= view.courses)
            return;
    }
    const ChartRect a = CellRect(view, picture.size(), high);
    const ChartRect b = CellRect(view, picture.size(), low);
    const int64_t shift = doc.halfStepPick ? view.cellWidth / 2 : 0;
    const int64_t left = a.left + shift, right = b.right + shift;
    const int64_t top = a.top, bottom = b.bottom;
    if (right < 0 || bottom < 0 || left >= picture.width() || top >= picture.height())
        return;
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
    FillChartBackground(picture, background, view);
    DrawBars(doc, picture, view);
    if (drawCursor)
        DrawCursor(doc, picture, view);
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
    FillChartBackground(picture, tile, view);
    DrawBars(doc, picture, view);
    if (status)
        *status = ChartImageStatus::Ok;
    return picture;
}

} // namespace wc
