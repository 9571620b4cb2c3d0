/*
 * Maps grid clicks onto chain links and chain links back onto strokes between grid points. Both
 * turn a row into a course counted from the bottom and a column into a needle space counted from
 * the right, and both take courses modulo the chain length, so a grid taller than the chain shows
 * the lapping repeated. A click rewrites one link in place; the path only reads the chain.
 */
#include "lapping/gridpath.h"

#include <algorithm>

namespace wc {

namespace {

// The chain link of course c, the lapping repeating every chain length.
const ChainLink &LinkOfCourse(const std::vector<ChainLink> &chain, int64_t course)
{
    const int64_t n = static_cast<int64_t>(chain.size());
    // Adding n before the second modulo keeps negative courses in range: course -1 with a chain of
    // 4 gives ((-1 % 4) + 4) % 4 = 3. The chain must not be empty.
    return chain[static_cast<size_t>(((course % n) + n) % n)];
}

} // namespace

bool ApplyGridPathClick(Tex &bar, int32_t wales, int32_t courses, int32_t column, int32_t row)
{
    if (bar.chain.empty() || column < 0 || column >= wales || row < 0 || row >= courses)
        return false;
    const int64_t n = static_cast<int64_t>(bar.chain.size());
    // Row 0 is the top row: with courses 10 and a chain of 4, row 0 is course 9, which is link 1.
    ChainLink &link = bar.chain[static_cast<size_t>((int64_t(courses) - row - 1) % n)];
    const int32_t b = wales - column - 1;
    // With wales 8 and column 2, b is 5: a link 4 to 3 becomes 6 to 5, and a second click finds to
    // == 5 and makes it 5 to 6.
    if (b != link.to) {
        link.from = b + 1;
        link.to = b;
    } else {
        link.from = b;
        link.to = b + 1;
    }
    bar.RecomputeExits();
    return true;
}

std::vector<GridPathSegment> GridPath(const std::vector<ChainLink> &chain, int32_t wales, int32_t courses)
{
    std::vector<GridPathSegment> path;
    if (chain.empty() || wales < 2 || courses < 2)
        return path;
    auto inside = [wales](int32_t position) { return position >= 0 && position < wales; };
    for (int32_t c = 0; c + 1 < courses; ++c) {
        const ChainLink &here = LinkOfCourse(chain, c);
        const ChainLink &next = LinkOfCourse(chain, int64_t(c) + 1);
        const int32_t a = std::min(here.from, here.to);
        const int32_t e = std::min(next.from, next.to);
        // The lower needle space of each overlap is the point drawn; a point outside the grid
        // drops the stroke to and from it.
        if (!inside(a) || !inside(e))
            continue;
        path.push_back({wales - a - 1, (courses - c - 1) % courses, wales - e - 1, (courses - c - 2) % courses});
    }
    return path;
}

} // namespace wc
