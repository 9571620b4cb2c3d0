// The periodic loop grid: indexing, relaxation, shading and yarn length.
#include "simulation/tricot.h"

#include "simulation/cuberoot.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace wc {
namespace {

using test::SmallDesign;

TEST(Tricot, NodesWrapAndPeriodicCopiesAreDisplaced)
{
    Tricot grid(4, 3, 2.5, 7.0);
    ASSERT_TRUE(grid.Valid());
    EXPECT_EQ(&grid.Node(-1, -1), &grid.Node(3, 2));
    EXPECT_EQ(&grid.Node(4, 3), &grid.Node(0, 0));
    EXPECT_EQ(&grid.Node(-9, 7), &grid.Node(3, 1));
    EXPECT_EQ(&grid.Node(INT32_MIN, INT32_MAX), &grid.Node(0, 1));
    Octopus &node = grid.Node(3, 2);
    node.x = 7.5;
    node.y = 14;
    EXPECT_DOUBLE_EQ(grid.X(node, 3), 7.5);
    EXPECT_DOUBLE_EQ(grid.X(node, -1), 7.5 - 4 * 2.5);
    EXPECT_DOUBLE_EQ(grid.X(node, -4), 7.5 - 4 * 2.5);
    EXPECT_DOUBLE_EQ(grid.X(node, -5), 7.5 - 8 * 2.5);
    EXPECT_DOUBLE_EQ(grid.X(node, 7), 7.5 + 4 * 2.5);
    EXPECT_DOUBLE_EQ(grid.Y(node, -1), 14 - 3 * 7.0);
    EXPECT_DOUBLE_EQ(grid.Y(node, 5), 14 + 3 * 7.0);
}

TEST(Tricot, WeightsOfSegmentsAndWales)
{
    Yarn plain, spandex;
    spandex.material = static_cast<uint8_t>(YarnMaterial::Spandex);
    const struct
    {
        int64_t distance;
        uint8_t type;
        const Yarn *yarn;
        int32_t ratio;
        double wx, wy;
    } cases[] = {
        {0, kLinkPlain, &plain, 100, 1, 0.5},           {-1, kLinkPlain, &plain, 100, 1, 0.5},
        {2, kLinkPlain, &plain, 100, 1.0 / 8, 0.5 / 8}, {-3, kLinkFloat, &plain, 100, 1.0 / 27, 0.5 / 27},
        {1, kLinkStiffFloat, &plain, 100, 71, 1000.5},  {1, kLinkStiffFloatFirst, &plain, 100, 71, 1000.5},
        {1, kLinkPlain, &spandex, 100, 71, 1000.5},     {1, kLinkPlain, &plain, 90, 11, 10.5},
        {1, kLinkPlain, &plain, 120, 1, 0.5},           {1, kLinkPlain, nullptr, 100, 1, 0.5},
    };
    for (const auto &c : cases) {
        const SegmentWeights w = LinkWeights(c.distance, c.type, c.yarn, c.ratio);
        EXPECT_DOUBLE_EQ(w.wx, c.wx) << "distance " << c.distance << " type " << int(c.type);
        EXPECT_DOUBLE_EQ(w.wy, c.wy) << "distance " << c.distance << " type " << int(c.type);
    }

    Octopus node;
    EXPECT_DOUBLE_EQ(WaleWeights(node).wx, 20);
    node.loops.push_back(LoopRecord {0, &plain, 1, 95, 0});
    node.loops.push_back(LoopRecord {1, &spandex, 1, 97, 0});
    EXPECT_DOUBLE_EQ(WaleWeights(node).wx, 20 + 70 + 5);
    EXPECT_DOUBLE_EQ(WaleWeights(node).wy, 20 + 1000 + 5);
}

TEST(Tricot, CubicBalanceIsTheStationaryPointOfTheWeightedQuartic)
{
    const std::vector<std::vector<std::pair<double, double>>> cases = {
        {{1, 0.3}},
        {{1, -1}, {1, 1}},
        {{20, 0}, {1, 2.5}},
        {{1, -3}, {5, 0.2}, {0.25, 7}},
        {{70, 1}, {1000, -0.5}, {0.037, 4}},
        {{3, 2}, {3, 2}},
    };
    for (const auto &terms : cases) {
        double s = 0, s1 = 0, s2 = 0, s3 = 0;
        for (auto [w, t] : terms) {
            s += w;
            s1 += w * t;
            s2 += w * t * t;
            s3 += w * t * t * t;
        }
        const double u = CubicBalance(s, s1, s2, s3);
        double residual = 0, scale = 0;
        for (auto [w, t] : terms) {
            residual += w * std::pow(u - t, 3);
            scale += w * std::pow(std::abs(t) + 1, 3);
        }
        EXPECT_NEAR(residual / scale, 0, 1e-9) << "u " << u;
    }
    // Two equal pulls balance halfway.
    EXPECT_NEAR(CubicBalance(2, 0, 2, 0), 0, 1e-12);
}

#if defined(WARPCRAFT_FOUR_LANES)
// The roots four at a time as the sweeps take them (a group with a lane that is not a positive normal
// goes one by one, as the sweeps do).
__attribute__((target("avx"))) void FourAtATime(const std::vector<double> &xs, std::vector<double> &out)
{
    size_t i = 0;
    for (; i + 4 <= xs.size(); i += 4) {
        __m256d root;
        if (cuberoot_detail::CubeRootFour(_mm256_loadu_pd(xs.data() + i), &root))
            _mm256_storeu_pd(out.data() + i, root);
        else
            for (size_t j = i; j < i + 4; ++j)
                out[j] = CubeRoot(xs[j]);
    }
    for (; i < xs.size(); ++i)
        out[i] = CubeRoot(xs[i]);
}
#endif

TEST(Tricot, CubeRootIsTheLibrarysToTheBit)
{
    // Arguments of every exponent and sign, the non-normal ones, and the range the balance meets; taken
    // one at a time and, where the processor has the four-lane instructions, four at a time.
    std::vector<double> xs = {0.0,
                              -0.0,
                              1.0,
                              8.0,
                              -27.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min() / 3,
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> moderate(0, 1e4);
    while (xs.size() < 2000000) {
        xs.push_back(std::bit_cast<double>(random()));
        xs.push_back(moderate(random) * (xs.size() % 3 == 0 ? 1e-9 : 1));
    }
    std::vector<double> fours(xs.size());
#if defined(WARPCRAFT_FOUR_LANES)
    if (FourLanes())
        FourAtATime(xs, fours);
    else
#endif
        std::transform(xs.begin(), xs.end(), fours.begin(), [](double x) { return CubeRoot(x); });
    size_t wrong = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        const uint64_t expected = std::bit_cast<uint64_t>(std::cbrt(xs[i]));
        if (std::bit_cast<uint64_t>(CubeRoot(xs[i])) != expected || std::bit_cast<uint64_t>(fours[i]) != expected)
            if (++wrong < 5)
                ADD_FAILURE() << std::hexfloat << xs[i] << ": " << std::cbrt(xs[i]) << " alone " << CubeRoot(xs[i])
                              << " four at a time " << fours[i];
    }
    EXPECT_EQ(wrong, 0u);
}

#if defined(__x86_64__) && defined(__GLIBC__) && __GLIBC__ == 2 && __GLIBC_MINOR__ == 36
TEST(Tricot, WrittenOutCubeRootIsInUseOnThePlatformBuiltFor)
{
    // On the platform the project is built for, the written-out root matches the library's, so the
    // sweeps go without the library call and several nodes at a time. (The check once came out false
    // here for a wrong reason: the compiler had worked it out at build time with a root of its own.)
    EXPECT_TRUE(CubeRootInline());
    EXPECT_EQ(FourLanes(), ProcessorHasFourLanes());
}
#endif

TEST(Tricot, WaleOfPlainLoopsStaysInItsColumn)
{
    const SmallDesign d({{{1, 0}, {0, 1}}}, 4, 3);
    Tricot grid(3, 4, 7.5, 4.0);
    ASSERT_TRUE(grid.Build(d.document, test::kNoFlags));
    ASSERT_TRUE(grid.Relax(true, true, {}, test::kNoFlags));
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(grid.Node(c, r).x, c * 7.5);
            EXPECT_DOUBLE_EQ(grid.Node(c, r).y, r * 4.0);
        }
}

TEST(Tricot, NodeWithoutForcesDoesNotMove)
{
    Tricot grid(3, 3, 10, 10);
    Octopus &lonely = grid.Node(1, 1);
    lonely.active = 1;
    lonely.x = 13.25;
    lonely.y = 8.5;
    ASSERT_TRUE(grid.Relax(true, true, {}, test::kNoFlags));
    EXPECT_EQ(lonely.x, 13.25);
    EXPECT_EQ(lonely.y, 8.5);
}

TEST(Tricot, RelaxationPullsLoopsTowardsTheirUnderlaps)
{
    // A tricot 1-0/1-2: every loop is pulled towards the wale its underlap goes to.
    const SmallDesign d({{{1, 0}, {1, 2}}}, 2, 4);
    Tricot grid(4, 2, 10, 10);
    ASSERT_TRUE(grid.Build(d.document, test::kNoFlags));
    std::vector<int32_t> seen;
    ASSERT_TRUE(grid.Relax(
        true, false,
        [&](int32_t p) {
            seen.push_back(p);
            return true;
        },
        test::kNoFlags));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Each loop balances the wale (weight 20 up and 20 down, towards the loop above and below) against
    // its underlaps (weight 1 each, one wale further): 40 (-D)^3 + 2 (10 - D)^3 = 0 for the offset D of
    // the rows, D = 10 / (1 + 20^(1/3)).
    const double shift0 = grid.Node(1, 0).x - 10;
    const double shift1 = grid.Node(1, 1).x - 10;
    EXPECT_NEAR(shift0 - shift1, 10 / (1 + std::cbrt(20.0)), 1e-3);
    for (int32_t c = 0; c < 4; ++c) {
        EXPECT_NEAR(grid.Node(c, 0).x - c * 10, shift0, 1e-9);
        EXPECT_DOUBLE_EQ(grid.Node(c, 0).y, 0); // relax-y clear: y never moves
    }

    Tricot cancelled(4, 2, 10, 10);
    ASSERT_TRUE(cancelled.Build(d.document, test::kNoFlags));
    EXPECT_FALSE(cancelled.Relax(
        true, false, [](int32_t p) { return p < 30; }, test::kNoFlags));
}

TEST(Tricot, RelaxingAlongYLeavesTheXOfEveryLoopAsItIs)
{
    // A grid large enough for the y sweeps to run on a second core beside the x sweeps: x never reads
    // y, so every x is the same to the bit with or without relax-y, and every run gives the same grid.
    const SmallDesign d({{{1, 0}, {1, 2}}, {{2, 3}, {3, 3}, {1, 0}, {0, 0}}}, 200, 200);
    auto relaxed = [&](bool relaxY) {
        Tricot grid(200, 200, 10, 10);
        EXPECT_TRUE(grid.Build(d.document, test::kNoFlags));
        EXPECT_TRUE(grid.Relax(true, relaxY, {}, test::kNoFlags));
        return grid;
    };
    const Tricot alongX = relaxed(false), both = relaxed(true), again = relaxed(true);
    bool yMoved = false;
    for (size_t i = 0; i < both.nodes.size(); ++i) {
        ASSERT_EQ(both.nodes[i].x, alongX.nodes[i].x) << "node " << i;
        ASSERT_EQ(again.nodes[i].x, both.nodes[i].x) << "node " << i;
        ASSERT_EQ(again.nodes[i].y, both.nodes[i].y) << "node " << i;
        yMoved = yMoved || both.nodes[i].y != alongX.nodes[i].y;
    }
    EXPECT_TRUE(yMoved);

    // A cancel during the sweeps stops both axes.
    Tricot cancelled(200, 200, 10, 10);
    ASSERT_TRUE(cancelled.Build(d.document, test::kNoFlags));
    EXPECT_FALSE(cancelled.Relax(
        true, true, [](int32_t p) { return p < 50; }, test::kNoFlags));
}

// Every node of a sweep moves to the balance of its forces (its links, its neighbours' links, the wale
// above and below), node after node in sweep order, each force with its own weight and the shift of
// the repeat its other node lies in: here with about a hundred different weights.
TEST(Tricot, SweepsBalanceEveryNodeInOrderWithManyDifferentWeights)
{
    const SmallDesign d({{{1, 0}, {2, 3}, {1, 0}, {4, 5}}, {{0, 1}, {3, 2}}}, 24, 20);
    auto built = [&] {
        Tricot grid(20, 24, 10, 7.5);
        EXPECT_TRUE(grid.Build(d.document, test::kNoFlags));
        int32_t ratio = 0;
        for (Octopus &node : grid.nodes)
            for (LinkRecord &link : node.links)
                link.ratio = ++ratio % 99 + 1;
        return grid;
    };
    Tricot relaxed = built();
    ASSERT_TRUE(relaxed.Relax(true, false, {}, test::kNoFlags));

    Tricot grid = built();
    ASSERT_TRUE(grid.Relax(false, false, {}, test::kNoFlags)); // prepared (neighbours), not swept
    const int64_t w = grid.W(), h = grid.H();
    const double spacing = grid.XSpacing();
    auto period = [&](int64_t column) { return column >= 0 ? column / w : -((w - 1 - column) / w); };
    for (int32_t sweep = 0; sweep < Tricot::kSweeps; ++sweep)
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < w; ++c) {
                Octopus &node = grid.Node(c, r);
                if (!node.active)
                    continue;
                const double v0 = node.x;
                double s = 0, s1 = 0, s2 = 0, s3 = 0;
                auto pull = [&](int64_t column, int64_t row, double weight) {
                    const int64_t p = period(column);
                    const double other = grid.Node(column, row).x + (p ? double(p) * double(w) * spacing : 0.0);
                    const double t = (other - v0) * (1.0 / spacing);
                    s += weight;
                    s1 += weight * t;
                    s2 += weight * t * t;
                    s3 += weight * t * t * t;
                };
                for (const LinkRecord &link : node.links)
                    if (link.type != kLinkCut)
                        pull(link.column, link.row,
                             LinkWeights(c - link.column, link.type, link.yarn, link.ratio).wx);
                for (const NeighbourRecord &n : node.neighbours)
                    pull(n.column, n.row, LinkWeights(c - n.column, n.type, n.yarn, n.ratio).wx);
                if (node.continues || grid.Node(c, r + 1).active)
                    pull(c, r + 1, WaleWeights(node).wx);
                const Octopus &below = grid.Node(c, r - 1);
                if (below.continues && below.active)
                    pull(c, r - 1, WaleWeights(below).wx);
                if (s != 0)
                    node.x = v0 + Tricot::kOmega * CubicBalance(s, s1, s2, s3) * spacing;
            }
    for (size_t i = 0; i < grid.nodes.size(); ++i)
        ASSERT_EQ(relaxed.nodes[i].x, grid.nodes[i].x) << "node " << i;
}

TEST(Tricot, BarWithoutTensionHasNoEffectOnAnyNode)
{
    // Bar 1's long underlaps would drag the pillar wales sideways.
    const SmallDesign d({{{1, 0}, {0, 1}}, {{1, 0}, {3, 4}}}, 2, 4);
    Tricot flagged(4, 2, 10, 10), cut(4, 2, 10, 10);
    ASSERT_TRUE(flagged.Build(d.document, test::kNoFlags));
    ASSERT_TRUE(cut.Build(d.document, test::kNoFlags));
    for (Octopus &node : cut.nodes)
        for (LinkRecord &link : node.links)
            if (link.bar == 1)
                link.type = kLinkCut;
    ASSERT_TRUE(flagged.Relax(true, true, {}, test::FlagBar(1)));
    ASSERT_TRUE(cut.Relax(true, true, {}, test::kNoFlags));
    for (size_t i = 0; i < cut.nodes.size(); ++i) {
        EXPECT_EQ(flagged.nodes[i].x, cut.nodes[i].x);
        EXPECT_EQ(flagged.nodes[i].y, cut.nodes[i].y);
    }

    Tricot pulled(4, 2, 10, 10);
    ASSERT_TRUE(pulled.Build(d.document, test::kNoFlags));
    ASSERT_TRUE(pulled.Relax(true, true, {}, test::kNoFlags));
    double moved = 0;
    for (size_t i = 0; i < cut.nodes.size(); ++i)
        moved += std::abs(pulled.nodes[i].x - cut.nodes[i].x);
    EXPECT_GT(moved, 0.1);
}

TEST(Tricot, ShadeOfPillarLoopsAndItsRange)
{
    const SmallDesign pillar({{{1, 0}, {0, 1}}}, 2, 2);
    Tricot grid(2, 2, 10, 10);
    ASSERT_TRUE(grid.Build(pillar.document, test::kNoFlags));
    ASSERT_TRUE(grid.Relax(true, true, {}, test::kNoFlags));
    // Open laps (f = n = 1) straight up the wale (alpha = pi / 2).
    for (const Octopus &node : grid.nodes)
        EXPECT_DOUBLE_EQ(node.shade, 0.5);

    // A loop followed by a laid-in course: its next node has no loop records.
    const SmallDesign floating({{{1, 0}, {0, 1}}, {{1, 0}, {1, 1}, {1, 0}, {0, 1}}}, 4, 2);
    Tricot grid2(2, 4, 10, 10);
    ASSERT_TRUE(grid2.Build(floating.document, test::kNoFlags));
    ASSERT_TRUE(grid2.Relax(true, true, {}, test::kNoFlags));
    for (const Octopus &node : grid2.nodes) {
        EXPECT_GE(node.shade, 0);
        EXPECT_LE(node.shade, 1);
    }
    for (const auto &laps : std::vector<test::Lapping> {{{1, 0}, {1, 2}}, {{2, 3}, {1, 0}}, {{0, 2}, {2, 0}}}) {
        const SmallDesign d({laps, {{1, 0}, {4, 5}}}, 2, 6);
        Tricot g(6, 2, 10, 10);
        ASSERT_TRUE(g.Build(d.document, test::kNoFlags));
        ASSERT_TRUE(g.Relax(true, true, {}, test::kNoFlags));
        for (const Octopus &node : g.nodes) {
            EXPECT_GE(node.shade, 0);
            EXPECT_LE(node.shade, 1);
        }
    }
}

TEST(Tricot, ShadeIsZeroWhenTheNextLoopHasNoLoopRecords)
{
    Tricot grid(1, 2, 10, 10);
    Octopus &p = grid.Node(0, 0);
    Octopus &q = grid.Node(0, 1);
    p.active = q.active = 1;
    p.continues = 1;
    q.y = 10;
    p.loops.push_back(LoopRecord {});
    ASSERT_TRUE(grid.Relax(false, false, {}, test::kNoFlags));
    EXPECT_EQ(p.shade, 0);
}

class YarnLengthTest : public testing::Test
{
protected:
    YarnLengthTest() : grid(3, 3, 1.0, 0.5)
    {
        yarn.count = 40;
        yarn.filaments = 20;
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c) {
                Octopus &n = grid.Node(c, r);
                n.active = 1;
                n.x = c * 1.0;
                n.y = r * 0.5;
            }
    }
    Yarn yarn;
    Tricot grid;
};

TEST_F(YarnLengthTest, SingleLoop)
{
    Octopus &node = grid.Node(1, 1);
    node.continues = 1;
    node.loops.push_back(LoopRecord {0, &yarn, 1, 100, 0});
    const double d1 = 0.01371 * std::sqrt(40.0);
    const double expected = (2.05 * std::sqrt(0.25 + 4 * d1 * d1) + 7.28 * d1) * 480;
    EXPECT_EQ(grid.YarnLength(node, 1, 0, 0, 1), static_cast<int32_t>(expected));
    const double d2 = 0.019 * std::sqrt(12.0 * 20 - 3) / 3;
    EXPECT_EQ(grid.YarnLength(node, 1, 1, 0, 1),
              static_cast<int32_t>((2.05 * std::sqrt(0.25 + 4 * d2 * d2) + 7.28 * d2) * 480));
    EXPECT_EQ(grid.YarnLength(node, 1, 7, 0, 1), grid.YarnLength(node, 1, 0, 0, 1));
    EXPECT_EQ(grid.YarnLength(node, 1, 0, 1, 1), 0) << "another bar forms nothing here";

    // Filaments of 0 or fewer give no thickness by the filament formula, never a failure.
    yarn.filaments = 0;
    EXPECT_EQ(grid.YarnLength(node, 1, 1, 0, 1), static_cast<int32_t>(2.05 * 0.5 * 480));
}

TEST_F(YarnLengthTest, LinksAttachAtTheSidesOfTheLoopsBySideCode)
{
    Octopus &node = grid.Node(0, 0);
    node.legX = 0.1;
    node.legY = 0.0;
    Octopus &target = grid.Node(1, 1);
    target.legX = 0.2;
    target.legY = 0.05;
    const double d = 0.0114 * std::sqrt(40.0);
    for (uint8_t side = 0; side < 4; ++side) {
        node.links = {LinkRecord {0, &yarn, 1, 1, kLinkPlain, side, 100, 0, 0}};
        const double sp = side >= 2 ? 1 : -1, st = (side & 1) ? 1 : -1;
        const double length = std::hypot(1.0 + st * 0.2 - sp * 0.1, 0.5 + st * 0.05);
        EXPECT_EQ(grid.YarnLength(node, 0, 2, 0, 0), static_cast<int32_t>((length + 7.28 * d) * 480))
            << "side " << int(side);
    }
    node.links[0].type = kLinkCut;
    EXPECT_EQ(grid.YarnLength(node, 0, 2, 0, 0), static_cast<int32_t>(7.28 * d * 480));
}

TEST_F(YarnLengthTest, LaidInEndsLieBetweenTheWaleAndTheWaleToItsLeft)
{
    // From node (1, 0), a fifth of the way to column 0, to node (2, 2) four fifths of the way to column 1.
    Octopus &node = grid.Node(1, 0);
    node.laidIn.push_back(LaidInRecord {0, &yarn, 2, 2, kLinkPlain, 1, 3, 100, 0});
    const double d = 0.01371 * std::sqrt(40.0);
    const double ax = 0.8 * 1 + 0.2 * 0, ay = 0;
    const double bx = 0.2 * 2 + 0.8 * 1, by = 1.0;
    EXPECT_EQ(grid.YarnLength(node, 1, 0, 0, 0),
              static_cast<int32_t>((std::hypot(bx - ax, by - ay) + 7.28 * d) * 480));
    double x = 0, y = 0;
    grid.LaidInEnd(0, 0, 4, &x, &y); // the left node of column 0 is the copy of column 2
    EXPECT_DOUBLE_EQ(x, 2.0 - 3.0);
    grid.Node(2, 0).active = 0; // an inactive left node: the wale itself
    grid.LaidInEnd(0, 0, 4, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.0);
}

TEST(Tricot, LegVectorsFollowTheLoopBelow)
{
    Tricot grid(1, 3, 10, 10);
    for (int32_t r = 0; r < 2; ++r) {
        Octopus &n = grid.Node(0, r);
        n.active = 1;
        n.y = r * 10;
        n.x = r * 2;
    }
    grid.Node(0, 0).shade = 0.5;
    grid.SetLegVectors();
    const Octopus &upper = grid.Node(0, 1);
    EXPECT_DOUBLE_EQ(upper.legX, 0.15 * -10);
    EXPECT_DOUBLE_EQ(upper.legY, 0.15 * 2);
    EXPECT_EQ(grid.Node(0, 0).legX, 0); // the node below it (row 2) is inactive
}

} // namespace
} // namespace wc
