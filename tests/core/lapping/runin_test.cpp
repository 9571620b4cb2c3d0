/*
 * Pins the run-in calculations to worked numbers. It covers per-course run-in from a bar's chain
 * links under three yarn-diameter formulas, the laid-in factor lookup with interpolation, scaling
 * to a rack, yard length and yard weight, and the threading's mean yarn. Degenerate inputs must
 * give zero rather than NaN. The last test round-trips the guide-bar data section through
 * BinaryWriter and BinaryReader, reads the shorter version 4 layout, and requires every truncated
 * section to fail.
 */
#include "lapping/runin.h"

#include "document/texlayer.h"
#include "lapping/guidebar.h"
#include "shell/binaryio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

// Course count and course-state list both match the link count, so any course index below the
// number of links stays in range.
Tex BarWith(std::initializer_list<ChainLink> links)
{
    Tex bar;
    bar.chain = links;
    bar.courseCount = static_cast<int32_t>(bar.chain.size());
    bar.courseStates.resize(bar.chain.size());
    return bar;
}

TEST(RunIn, FormulaOnKnittedAndLaidInCourses)
{
    const Tex tricot = BarWith({{1, 0, 1}, {1, 2, 1}});
    EXPECT_NEAR(RunInPerCourse(tricot, 0, 20, 0, 28, 20, 40), 2.75196, 1e-4);
    // Formula types: 2 uses d3, 1 uses d2 (filaments), anything else d1.
    const double d3 = 0.0114 * std::sqrt(40.0);
    // p and w equal 10 / 20 and 25.4 / 28, matching the 20 courses per cm and gauge 28 passed to
    // every call here.
    const double p = 0.5, w = 25.4 / 28;
    EXPECT_NEAR(RunInPerCourse(tricot, 0, 20, 2, 28, 20, 40),
                std::sqrt(p * p + w * w) + 2.05 * std::sqrt(p * p + 4 * d3 * d3) + 7.28 * d3, 1e-12);
    const double d2 = 0.019 * std::sqrt(12.0 * 20 - 3) / 3;
    EXPECT_NEAR(RunInPerCourse(tricot, 0, 20, 1, 28, 20, 40),
                std::sqrt(p * p + w * w) + 2.05 * std::sqrt(p * p + 4 * d2 * d2) + 7.28 * d2, 1e-12);
    EXPECT_EQ(RunInPerCourse(tricot, 0, 20, 7, 28, 20, 40), RunInPerCourse(tricot, 0, 20, 0, 28, 20, 40));

    // Links that never move leave only the course spacing p, 0.5 here.
    const Tex laidStill = BarWith({{1, 1, 1}, {1, 1, 1}});
    EXPECT_DOUBLE_EQ(RunInPerCourse(laidStill, 0, 20, 0, 28, 20, 40), 0.5);
    const Tex laidIn = BarWith({{0, 0, 0}, {3, 3, 3}});
    // With a shift of 3 the laid-in term is sqrt(3.28 x 4 + 1) = 3.7577; adding 0.3 gives 4.0577,
    // and halving gives the 2.0288 checked next. The 3.28 is LaidInFactor(28, 20).
    EXPECT_NEAR(RunInPerCourse(laidIn, 0, 20, 0, 28, 20, 40), 0.5 * (std::sqrt(3.28 * 4 + 1) + 0.3), 1e-12);
    EXPECT_NEAR(RunInPerCourse(laidIn, 0, 20, 0, 28, 20, 40), 2.0288, 1e-4);
}

TEST(RunIn, ImpossibleInputsGiveNoRunIn)
{
    const Tex tricot = BarWith({{1, 0, 1}, {1, 2, 1}});
    EXPECT_EQ(RunInPerCourse(tricot, 0, 20, 0, 0, 20, 40), 0); // gauge 0
    EXPECT_EQ(RunInPerCourse(tricot, 0, 20, 0, 28, 0, 40), 0); // courses per cm 0
    EXPECT_EQ(RunInPerCourse(tricot, 0, 0, 1, 28, 20, 40), 0); // d2 without filaments
    EXPECT_EQ(RunInPerCourse(tricot, 0, -4, 1, 28, 20, 40), 0);
    EXPECT_EQ(RunInPerCourse(tricot, 0, 20, 0, 28, 20, -1), 0); // negative denier
    EXPECT_EQ(RunInPerCourse(Tex {}, 0, 20, 0, 28, 20, 40), 0); // no links
    EXPECT_EQ(RunInPerRack(Tex {}, 20, 28, 0, 20, 40), 0);
    EXPECT_FALSE(std::isnan(YarnLengthPerYard(tricot, 0, 28, 1, 20, 40)));
}

TEST(RunIn, LaidInFactorLookupAndInterpolation)
{
    // Between table entries the factor is interpolated linearly. Gauges between table rows weight
    // their neighbours 2:1 or 1:1, as the expected expressions show.
    EXPECT_DOUBLE_EQ(LaidInFactor(28, 20), 3.28);
    EXPECT_DOUBLE_EQ(LaidInFactor(28, 21), (3.28 + 4.0) / 2);
    EXPECT_NEAR(LaidInFactor(28, 20.5), (3.28 + (3.28 + 4.0) / 2) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(LaidInFactor(28, 2), 0.07); // below the table: column 3
    EXPECT_DOUBLE_EQ(LaidInFactor(40, 20), 2.53); // beyond the table: row 32
    EXPECT_DOUBLE_EQ(LaidInFactor(6, 4), (2 * 1.61 + 6.45) / 3);
    EXPECT_DOUBLE_EQ(LaidInFactor(7, 3), (1.61 + 0.9) / 2);
    EXPECT_DOUBLE_EQ(LaidInFactor(10, 3), (2 * 0.72 + 0.41) / 3);
    EXPECT_DOUBLE_EQ(LaidInFactor(13, 3), (0.41 + 0.29) / 2);
    EXPECT_DOUBLE_EQ(LaidInFactor(24, 3), (2 * 0.12 + 0.07) / 3);
    EXPECT_DOUBLE_EQ(LaidInFactor(28, 40), 8.42); // column 32 at the top end
}

TEST(RunIn, RackYardAndWeight)
{
    Tex tricot = BarWith({{1, 0, 1}, {1, 2, 1}});
    const double course = RunInPerCourse(tricot, 0, 20, 0, 28, 20, 40);
    // A rack counts 480 courses, so with identical courses the rack value is the course value
    // times 480.
    EXPECT_NEAR(RunInPerRack(tricot, 20, 28, 0, 20, 40), course * 480, 1e-9); // both courses are alike
    // Stored run-ins replace the formula once they exist: 1700 and 1500 average to 1600, then the
    // yard length divides by 480 and scales by 91.44 cm per yard and 0.001.
    tricot.courseStates = {{1700, 0, 100}, {1500, 0, 100}};
    EXPECT_EQ(MeanStoredRunIn(tricot), 1600);
    EXPECT_NEAR(YarnLengthPerYard(tricot, 20, 28, 0, 20, 40), 20 * (1600.0 / 480) * 91.44 * 0.001, 1e-12);
    // Weight follows denier as grams per 9000 m, times the extra factor 3.
    EXPECT_NEAR(YarnWeightPerYard(tricot, 20, 28, 3, 0, 20, 40),
                40 * YarnLengthPerYard(tricot, 20, 28, 0, 20, 40) * 3 / 9000, 1e-12);
    tricot.courseStates.clear();
    EXPECT_NEAR(YarnLengthPerYard(tricot, 20, 28, 0, 20, 40), 20 * course * 91.44 * 0.001, 1e-12);
}

TEST(RunIn, DefaultByFormulaAveragesThreadedRuns)
{
    std::vector<Yarn> yarns(2);
    yarns[1].count = 80;
    yarns[1].filaments = 31;
    Tex bar = BarWith({{1, 0, 1}, {1, 2, 1}});
    bar.threading = {{0, 5, true, false}, {1, 1, true, false}, {1, 3, false, false}};
    double denier = 0, filament = 0;
    // Only threaded runs count, each once whatever its needles: (40 + 80) / 2 = 60 denier and (20
    // + 31) / 2 = 25.5 filaments, so a default yarn carries 40 and 20.
    MeanYarnOfThreading(bar, yarns, &denier, &filament);
    EXPECT_EQ(denier, 60); // per run, not per needle
    EXPECT_EQ(filament, 25.5);
    bar.threading = {{1, 2, false, false}, {9, 1, true, false}};
    MeanYarnOfThreading(bar, yarns, &denier, &filament);
    EXPECT_EQ(denier, 40);
    EXPECT_EQ(filament, 20);
    // One proposal per course; both courses share the same links, so the values match.
    const std::vector<int32_t> proposal = DefaultRunInByFormula(bar, yarns, 2, 0, 28, 20);
    EXPECT_EQ(proposal, (std::vector<int32_t> {1320, 1320}));
}

TEST(GuideBarData, SectionRoundTripsAndReadsOlderVersions)
{
    GuideBarData data;
    data.reservedReal = 12.5;
    data.formulaType = {0, 1, 2, 0, 1, 2, 7};
    data.noTension[6] = true;
    data.brightnessByRunIn[2] = true;
    data.inOutDescription[0] = "front";
    data.inOutDescription[6] = "back";
    BinaryWriter out;
    ASSERT_TRUE(data.Write(out));
    // The expected size pins the current byte layout, so any change in field order or width fails
    // here.
    EXPECT_EQ(out.Pos(), 4 + 8 + 4 + 28 + 7 + 7 + 7 * 5 + 5 + 4);
    GuideBarData read;
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(read.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read, data);

    // Version 4: four slots of formula types, no-tension flags and descriptions; no brightness.
    BinaryWriter v4;
    v4.I32(4);
    v4.F64(40);
    v4.I32(20);
    for (int i = 0; i < 4; ++i)
        v4.I32(i);
    for (int i = 0; i < 4; ++i)
        v4.U8(1);
    for (int i = 0; i < 4; ++i)
        v4.TerminatedText("d" + std::to_string(i));
    BinaryReader in4(v4.Buffer());
    ASSERT_TRUE(read.Read(in4));
    EXPECT_TRUE(in4.AtEnd());
    // Slots absent from version 4 fall back to formula type 2, no tension off and an empty
    // description.
    EXPECT_EQ(read.formulaType, (std::array<int32_t, 7> {0, 1, 2, 3, 2, 2, 2}));
    EXPECT_EQ(read.noTension, (std::array<bool, 7> {true, true, true, true, false, false, false}));
    EXPECT_EQ(read.brightnessByRunIn, (std::array<bool, 7> {}));
    EXPECT_EQ(read.inOutDescription[3], "d3");
    EXPECT_EQ(read.inOutDescription[4], "");

    // A section cut short is a failure.
    const QByteArray full = out.Buffer();
    for (qsizetype cut : {qsizetype(2), qsizetype(30), full.size() - 1}) {
        const QByteArray part = full.left(cut);
        BinaryReader bad(part);
        EXPECT_FALSE(read.Read(bad)) << cut;
    }
}

} // namespace
} // namespace wc
