// Building the loop grid from the lapping.
#include "simulation/tricot.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

using test::SmallDesign;

// The grid has completeNeedles columns and one row per course with a spacing of 10 each way, so
// node (c, r) sits at (10c, 10r). Build must succeed, and no bar is flagged for brightness unless
// bright says so.
Tricot BuildGrid(const SmallDesign &d, const std::array<bool, kMaxBars> &bright = test::kNoFlags)
{
    Tricot grid(d.document.completeNeedles, d.mainData.courses, 10, 10);
    EXPECT_TRUE(grid.Build(d.document, bright));
    return grid;
}

TEST(TricotBuild, PillarActivatesEveryNodeWithOneLoopAndALinkUpTheWale)
{
    // One bar lapping 1-0, 0-1 over 4 courses and 3 needles, so each needle gets a loop in each
    // course.
    const SmallDesign d({{{1, 0}, {0, 1}}}, 4, 3);
    const Tricot grid = BuildGrid(d);
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            const Octopus &node = grid.Node(c, r);
            SCOPED_TRACE(testing::Message() << "column " << c << " row " << r);
            EXPECT_EQ(node.active, 1);
            EXPECT_EQ(node.continues, 1);
            EXPECT_DOUBLE_EQ(node.x, c * 10.0);
            EXPECT_DOUBLE_EQ(node.y, r * 10.0);
            ASSERT_EQ(node.loops.size(), 1u);
            EXPECT_EQ(node.loops[0].code, 1);
            EXPECT_EQ(node.loops[0].yarn, &d.document.yarns[0]);
            ASSERT_EQ(node.links.size(), 1u);
            EXPECT_EQ(node.links[0].type, kLinkPlain);
            EXPECT_EQ(node.links[0].column, c);
            EXPECT_EQ(node.links[0].row, r + 1); // unwrapped: row 4 names the copy of row 0
            // 1-0 turns into 0-1 on the same side (3); 0-1 into 1-0 (0).
            EXPECT_EQ(node.links[0].side, r % 2 == 0 ? 3 : 0);
            EXPECT_TRUE(node.laidIn.empty());
        }
}

TEST(TricotBuild, TricotLoopsAlternateBetweenNeighbouringWales)
{
    SmallDesign d({{{1, 0}, {1, 2}}}, 2, 4);
    d.Bar(0).threading = {{0, 1, true, false}, {0, 3, false, false}}; // one guide: guide 0
    const Tricot grid = BuildGrid(d);
    // Course 0 (1-0) loops at needle 0, course 1 (1-2) at needle 1.
    const Octopus &first = grid.Node(0, 0);
    const Octopus &second = grid.Node(1, 1);
    ASSERT_EQ(first.loops.size(), 1u);
    ASSERT_EQ(second.loops.size(), 1u);
    EXPECT_EQ(first.loops[0].code, 0); // closed lap turning back
    EXPECT_EQ(second.loops[0].code, 2);
    ASSERT_EQ(first.links.size(), 1u);
    ASSERT_EQ(second.links.size(), 1u);
    // Course 0's closed lap turns back (code 0) and links on side 1 to needle 1 in course 1.
    // Course 1's lap, code 2, links on side 2 back to needle 0 in course 2, so the yarn zigzags
    // between the two wales.
    EXPECT_EQ(first.links[0].side, 1);
    EXPECT_EQ(second.links[0].side, 2);
    EXPECT_EQ(first.links[0].column, 1);
    EXPECT_EQ(first.links[0].row, 1);
    EXPECT_EQ(second.links[0].column, 0);
    EXPECT_EQ(second.links[0].row, 2);
    // The other needle of each course gets no loop, so its node stays inactive.
    EXPECT_FALSE(grid.Node(1, 0).active);
    EXPECT_FALSE(grid.Node(0, 1).active);
}

TEST(TricotBuild, TwoNeedleOverlapLoopsOnBothNeedlesLinkedWithinTheCourse)
{
    SmallDesign d({{{0, 2}, {2, 0}}}, 2, 4);
    d.Bar(0).threading = {{0, 1, true, false}, {0, 3, false, false}};
    const Tricot grid = BuildGrid(d);
    // Course 0: 0-2 covers needles 0 and 1.
    const Octopus &lower = grid.Node(0, 0);
    // The lap 0-2 spans two needles, so the lower node links sideways within course 0 and only the
    // upper one goes on to course 1.
    const Octopus &upper = grid.Node(1, 0);
    ASSERT_EQ(lower.loops.size(), 1u);
    ASSERT_EQ(upper.loops.size(), 1u);
    ASSERT_EQ(lower.links.size(), 1u);
    EXPECT_EQ(lower.links[0].type, kLinkPlain);
    EXPECT_EQ(lower.links[0].column, 1);
    EXPECT_EQ(lower.links[0].row, 0); // same course
    ASSERT_EQ(upper.links.size(), 1u);
    EXPECT_EQ(upper.links[0].row, 1); // on to the next course
    // Course 1: 2-0 runs downwards from needle 1 to needle 0.
    const Octopus &back = grid.Node(1, 1);
    ASSERT_EQ(back.links.size(), 1u);
    EXPECT_EQ(back.links[0].column, 0);
    EXPECT_EQ(back.links[0].row, 1);
}

TEST(TricotBuild, LayingInBarLaysWithoutLoopsAndCodesTheTurns)
{
    // Bar 1 laps 0-0 and 2-2, moving between positions 0 and 2 with no overlap, so it lays in
    // across the loops of bar 0.
    SmallDesign d({{{1, 0}, {0, 1}}, {{0, 0}, {2, 2}}}, 2, 4);
    d.Bar(1).threading = {{1, 1, true, false}, {1, 3, false, false}};
    const Tricot grid = BuildGrid(d);
    const Octopus &a = grid.Node(0, 0);
    const Octopus &b = grid.Node(2, 1);
    ASSERT_EQ(a.laidIn.size(), 1u);
    ASSERT_EQ(b.laidIn.size(), 1u);
    EXPECT_EQ(a.laidIn[0].type, kLinkPlain);
    // Going from node (0,0) to (2,1) the laid-in yarn has codes 1 then 3, and going back from
    // (2,1) it has 3 then 1.
    EXPECT_EQ(a.laidIn[0].startCode, 1);
    EXPECT_EQ(a.laidIn[0].endCode, 3);
    EXPECT_EQ(a.laidIn[0].column, 2);
    EXPECT_EQ(a.laidIn[0].row, 1);
    EXPECT_EQ(b.laidIn[0].startCode, 3);
    EXPECT_EQ(b.laidIn[0].endCode, 1);
    for (const Octopus &node : grid.nodes)
        for (const LoopRecord &loop : node.loops)
            EXPECT_EQ(loop.bar, 0) << "the laying-in bar forms no loop";

    // A laying-in bar that never moves lies halfway and pulls on nothing.
    SmallDesign still({{{1, 0}, {0, 1}}, {{1, 1}, {1, 1}}}, 2, 4);
    // Bar 1 laps 1-1 in both courses, so it never moves and every laid-in record has code 2 at
    // both ends.
    Tricot grid2 = BuildGrid(still);
    for (const Octopus &node : grid2.nodes)
        for (const LaidInRecord &laid : node.laidIn) {
            EXPECT_EQ(laid.startCode, 2);
            EXPECT_EQ(laid.endCode, 2);
        }
    // After relaxing, no neighbour record carries bar 1's yarn, so the still laying-in yarn adds
    // no pull.
    grid2.Relax(false, false, {}, test::kNoFlags);
    for (const Octopus &node : grid2.nodes)
        for (const NeighbourRecord &n : node.neighbours)
            EXPECT_NE(n.yarn, &still.document.yarns[1]);
}

// Three bars; the middle one floats from course 0 over the laid-in course 1 to the loop of course 2.
SmallDesign MiddleFloat()
{
    // Bar 1's lap 1-1 in course 1 has no overlap, so it forms loops only in courses 0 and 2.
    return SmallDesign({{{1, 0}, {0, 1}, {1, 0}}, {{1, 0}, {1, 1}, {1, 2}}, {{1, 0}, {0, 1}, {1, 0}}}, 3, 4);
}

TEST(TricotBuild, MiddleBarFloatIsLaidInUnlessTheCourseIsMarked)
{
    // Counts the records of one bar in whichever record list of Octopus the member pointer picks,
    // for example &Octopus::laidIn.
    auto countRecords = [](const Tricot &grid, int32_t bar, auto member) {
        size_t n = 0;
        for (const Octopus &node : grid.nodes)
            for (const auto &record : node.*member)
                n += record.bar == bar;
        return n;
    };
    // Without mark A on course 1 the float is laid in whatever mark B says; with mark A it becomes
    // a float link, stiff when mark B is also set.
    const struct
    {
        bool markA, markB;
        size_t laidIn;
        uint8_t floatType; // 0: none
    } cases[] = {
        {false, false, 2, 0},
        {false, true, 2, 0},
        {true, false, 0, kLinkFloat},
        {true, true, 0, kLinkStiffFloat},
    };
    for (const auto &c : cases) {
        SmallDesign d = MiddleFloat();
        d.Bar(1).courseMarkA[1] = c.markA;
        d.Bar(1).courseMarkB[1] = c.markB;
        const Tricot grid = BuildGrid(d);
        SCOPED_TRACE(testing::Message() << "markA " << c.markA << " markB " << c.markB);
        // Per guide: two laid-in records over the float (course 0 to 1 and 1 to 2), or one float link.
        EXPECT_EQ(countRecords(grid, 1, &Octopus::laidIn), c.laidIn * 4);
        size_t floats = 0;
        for (const Octopus &node : grid.nodes)
            for (const LinkRecord &link : node.links)
                if (link.bar == 1 && link.type != kLinkPlain) {
                    EXPECT_EQ(link.type, c.floatType);
                    EXPECT_EQ(link.row - 0, 2); // from course 0 to the loop two courses on
                    ++floats;
                }
        // One float link per needle when course 1 has mark A, none otherwise.
        EXPECT_EQ(floats, c.floatType ? 4u : 0u);
        if (c.laidIn) {
            const Octopus &node = grid.Node(0, 0);
            ASSERT_EQ(node.laidIn.size(), 1u);
            EXPECT_EQ(node.laidIn[0].type, kLinkPlain);
            EXPECT_EQ(node.laidIn[0].startCode, 0); // starts at a loop
        }
    }
}

TEST(TricotBuild, FirstAndLastBarsFloatWithTheirOwnTypes)
{
    for (const bool markB : {false, true}) {
        // Two bars, each lapping 1-0, 1-1, 1-2 over 3 courses and 2 needles, so each floats over
        // course 1.
        SmallDesign d({{{1, 0}, {1, 1}, {1, 2}}, {{1, 0}, {1, 1}, {1, 2}}}, 3, 2);
        d.Bar(0).courseMarkB[1] = markB;
        d.Bar(1).courseMarkB[1] = markB;
        const Tricot grid = BuildGrid(d);
        std::vector<int> types[2];
        for (const Octopus &node : grid.nodes)
            for (const LinkRecord &link : node.links)
                if (link.type != kLinkPlain)
                    types[link.bar].push_back(link.type);
        // The first bar's floats take the First types and the last bar's the plain float types,
        // one link per needle; mark B makes either stiff.
        EXPECT_EQ(types[0], std::vector<int>(2, markB ? kLinkStiffFloatFirst : kLinkFloatFirst));
        EXPECT_EQ(types[1], std::vector<int>(2, markB ? kLinkStiffFloat : kLinkFloat));
    }
}

TEST(TricotBuild, BrightnessOffsetCollectsOneContributionPerRecord)
{
    SmallDesign d({{{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}}, 2, 2);
    d.Bar(0).courseStates[0].runInRatio = 90;
    d.Bar(1).courseStates[0].runInRatio = 80; // not flagged
    const Tricot grid = BuildGrid(d, test::FlagBar(0));
    for (int32_t c = 0; c < 2; ++c) {
        // Only bar 0 is flagged: its loop and link in course 0 add up to -20, while bar 1 with
        // ratio 80 and course 1 add nothing.
        EXPECT_EQ(grid.Node(c, 0).brightnessOffset, -20); // loop and link of bar 0
        EXPECT_EQ(grid.Node(c, 1).brightnessOffset, 0);
        EXPECT_EQ(grid.Node(c, 0).loops[0].ratio, 90);
        // Each loop keeps its own bar's run-in ratio whether or not the bar is flagged, listed in
        // bar order.
        EXPECT_EQ(grid.Node(c, 0).loops[1].ratio, 80);
    }
}

TEST(TricotBuild, GuideMarksAndEmptyGuidesFollowTheThreading)
{
    SmallDesign d({{{1, 0}, {0, 1}}}, 2, 3);
    // Three guides on three needles: the fourth field set on the first guide gives its loop guide
    // 1, and the third field false leaves the last guide empty.
    d.Bar(0).threading = {{0, 1, true, true}, {0, 1, true, false}, {0, 1, false, false}};
    const Tricot grid = BuildGrid(d);
    EXPECT_EQ(grid.Node(0, 0).loops[0].guide, 1);
    EXPECT_EQ(grid.Node(1, 0).loops[0].guide, 0);
    EXPECT_FALSE(grid.Node(2, 0).active); // empty guide
}

TEST(TricotBuild, SameDesignAlwaysGivesTheSameGrid)
{
    // The last laid-in course ends turning to the higher side; the first one's end looks at the
    // remembered side. It must not remember the previous build.
    SmallDesign d({{{1, 0}, {0, 1}}, {{2, 2}, {2, 2}, {0, 0}, {0, 0}}}, 4, 2);
    // Two builds from one document must give equal laid-in codes, so Build must start from a fresh
    // remembered side each time.
    const Tricot first = BuildGrid(d);
    const Tricot second = BuildGrid(d);
    for (size_t i = 0; i < first.nodes.size(); ++i) {
        ASSERT_EQ(first.nodes[i].laidIn.size(), second.nodes[i].laidIn.size());
        for (size_t k = 0; k < first.nodes[i].laidIn.size(); ++k) {
            EXPECT_EQ(first.nodes[i].laidIn[k].startCode, second.nodes[i].laidIn[k].startCode);
            EXPECT_EQ(first.nodes[i].laidIn[k].endCode, second.nodes[i].laidIn[k].endCode);
        }
    }
    // The first laid-in record at node (0,0) ends with code 1.
    EXPECT_EQ(first.Node(0, 0).laidIn[0].endCode, 1);
}

TEST(TricotBuild, ShortChainsRepeatAndOddInputsDoNotBreakTheBuild)
{
    SmallDesign d({{{1, 0}, {0, 1}}}, 4, 2);
    // A chain of 2 over 4 courses is repeated.
    d.Bar(0).chain.resize(2); // shorter than the course count
    d.Bar(0).courseStates.clear(); // ratios fall back to 100
    d.Bar(0).shift = -7;
    // The grid is built here instead of through BuildGrid so the result can be asserted. Even with
    // the cut chain, missing states and a shift of -7, every node gets a loop.
    Tricot grid(2, 4, 10, 10);
    ASSERT_TRUE(grid.Build(d.document, test::kNoFlags));
    for (const Octopus &node : grid.nodes)
        EXPECT_EQ(node.active, 1);

    SmallDesign wide({{{-100000, 100000}, {5, 5}}}, 2, 2); // nonsense positions from a damaged file
    Tricot grid2(2, 2, 10, 10);
    // Build still returns true for out-of-range positions.
    EXPECT_TRUE(grid2.Build(wide.document, test::kNoFlags));

    SmallDesign none({{{1, 0}, {0, 1}}}, 2, 2);
    // With no threading the bar has no guides, so no node gets a loop and every node stays
    // inactive.
    none.Bar(0).threading.clear();
    Tricot grid3(2, 2, 10, 10);
    EXPECT_TRUE(grid3.Build(none.document, test::kNoFlags));
    for (const Octopus &node : grid3.nodes)
        EXPECT_FALSE(node.active);
}

TEST(TricotBuild, EmptyRepeatIsNeverBuiltAndProgressCanCancel)
{
    const SmallDesign d({{{1, 0}, {0, 1}}}, 2, 2);
    // A width or height of zero or less makes the grid invalid, and both Build and Relax refuse
    // it.
    for (auto [w, h] : {std::pair {0, 2}, {2, 0}, {-1, 5}}) {
        Tricot grid(w, h, 10, 10);
        EXPECT_FALSE(grid.Valid());
        EXPECT_FALSE(grid.Build(d.document, test::kNoFlags));
        EXPECT_FALSE(grid.Relax(true, true, {}, test::kNoFlags));
    }
    // 2^20 by 2^20 would be 2^40 nodes, which ValidSize rejects.
    EXPECT_FALSE(Tricot::ValidSize(int64_t(1) << 20, int64_t(1) << 20));

    std::vector<int32_t> seen;
    Tricot grid(2, 2, 10, 10);
    // The callback receives percentages and Build continues while it returns true; the values
    // start at 0, end at 100 and never go down.
    EXPECT_TRUE(grid.Build(d.document, test::kNoFlags, [&](int32_t p) {
        seen.push_back(p);
        return true;
    }));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    Tricot cancelled(2, 2, 10, 10);
    // Returning false once progress reaches 50 stops Build, which then returns false.
    EXPECT_FALSE(cancelled.Build(d.document, test::kNoFlags, [](int32_t p) { return p < 50; }));
}

} // namespace
} // namespace wc
