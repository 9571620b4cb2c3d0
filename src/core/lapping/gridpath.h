#pragma once

#include "document/tex.h"

#include <cstdint>
#include <vector>

namespace wc {

// Tracing lapping on a picture of a fabric: a grid of W columns (wales) by C rows (courses) lies over
// the picture, and clicking its points enters the lapping of one bar course by course. Row 0 is the
// top row of the grid and the bottom row is course 0; column 0 is the left-most column and the
// right-most column is needle space 0, as on the chart.

// A click on grid point (column, row) of a wales x courses grid rewrites the bar's chain link of
// course (courses - row - 1) modulo the chain length. With b = wales - column - 1: a link whose `to`
// differs from b becomes the overlap b + 1 to b; one whose `to` is b becomes b to b + 1 (so a second
// click on the same point turns the overlap round). The exits are recomputed. False, and nothing
// changed, for a bar without links or a point outside the grid.
bool ApplyGridPathClick(Tex &bar, int32_t wales, int32_t courses, int32_t column, int32_t row);

// One stroke of the traced path: grid point (column0, row0) to grid point (column1, row1).
struct GridPathSegment
{
    int32_t column0 = 0;
    int32_t row0 = 0;
    int32_t column1 = 0;
    int32_t row1 = 0;

    friend bool operator==(const GridPathSegment &, const GridPathSegment &) = default;
};

// The path the chain links draw on the grid: for each course c from 0 to courses - 2, with
// a = min(from, to) of course c and e = min(from, to) of course c + 1 (links taken modulo the chain
// length, like the clicks) both within 0 .. wales - 1, a stroke from (wales - a - 1, courses - c - 1)
// to (wales - e - 1, courses - c - 2). Nothing for an empty chain or a grid below 2 x 2.
std::vector<GridPathSegment> GridPath(const std::vector<ChainLink> &chain, int32_t wales, int32_t courses);

} // namespace wc
