#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

// The grid laid over a picture of a fabric and adjusted to its loops: W columns (wales) by C rows
// (courses) of points in picture pixels. Column 0 is the left-most, row 0 the top row.

inline constexpr int32_t kMinCaptureGrid = 2;
// More points than this per direction cannot be told apart on a camera picture.
inline constexpr int32_t kMaxCaptureGrid = 1000;

// A grid size as typed: text that is not a whole number counts as 0; the result is bounded to
// kMinCaptureGrid .. kMaxCaptureGrid.
int32_t CaptureGridSizeFromText(const QString &text);

struct CaptureGridIndex
{
    int32_t column = 0;
    int32_t row = 0;

    friend bool operator==(const CaptureGridIndex &, const CaptureGridIndex &) = default;
};

class CaptureGrid
{
public:
    bool Empty() const { return m_points.empty(); }
    int32_t Wales() const { return m_wales; }
    int32_t Courses() const { return m_courses; }
    // Point (column, row); both must lie inside the grid.
    QPoint At(int32_t column, int32_t row) const;
    const std::vector<QPoint> &Points() const { return m_points; }

    // Makes a wales x courses grid (both bounded to 2 .. 1000), integer arithmetic throughout:
    // - when a grid exists, its size changed and reset is false, every new point is interpolated
    //   bilinearly between the old grid's four corner points, so the new grid covers the same
    //   quadrilateral;
    // - for the first grid, or with reset, point (i, j) is (i (w - 40) / W + 20, j (h - 40) / C + 20),
    //   w x h being the visible area;
    // - an existing grid of the same size is kept as it is unless reset is asked.
    void Build(int32_t wales, int32_t courses, QSize visible, bool reset);
    void Clear();

    // The point nearest to p (squared distance, no limit; the first of equals), none on an empty grid.
    std::optional<CaptureGridIndex> Nearest(QPoint p) const;
    void MovePoint(CaptureGridIndex index, QPoint p);

private:
    size_t Offset(int32_t column, int32_t row) const;

    int32_t m_wales = 0;
    int32_t m_courses = 0;
    std::vector<QPoint> m_points; // row by row
};

} // namespace wc
