/*
 * Tests the yarn composition. UpdateComposition keeps one YarnUse row for each yarn and bar pair
 * that the threading names, drops stale and duplicate rows and orders the rows by bar, keeping
 * typed totals and uses. It then computes run-in per rack, metres and grams per yard and each
 * row's share by weight. ComputeFabricWeight turns the rows into grey and finished grams per
 * square metre, which CompositionJson and CompositionText report. Zero or damaged inputs must give
 * "-" or null instead of infinities. A last test checks that the shipped language files hold the
 * production texts.
 */
#include "production/yarncompositiondata.h"

#include "lapping/runin.h"
#include "shell/stringtable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace wc {
namespace {

using Pair = std::pair<int32_t, int32_t>; // yarn, bar

// A new design: one yarn "A", `bars` bars of `courses` courses, each threaded with yarn 0.
TexLayer NewDesign(int bars = 2, int courses = 4)
{
    TexLayer doc;
    doc.SetBarCount(bars, courses);
    return doc;
}

// The total defaults to 0, so rows built here carry no typed count unless one is given.
YarnUse Row(int32_t yarn, int32_t bar, int32_t total = 0)
{
    YarnUse row;
    row.yarnIndex = yarn;
    row.barIndex = bar;
    row.total = total;
    return row;
}

std::vector<Pair> Pairs(const TexLayer &doc)
{
    std::vector<Pair> pairs;
    for (const YarnUse &row : doc.yarnUses)
        pairs.emplace_back(row.yarnIndex, row.barIndex);
    return pairs;
}

void Update(TexLayer &doc)
{
    // Default machine and guide-bar data are enough where only the rows' pairs matter.
    UpdateComposition(doc, MainData {}, GuideBarData {});
}

TEST(Composition, UpdateKeepsTheRowsInStepWithTheThreading)
{
    struct Case
    {
        const char *name;
        std::function<void(TexLayer &)> setUp;
        std::vector<Pair> expected;
    };
    const std::vector<Case> cases = {
        {"new design", [](TexLayer &) {}, {{0, 0}, {0, 1}}},
        {"duplicates: the first of a pair stays",
         [](TexLayer &d) {
             // The first row for (0, 1), with total 7, is kept and the second is dropped.
             d.yarnUses = {Row(0, 1, 7), Row(0, 1, 9), Row(0, 0)};
         },
         {{0, 0}, {0, 1}}},
        {"an unthreaded run keeps its row but adds none",
         [](TexLayer &d) {
             d.yarns.resize(3);
             // The runs of yarns 1 and 2 have their third field false, which the case name treats
             // as unthreaded; the existing row (1, 0) stays, but no row is added for yarn 2.
             d.bars[0].threading = {{0, 2, true, false}, {1, 1, false, false}, {2, 1, false, false}};
             d.yarnUses = {Row(1, 0)};
         },
         {{1, 0}, {0, 0}, {0, 1}}},
        {"rows of missing yarns and bars, and of yarns the bar no longer names, go",
         [](TexLayer &d) {
             d.yarns.resize(2);
             // Yarn 2 and bar 5 are out of range, the negative indexes are invalid, and bar 1 does
             // not thread yarn 1, so only the rows the threading still names survive.
             d.yarnUses = {Row(2, 0), Row(0, 5), Row(-1, 0), Row(0, -1), Row(1, 1), Row(0, 0)};
         },
         {{0, 0}, {0, 1}}},
        {"rows are ordered by bar, rows of one bar in their order",
         [](TexLayer &d) {
             d.yarns.resize(2);
             d.bars[0].threading = {{1, 1, true, false}, {0, 1, true, false}};
             // Bar 0 threads yarn 1 before yarn 0, but the expected order (1,0) before (0,0)
             // matches the order of these rows.
             d.yarnUses = {Row(0, 1), Row(1, 0), Row(0, 0)};
         },
         {{1, 0}, {0, 0}, {0, 1}}},
        {"a run naming no yarn of the design gets no row",
         [](TexLayer &d) {
             // A one-yarn design has no yarn 4 or -2, so bar 1 ends up with no row at all.
             d.bars[1].threading = {{4, 1, true, false}, {-2, 1, true, false}};
         },
         {{0, 0}}},
        {"fewer bars drop the rows of the removed bar",
         [](TexLayer &d) {
             // Growing to three bars adds a row for bar 2, and shrinking back must drop it.
             d.SetBarCount(3, 4);
             Update(d);
             d.SetBarCount(2, 4);
         },
         {{0, 0}, {0, 1}}},
    };
    for (const Case &c : cases) {
        TexLayer doc = NewDesign();
        c.setUp(doc);
        Update(doc);
        EXPECT_EQ(Pairs(doc), c.expected) << c.name;
        // A second run changes nothing.
        const std::vector<YarnUse> once = doc.yarnUses;
        // Running the update again must leave the rows unchanged.
        Update(doc);
        EXPECT_EQ(doc.yarnUses, once) << c.name;
    }
}

TEST(Composition, UpdateKeepsTypedCountsAndFollowsTheBarsFromOneToZero)
{
    TexLayer doc = NewDesign();
    // The rows come out as (0,0) and then (0,1): the first (0,0) row keeps total 200, the later
    // one with 100 is dropped, and (0,1) takes its total 300 and use 3 with it.
    doc.yarnUses = {Row(0, 1, 300), Row(0, 0, 200), Row(0, 0, 100)};
    doc.yarnUses[0].use = 3;
    Update(doc);
    ASSERT_EQ(Pairs(doc), (std::vector<Pair> {{0, 0}, {0, 1}}));
    EXPECT_EQ(doc.yarnUses[0].total, 200);
    EXPECT_EQ(doc.yarnUses[1].total, 300);
    EXPECT_EQ(doc.yarnUses[1].use, 3);
    // A new design's rows are zeros.
    TexLayer fresh = NewDesign();
    Update(fresh);
    for (const YarnUse &row : fresh.yarnUses) {
        EXPECT_EQ(row.total, 0);
        EXPECT_EQ(row.gramsPerYard, 0);
        EXPECT_EQ(row.ratio, 0);
    }
}

TEST(Composition, ComputesRunInLengthWeightAndShares)
{
    TexLayer doc = NewDesign(2, 2);
    doc.yarns.resize(2);
    doc.yarns[0].count = 90;
    doc.yarns[1].count = 90;
    doc.yarns[1].extraWeight = 0.1;
    // Bar 0: stored run-in with a mean of 1000.5 (truncated, not rounded). Bar 1: no course states, so
    // the formula's run-in.
    doc.bars[0].courseStates[0].runIn = 1000;
    // The mean of 1000 and 1001 is 1000.5, and the per-rack figure truncates it to 1000.
    doc.bars[0].courseStates[1].runIn = 1001;
    doc.bars[1].threading = {{1, 1, true, false}};
    doc.bars[1].courseStates.clear();
    doc.yarnUses = {Row(0, 0, 1000), Row(1, 1, 1000)};
    MainData machine;
    GuideBarData guideBars;
    UpdateComposition(doc, machine, guideBars);

    const YarnUse &a = doc.yarnUses[0];
    const YarnUse &b = doc.yarnUses[1];
    EXPECT_EQ(a.mmRack, 1000);
    const double formula
        = RunInPerRack(doc.bars[1], 20, machine.gauge, guideBars.formulaType[1], machine.coursesPerCm, 90);
    EXPECT_EQ(b.mmRack, static_cast<int32_t>(std::trunc(formula)));
    // Metres per yard equals 20 times run-in over 480 times 0.09144; in the weight test, 20
    // courses per cm and a run-in of 1000 give 3.81.
    EXPECT_NEAR(a.metersPerYard, 20 * 1000.5 / 480 * 0.09144, 1e-12);
    // Grams per yard equals count times metres per yard times total ends over 9000; for example 90
    // times 3.81 times 1000 over 9000 gives 38.1.
    EXPECT_NEAR(a.gramsPerYard, 90 * a.metersPerYard * 1000 / 9000, 1e-12);
    // The extra weight of yarn B: 1.1 times what the same ends and run-in of A would weigh.
    EXPECT_NEAR(b.gramsPerYard, 1.1 * 90 * b.metersPerYard * 1000 / 9000, 1e-12);
    // The ratios are percentages by weight of all rows and add up to 100.
    EXPECT_NEAR(a.ratio + b.ratio, 100, 1e-9);
    EXPECT_NEAR(a.ratio, a.gramsPerYard / (a.gramsPerYard + b.gramsPerYard) * 100, 1e-12);
}

TEST(Composition, TotalEndsAndDamagedValuesStayFinite)
{
    EXPECT_EQ(TotalEnds(2, 10), 20);
    // 100000 times 100000 overflows int32, so the result is clamped to the limit of matching sign.
    EXPECT_EQ(TotalEnds(100000, 100000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TotalEnds(-100000, 100000), std::numeric_limits<int32_t>::min());

    TexLayer doc = NewDesign(1, 2);
    // A NaN count and an infinite extra weight must still give finite figures.
    doc.yarns[0].count = std::numeric_limits<double>::quiet_NaN();
    doc.yarns[0].extraWeight = std::numeric_limits<double>::infinity();
    doc.bars[0].courseStates.clear();
    doc.yarnUses = {Row(0, 0, 100)};
    Update(doc);
    ASSERT_EQ(doc.yarnUses.size(), 1u);
    EXPECT_TRUE(std::isfinite(doc.yarnUses[0].gramsPerYard));
    EXPECT_TRUE(std::isfinite(doc.yarnUses[0].metersPerYard));
    EXPECT_TRUE(std::isfinite(doc.yarnUses[0].ratio));
}

TEST(Composition, FabricWeightPerSquareMetreOfGreyAndFinishedFabric)
{
    // One bar: run-in 1000 mm per rack, 90 denier, 1000 ends, 20 courses per cm, 50 inches wide:
    // 3.81 m and 38.1 g per yard. Finished: 25 courses per cm, 40 inches wide.
    TexLayer doc = NewDesign(1, 2);
    doc.yarns[0].count = 90;
    for (CourseState2 &state : doc.bars[0].courseStates)
        state.runIn = 1000;
    doc.yarnUses = {Row(0, 0, 1000)};
    MainData machine;
    machine.coursesPerCm = 20;
    machine.width = 50;
    UpdateComposition(doc, machine, GuideBarData {});
    SimulationSettings finished;
    finished.cpc = 25;
    finished.fabricWidth = 40;
    const FabricWeight w = ComputeFabricWeight(doc.yarnUses, machine, finished);
    EXPECT_NEAR(doc.yarnUses[0].metersPerYard, 3.81, 1e-12);
    EXPECT_NEAR(w.gramsPerYard, 38.1, 1e-12);
    // Grey weight divides grams per yard by one yard (0.9144 m) of fabric at the machine width
    // converted to metres: 38.1 / (0.9144 times 1.27) is about 32.81.
    EXPECT_NEAR(w.greyPerSquareMetre, 38.1 / (0.9144 * 50 * 0.0254), 1e-9);
    EXPECT_NEAR(w.greyPerSquareMetre, 32.8084, 1e-4);
    // Finished weight first scales by finished over machine courses per cm, 25 / 20, and then
    // divides by the finished width: 47.625 / (0.9144 times 1.016) is about 51.26.
    EXPECT_NEAR(w.finishedPerSquareMetre, 38.1 * 25 / 20 / (0.9144 * 40 * 0.0254), 1e-9);
    EXPECT_NEAR(w.finishedPerSquareMetre, 51.2631, 1e-4);

    // Zero divisors give no figure, shown as "-" and null.
    struct Zero
    {
        const char *name;
        double machineCpc, machineWidth, finishedCpc, finishedWidth;
        bool grey, finishedShown;
    };
    // A zero machine width removes only the grey figure, while zero courses per cm on either side,
    // or a zero finished width, removes only the finished one.
    for (const Zero &z :
         {Zero {"machine width", 20, 0, 25, 40, false, true}, Zero {"machine cpc", 0, 50, 25, 40, true, false},
          Zero {"finished cpc", 20, 50, 0, 40, true, false}, Zero {"finished width", 20, 50, 25, 0, true, false}}) {
        machine.coursesPerCm = z.machineCpc;
        machine.width = z.machineWidth;
        finished.cpc = z.finishedCpc;
        finished.fabricWidth = z.finishedWidth;
        const FabricWeight zw = ComputeFabricWeight(doc.yarnUses, machine, finished);
        EXPECT_EQ(std::isfinite(zw.greyPerSquareMetre), z.grey) << z.name;
        EXPECT_EQ(std::isfinite(zw.finishedPerSquareMetre), z.finishedShown) << z.name;
        const QJsonObject json = QJsonDocument::fromJson(CompositionJson(doc.yarnUses, zw).toUtf8()).object();
        EXPECT_EQ(json["gramsPerSquareMetre"].toObject()["grey"].isNull(), !z.grey) << z.name;
        // Whichever figure is missing, the text must show it as "-".
        EXPECT_TRUE(CompositionText(doc.yarnUses, doc.yarns, zw).contains(QStringLiteral(": - g/m2"))) << z.name;
    }
    // Courses per cm of 0 on the machine: the run-in gives no length, nothing divides by 0.
    machine.coursesPerCm = 0;
    UpdateComposition(doc, machine, GuideBarData {});
    EXPECT_EQ(doc.yarnUses[0].gramsPerYard, 0);
    EXPECT_EQ(ShownNumber(std::numeric_limits<double>::quiet_NaN()), "-");
}

TEST(Composition, JsonHoldsEveryRowWithFullPrecision)
{
    std::vector<YarnUse> rows = {Row(1, 0, 20)};
    rows[0].use = 2;
    rows[0].beam = 10;
    rows[0].mmRack = 1261;
    // 0.1 + 0.2 and 1/3 have no short decimal form, so exact equality shows that no digits were
    // lost.
    rows[0].metersPerYard = 0.1 + 0.2;
    rows[0].gramsPerYard = 1.0 / 3;
    rows[0].ratio = 100;
    FabricWeight weight;
    weight.gramsPerYard = 1.0 / 3;
    weight.greyPerSquareMetre = 2.0 / 3;
    weight.finishedPerSquareMetre = 0.7;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(CompositionJson(rows, weight).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject row = json["rows"].toArray()[0].toObject();
    EXPECT_EQ(row["bar"].toInt(), 0);
    EXPECT_EQ(row["yarn"].toInt(), 1);
    EXPECT_EQ(row["use"].toInt(), 2);
    EXPECT_EQ(row["beam"].toInt(), 10);
    EXPECT_EQ(row["total"].toInt(), 20);
    EXPECT_EQ(row["mmRack"].toInt(), 1261);
    EXPECT_EQ(row["metersPerYard"].toDouble(), 0.1 + 0.2);
    EXPECT_EQ(row["gramsPerYard"].toDouble(), 1.0 / 3);
    EXPECT_EQ(row["ratio"].toDouble(), 100.0);
    EXPECT_EQ(json["gramsPerYard"].toDouble(), 1.0 / 3);
    EXPECT_EQ(json["gramsPerSquareMetre"]["grey"].toDouble(), 2.0 / 3);
    EXPECT_EQ(json["gramsPerSquareMetre"]["finished"].toDouble(), 0.7);
}

// The shipped language files hold every text of the production windows and the cost sheet, in every
// language.
TEST(ProductionTexts, ShippedInEveryLanguage)
{
    // The language files are read from the source data directory given by this build-time macro.
    const QString data = QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR);
    const struct
    {
        const char *section;
        std::vector<int> entries;
    } needed[] = {
        {"MetaData",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"Composition", {0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"Cost", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"Print_cost", {}},
    };
    for (const char *language : {"English", "Korean", "Chinese"}) {
        LanguageFiles files;
        files.Load(data, language);
        for (const auto &n : needed) {
            std::vector<int> entries = n.entries;
            // An empty entry list means indexes 0 to 33 of that section.
            if (entries.empty())
                for (int i = 0; i < 34; ++i)
                    entries.push_back(i);
            for (int i : entries)
                EXPECT_FALSE(files.LanguageFile().ReadString(n.section, QString::number(i)).isEmpty())
                    << language << " " << n.section << " " << i;
        }
    }
}

} // namespace
} // namespace wc
