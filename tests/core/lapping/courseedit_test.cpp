/*
 * Tests for editing a bar's per-course values (run-in, run-in ratio and the two marks) through
 * range text, grid cells and mark clicks, plus the formula that proposes default run-ins and the
 * run-in report built from it. Each test builds its bar with BarOf, changes it through the
 * course-edit functions and reads the results back through courseStates, courseMarkA and
 * courseMarkB. Refused input is checked against a copy of the bar, so a failed edit must leave
 * every course untouched. The report test runs RunInByFormula on a two-bar document and checks the
 * JSON and text made from its result.
 */
#include "lapping/courseedit.h"

#include "lapping/runin.h"
#include "lapping/runinreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

// A bar of `courses` courses with the given lapping repeated over them.
Tex BarOf(int32_t courses, std::initializer_list<ChainLink> lapping = {{1, 0, 1}, {1, 2, 1}})
{
    // Resize sets up the chain and the per-course states; untouched states read back as run-in
    // 1700 and ratio 100 in the tests below.
    Tex bar;
    bar.Resize(courses);
    const std::vector<ChainLink> links = lapping;
    // The lapping repeats cyclically, so 4 courses with the default give 1-0, 1-2, 1-0, 1-2.
    for (size_t i = 0; i < bar.chain.size(); ++i)
        bar.chain[i] = links[i % links.size()];
    return bar;
}

// Gives run-ins in course order, so a whole bar can be compared as one vector.
std::vector<int32_t> RunIns(const Tex &bar)
{
    std::vector<int32_t> values;
    for (const CourseState2 &state : bar.courseStates)
        values.push_back(state.runIn);
    return values;
}

TEST(CourseEdit, RangeInputClampsToTheCoursesAndIgnoresReversedRanges)
{
    const struct
    {
        const char *start, *end;
        // Run-in of each of the 6 courses after setting 900; the range is 1-based and inclusive,
        // so "2".."3" changes indexes 1 and 2 only.
        std::vector<int32_t> runIn;
    } cases[] = {
        {"2", "3", {1700, 900, 900, 1700, 1700, 1700}},
        {"5", "2", {1700, 1700, 1700, 1700, 1700, 1700}}, // start after end: nothing
        {"5", "99", {1700, 1700, 1700, 1700, 900, 900}}, // stops at the last course
        {"0", "1", {900, 1700, 1700, 1700, 1700, 1700}}, // start below 1 is 1
        {"1", "0", {1700, 1700, 1700, 1700, 1700, 1700}},
        {"99999999999", "99999999999", {1700, 1700, 1700, 1700, 1700, 900}},
    };
    // Each case starts from a fresh bar so earlier cases cannot leak into later ones.
    for (const auto &c : cases) {
        Tex bar = BarOf(6);
        EXPECT_TRUE(SetCourseRange(bar, 6, QString::fromLatin1(c.start), QString::fromLatin1(c.end),
                                   CourseTarget::RunIn, QStringLiteral("900")));
        EXPECT_EQ(RunIns(bar), c.runIn) << c.start << ".." << c.end;
    }
}

TEST(CourseEdit, RangeInputSetsEveryTargetAndRefusesBadTexts)
{
    Tex bar = BarOf(4);
    EXPECT_TRUE(SetCourseRange(bar, 4, "1", "2", CourseTarget::Ratio, "80"));
    EXPECT_TRUE(SetCourseRange(bar, 4, "2", "3", CourseTarget::MarkA, "o"));
    EXPECT_TRUE(SetCourseRange(bar, 4, "3", "4", CourseTarget::MarkB, "O"));
    // Course 4 is set to "O" and then to "X", and its expected mark B is false, so the later range
    // overrides the earlier one.
    EXPECT_TRUE(SetCourseRange(bar, 4, "4", "4", CourseTarget::MarkB, "X"));
    EXPECT_EQ(bar.courseStates[0].runInRatio, 80);
    EXPECT_EQ(bar.courseStates[1].runInRatio, 80);
    EXPECT_EQ(bar.courseStates[2].runInRatio, 100);
    EXPECT_EQ(bar.courseMarkA, (std::vector<bool> {false, true, true, false}));
    EXPECT_EQ(bar.courseMarkB, (std::vector<bool> {false, false, true, false}));

    // Every refused input is compared against this copy with SameContent, so a failed call must
    // not leave a partial change.
    const Tex before = bar;
    const struct
    {
        const char *start, *end, *value;
        CourseTarget target;
    } refused[] = {
        {"1", "2", "", CourseTarget::RunIn},
        {"", "2", "5", CourseTarget::RunIn},
        {"a", "2", "5", CourseTarget::RunIn},
        {"1", "-2", "5", CourseTarget::RunIn},
        {"1", "2", "-5", CourseTarget::RunIn},
        {"1", "2", "1.5", CourseTarget::Ratio},
        {"1", "2", "99999999999", CourseTarget::RunIn},
    };
    // Empty, non-numeric, negative, fractional (for a ratio) and overflowing texts must all return
    // false.
    for (const auto &r : refused) {
        EXPECT_FALSE(SetCourseRange(bar, 4, r.start, r.end, r.target, r.value)) << r.start << r.end << r.value;
        EXPECT_TRUE(bar.SameContent(before));
    }
}

TEST(CourseEdit, GridInputSetsTheSelectedRowsOfTheColumn)
{
    // Grid columns 1, 3, 4 and 5 edit values; columns 0 and 2 yield no target and so cannot be
    // edited.
    EXPECT_EQ(CourseTargetOfColumn(1), CourseTarget::RunIn);
    EXPECT_EQ(CourseTargetOfColumn(3), CourseTarget::Ratio);
    EXPECT_EQ(CourseTargetOfColumn(4), CourseTarget::MarkA);
    EXPECT_EQ(CourseTargetOfColumn(5), CourseTarget::MarkB);
    EXPECT_FALSE(CourseTargetOfColumn(0));
    EXPECT_FALSE(CourseTargetOfColumn(2));

    Tex bar = BarOf(3);
    // Grid rows are 0-based, unlike the range input, and rows past the last course are skipped
    // while the call still succeeds.
    EXPECT_TRUE(SetCourseValues(bar, 1, 10, CourseTarget::RunIn, "1234")); // rows past the end are ignored
    EXPECT_EQ(RunIns(bar), (std::vector<int32_t> {1700, 1234, 1234}));
    EXPECT_TRUE(SetCourseValues(bar, 0, 0, CourseTarget::MarkA, "0"));
    EXPECT_TRUE(bar.courseMarkA[0]);
    EXPECT_TRUE(SetCourseValues(bar, 0, 0, CourseTarget::MarkA, "yes"));
    EXPECT_FALSE(bar.courseMarkA[0]);
    // The text is refused as a whole, so rows 1 and 2 keep 1234.
    EXPECT_FALSE(SetCourseValues(bar, 0, 2, CourseTarget::RunIn, "12a"));
    EXPECT_EQ(RunIns(bar), (std::vector<int32_t> {1700, 1234, 1234}));
}

TEST(CourseEdit, MarkClicksAndHeaderClicks)
{
    // Courses 0 and 2 have from equal to to, which makes them the laid-in courses the header click
    // marks.
    Tex bar = BarOf(4, {{1, 1, 1}, {1, 0, 1}, {2, 2, 2}, {1, 2, 1}});
    ToggleCourseMark(bar, 1, false);
    // Index 9 lies beyond the 4 courses and changes nothing.
    ToggleCourseMark(bar, 9, false);
    EXPECT_EQ(bar.courseMarkA, (std::vector<bool> {false, true, false, false}));
    // Any mark set: the header clears them all; none set: the laid-in courses get one.
    HeaderMarkClick(bar, false);
    EXPECT_EQ(bar.courseMarkA, (std::vector<bool> {false, false, false, false}));
    HeaderMarkClick(bar, false);
    EXPECT_EQ(bar.courseMarkA, (std::vector<bool> {true, false, true, false}));
    HeaderMarkClick(bar, true);
    EXPECT_EQ(bar.courseMarkB, (std::vector<bool> {true, false, true, false}));
}

TEST(CourseEdit, FormulaProposalAndDefault)
{
    // Gauge 28, 20 courses per cm, d1 with denier 40 on 1-0/1-2: 2.75196 mm per course.
    Tex bar = BarOf(4);
    std::vector<Yarn> yarns(1);
    // Only the default run-in changes; the stored run-in stays 1700 until CopyDefaultRunIn copies
    // it across.
    SetDefaultWithFormula(bar, yarns, 4, 0, 28, 20);
    EXPECT_EQ(bar.courseStates[0].defaultRunIn, 1320);
    EXPECT_EQ(RunIns(bar), (std::vector<int32_t> {1700, 1700, 1700, 1700}));
    // Two courses of each link type; the mean uses integer division.
    EXPECT_EQ(MeanDefaultRunIn(bar), (2 * 1320 + 2 * bar.courseStates[1].defaultRunIn) / 4);
    CopyDefaultRunIn(bar);
    EXPECT_EQ(RunIns(bar)[0], 1320);
    EXPECT_EQ(MeanRunIn(bar), MeanDefaultRunIn(bar));

    // Gauge or courses per cm of 0 give no run-in instead of a division by zero.
    SetDefaultWithFormula(bar, yarns, 4, 0, 0, 20);
    EXPECT_EQ(bar.courseStates[0].defaultRunIn, 0);
    SetDefaultWithFormula(bar, yarns, 4, 1, 28, 0);
    EXPECT_EQ(bar.courseStates[1].defaultRunIn, 0);

    EXPECT_TRUE(CourseStatesMatchLinks(bar));
    // With one link fewer, the course states outnumber the links and the check fails.
    bar.chain.pop_back();
    EXPECT_FALSE(CourseStatesMatchLinks(bar));
    // An empty bar gives a mean of 0 instead of dividing by zero.
    EXPECT_EQ(MeanRunIn(Tex {}), 0);
}

TEST(RunInReport, JsonKeepsFullPrecisionAndWholeRealsShowAPoint)
{
    // Whole values keep a ".0" so they read as reals, and fractions must round-trip to the same
    // double.
    EXPECT_EQ(JsonReal(1700), QStringLiteral("1700.0"));
    EXPECT_EQ(JsonReal(0), QStringLiteral("0.0"));
    EXPECT_EQ(JsonReal(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(JsonReal(0.1), QStringLiteral("0.1"));
    for (double v : {2.7519612345678901, 1.0 / 3, 1320.9412, 1e-7, 123456789012.5})
        EXPECT_EQ(JsonReal(v).toDouble(), v);

    TexLayer document;
    document.AddBar();
    document.AddBar();
    document.SetCourses(2);
    document.bars[0].chain = {{1, 0, 1}, {1, 2, 1}};
    document.bars[1].threading[0].threaded = false; // no threaded run: denier 40, 20 filaments
    // Bar 1 stores 1700 and 1000, so its mean stored run-in is 1350.
    document.bars[1].courseStates[1].runIn = 1000;
    MainData machine;
    machine.courses = 2;
    GuideBarData settings;
    settings.formulaType[0] = 0;

    const std::vector<BarRunIn> bars = RunInByFormula(document, machine, settings);
    const QString json = RunInJson(bars);
    EXPECT_TRUE(
        json.startsWith(QStringLiteral("{\"bars\": [{\"index\": 0, \"formulaType\": 0, \"runInPerRack\": ")));
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonArray list = root.value("bars").toArray();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject first = list[0].toObject();
    EXPECT_EQ(first.value("formulaType").toInt(), 0);
    EXPECT_EQ(first.value("meanStoredRunIn").toDouble(), 1700.0);
    // Exact equality with a direct RunInPerCourse call shows that the JSON keeps every digit of
    // the value.
    EXPECT_EQ(first.value("perCourse").toArray()[0].toDouble(),
              RunInPerCourse(document.bars[0], 0, 20, 0, 28, 20, 40));
    EXPECT_NEAR(first.value("perCourse").toArray()[0].toDouble(), 2.75196, 1e-5);
    EXPECT_EQ(first.value("defaultRunIn").toArray()[0].toInt(), 1320);
    EXPECT_EQ(first.value("runInPerRack").toDouble(), bars[0].runInPerRack);
    const QJsonObject second = list[1].toObject();
    EXPECT_EQ(second.value("index").toInt(), 1);
    // Bar 1 is expected as formula type 2 even though settings only set type 0 for bar 0.
    EXPECT_EQ(second.value("formulaType").toInt(), 2);
    EXPECT_EQ(second.value("meanStoredRunIn").toDouble(), 1350.0);
    EXPECT_EQ(second.value("perCourse").toArray().size(), 2);
    EXPECT_TRUE(json.contains(QStringLiteral("\"meanStoredRunIn\": 1700.0")));
    // The bar with index 1 and formula type 2 appears as "L2: formula d3", so both labels are one
    // above the stored numbers.
    EXPECT_TRUE(RunInText(bars).contains(QStringLiteral("L2: formula d3")));
}

} // namespace
} // namespace wc
