#pragma once

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace wc {

class Tricot;

// The loop cells of a repeat tile: one quadrilateral per grid position, spanned by its loop and the
// loops to the right, up-right and above (wrapping, one tile further across the edge). A position
// without a loop borrows its x from the nearest loop above it and its y from the nearest loop to its
// right. The picture passes that shade or re-texture the fabric loop by loop work on these cells.
class NodeCells
{
public:
    // Corners P0 (the loop), P1 (right), P2 (up-right), P3 (above), in grid pixels (y upwards).
    struct Quad
    {
        int64_t x[4];
        int64_t y[4];
    };

    NodeCells(const Tricot &grid, int32_t tileWidth, int32_t tileHeight);

    int32_t W() const { return m_w; }
    int32_t H() const { return m_h; }
    size_t Index(int64_t column, int64_t row) const;
    bool Present(int64_t column, int64_t row) const { return m_present[Index(column, row)] != 0; }
    Quad QuadOf(int64_t column, int64_t row) const;

    // Tile pixel of a grid pixel: rows counted from the bottom, the face seen mirrored.
    int32_t TileColumn(int64_t x, bool mirror) const
    {
        const auto c = static_cast<int32_t>(Wrap(x, m_tileWidth));
        return mirror ? m_tileWidth - 1 - c : c;
    }
    int32_t TileRow(int64_t y) const { return m_tileHeight - 1 - static_cast<int32_t>(Wrap(y, m_tileHeight)); }

    // Calls visit(x, y, lower, right, upper, left) for every grid pixel of the quadrilateral (its four
    // edges drawn and the rows filled between them), with the pixel's distances to the edges P0P1,
    // P1P2, P2P3 and P3P0.
    template<class Visit>
    void ForEachPixel(const Quad &quad, Visit &&visit) const;

private:
    static int64_t Wrap(int64_t v, int64_t period)
    {
        const int64_t k = v % period;
        return k < 0 ? k + period : k;
    }
    void Spans(const Quad &quad, int64_t *top) const;
    void Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t top) const;

    int32_t m_w = 0, m_h = 0;
    int32_t m_tileWidth = 0, m_tileHeight = 0;
    std::vector<uint8_t> m_present;
    std::vector<int64_t> m_x, m_y;
    mutable std::vector<int64_t> m_spanMin, m_spanMax; // per row of the quadrilateral being filled
};

template<class Visit>
void NodeCells::ForEachPixel(const Quad &q, Visit &&visit) const
{
    struct Line
    {
        double a, b, c, length;
    };
    Line lines[4];
    for (int i = 0; i < 4; ++i) {
        const double xa = static_cast<double>(q.x[i]), ya = static_cast<double>(q.y[i]);
        const double xb = static_cast<double>(q.x[(i + 1) % 4]), yb = static_cast<double>(q.y[(i + 1) % 4]);
        lines[i] = {ya - yb, xb - xa, xa * yb - xb * ya, 0};
        lines[i].length = std::sqrt(lines[i].a * lines[i].a + lines[i].b * lines[i].b);
    }
    auto distance = [&](const Line &l, double x, double y) {
        return l.length > 0 ? std::abs(l.a * x + l.b * y + l.c) / l.length : 0.0;
    };
    int64_t top = 0;
    Spans(q, &top);
    for (size_t i = 0; i < m_spanMin.size(); ++i) {
        const int64_t y = top + static_cast<int64_t>(i);
        const double fy = static_cast<double>(y);
        for (int64_t x = m_spanMin[i]; x <= m_spanMax[i]; ++x) {
            const double fx = static_cast<double>(x);
            visit(x, y, distance(lines[0], fx, fy), distance(lines[1], fx, fy), distance(lines[2], fx, fy),
                  distance(lines[3], fx, fy));
        }
    }
}

// Multiplies every pixel of the tile by the value of its cell, interpolated bilinearly between the
// cell and its right, upper and upper-right neighbours across the quadrilateral. Each pixel is
// shaded once, by the first cell that covers it. xSpacing and ySpacing are the grid's spacings.
void ApplyCellFactors(QImage &tile, const NodeCells &cells, const std::vector<double> &values, double xSpacing,
                      double ySpacing, bool mirror);

// Copies the top-left tile of the picture over the whole picture.
void RepeatTile(QImage &picture, const QImage &tile);

} // namespace wc
