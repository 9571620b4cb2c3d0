/*
 * Keeps a wales-by-courses array of pixel points stored row by row. It builds the array either as
 * an even spread over the visible area or by resampling the old grid's four corners, and lets the
 * caller find and move single points. Build must run before At, Nearest or MovePoint give
 * anything. Clear returns the grid to the empty state, where Nearest yields nothing and MovePoint
 * ignores every index.
 */
#include "simulation/capturegrid.h"

#include <algorithm>
#include <limits>

namespace wc {

namespace {

// a + (b - a) x i / n in whole pixels.
int Between(int a, int b, int64_t i, int64_t n)
{
    // The difference is widened to 64 bits before the product and the quotient truncates toward
    // zero: a = 0, b = 100, i = 1, n = 2 gives 50. Here n is wales - 1 or courses - 1, which is at
    // least 1 because both sizes are bounded to 2 or more.
    return static_cast<int>(a + (int64_t(b) - a) * i / n);
}

QPoint Between(QPoint a, QPoint b, int64_t i, int64_t n)
{
    return {Between(a.x(), b.x(), i, n), Between(a.y(), b.y(), i, n)};
}

} // namespace

int32_t CaptureGridSizeFromText(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Text that does not parse becomes 0 and is lifted to 2; "5000" becomes 1000.
    return static_cast<int32_t>(std::clamp<qlonglong>(ok ? value : 0, kMinCaptureGrid, kMaxCaptureGrid));
}

size_t CaptureGrid::Offset(int32_t column, int32_t row) const
{
    // Index into the row-by-row vector, taken in size_t; there is no bounds check, so callers keep
    // column and row inside the grid.
    return static_cast<size_t>(row) * static_cast<size_t>(m_wales) + static_cast<size_t>(column);
}

QPoint CaptureGrid::At(int32_t column, int32_t row) const
{
    return m_points[Offset(column, row)];
}

void CaptureGrid::Build(int32_t wales, int32_t courses, QSize visible, bool reset)
{
    wales = std::clamp(wales, kMinCaptureGrid, kMaxCaptureGrid);
    courses = std::clamp(courses, kMinCaptureGrid, kMaxCaptureGrid);
    const bool exists = !Empty();
    // An unchanged size without reset keeps any points that were moved.
    if (exists && !reset && wales == m_wales && courses == m_courses)
        return;
    std::vector<QPoint> points(static_cast<size_t>(wales) * static_cast<size_t>(courses));
    // Only the old grid's corners survive a resize; moved inner points are replaced by the
    // bilinear spread. The At calls read the old grid, so they must run before m_wales and
    // m_courses change.
    if (exists && !reset) {
        const QPoint topLeft = At(0, 0);
        const QPoint topRight = At(m_wales - 1, 0);
        const QPoint bottomLeft = At(0, m_courses - 1);
        const QPoint bottomRight = At(m_wales - 1, m_courses - 1);
        for (int32_t j = 0; j < courses; ++j) {
            for (int32_t i = 0; i < wales; ++i) {
                const QPoint top = Between(topLeft, topRight, i, wales - 1);
                const QPoint bottom = Between(bottomLeft, bottomRight, i, wales - 1);
                points[static_cast<size_t>(j) * wales + i] = Between(top, bottom, j, courses - 1);
            }
        }
    } else {
        const int64_t w = visible.width();
        const int64_t h = visible.height();
        for (int32_t j = 0; j < courses; ++j) {
            for (int32_t i = 0; i < wales; ++i) {
                // For example, w = 340 and wales = 4 give x = 20, 95, 170, 245: the left margin is
                // 20, but the last column stops short of w - 20.
                points[static_cast<size_t>(j) * wales + i] = QPoint(static_cast<int>(i * (w - 40) / wales + 20),
                                                                    static_cast<int>(j * (h - 40) / courses + 20));
            }
        }
    }
    m_points = std::move(points);
    m_wales = wales;
    m_courses = courses;
}

void CaptureGrid::Clear()
{
    m_points.clear();
    m_wales = 0;
    m_courses = 0;
}

std::optional<CaptureGridIndex> CaptureGrid::Nearest(QPoint p) const
{
    if (Empty())
        return std::nullopt;
    int64_t best = std::numeric_limits<int64_t>::max();
    size_t bestOffset = 0;
    for (size_t k = 0; k < m_points.size(); ++k) {
        const int64_t dx = int64_t(m_points[k].x()) - p.x();
        const int64_t dy = int64_t(m_points[k].y()) - p.y();
        const int64_t d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            bestOffset = k;
        }
    }
    return CaptureGridIndex {static_cast<int32_t>(bestOffset % static_cast<size_t>(m_wales)),
                             static_cast<int32_t>(bestOffset / static_cast<size_t>(m_wales))};
}

void CaptureGrid::MovePoint(CaptureGridIndex index, QPoint p)
{
    if (index.column < 0 || index.column >= m_wales || index.row < 0 || index.row >= m_courses)
        return;
    m_points[Offset(index.column, index.row)] = p;
}

} // namespace wc
