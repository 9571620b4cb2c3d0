// Run-in measured on the relaxed loop model.
#include "simulation/runinoptimize.h"

#include "design/examples.h"
#include "fixtures.h"
#include "lapping/runin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

TEST(RunInOptimization, PillarLoopsMeasuredOnTheModel)
{
    // A pillar stitch does not move: every loop is a course high, its legs 0.15 x the course apart.
    test::SmallDesign d({{{1, 0}, {0, 1}}}, 4, 3);
    d.mainData.gauge = 28;
    d.mainData.coursesPerCm = 20;
    const RunInProposal model = RunInByLoopModel(d.document, d.mainData, d.guideBars);
    ASSERT_EQ(model.status, RunInModelStatus::Ok);
    ASSERT_EQ(model.perBar.size(), 1u);
    const double p = 0.5; // mm per course
    const double dd = 0.0114 * std::sqrt(40.0); // d3, the default formula
    // The loop, then the link up the wale from one leg to the same leg of the next loop.
    const auto expected = static_cast<int32_t>((2.05 * std::sqrt(p * p + 4 * dd * dd) + p + 7.28 * dd) * 480);
    for (const std::optional<int32_t> &runIn : model.perBar[0])
        EXPECT_NEAR(runIn.value_or(-1), expected, 1) << "course";
    EXPECT_EQ(OptimizedRunIn(d.document, d.mainData, d.guideBars).perBar, model.perBar) << "no laid-in course";
}

TEST(RunInOptimization, LaidInCoursesTakeTheFormula)
{
    test::SmallDesign d({{{1, 0}, {0, 1}}, {{1, 0}, {1, 1}, {1, 2}, {2, 1}}}, 4, 4);
    const RunInProposal model = RunInByLoopModel(d.document, d.mainData, d.guideBars);
    const RunInProposal proposal = OptimizedRunIn(d.document, d.mainData, d.guideBars);
    ASSERT_EQ(proposal.status, RunInModelStatus::Ok);
    const std::vector<int32_t> formula
        = DefaultRunInByFormula(d.Bar(1), d.document.yarns, 4, 2, d.mainData.gauge, d.mainData.coursesPerCm);
    // Course 1 is laid in, so courses 0 and 1 come from the formula; 2 and 3 from the model.
    EXPECT_EQ(proposal.perBar[1][0], formula[0]);
    EXPECT_EQ(proposal.perBar[1][1], formula[1]);
    EXPECT_EQ(proposal.perBar[1][2], model.perBar[1][2]);
    EXPECT_EQ(proposal.perBar[1][3], model.perBar[1][3]);
    EXPECT_GT(model.perBar[1][2].value_or(0), 0);
    EXPECT_EQ(proposal.perBar[0], model.perBar[0]);
}

TEST(RunInOptimization, ModelFollowsTheUnderlap)
{
    // Longer underlaps consume more yarn: pillar < tricot < locknit < sharkskin back bar.
    std::vector<int32_t> means;
    for (const test::Lapping &laps :
         std::vector<test::Lapping> {{{1, 0}, {0, 1}}, {{1, 0}, {1, 2}}, {{1, 0}, {2, 3}}, {{1, 0}, {4, 5}}}) {
        test::SmallDesign d({{{1, 0}, {1, 2}}, laps}, 2, 12);
        const RunInProposal proposal = OptimizedRunIn(d.document, d.mainData, d.guideBars);
        ASSERT_EQ(proposal.status, RunInModelStatus::Ok);
        means.push_back((proposal.perBar[1][0].value_or(0) + proposal.perBar[1][1].value_or(0)) / 2);
    }
    EXPECT_TRUE(std::is_sorted(means.begin(), means.end())) << means[0] << " " << means[1] << " " << means[2];
    EXPECT_LT(means[0], means[3]);
}

TEST(RunInOptimization, RefusesWhatItCannotModel)
{
    test::SmallDesign d({{{1, 0}, {0, 1}}}, 4, 3);
    d.mainData.gauge = 0;
    EXPECT_EQ(RunInByLoopModel(d.document, d.mainData, d.guideBars).status, RunInModelStatus::NoMachine);
    d.mainData.gauge = 28;
    d.mainData.coursesPerCm = 0;
    EXPECT_EQ(OptimizedRunIn(d.document, d.mainData, d.guideBars).status, RunInModelStatus::NoMachine);
    d.mainData.coursesPerCm = 20;
    d.mainData.courses = 0;
    EXPECT_EQ(RunInByLoopModel(d.document, d.mainData, d.guideBars).status, RunInModelStatus::EmptyRepeat);
    d.mainData.courses = 4;
    d.document.completeNeedles = 3000000;
    EXPECT_EQ(RunInByLoopModel(d.document, d.mainData, d.guideBars).status, RunInModelStatus::TooLarge);
}

} // namespace
} // namespace wc
