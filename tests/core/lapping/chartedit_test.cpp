#include "lapping/chartedit.h"

#include "document/texlayer.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TexLayer Design(int courses, int bars = 1)
{
    TexLayer doc;
    for (int i = 0; i < bars; ++i)
        doc.AddBar();
    doc.SetCourses(courses);
    for (Tex &bar : doc.bars)
        bar.RecomputeExits();
    return doc;
}

ChartModifiers Keys(bool shift, bool ctrl, bool alt)
{
    ChartModifiers m;
    m.shift = shift;
    m.ctrl = ctrl;
    m.alt = alt;
    return m;
}

std::vector<int32_t> Counts(const std::vector<WaleState> &runs)
{
    std::vector<int32_t> counts;
    for (const WaleState &r : runs)
        counts.push_back(r.threaded ? r.needleCount : -r.needleCount); // Out runs negative
    return counts;
}

TEST(ChartEdit, PlainClickTurnsTheLinkRoundAtTheColumn)
{
    TexLayer doc = Design(2);
    Tex &bar = doc.bars[0];
    bar.chain[0] = {1, 0, 0};
    // Course 1 of a 1-0 link, column 5, shift 0: 5-6; a second click at the same place: 6-5.
    EXPECT_EQ(ApplyChartPress(doc, 0, {5, 0}, {}), ChartPressAction::EditLink);
    EXPECT_EQ(bar.chain[0].from, 5);
    EXPECT_EQ(bar.chain[0].to, 6);
    ApplyChartPress(doc, 0, {5, 0}, {});
    EXPECT_EQ(bar.chain[0].from, 6);
    EXPECT_EQ(bar.chain[0].to, 5);
    EXPECT_EQ(doc.pickMode, 1);
    EXPECT_EQ(doc.cursorX, 5);
    EXPECT_EQ(doc.cursorY, 0);
    // A laid-in link becomes (a, a + 1); the shift is taken off the column.
    bar.chain[1] = {3, 3, 3};
    bar.shift = 2;
    ApplyChartPress(doc, 0, {7, 1}, {});
    EXPECT_EQ(bar.chain[1], (ChainLink {5, 6, 6}));
}

TEST(ChartEdit, CtrlSetsFromAltSetsToAndExitsAreRecomputed)
{
    const struct
    {
        bool ctrl, alt;
        ChainLink before;
        ChainLink after; // with the exit the chain gives (next course 1-0 of the default lapping)
    } cases[] = {
        {true, false, {2, 3, 2}, {4, 3, 3}}, // from := 4: going down to 3, next from 1 < 3 -> exit 3
        {false, true, {2, 3, 2}, {2, 4, 3}}, // to := 4: going up, next from 1 < 4 -> exit 3
        {true, false, {2, 3, 2}, {4, 3, 3}}, {false, true, {0, 1, 1}, {0, 4, 3}},
        {true, true, {2, 3, 2}, {4, 4, 4}}, // both keys: a laid-in course
    };
    for (const auto &c : cases) {
        TexLayer doc = Design(2);
        doc.bars[0].chain[0] = c.before;
        ApplyChartPress(doc, 0, {4, 0}, Keys(false, c.ctrl, c.alt));
        EXPECT_EQ(doc.bars[0].chain[0], c.after) << c.ctrl << c.alt;
        EXPECT_TRUE(doc.halfStepPick);
    }
}

TEST(ChartEdit, WhatAPressDoes)
{
    TexLayer doc = Design(4, 2);
    EXPECT_EQ(PlanChartPress(doc, 0, {3, 1}, {}), ChartPressAction::EditLink);
    EXPECT_EQ(PlanChartPress(doc, 0, {3, 7}, {}), ChartPressAction::PickOnly); // beyond the chain
    EXPECT_EQ(PlanChartPress(doc, 0, {3, 1}, Keys(true, false, false)), ChartPressAction::StartSelection);
    EXPECT_EQ(PlanChartPress(doc, 5, {3, 1}, {}), ChartPressAction::None);
    doc.bars[1].visibleInChart = false;
    EXPECT_EQ(PlanChartPress(doc, 1, {3, 1}, {}), ChartPressAction::None);
    doc.bars[0].repeatInChart = true;
    EXPECT_EQ(PlanChartPress(doc, 0, {3, 1}, {}), ChartPressAction::None); // threading of one needle
    doc.bars[0].threading = {{0, 4, true, false}};
    EXPECT_EQ(PlanChartPress(doc, 0, {3, 1}, {}), ChartPressAction::ToggleThreading);
    EXPECT_EQ(PlanChartPress(doc, 0, {3, 1}, Keys(true, false, false)), ChartPressAction::StartSelection);
    EXPECT_TRUE(ChangesDesign(ChartPressAction::EditLink));
    EXPECT_TRUE(ChangesDesign(ChartPressAction::ToggleThreading));
    EXPECT_FALSE(ChangesDesign(ChartPressAction::StartSelection));
    EXPECT_FALSE(ChangesDesign(ChartPressAction::PickOnly));
}

TEST(ChartEdit, EditsOnAnInvisibleBarOrBeyondTheChainChangeNothing)
{
    TexLayer doc = Design(4);
    const std::vector<ChainLink> before = doc.bars[0].chain;
    ApplyChartPress(doc, 0, {3, 9}, {});
    EXPECT_EQ(doc.bars[0].chain, before);
    doc.bars[0].visibleInChart = false;
    ApplyChartPress(doc, 0, {3, 1}, {});
    EXPECT_EQ(doc.bars[0].chain, before);
}

TEST(ChartEdit, ShiftPressAndMoveMakeARectangleSelection)
{
    TexLayer doc = Design(8);
    ApplyChartPress(doc, 0, {2, 1}, Keys(true, false, false));
    EXPECT_EQ(doc.pickMode, 0);
    EXPECT_EQ(doc.selStartX, 2);
    EXPECT_EQ(doc.selEndY, 1);
    EXPECT_TRUE(ApplyChartMove(doc, 0, {5, 3}, Keys(true, false, false)));
    EXPECT_EQ(doc.selStartY, 1);
    EXPECT_EQ(doc.selEndX, 5);
    EXPECT_EQ(doc.selEndY, 3);
    EXPECT_FALSE(ApplyChartMove(doc, 0, {5, 3}, Keys(true, false, false))); // same cell: no redraw
}

TEST(ChartEdit, MovingFollowsTheCursorInTheBarsPickMode)
{
    TexLayer doc = Design(8, 2);
    EXPECT_TRUE(ApplyChartMove(doc, 0, {4, 2}, {}));
    EXPECT_EQ(doc.pickMode, 1);
    EXPECT_EQ(doc.cursorX, 4);
    EXPECT_FALSE(ApplyChartMove(doc, 0, {4, 2}, {}));
    EXPECT_TRUE(ApplyChartMove(doc, 0, {4, 2}, Keys(false, false, true))); // the frame moves half a cell
    doc.bars[1].repeatInChart = true;
    EXPECT_TRUE(ApplyChartMove(doc, 1, {4, 2}, Keys(false, false, true)));
    EXPECT_EQ(doc.pickMode, 2);
    doc.bars[1].visibleInChart = false;
    EXPECT_FALSE(ApplyChartMove(doc, 1, {6, 6}, Keys(false, false, true)));
    EXPECT_EQ(doc.cursorX, 4);
}

TEST(ChartEdit, ThreadingToggleSplitsTheRun)
{
    const struct
    {
        std::vector<WaleState> runs;
        int needle;
        std::vector<int32_t> counts; // Out runs negative
    } cases[] = {
        {{{0, 4, true, false}}, 2, {2, -1, 1}}, // middle: three runs
        {{{0, 4, true, false}}, 0, {-1, 3}}, // start: two runs
        {{{0, 4, true, false}}, 3, {3, -1}}, // end: two runs
        {{{0, 2, true, false}, {0, 1, false, false}, {0, 1, true, false}}, 2, {4}}, // one-needle run, merged
        {{{0, 2, true, false}, {1, 2, true, false}}, 1, {1, -1, 2}}, // other yarn stays apart
        {{{0, 2, true, false}, {0, 0, false, false}, {0, 2, false, false}}, 2, {3, -1}}, // empty run removed
    };
    for (const auto &c : cases) {
        std::vector<WaleState> runs = c.runs;
        EXPECT_TRUE(ToggleThreadingNeedle(runs, c.needle));
        EXPECT_EQ(Counts(runs), c.counts) << "needle " << c.needle;
    }
}

TEST(ChartEdit, ThreadingToggleFromTheChart)
{
    TexLayer doc = Design(4);
    Tex &bar = doc.bars[0];
    bar.threading = {{0, 4, true, false}};
    bar.repeatInChart = true;
    bar.shift = 1;
    bar.chain[1] = {3, 2, 3};
    // needle = column - shift - min(from, to) = 5 - 1 - 2 = 2.
    EXPECT_EQ(ApplyChartPress(doc, 0, {5, 1}, {}), ChartPressAction::ToggleThreading);
    EXPECT_EQ(Counts(bar.threading), (std::vector<int32_t> {2, -1, 1}));
    EXPECT_EQ(bar.ThreadMapLength(), 4);
    EXPECT_FALSE(bar.threadMap[2].threaded);
    // Left of the repeat it wraps: needle -2 + ... = column 1 - 1 - 2 = -2 -> 2 again.
    ApplyChartPress(doc, 0, {1, 1}, {});
    EXPECT_EQ(Counts(bar.threading), (std::vector<int32_t> {4}));
    // A threading of one needle cannot be toggled.
    bar.threading = {{0, 1, true, false}};
    EXPECT_FALSE(ToggleThreadingAt(bar, 5, 1));
}

TEST(ChartEdit, RowCommandsFollowThePickMode)
{
    // Invert on the whole bar 2-3/1-0 (exits 2, 1): M = 3, the result is 1-0/2-3 with exits 1, 2.
    TexLayer doc = Design(2);
    doc.pickMode = 1;
    ASSERT_TRUE(RowCommandApplies(doc, 0, ChartRowCommand::Invert));
    doc.MirrorRows(0);
    EXPECT_EQ(doc.bars[0].chain, (std::vector<ChainLink> {{1, 0, 1}, {2, 3, 2}}));

    // Repeat needs a rectangle selection; pick mode 1 leaves the chain alone.
    TexLayer eight = Design(8);
    eight.bars[0].chain[0] = {4, 5, 4};
    eight.bars[0].chain[1] = {7, 6, 7};
    const std::vector<ChainLink> before = eight.bars[0].chain;
    eight.pickMode = 1;
    EXPECT_FALSE(RowCommandApplies(eight, 0, ChartRowCommand::Repeat));
    eight.RepeatRows(0, 0);
    EXPECT_EQ(eight.bars[0].chain, before);
    // Left Shift then acts on the whole bar.
    EXPECT_TRUE(RowCommandApplies(eight, 0, ChartRowCommand::LeftShift));

    // Repeat with n = 0 over rows 1..2 of an 8-course bar fills courses 3..8 with copies of 1..2.
    eight.pickMode = 0;
    eight.selStartY = 0;
    eight.selEndY = 1;
    ASSERT_TRUE(RowCommandApplies(eight, 0, ChartRowCommand::Repeat));
    eight.RepeatRows(0, 0);
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(eight.bars[0].chain[c], before[c % 2]) << c;

    // In the repeat view's pick mode none of the three acts.
    eight.pickMode = 2;
    for (const ChartRowCommand command :
         {ChartRowCommand::Repeat, ChartRowCommand::Invert, ChartRowCommand::LeftShift})
        EXPECT_FALSE(RowCommandApplies(eight, 0, command));
    const std::vector<ChainLink> kept = eight.bars[0].chain;
    eight.MirrorRows(0);
    eight.ShiftRows(3, 0);
    eight.RepeatRows(0, 0);
    EXPECT_EQ(eight.bars[0].chain, kept);
    EXPECT_FALSE(RowCommandApplies(eight, 4, ChartRowCommand::Invert));
}

TEST(ChartEdit, CoordinateEntry)
{
    EXPECT_EQ(ClampCourseEntry(0, 16), 1);
    EXPECT_EQ(ClampCourseEntry(-5, 16), 1);
    EXPECT_EQ(ClampCourseEntry(17, 16), 16);
    EXPECT_EQ(ClampCourseEntry(9, 16), 9);
    EXPECT_EQ(ClampNeedleEntry(-3), 0);
    EXPECT_EQ(ClampNeedleEntry(int64_t(1) << 40), INT32_MAX);
    EXPECT_EQ(NextCourseEntry(3, 16), 4);
    EXPECT_EQ(NextCourseEntry(16, 16), 1);

    TexLayer doc = Design(4);
    doc.bars[0].shift = 2;
    ASSERT_TRUE(ApplyCourseEntry(doc, 0, 3, 4, 1));
    EXPECT_EQ(doc.bars[0].chain[2].from, 4);
    EXPECT_EQ(doc.bars[0].chain[2].to, 1);
    EXPECT_EQ(doc.bars[0].chain[2].exit, 1); // the next course (1-0) starts at 1: no turn
    EXPECT_EQ(doc.cursorX, 3); // min(4, 1) + shift
    EXPECT_EQ(doc.cursorY, 2);
    EXPECT_FALSE(ApplyCourseEntry(doc, 0, 5, 1, 1));
    EXPECT_FALSE(ApplyCourseEntry(doc, 3, 1, 1, 1));
}

} // namespace
} // namespace wc
