#include "lapping/gridpath.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

Tex BarOf(std::vector<ChainLink> links)
{
    Tex bar;
    bar.Resize(static_cast<int32_t>(links.size()));
    bar.chain = std::move(links);
    bar.RecomputeExits();
    return bar;
}

TEST(GridPath, ClickRewritesTheLinkOfTheCourseUnderThePoint)
{
    // A 5 x 4 grid over a bar of four courses 1-0 / 2-3 / 1-0 / 2-3. The bottom row is course 0 and the
    // right-most column needle space 0.
    const struct
    {
        int32_t column;
        int32_t row;
        int32_t course;
        ChainLink link; // from, to; the exit is checked separately
    } cases[] = {
        {4, 3, 0, {0, 1, 0}}, // b = 0 equals the link's to: the overlap turns round to 0-1
        {3, 3, 0, {2, 1, 0}}, // b = 1 differs from to = 0: 2-1
        {0, 0, 3, {5, 4, 0}}, // top-left point: course 3, b = 4
        {2, 1, 2, {3, 2, 0}},
    };
    for (const auto &c : cases) {
        Tex bar = BarOf({{1, 0}, {2, 3}, {1, 0}, {2, 3}});
        Tex before = bar;
        ASSERT_TRUE(ApplyGridPathClick(bar, 5, 4, c.column, c.row)) << c.column << "," << c.row;
        const ChainLink &expected = c.link;
        EXPECT_EQ(bar.chain[static_cast<size_t>(c.course)].from, expected.from) << c.column << "," << c.row;
        EXPECT_EQ(bar.chain[static_cast<size_t>(c.course)].to, expected.to) << c.column << "," << c.row;
        // Other courses keep their overlaps; every exit follows the new lapping.
        Tex recomputed = bar;
        recomputed.RecomputeExits();
        EXPECT_EQ(bar.chain, recomputed.chain);
        for (size_t k = 0; k < 4; ++k) {
            if (k != static_cast<size_t>(c.course)) {
                EXPECT_EQ(bar.chain[k].from, before.chain[k].from);
                EXPECT_EQ(bar.chain[k].to, before.chain[k].to);
            }
        }
    }
}

TEST(GridPath, SecondClickOnTheSamePointTurnsTheOverlapRound)
{
    Tex bar = BarOf({{1, 0}, {2, 3}});
    // Column 2 of a 6-wide grid is b = 3; row 1 of 2 rows is course 0.
    ASSERT_TRUE(ApplyGridPathClick(bar, 6, 2, 2, 1));
    EXPECT_EQ(bar.chain[0].from, 4);
    EXPECT_EQ(bar.chain[0].to, 3);
    // Next course 2-3 starts below 3 after an overlap going down: the exit stays at 3.
    EXPECT_EQ(bar.chain[0].exit, 3);
    ASSERT_TRUE(ApplyGridPathClick(bar, 6, 2, 2, 1));
    EXPECT_EQ(bar.chain[0].from, 3);
    EXPECT_EQ(bar.chain[0].to, 4);
    EXPECT_EQ(bar.chain[0].exit, 3); // the next course starts at 2, below 4: the yarn leaves at 3
}

TEST(GridPath, RowsBeyondTheChainWrapAndBadClicksChangeNothing)
{
    // Ten grid rows over a chain of four links: the top row is course 9, link 9 mod 4 = 1.
    Tex bar = BarOf({{1, 0}, {2, 3}, {1, 0}, {2, 3}});
    ASSERT_TRUE(ApplyGridPathClick(bar, 4, 10, 3, 0));
    EXPECT_EQ(bar.chain[1].from, 1);
    EXPECT_EQ(bar.chain[1].to, 0);

    const Tex before = bar;
    for (const auto &[column, row] : std::vector<std::pair<int, int>> {{-1, 0}, {4, 0}, {0, -1}, {0, 10}})
        EXPECT_FALSE(ApplyGridPathClick(bar, 4, 10, column, row));
    EXPECT_EQ(bar.chain, before.chain);

    // A bar without links is never divided by its length.
    Tex empty;
    EXPECT_FALSE(ApplyGridPathClick(empty, 4, 10, 0, 0));
    EXPECT_TRUE(empty.chain.empty());
    EXPECT_TRUE(GridPath(empty.chain, 4, 10).empty());
}

TEST(GridPath, PathJoinsTheLowerOverlapPositionsOfConsecutiveCourses)
{
    // Courses 1-0, 2-3, 1-0 on a 5 x 3 grid: positions 0, 2, 0.
    const std::vector<ChainLink> chain = {{1, 0, 0}, {2, 3, 3}, {1, 0, 0}};
    const std::vector<GridPathSegment> path = GridPath(chain, 5, 3);
    const std::vector<GridPathSegment> expected = {{4, 2, 2, 1}, {2, 1, 4, 0}};
    EXPECT_EQ(path, expected);
    // Positions outside the grid leave their strokes out; grids below 2 x 2 have none.
    const std::vector<ChainLink> wide = {{6, 5, 5}, {1, 0, 0}, {2, 3, 3}};
    const std::vector<GridPathSegment> cut = GridPath(wide, 5, 3);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], (GridPathSegment {4, 1, 2, 0}));
    EXPECT_TRUE(GridPath(chain, 1, 3).empty());
    // Rows above the chain repeat it.
    EXPECT_EQ(GridPath({{1, 0, 0}}, 3, 4).size(), 3u);
}

} // namespace
} // namespace wc
