/*
 * Tests the finishing treatments: which bar of a loop counts as treated, how shearing marks turn
 * plain links into cut links, and how Retexture recolours a simulated picture for shearing and
 * raising. Lattice builds a regular Tricot whose loops carry chosen underlap bars, and Shearing
 * and Marked build a TTreatment whose course records repeat over the courses. The tests then
 * compare link types, whole pictures or the share of pixels that kept their colour. The last test
 * runs the whole simulation with TreatmentHooks: the front must change, the back must not, and
 * cancelling during the Finishing step must cancel the run.
 */
#include "production/treatment.h"

#include "core/simulation/fixtures.h"
#include "shell/random.h"
#include "simulation/simulation.h"
#include "simulation/simulationsettings.h"
#include "simulation/tricot.h"

#include <gtest/gtest.h>

#include <functional>

namespace wc {
namespace {

using test::Bgr;
using test::PixelAt;

// A square lattice of loops `spacing` pixels apart; links(c, r) gives the bars of each loop's underlaps
// (an empty list leaves the position without a loop).
Tricot Lattice(int32_t wales, int32_t courses, double spacing, const Yarn *yarn,
               const std::function<std::vector<int32_t>(int, int)> &links)
{
    Tricot grid(wales, courses, spacing, spacing);
    for (int r = 0; r < courses; ++r)
        for (int c = 0; c < wales; ++c) {
            Octopus &node = grid.Node(c, r);
            const std::vector<int32_t> bars = links(c, r);
            // A position whose callback returns no bars is inactive and gets no links.
            node.active = !bars.empty();
            node.x = c * spacing;
            node.y = r * spacing;
            // Each bar adds one plain link to the same wale one course up, so every loop starts
            // with only kLinkPlain links.
            for (int32_t bar : bars)
                node.links.push_back(LinkRecord {bar, yarn, c, r + 1, kLinkPlain});
        }
    return grid;
}

// The default method is 1, which these tests use as shearing; the cases below use 0 for no
// treatment and 2 for raising.
TTreatment Shearing(std::initializer_list<TreatmentMarks> marks, int32_t method = 1)
{
    TTreatment t;
    t.method = method;
    // One TreatmentMarks record per course of the repeat; the tests expect the records to cycle
    // over the grid's courses.
    t.courseMarks = marks;
    return t;
}

TreatmentMarks Marked(std::initializer_list<int> bars)
{
    // Value-initialised, so every bar not listed stays unmarked, and an empty list gives a record
    // with nothing marked.
    TreatmentMarks m {};
    for (int b : bars)
        m[size_t(b)] = true;
    return m;
}

QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(colour);
    return image;
}

std::vector<uint8_t> LinkTypes(const Octopus &node)
{
    // The types are kept in link order, so a whole loop is checked with one vector comparison.
    std::vector<uint8_t> types;
    for (const LinkRecord &link : node.links)
        types.push_back(link.type);
    return types;
}

TEST(Finishing, TreatedBarIsTheHighestBarOfTheLoopsLinksBarZeroIncluded)
{
    Octopus node;
    // A loop without links has no treated bar, and bar 0 must count as a real bar rather than
    // being read as none.
    EXPECT_EQ(TreatedBar(node), -1);
    node.links.push_back(LinkRecord {0});
    EXPECT_EQ(TreatedBar(node), 0);
    node.links.push_back(LinkRecord {3});
    node.links.push_back(LinkRecord {1});
    EXPECT_EQ(TreatedBar(node), 3);
}

TEST(Finishing, ShearingCutsTheMarkedBarsOfTreatedLoops)
{
    const Yarn yarn;
    const struct
    {
        const char *what;
        std::vector<int32_t> bars; // of the loop at course 0
        TreatmentMarks marks;
        std::vector<uint8_t> types; // afterwards
    } cases[] = {
        {"one-bar design: bar 0 treated", {0}, Marked({0}), {kLinkCut}},
        {"highest bar marked: the marked bars are cut", {0, 1}, Marked({0, 1}), {kLinkCut, kLinkCut}},
        {"only the highest bar marked", {0, 1}, Marked({1}), {kLinkPlain, kLinkCut}},
        {"highest bar not marked: the loop is not treated", {0, 1}, Marked({0}), {kLinkPlain, kLinkPlain}},
        {"nothing marked", {0, 2}, Marked({}), {kLinkPlain, kLinkPlain}},
    };
    // A loop is treated only when its highest bar is marked; then every marked bar among its links
    // is cut and the unmarked ones stay plain.
    for (const auto &c : cases) {
        // Only course 0 holds loops, so the second, empty record applies to an empty course.
        Tricot grid
            = Lattice(2, 2, 10, &yarn, [&](int, int r) { return r == 0 ? c.bars : std::vector<int32_t> {}; });
        // The last argument false asks for the front; both wales of course 0 must end up alike.
        CutLinks(grid, Shearing({c.marks, Marked({})}), false);
        EXPECT_EQ(LinkTypes(grid.Node(0, 0)), c.types) << c.what;
        EXPECT_EQ(LinkTypes(grid.Node(1, 0)), c.types) << c.what;
    }
}

TEST(Finishing, MarksRepeatOverTheCoursesAndOnlyShearingCuts)
{
    const Yarn yarn;
    auto allBarZero = [](int, int) { return std::vector<int32_t> {0}; };
    Tricot grid = Lattice(2, 4, 10, &yarn, allBarZero);
    // Two records over four courses: courses 0 and 2 are marked.
    CutLinks(grid, Shearing({Marked({0}), Marked({})}), false);
    // With two records over four courses, the first record applies to courses 0 and 2, so only
    // these are cut.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(grid.Node(1, r).links[0].type, r % 2 == 0 ? kLinkCut : kLinkPlain) << r;

    const struct
    {
        const char *what;
        TTreatment treatment;
        bool back;
    } untouched[] = {
        {"no treatment", Shearing({Marked({0})}, 0), false},
        {"loop raising", Shearing({Marked({0})}, 2), false},
        {"the back", Shearing({Marked({0})}, 1), true},
        {"no marks", Shearing({}, 1), false},
    };
    // A fresh lattice per case, so a cut from one case cannot be mistaken for one made by the
    // next.
    for (const auto &u : untouched) {
        Tricot g = Lattice(2, 4, 10, &yarn, allBarZero);
        CutLinks(g, u.treatment, u.back);
        for (const Octopus &node : g.nodes)
            EXPECT_EQ(node.links[0].type, kLinkPlain) << u.what;
    }
}

TEST(Finishing, RetextureLeavesThePictureWhenNothingActs)
{
    Yarn yarn;
    yarn.color = 0x808080;
    const Tricot grid = Lattice(4, 4, 10, &yarn, [](int, int) { return std::vector<int32_t> {0}; });
    const QImage before = Filled(80, 80, Qt::black);
    const struct
    {
        const char *what;
        TTreatment treatment;
        bool back;
    } cases[] = {
        {"no treatment", Shearing({Marked({0})}, 0), false},
        {"shearing, the back", Shearing({Marked({0})}, 1), true},
        {"raising, the back", Shearing({Marked({0})}, 2), true},
        {"shearing, all marks false", Shearing({Marked({}), Marked({})}, 1), false},
        {"raising, all marks false", Shearing({Marked({})}, 2), false},
        {"shearing, the treated bar unmarked", Shearing({Marked({1})}, 1), false},
    };
    for (const auto &c : cases) {
        QImage picture = before.copy();
        // Each case gets its own Random with the same seed, so the cases differ only in treatment
        // and side.
        Random random(3);
        // The 40 by 40 tile matches the 4 by 4 lattice at spacing 10.
        EXPECT_EQ(Retexture(picture, 40, 40, grid, c.treatment, c.back, random), RetextureResult::Done) << c.what;
        EXPECT_EQ(picture, before) << c.what;
    }
    // Fewer than two wales: untreated.
    const Tricot narrow = Lattice(1, 4, 10, &yarn, [](int, int) { return std::vector<int32_t> {0}; });
    QImage picture = before.copy();
    Random random(3);
    EXPECT_EQ(Retexture(picture, 10, 40, narrow, Shearing({Marked({0})}), false, random), RetextureResult::Done);
    EXPECT_EQ(picture, before);
}

// Share of the tile's pixels that kept their colour.
double UnchangedShare(const QImage &picture, const std::vector<QPoint> &pixels, Bgr original)
{
    int64_t same = 0;
    for (const QPoint &p : pixels)
        same += PixelAt(picture, p.x(), p.y()) == original;
    return double(same) / double(pixels.size());
}

// Every loop is on marked bar 0, so each cell has a sheared loop at all four corners, and only
// about 5% of the black background may remain.
TEST(Finishing, ShearingAmongFourShearedCellsKeepsFivePixelsInAHundred)
{
    Yarn yarn;
    yarn.color = 0x808080;
    // At spacing 10, ten wales and ten courses fill the 100 by 100 tile.
    const Tricot grid = Lattice(10, 10, 10, &yarn, [](int, int) { return std::vector<int32_t> {0}; });
    // Two tiles by two: the re-textured tile is repeated over the picture.
    QImage picture = Filled(200, 200, Qt::black);
    Random random(11);
    ASSERT_EQ(Retexture(picture, 100, 100, grid, Shearing({Marked({0})}), false, random), RetextureResult::Done);
    std::vector<QPoint> tile;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            tile.emplace_back(x, y);
    const double share = UnchangedShare(picture, tile, {0, 0, 0});
    EXPECT_GT(share, 0.03);
    EXPECT_LT(share, 0.07);
    // Changed pixels take the yarn's colour, one offset for red, green and blue alike.
    for (const QPoint &p : tile) {
        const Bgr pixel = PixelAt(picture, p.x(), p.y());
        if (pixel == Bgr {0, 0, 0})
            continue;
        // The yarn colour 0x808080 has 128 on each channel, the centre of the accepted range of 96
        // to 159.
        EXPECT_EQ(pixel.b, pixel.g);
        EXPECT_EQ(pixel.g, pixel.r);
        EXPECT_GE(pixel.r, 128 - 32);
        EXPECT_LT(pixel.r, 128 + 32);
    }
    // The tiles to the right and below must be exact copies of the first tile.
    EXPECT_EQ(picture.copy(100, 0, 100, 100), picture.copy(0, 0, 100, 100));
    EXPECT_EQ(picture.copy(0, 100, 100, 100), picture.copy(0, 0, 100, 100));
}

TEST(Finishing, ShearingAroundOneShearedCellKeepsThirtyFivePixelsInAHundred)
{
    Yarn yarn;
    yarn.color = 0x808080;
    constexpr int kCells = 12, kSpacing = 20, kTile = kCells * kSpacing;
    // Loops of bar 0 (marked) every third wale and course; the others are of bar 1 (not marked).
    auto sheared = [](int c, int r) { return c % 3 == 0 && r % 3 == 0; };
    const Tricot grid = Lattice(kCells, kCells, kSpacing, &yarn,
                                [&](int c, int r) { return std::vector<int32_t> {sheared(c, r) ? 0 : 1}; });
    QImage picture = Filled(kTile, kTile, Qt::black);
    Random random(5);
    ASSERT_EQ(Retexture(picture, kTile, kTile, grid, Shearing({Marked({0})}), false, random),
              RetextureResult::Done);

    // The inside of the four cells around each sheared loop (grid y upwards, x mirrored).
    std::vector<QPoint> around;
    for (int c = 0; c < kCells; ++c)
        for (int r = 0; r < kCells; ++r) {
            // A cell (c, r) has loops (c..c+1, r..r+1) at its corners and wraps at the tile edge;
            // because sheared loops are three apart, a cell touches at most one of them, so no
            // cell is counted twice.
            const bool touches = sheared(c, r) || sheared((c + 1) % kCells, r) || sheared(c, (r + 1) % kCells)
                || sheared((c + 1) % kCells, (r + 1) % kCells);
            if (!touches)
                continue;
            // Starting one pixel in and stopping before the next lattice line leaves the 19 by 19
            // inside of a 20-pixel cell, without its borders.
            for (int y = r * kSpacing + 1; y < (r + 1) * kSpacing; ++y)
                for (int x = c * kSpacing + 1; x < (c + 1) * kSpacing; ++x)
                    around.emplace_back(kTile - 1 - x % kTile, kTile - 1 - y % kTile);
        }
    // 16 sheared loops times 4 cells times 19 times 19 pixels gives 23104 pixels.
    ASSERT_EQ(around.size(), size_t(16 * 4 * 19 * 19));
    const double share = UnchangedShare(picture, around, {0, 0, 0});
    EXPECT_GT(share, 0.32);
    EXPECT_LT(share, 0.38);
}

TEST(Finishing, RaisingLightsTheRaisedLoopsButNotTheLaidInFloats)
{
    Yarn yarn;
    auto meanOfTile = [](const QImage &picture) {
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                sum += PixelAt(picture, x, y).g;
        return sum / (picture.width() * picture.height());
    };
    const Tricot raised = Lattice(10, 10, 10, &yarn, [](int, int) { return std::vector<int32_t> {0}; });
    // A mid-grey of 100 leaves room for raising to brighten the picture and is the centre of the
    // 90 to 110 band expected when nothing is raised.
    QImage picture = Filled(100, 100, QColor(100, 100, 100));
    Random random(2);
    ASSERT_EQ(Retexture(picture, 100, 100, raised, Shearing({Marked({0})}, 2), false, random),
              RetextureResult::Done);
    EXPECT_GT(meanOfTile(picture), 130); // about 1.4 times as bright

    // A float over the next two courses from every loop: the loops under it are not raised.
    Tricot floated = Lattice(10, 10, 10, &yarn, [](int, int) { return std::vector<int32_t> {0}; });
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            floated.Node(c, r).links.push_back(LinkRecord {0, &yarn, c, r + 2, kLinkFloat});
    QImage flat = Filled(100, 100, QColor(100, 100, 100));
    // The generator carries on from the first run instead of being reseeded; only the mean
    // brightness is checked.
    ASSERT_EQ(Retexture(flat, 100, 100, floated, Shearing({Marked({0})}, 2), false, random), RetextureResult::Done);
    EXPECT_GT(meanOfTile(flat), 90);
    EXPECT_LT(meanOfTile(flat), 110);
}

TEST(Finishing, RetextureCanBeCancelledAndReportsPerWale)
{
    Yarn yarn;
    const Tricot grid = Lattice(8, 8, 10, &yarn, [](int, int) { return std::vector<int32_t> {0}; });
    const QImage before = Filled(80, 80, Qt::black);
    QImage picture = before.copy();
    std::vector<int32_t> seen;
    Random random(1);
    // Returning false stops the work; the callback fails once it reports 50.
    const ProgressFn stopHalfway = [&](int32_t p) {
        seen.push_back(p);
        return p < 50;
    };
    EXPECT_EQ(Retexture(picture, 80, 80, grid, Shearing({Marked({0})}), false, random, stopHalfway),
              RetextureResult::Cancelled);
    // The cancelled run must leave the picture exactly as it was.
    EXPECT_EQ(picture, before);
    // Progress is reported once per wale: with 8 wales the steps are 100 times 0..4 over 8,
    // truncated, giving 12 for 12.5 and 37 for 37.5.
    EXPECT_EQ(seen, (std::vector<int32_t> {0, 12, 25, 37, 50}));
}

TEST(Finishing, HooksFinishTheSimulatedPictureOfAOneBarDesign)
{
    test::SmallDesign design({{{1, 0}, {1, 2}}}, 4, 4);
    SimulationSettings settings;
    settings.UpdatePixelSizes();
    TTreatment treatment = Shearing({Marked({0}), Marked({0}), Marked({0}), Marked({0})});
    // A fresh Random(9) per run, so two runs differ only in their hooks.
    auto run = [&](const SimulationHooks &hooks) {
        Random random(9);
        return RunSimulation(design.document, design.mainData, design.guideBars, settings, random, {}, hooks);
    };
    const SimulationRun plain = run({});
    ASSERT_EQ(plain.status, SimulationStatus::Ok);
    const SimulationRun sheared = run(TreatmentHooks(treatment, false));
    ASSERT_EQ(sheared.status, SimulationStatus::Ok);
    EXPECT_NE(sheared.picture, plain.picture);

    // The back of the fabric is not finished.
    settings.backView = 1;
    const SimulationRun back = run({});
    // The back view with the treatment hooks must match the back view without them.
    EXPECT_EQ(run(TreatmentHooks(treatment, true)).picture, back.picture);

    // Cancelling inside the finishing cancels the run.
    settings.backView = 0;
    SimulationCallbacks callbacks;
    SimulationStep step = SimulationStep::Build;
    callbacks.stepStarted = [&](SimulationStep s) { step = s; };
    // stepStarted records the current step, so progress cancels only once the Finishing step
    // reaches 25.
    callbacks.progress = [&](int32_t p) { return !(step == SimulationStep::Finishing && p >= 25); };
    Random random(9);
    const SimulationRun cancelled = RunSimulation(design.document, design.mainData, design.guideBars, settings,
                                                  random, callbacks, TreatmentHooks(treatment, false));
    EXPECT_EQ(cancelled.status, SimulationStatus::Cancelled);
}

} // namespace
} // namespace wc
