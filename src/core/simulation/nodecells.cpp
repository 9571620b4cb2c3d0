/*
 * Builds integer pixel quadrilaterals for each grid position of a repeat tile and uses them to
 * shade a 24-bit tile cell by cell. The constructor samples every loop's position from the grid
 * once. QuadOf joins a position with its right, up-right and upper neighbours. Spans and Edge turn
 * the quad's outline into per-row x ranges kept in the mutable span buffers, and ForEachPixel
 * walks those ranges. ApplyCellFactors drives this for every cell, and RepeatTile spreads a
 * finished tile over a larger picture; because the span buffers are members, one object fills one
 * quad at a time.
 */
#include "simulation/nodecells.h"

#include "simulation/tricot.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace wc {

NodeCells::NodeCells(const Tricot &grid, int32_t tileWidth, int32_t tileHeight)
    : m_w(grid.W()), m_h(grid.H()), m_tileWidth(std::max(tileWidth, 1)), m_tileHeight(std::max(tileHeight, 1))
{
    const size_t count = grid.nodes.size();
    m_present.assign(count, 0);
    m_x.assign(count, 0);
    m_y.assign(count, 0);
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            const Octopus &node = grid.Node(c, r);
            const size_t i = Index(c, r);
            if (node.active) {
                m_present[i] = 1;
                // Positions are truncated toward zero, not rounded, so 12.9 becomes 12 and -0.5
                // becomes 0.
                m_x[i] = static_cast<int64_t>(std::trunc(grid.X(node, c)));
                m_y[i] = static_cast<int64_t>(std::trunc(grid.Y(node, r)));
            } else {
                // A position without a loop starts at its plain lattice spot; the second pass may
                // overwrite it.
                m_x[i] = static_cast<int64_t>(std::trunc(static_cast<double>(c) * grid.XSpacing()));
                m_y[i] = static_cast<int64_t>(std::trunc(static_cast<double>(r) * grid.YSpacing()));
            }
        }
    // Positions without a loop: x from the first loop going up the wale, y from the first loop going
    // right along the course.
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            const size_t i = Index(c, r);
            if (m_present[i])
                continue;
            // k covers every other row of the wale, since Index wraps r + k; if no row of this
            // wale has a loop, x keeps the lattice value.
            for (int64_t k = 1; k < m_h; ++k)
                if (const size_t j = Index(c, r + k); m_present[j]) {
                    m_x[i] = m_x[j];
                    break;
                }
            // The same search along the course for y, wrapping at the right edge; a course with no
            // loop keeps the lattice y.
            for (int64_t k = 1; k < m_w; ++k)
                if (const size_t j = Index(c + k, r); m_present[j]) {
                    m_y[i] = m_y[j];
                    break;
                }
        }
}

size_t NodeCells::Index(int64_t column, int64_t row) const
{
    // Both coordinates wrap, so column -1 is the last column and row m_h is row 0: with m_w 4, (5,
    // -1) gives (m_h - 1) * 4 + 1.
    return static_cast<size_t>(Wrap(row, m_h) * m_w + Wrap(column, m_w));
}

NodeCells::Quad NodeCells::QuadOf(int64_t column, int64_t row) const
{
    const int64_t c = Wrap(column, m_w), r = Wrap(row, m_h);
    // In the last column the right neighbours wrap to column 0, whose x lies near the tile's left
    // edge; adding the tile width puts them to the right again. With m_w 4 and c 3, P1 and P2 come
    // from column 0 and are shifted by m_tileWidth. dy does the same for the top row.
    const int64_t dx = c == m_w - 1 ? m_tileWidth : 0;
    const int64_t dy = r == m_h - 1 ? m_tileHeight : 0;
    const size_t p0 = Index(c, r), p1 = Index(c + 1, r), p2 = Index(c + 1, r + 1), p3 = Index(c, r + 1);
    return Quad {{m_x[p0], m_x[p1] + dx, m_x[p2] + dx, m_x[p3]}, {m_y[p0], m_y[p1], m_y[p2] + dy, m_y[p3] + dy}};
}

void NodeCells::Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t top) const
{
    // Bresenham's walk with error = dx + dy and dy held negative; each step moves x, y or both, so
    // every row between the end points gets a pixel. Every point must fall in rows top to top plus
    // the span size minus one, which Spans ensures by passing the quad's lowest y.
    const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int64_t dy = y1 > y0 ? y0 - y1 : y1 - y0; // negative
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    for (;;) {
        const auto i = static_cast<size_t>(y0 - top);
        m_spanMin[i] = std::min(m_spanMin[i], x0);
        m_spanMax[i] = std::max(m_spanMax[i], x0);
        if (x0 == x1 && y0 == y1)
            break;
        const int64_t e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void NodeCells::Spans(const Quad &q, int64_t *top) const
{
    const int64_t minY = *std::min_element(q.y, q.y + 4), maxY = *std::max_element(q.y, q.y + 4);
    const int64_t minX = *std::min_element(q.x, q.x + 4), maxX = *std::max_element(q.x, q.x + 4);
    // Emptied first, so a refused quad leaves no rows from the previous quad and ForEachPixel
    // visits nothing.
    m_spanMin.clear();
    m_spanMax.clear();
    *top = minY;
    // A cell spanning several tiles only comes from a grid gone wrong; it is left alone.
    if (maxY - minY > 4 * int64_t(m_tileHeight) || maxX - minX > 4 * int64_t(m_tileWidth))
        return;
    const auto rows = static_cast<size_t>(maxY - minY + 1);
    // Sentinels that the first edge point on a row replaces; the outline is closed, so every row
    // from minY to maxY gets at least one point.
    m_spanMin.assign(rows, std::numeric_limits<int64_t>::max());
    m_spanMax.assign(rows, std::numeric_limits<int64_t>::min());
    for (int i = 0; i < 4; ++i)
        Edge(q.x[i], q.y[i], q.x[(i + 1) % 4], q.y[(i + 1) % 4], minY);
}

namespace {

inline uchar Scaled(uchar v, double factor)
{
    // Truncates and clamps: 200 with factor 1.5 gives 300, stored as 255; a negative product gives
    // 0.
    const double s = v * factor;
    return static_cast<uchar>(s <= 0 ? 0 : (s >= 255 ? 255 : static_cast<int>(s)));
}

} // namespace

void ApplyCellFactors(QImage &tile, const NodeCells &cells, const std::vector<double> &values, double xSpacing,
                      double ySpacing, bool mirror)
{
    const int32_t width = tile.width(), height = tile.height();
    uchar *bits = tile.bits();
    const qsizetype bytesPerLine = tile.bytesPerLine();
    // One flag per tile pixel; neighbouring quads share their edge pixels, and the first cell to
    // reach a pixel shades it.
    std::vector<uint8_t> shaded(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int64_t r = 0; r < cells.H(); ++r)
        for (int64_t c = 0; c < cells.W(); ++c) {
            const double s = values[cells.Index(c, r)];
            const double sRight = values[cells.Index(c + 1, r)];
            const double sUp = values[cells.Index(c, r + 1)];
            const double sUpRight = values[cells.Index(c + 1, r + 1)];
            cells.ForEachPixel(
                cells.QuadOf(c, r),
                [&](int64_t x, int64_t y, double lower, double right, double upper, double left) {
                    // Grid pixels wrap into the tile, so a quad crossing the tile edge shades
                    // pixels on the far side.
                    const int32_t column = cells.TileColumn(x, mirror), row = cells.TileRow(y);
                    uint8_t &done = shaded[static_cast<size_t>(row) * static_cast<size_t>(width) + column];
                    if (done)
                        return;
                    done = 1;
                    // u is the pixel's distance from edge P3P0 as a truncated share of xSpacing:
                    // left 3, right 1 and xSpacing 8 give u 6 and fu 0.75. When both distances are
                    // 0, fu is 0.
                    const double u = left + right > 0 ? std::trunc(xSpacing * left / (left + right)) : 0.0;
                    const double v = lower + upper > 0 ? std::trunc(ySpacing * lower / (lower + upper)) : 0.0;
                    const double fu = u / xSpacing, fv = v / ySpacing;
                    const double factor
                        = ((1 - fu) * s + fu * sRight) * (1 - fv) + ((1 - fu) * sUp + fu * sUpRight) * fv;
                    // The tile must hold three bytes per pixel; each of the three is scaled in
                    // place.
                    uchar *p = bits + row * bytesPerLine + 3 * column;
                    p[0] = Scaled(p[0], factor);
                    p[1] = Scaled(p[1], factor);
                    p[2] = Scaled(p[2], factor);
                });
        }
}

void RepeatTile(QImage &picture, const QImage &tile)
{
    const int32_t tw = tile.width(), th = tile.height();
    // An empty tile would make y % th divide by zero.
    if (tw < 1 || th < 1)
        return;
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uchar *src = tile.constScanLine(y % th);
        uchar *dst = picture.scanLine(y);
        for (int32_t x = 0; x < picture.width(); x += tw) {
            // The last copy in a row is cut to the picture's remaining width.
            const int32_t n = std::min(tw, picture.width() - x);
            std::memcpy(dst + 3 * x, src, static_cast<size_t>(n) * 3);
        }
    }
}

} // namespace wc
