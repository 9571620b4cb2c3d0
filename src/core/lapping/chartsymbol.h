#pragma once

#include "document/tex.h"

#include <cstdint>
#include <vector>

namespace wc {

// A pixel of a lapping line, in 64 bits so that positions read from any file stay exact.
struct LinePoint
{
    int64_t x = 0;
    int64_t y = 0;

    friend bool operator==(const LinePoint &, const LinePoint &) = default;
};

// The diagonal points of the loop symbols lie at this fraction of the radius.
inline constexpr double kLoopDiagonal = 0.7072135785;

// One course of a lapping line and its neighbours.
struct CourseSymbolInput
{
    ChainLink link;
    int32_t prevTo = 0; // to and exit of the course below (both = link.from on course 0)
    int32_t prevExit = 0;
    int32_t nextFrom = 0; // from of the course above
    bool firstCourse = false; // course 0 of the chart
};

// Appends the points of one course symbol to a lapping line. The points are pixels of a frame in
// which the chart's right edge and bottom edge lie at 0 and the symbol stands in row 0 at column
// offset 0; translating by whole pixels places it anywhere (row j: y - cellHeight * j; column offset
// g: x - cellWidth * g). Consecutive points are joined by straight lines; the first point of a symbol
// is joined to the last point of the course below (the underlap).
//
// Geometry, with X(c) = -1 - cellWidth * c the right edge of column c, x(c) = X(c) - cellWidth / 2 its
// centre, y = -1 - cellHeight / 2 the row centre and r = cellWidth / 4; all values truncated to whole
// pixels (downward, so that the symbol looks the same wherever it is translated):
// - a laid-in course (from == to == exit) is a vertical tick at X(from) from y + r up to y - r;
// - otherwise an entry arc around the column where the overlap starts, a straight line along the top
//   (y - r) to the column where it ends and an exit arc there; the arcs' shapes depend on where the
//   yarn comes from (the course below) and where it goes (the course above).
void AppendCourseSymbol(std::vector<LinePoint> &out, const CourseSymbolInput &input, int32_t cellWidth,
                        int32_t cellHeight);

} // namespace wc
