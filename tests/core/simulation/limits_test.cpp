// What a simulation or a run-in optimisation refuses before it starts, and what it does when memory
// runs out during a run.
#include "simulation/simulation.h"

#include "design/examples.h"
#include "fixtures.h"
#include "lapping/runin.h"
#include "lapping/runinreport.h"
#include "shell/random.h"
#include "shell/stringtable.h"
#include "simulation/runinoptimize.h"
#include "simulation/simulationsettings.h"
#include "simulation/simulationtexts.h"
#include "simulation/tricot.h"
#include "simulation/yarnmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

namespace wc {
namespace {

using test::Lapping;
using test::SmallDesign;

// Sets the zoom, then takes the machine from mainData, and only then recomputes pixel sizes; the
// zoom-0 case below calls UpdatePixelSizes again after writing the field directly.
SimulationSettings Settings(const MainData &mainData, double zoom = 4)
{
    SimulationSettings s;
    s.SetZoom(zoom);
    s.ApplyMachine(mainData);
    s.UpdatePixelSizes();
    return s;
}

// Seed 3 is fixed, so repeated runs in a test draw the same picture; the empty braces pass no
// callbacks, and the memory probe stays empty unless a test gives one.
SimulationRun Simulate(const SmallDesign &d, const SimulationSettings &s, const MemoryProbe &memory = {},
                       const SimulationHooks &hooks = {})
{
    Random random(3);
    return RunSimulation(d.document, d.mainData, d.guideBars, s, random, {}, hooks, memory);
}

// Reports the largest int64 as free memory, so no run or plan in these tests is refused for memory
// unless a tighter probe is passed instead.
const MemoryProbe kPlenty = [] { return std::numeric_limits<int64_t>::max(); };

// The records a built grid holds, to hold the census against.
BuildCensus Counted(const Tricot &grid)
{
    BuildCensus c;
    for (const Octopus &node : grid.nodes) {
        c.loops += static_cast<int64_t>(node.loops.size());
        c.links += static_cast<int64_t>(node.links.size());
        c.laidIn += static_cast<int64_t>(node.laidIn.size());
    }
    return c;
}

TEST(BuildCensus, CountsWhatTheBuildAttaches)
{
    struct Case
    {
        const char *name;
        std::vector<Lapping> laps;
        int32_t needles;
    };
    // The last case laps 0 to 300; as its name says, that is wider than the cap, and the census
    // must still match the build there.
    const std::vector<Case> cases {
        {"tricot and locknit", {{{1, 0}, {1, 2}}, {{2, 3}, {1, 0}}}, 6},
        {"wide overlaps both ways", {{{0, 5}, {5, 0}}, {{1, 0}, {1, 2}}}, 4},
        {"a laying-in bar", {{{1, 0}, {1, 2}}, {{0, 0}, {3, 3}}, {{1, 0}, {1, 2}}}, 5},
        {"a middle bar floating", {{{1, 0}, {1, 2}}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}, {{1, 0}, {1, 2}}}, 3},
        {"an overlap wider than the cap", {{{0, 300}, {300, 0}}}, 2},
    };
    for (const Case &c : cases) {
        SmallDesign d(c.laps, 8, c.needles);
        // Replaces the fixture's fully threaded bar 0 with two runs, so the census and the build
        // must skip the empty guide in the same way.
        d.Bar(0).threading = {{0, 2, true, false}, {0, 1, false, false}}; // one guide in three empty
        Tricot grid(c.needles, 8, 1, 1);
        ASSERT_TRUE(grid.Build(d.document, test::kNoFlags)) << c.name;
        const BuildCensus built = Counted(grid);
        // Given the same needles and courses as the grid, so both counts cover the same repeat.
        const BuildCensus census = CountBuild(d.document, c.needles, 8);
        EXPECT_EQ(census.loops, built.loops) << c.name;
        EXPECT_EQ(census.links, built.links) << c.name;
        EXPECT_EQ(census.laidIn, built.laidIn) << c.name;
    }
}

TEST(BuildCensus, NamesTheWidestCourseAndNeverExpandsAHugeThreading)
{
    // Bar 1 has four lappings over four courses, so each is used once; its 0-9 on course index 2
    // is the widest overlap in the repeat.
    SmallDesign d({{{1, 0}, {1, 2}}, {{1, 0}, {1, 2}, {0, 9}, {1, 2}}}, 4, 12);
    const BuildCensus census = CountBuild(d.document, 12, 4);
    EXPECT_EQ(census.widest.bar, 1);
    EXPECT_EQ(census.widest.course, 2);
    EXPECT_EQ(census.widest.amount, 9) << "loops per guide in the 0-9 course";

    // A damaged threading of 2^31 - 1 needles: counted from its runs, built from the guides in use.
    d.Bar(0).threading = {{0, std::numeric_limits<int32_t>::max(), true, false}};
    // The census must not grow with the claimed run length: it gives the same loops as the fully
    // threaded bar, and the grid build below must agree.
    EXPECT_EQ(CountBuild(d.document, 12, 4).loops, census.loops);
    Tricot grid(12, 4, 1, 1);
    ASSERT_TRUE(grid.Build(d.document, test::kNoFlags));
    EXPECT_EQ(Counted(grid).loops, census.loops);
}

TEST(SimulationLimits, SettingsThatGiveNoPictureNameTheirFault)
{
    struct Case
    {
        const char *name;
        int32_t gauge;
        double width;
        double zoom; // 0: the stored zoom field is 0
        SimulationStatus expected;
    };
    // A gauge or width that is 0 or not a number gives NoMachine; a gauge of 100000 passes the
    // machine check but leaves no picture; zoom 0 has its own status.
    const Case cases[] = {
        {"gauge 0", 0, 105, 4, SimulationStatus::NoMachine},
        {"width 0", 28, 0, 4, SimulationStatus::NoMachine},
        {"width not a number", 28, std::nan(""), 4, SimulationStatus::NoMachine},
        {"gauge 100000", 100000, 105, 4, SimulationStatus::PictureEmpty},
        {"zoom 0", 28, 105, 0, SimulationStatus::NoZoom},
    };
    for (const Case &c : cases) {
        SmallDesign d({{{1, 0}, {1, 2}}}, 4, 4);
        d.mainData.gauge = c.gauge;
        d.mainData.width = c.width;
        SimulationSettings s = Settings(d.mainData);
        // The field is written directly, bypassing SetZoom, and pixel sizes are then recomputed
        // from it.
        if (c.zoom == 0) {
            s.zoom = 0;
            s.UpdatePixelSizes();
        }
        const SimulationRun run = Simulate(d, s, kPlenty);
        EXPECT_EQ(run.status, c.expected) << c.name;
        EXPECT_TRUE(run.picture.isNull()) << c.name;
        // Every refusal must come with an explanation: the fault text is never empty.
        EXPECT_FALSE(SimulationFaultText(TStringTable(), run).isEmpty()) << c.name;
    }
    SmallDesign d({{{1, 0}, {1, 2}}}, 4, 4);
    SimulationSettings s = Settings(d.mainData);
    // cpc is a settings field and is not taken from mainData, so its 0 is tested apart; it gives
    // NoFabric.
    s.cpc = 0;
    EXPECT_EQ(Simulate(d, s, kPlenty).status, SimulationStatus::NoFabric);
}

TEST(SimulationLimits, MemoryIsEstimatedBeforeAnythingIsAllocated)
{
    SmallDesign d({{{1, 0}, {1, 2}}, {{2, 3}, {1, 0}}}, 16, 12);
    const SimulationSettings s = Settings(d.mainData);
    // Planning works out the status, the bytes needed and the picture size without drawing; with
    // no repeats set, the picture is one tile.
    const SimulationPlan plan = PlanSimulation(d.document, d.mainData, s, kPlenty);
    ASSERT_EQ(plan.status, SimulationStatus::Ok);
    EXPECT_GT(plan.memoryNeeded, kMemoryReserve);
    EXPECT_EQ(plan.pictureSize, QSize(plan.tileWidth, plan.tileHeight));

    int probes = 0;
    // Reports one byte less than the plan needs and counts its calls. The run must ask once and
    // refuse with PictureFailed, while a probe reporting exactly memoryNeeded is enough.
    const MemoryProbe tight = [&] {
        ++probes;
        return plan.memoryNeeded - 1;
    };
    const SimulationRun refused = Simulate(d, s, tight);
    EXPECT_EQ(refused.status, SimulationStatus::PictureFailed);
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(refused.picture.isNull());
    EXPECT_EQ(Simulate(d, s, [&] { return plan.memoryNeeded; }).status, SimulationStatus::Ok);

    // Randomness varies the tiles only where a yarn is drawn with its image: with plain yarns the one
    // tile drawn into the picture serves every cell; an image yarn needs eight tiles of their own.
    SimulationSettings random = s;
    // With only plain yarns, randomness adds nothing to the estimate.
    random.randomness = 1;
    EXPECT_EQ(PlanSimulation(d.document, d.mainData, random, kPlenty).memoryNeeded, plan.memoryNeeded);
    d.document.yarns[0].hasImage = 1;
    d.document.yarns[0].designDpi = 160;
    // 1200 bytes of one value; together with hasImage and designDpi this makes yarn 0 an image
    // yarn.
    d.document.yarns[0].image.assign(3 * 100 * 4, 90); // 4 pixels wide
    const int64_t textured = PlanSimulation(d.document, d.mainData, s, kPlenty).memoryNeeded;
    // Rows are 3 bytes per pixel, padded up to a multiple of 4. For example, a 10-pixel-wide tile
    // gives (30 + 3) / 4 * 4 = 32 bytes a row, times tileHeight rows.
    const int64_t tile = int64_t(plan.tileWidth * 3 + 3) / 4 * 4 * plan.tileHeight;
    // Randomness with an image yarn adds exactly eight such padded tiles to the estimate.
    EXPECT_EQ(PlanSimulation(d.document, d.mainData, random, kPlenty).memoryNeeded, textured + 8 * tile);
    // And it takes longer: eight tiles are drawn.
    EXPECT_GT(EstimateSimulationSeconds(PlanSimulation(d.document, d.mainData, random, kPlenty), random),
              EstimateSimulationSeconds(PlanSimulation(d.document, d.mainData, s, kPlenty), s));
}

TEST(SimulationLimits, RandomnessNeedsRoomForEightTilesOnlyWithAnImageYarn)
{
    // The large design seen at zoom 8: one tile of about 160 MB, eight of them beyond the picture limit.
    ExampleDesign d = MakeSizedDesign(3, 240, 480);
    SimulationSettings s;
    s.SetZoom(8);
    s.UpdatePixelSizes();
    // Randomness is on from the start, so the plain plan below shows that it costs nothing without
    // an image yarn.
    s.randomness = 1;
    const SimulationPlan plain = PlanSimulation(d.document, d.mainData, s, kPlenty);
    ASSERT_EQ(plain.status, SimulationStatus::Ok);
    // Unpadded size of one tile. One tile fits kMaxSimulationPictureBytes and eight do not, so the
    // image yarn below tips the plan into refusal.
    const int64_t tileBytes = int64_t(plain.tileWidth) * plain.tileHeight * 3;
    ASSERT_LE(tileBytes, kMaxSimulationPictureBytes);
    ASSERT_GT(tileBytes * 8, kMaxSimulationPictureBytes);
    EXPECT_EQ(plain.tilesDrawn, 1);

    d.document.yarns[0].hasImage = 1;
    d.document.yarns[0].designDpi = 160;
    d.document.yarns[0].image.assign(3 * 100 * 4, 90);
    // Refused only with randomness on; with randomness off, the plan below needs one tile again
    // and is accepted.
    EXPECT_EQ(PlanSimulation(d.document, d.mainData, s, kPlenty).status, SimulationStatus::PictureFailed);
    s.randomness = 0;
    EXPECT_EQ(PlanSimulation(d.document, d.mainData, s, kPlenty).status, SimulationStatus::Ok);
}

TEST(SimulationLimits, AnAllocationFailingDuringTheRunEndsOnlyTheRun)
{
    SmallDesign d({{{1, 0}, {1, 2}}}, 8, 6);
    // A copy taken before the run, to show that a run failing midway leaves the bars and yarns as
    // they were.
    const TexLayer before = d.document;
    SimulationHooks hooks;
    // Throws bad_alloc once the grid is built. The run must turn this into PictureFailed rather
    // than let it escape.
    hooks.cutLinks = [](Tricot &) { throw std::bad_alloc(); };
    SimulationRun run;
    EXPECT_NO_THROW(run = Simulate(d, Settings(d.mainData), kPlenty, hooks));
    EXPECT_EQ(run.status, SimulationStatus::PictureFailed);
    EXPECT_TRUE(run.picture.isNull());
    EXPECT_EQ(run.wales, 6) << "the run still says what it was making";
    for (size_t b = 0; b < before.bars.size(); ++b)
        EXPECT_TRUE(d.document.bars[b].SameContent(before.bars[b]));
    EXPECT_EQ(d.document.yarns, before.yarns);
    // A failed run leaves nothing behind that stops the next run.
    EXPECT_EQ(Simulate(d, Settings(d.mainData), kPlenty).status, SimulationStatus::Ok) << "the next run works";
}

TEST(SimulationLimits, LappingFarBeyondTheRepeatIsRefusedNamingBarAndCourse)
{
    // Seven bars of 256-needle overlaps on every course: thousands of loops on every position.
    SmallDesign wide(std::vector<Lapping>(7, Lapping {{0, 256}, {256, 0}}), 200, 12);
    const SimulationRun tooWide = Simulate(wide, Settings(wide.mainData), kPlenty);
    EXPECT_EQ(tooWide.status, SimulationStatus::TooWide);
    EXPECT_EQ(tooWide.fault.bar, 0);
    EXPECT_EQ(tooWide.fault.course, 0);
    // Bar 0 laps 0 to 256 on every course, so its first course already exceeds the limit.
    EXPECT_EQ(tooWide.fault.amount, 256) << "loops of the 0-256 course on each guide";
    const QString text = SimulationFaultText(TStringTable(), tooWide);
    // The fault text counts from 1, so bar 0, course 0 reads as Layer 1, course 1.
    EXPECT_TRUE(text.contains(QStringLiteral("Layer 1, course 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("256"))) << text.toStdString();

    // Underlaps 2500 needles long on a repeat of 12 wales: the yarn would cover the tile thousands of
    // times over. Only the third bar moves that far, from its second course on.
    SmallDesign far({{{1, 0}, {1, 2}}, {{1, 0}, {1, 2}}, {{1, 0}, {0, 1}, {2500, 2501}}}, 300, 12);
    // These laps are refused as TooMuchDrawing, which is a different status from the TooWide
    // overlaps above.
    const SimulationRun tooFar = Simulate(far, Settings(far.mainData), kPlenty);
    EXPECT_EQ(tooFar.status, SimulationStatus::TooMuchDrawing);
    EXPECT_EQ(tooFar.fault.bar, 2);
    EXPECT_NE(tooFar.fault.course % 3, 0) << "a course the long underlaps leave: " << tooFar.fault.course;
    // The amount named is the cover that exceeded kMaxDrawingCover, and no picture is made.
    EXPECT_GT(tooFar.fault.amount, kMaxDrawingCover);
    EXPECT_TRUE(tooFar.picture.isNull());

    // The same movement on a small repeat stays within what is drawn in a moment.
    SmallDesign small({{{1, 0}, {1, 2}}, {{1, 0}, {0, 1}, {2500, 2501}}}, 3, 2);
    // Three courses on two needles: the same 2500-needle jumps stay within the drawing limit.
    EXPECT_EQ(Simulate(small, Settings(small.mainData), kPlenty).status, SimulationStatus::Ok);
}

TEST(SimulationLimits, EveryExampleIsAcceptedWithRoomToSpare)
{
    for (const std::string &name : ExampleNames()) {
        const ExampleDesign e = *MakeExample(name);
        SimulationSettings s = e.settings;
        s.ApplyMachine(e.mainData);
        s.UpdatePixelSizes();
        const SimulationPlan plan = PlanSimulation(e.document, e.mainData, s, kPlenty);
        EXPECT_EQ(plan.status, SimulationStatus::Ok) << name;
        // For every example, census records stay under eight per cell of the repeat, counting
        // cells as wales times courses.
        EXPECT_LT(plan.census.Records(), 8 * int64_t(plan.wales) * plan.courses) << name;
    }
}

TEST(RunInLimits, RefusedOrMeasuredButNeverAnIntegerFromNothing)
{
    SmallDesign d({{{1, 0}, {1, 2}}, {{0, 0}, {3, 3}}}, 6, 4);
    // 1 << 20 bytes is too little for the loop model, which refuses with OutOfMemory rather than
    // producing partial numbers.
    EXPECT_EQ(RunInByLoopModel(d.document, d.mainData, d.guideBars, [] { return int64_t(1) << 20; }).status,
              RunInModelStatus::OutOfMemory);
    const RunInProposal measured = OptimizedRunIn(d.document, d.mainData, d.guideBars, kPlenty);
    ASSERT_EQ(measured.status, RunInModelStatus::Ok);
    // Every course of every bar must hold a value, and each must be positive.
    for (const auto &bar : measured.perBar)
        for (const std::optional<int32_t> &course : bar)
            EXPECT_TRUE(course && *course > 0);

    SmallDesign wide(std::vector<Lapping>(7, Lapping {{0, 256}, {256, 0}}), 200, 12);
    const RunInProposal refused = OptimizedRunIn(wide.document, wide.mainData, wide.guideBars, kPlenty);
    EXPECT_EQ(refused.status, RunInModelStatus::TooWide);
    EXPECT_TRUE(RunInFaultText(TStringTable(), refused).contains(QStringLiteral("Layer 1, course 1")));

    // Courses per centimetre so small that a course is infinitely long.
    SmallDesign endless = d;
    // 5e-324 is the smallest positive double; a course length from it is not finite, and the
    // run-in is refused as NoMachine.
    endless.mainData.coursesPerCm = 5e-324;
    EXPECT_EQ(OptimizedRunIn(endless.document, endless.mainData, endless.guideBars, kPlenty).status,
              RunInModelStatus::NoMachine);

    // A yarn count that is not a number: the lengths it gives are reported as such.
    SmallDesign nan = d;
    // Only yarn 0 gets a NaN count. Bar 0's first course has no value, while bar 1, threaded with
    // yarn 1, still gets one.
    nan.document.yarns[0].count = std::nan("");
    const RunInProposal notFinite = OptimizedRunIn(nan.document, nan.mainData, nan.guideBars, kPlenty);
    ASSERT_EQ(notFinite.status, RunInModelStatus::Ok);
    EXPECT_FALSE(notFinite.perBar[0][0]);
    EXPECT_TRUE(notFinite.perBar[1][0]) << "the laid-in bar's own yarn is fine";
}

TEST(RunInLimits, FormulaLengthsThatAreNotFiniteReadTheSameInTextAndJson)
{
    // 2.75 times 480 is 1320. A huge value is clamped to the int32 maximum, and NaN or infinity
    // give no value at all.
    EXPECT_EQ(RunInPerRackInteger(2.75), 1320);
    EXPECT_EQ(RunInPerRackInteger(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(RunInPerRackInteger(std::nan("")));
    EXPECT_FALSE(RunInPerRackInteger(std::numeric_limits<double>::infinity()));

    SmallDesign d({{{1, 0}, {1, 2}}}, 2, 4);
    // With this courses-per-cm value the formula's per-course length is not finite.
    d.mainData.coursesPerCm = 5e-324;
    const std::vector<BarRunIn> bars = RunInByFormula(d.document, d.mainData, d.guideBars);
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_FALSE(std::isfinite(bars[0].perCourse[0]));
    EXPECT_EQ(bars[0].defaultRunIn[0], 0) << "stored as 0, never as -2147483648";
    const QString text = RunInText(bars), json = RunInJson(bars);
    EXPECT_TRUE(text.contains(QStringLiteral("not finite"))) << text.toStdString();
    // Both courses of the two-course repeat are written as null in the JSON.
    EXPECT_TRUE(json.contains(QStringLiteral("\"defaultRunIn\": [null, null]"))) << json.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-2147483648")));
}

TEST(ImageYarns, TheSimulationStoresTheDiameterItDrawsWith)
{
    std::vector<Yarn> yarns(2);
    yarns[0].count = 150;
    yarns[0].hasImage = 1;
    yarns[0].designDpi = 160;
    yarns[0].image.assign(3 * 100 * 4, 90); // 4 pixels wide
    yarns[1].count = 150; // plain
    // Fills designDiameter for the image yarn only; the plain yarn keeps 0.
    StoreImageYarnDiameters(yarns);
    EXPECT_GT(yarns[0].designDiameter, 0);
    EXPECT_DOUBLE_EQ(yarns[0].designDiameter, ImageYarnDesignDiameter(yarns[0]));
    // Stroke width is the stored diameter times PixelsPerCm times the second argument, here 4.
    EXPECT_DOUBLE_EQ(YarnStrokeWidth(yarns[0], 4), yarns[0].designDiameter * SimulationSettings::PixelsPerCm * 4);
    EXPECT_EQ(yarns[1].designDiameter, 0);
}

} // namespace
} // namespace wc
