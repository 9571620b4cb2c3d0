/*
 * Drives the threading edits on a design's guide bars and the bound on the complete needle count,
 * the least common multiple of the bars' needle totals. Each edit takes a bar and a row range and
 * returns a ThreadingEdit result. On Changed, completeNeedles follows the new multiple while the
 * count is automatic. Some edits append runs for rows past the last run and others ignore those
 * rows. Edits that would push the multiple past kMaxCompleteNeedles are refused with the threading
 * left as it was.
 */
#include "lapping/threadingedit.h"

#include <gtest/gtest.h>

#include <vector>

namespace wc {
namespace {

using Runs = std::vector<WaleState>;

// A design whose bars have the given threadings.
TexLayer DesignWith(std::initializer_list<Runs> threadings)
{
    TexLayer document;
    for (const Runs &runs : threadings) {
        document.AddBar();
        document.bars.back().threading = runs;
    }
    document.SetCourses(4);
    return document;
}

// Fields are yarn index, needle count, threaded and mark; runs created by edits appear as Wale(0,
// n).
WaleState Wale(int32_t yarn, int32_t needles, bool threaded = true, bool mark = false)
{
    return {yarn, needles, threaded, mark};
}

TEST(ThreadingBound, CommonMultipleIsExactAndBounded)
{
    // Zero and negative lengths are skipped, so all zeros give 1 and {-5, 3} gives 3. The coprime
    // 65536 and 65537 multiply to 4295032832, which passes the bound, and the odd bound times 2
    // doubles it.
    const struct
    {
        std::array<int64_t, kMaxBars> lengths;
        std::optional<int32_t> expected;
    } cases[] = {
        {{2, 3, 4, 0, 0, 0, 0}, 12},
        {{4, 6}, 12},
        {{0, 0}, 1},
        {{7}, 7},
        {{-5, 3}, 3},
        // The 32-bit product of these overflows although the multiple is small.
        {{100000, 100000, 50000}, 100000},
        {{kMaxCompleteNeedles, 5}, kMaxCompleteNeedles}, // 10066325 = 5^2 x 402653
        {{kMaxCompleteNeedles + 1}, std::nullopt},
        {{kMaxCompleteNeedles, 2}, std::nullopt},
        {{65536, 65537}, std::nullopt},
        {{INT32_MAX, INT32_MAX - 1, INT32_MAX - 2, INT32_MAX - 3, INT32_MAX - 4, INT32_MAX - 5, INT32_MAX - 6},
         std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BoundedCompleteNeedles(c.lengths), c.expected) << c.lengths[0] << " " << c.lengths[1];
}

TEST(ThreadingBound, GridRowsFollowTheEntries)
{
    // At least 30 rows, otherwise 10 more than the entries.
    EXPECT_EQ(GuideGridRowCount(0), 30);
    EXPECT_EQ(GuideGridRowCount(20), 30);
    EXPECT_EQ(GuideGridRowCount(21), 31);
    EXPECT_EQ(GuideGridRowCount(5000), 5010);
}

TEST(ThreadingEdit, NeedleCountSetsSelectedRunsAndAppendsPastTheEnd)
{
    TexLayer document = DesignWith({{Wale(1, 2), Wale(0, 3, false)}, {Wale(0, 1)}});
    // Row 1 keeps its yarn and unthreaded state and gets 4 needles, and rows 2 and 3 are appended
    // threaded. That makes 2 + 4 + 4 + 4 = 14, and with the other bar's 1 the multiple is 14.
    EXPECT_EQ(EnterNeedleCount(document, 0, 1, 3, 4), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading, (Runs {Wale(1, 2), Wale(0, 4, false), Wale(0, 4), Wale(0, 4)}));
    EXPECT_EQ(document.completeNeedles, 14); // follows the threading while automatic
    // Rows past the end that do not touch it still append one run each.
    EXPECT_EQ(EnterNeedleCount(document, 1, 3, 4, 2), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[1].threading, (Runs {Wale(0, 1), Wale(0, 2), Wale(0, 2)}));
    // A bar out of range changes nothing.
    EXPECT_EQ(EnterNeedleCount(document, 5, 0, 0, 2), ThreadingEdit::Unchanged);
    // No run is ever left without needles: neither an existing one nor an appended one.
    const TexLayer before = document;
    // Zero needles is refused before anything is written, even for rows past the end.
    EXPECT_EQ(EnterNeedleCount(document, 1, 0, 5, 0), ThreadingEdit::NoNeedles);
    EXPECT_EQ(document.bars[1].threading, before.bars[1].threading);
}

TEST(ThreadingEdit, NeedleCountBeyondTheBoundChangesNothing)
{
    TexLayer document = DesignWith({{Wale(0, 1), Wale(0, 1)}, {Wale(0, 3)}});
    const TexLayer before = document;
    const struct
    {
        int32_t first, last;
        int64_t needles;
    } refused[] = {
        {0, 0, kMaxCompleteNeedles}, // 3 x (10066325 + 1) with the other bar
        {2, 2, kMaxCompleteNeedles}, // appended
        {0, 0, int64_t(INT32_MAX) + 1}, // does not fit into a needle count
        {0, 0, INT64_MAX},
        {0, 1, 5033163}, // two runs of 5033163 = 10066326 needles
    };
    // Setting run 0 to the bound makes bar 0 hold 10066326, divisible by bar 1's 3 and over the
    // bound. Each refusal leaves both threading and completeNeedles untouched.
    for (const auto &r : refused) {
        EXPECT_EQ(EnterNeedleCount(document, 0, r.first, r.last, r.needles), ThreadingEdit::OutOfBound)
            << r.needles;
        EXPECT_EQ(document.bars[0].threading, before.bars[0].threading);
        EXPECT_EQ(document.completeNeedles, before.completeNeedles);
    }
    // The bound itself is allowed.
    TexLayer single = DesignWith({{Wale(0, 1)}});
    EXPECT_EQ(EnterNeedleCount(single, 0, 0, 0, kMaxCompleteNeedles), ThreadingEdit::Changed);
    EXPECT_EQ(single.completeNeedles, kMaxCompleteNeedles);
}

TEST(ThreadingEdit, YarnLettersAreClampedToTheYarnList)
{
    const struct
    {
        const char *text;
        int32_t yarns;
        int32_t index;
    } cases[] = {
        {"A", 3, 0}, {"b", 3, 1},  {"C", 3, 2}, {"Z", 3, 2}, {"z", 3, 2},
        {"1", 3, 0}, {"BA", 3, 1}, {"", 3, 0},  {"C", 0, 0},
    };
    // Letters map to yarn indexes regardless of case, clamped to the last yarn. Only the first
    // character counts; anything else, or an empty yarn list, gives 0.
    for (const auto &c : cases)
        EXPECT_EQ(YarnIndexOfText(QString::fromLatin1(c.text), c.yarns), c.index) << c.text;

    TexLayer document = DesignWith({{Wale(0, 2), Wale(0, 1)}});
    // Run 1 takes yarn 2, and row 2 is appended as a 1-needle threaded run of that yarn.
    EXPECT_EQ(EnterYarn(document, 0, 1, 2, 2), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading, (Runs {Wale(0, 2), Wale(2, 1), Wale(2, 1)}));
}

TEST(ThreadingEdit, MarksChangeOnlyExistingRuns)
{
    for (const char *text : {"0", "O", "o"})
        EXPECT_TRUE(IsMarkSetText(QString::fromLatin1(text))) << text;
    for (const char *text : {"X", "1", "OO", " o", ""})
        EXPECT_FALSE(IsMarkSetText(QString::fromLatin1(text))) << text;

    TexLayer document = DesignWith({{Wale(0, 1), Wale(0, 1, false)}});
    // Marks touch only existing runs; rows past the end are ignored rather than appended.
    EXPECT_EQ(EnterMark(document, 0, 0, 5, true), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading, (Runs {Wale(0, 1, true, true), Wale(0, 1, false, true)}));
    EXPECT_EQ(EnterMark(document, 0, 2, 5, false), ThreadingEdit::Unchanged);
    EXPECT_EQ(document.bars[0].threading.size(), 2u);
}

TEST(ThreadingEdit, ClicksToggleAndAppendOnTheFirstFreeRow)
{
    TexLayer document = DesignWith({{Wale(1, 2)}});
    EXPECT_EQ(ToggleThreaded(document, 0, 0), ThreadingEdit::Changed);
    EXPECT_FALSE(document.bars[0].threading[0].threaded);
    EXPECT_EQ(ToggleThreaded(document, 0, 1), ThreadingEdit::Unchanged);
    EXPECT_EQ(ClickMark(document, 0, 0), ThreadingEdit::Changed);
    EXPECT_TRUE(document.bars[0].threading[0].mark);
    EXPECT_EQ(ClickMark(document, 0, 2), ThreadingEdit::Unchanged); // not right after the last run
    // On the row right after the last run, ClickMark appends a threaded, unmarked 1-needle run
    // instead of marking.
    EXPECT_EQ(ClickMark(document, 0, 1), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading, (Runs {Wale(1, 2, false, true), Wale(0, 1)}));
}

TEST(ThreadingEdit, AddInsertsBeforeTheRowAndDeleteNeedsExistingRuns)
{
    TexLayer document = DesignWith({{Wale(1, 2), Wale(2, 3)}});
    // A 1-needle run of yarn 0 is inserted before row 1, shifting later runs down. The row right
    // after the last run appends; rows further out or negative are ignored.
    EXPECT_EQ(AddRun(document, 0, 1), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading, (Runs {Wale(1, 2), Wale(0, 1), Wale(2, 3)}));
    EXPECT_EQ(AddRun(document, 0, 3), ThreadingEdit::Changed); // right after the last run
    EXPECT_EQ(AddRun(document, 0, 5), ThreadingEdit::Unchanged);
    EXPECT_EQ(AddRun(document, 0, -1), ThreadingEdit::Unchanged);
    ASSERT_EQ(document.bars[0].threading.size(), 4u);

    const Runs before = document.bars[0].threading;
    // Both ends of the range must lie on existing runs, otherwise nothing is removed.
    EXPECT_EQ(DeleteRuns(document, 0, 2, 4), ThreadingEdit::Unchanged); // bottom past the last run
    EXPECT_EQ(document.bars[0].threading, before);
    EXPECT_EQ(DeleteRuns(document, 0, 1, 2), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading, (Runs {Wale(1, 2), Wale(0, 1)}));
    // With no runs left the bar adds no length, so the multiple falls back to 1.
    EXPECT_EQ(DeleteRuns(document, 0, 0, 1), ThreadingEdit::Changed);
    EXPECT_TRUE(document.bars[0].threading.empty());
    EXPECT_EQ(document.completeNeedles, 1);
}

TEST(ThreadingEdit, RepeatAppendsTheSelectionAndStopsAtTheLastRun)
{
    TexLayer document = DesignWith({{Wale(0, 1), Wale(1, 2), Wale(2, 3, false)}});
    // Counts below 1 are BadCount, a count of 1 keeps the single copy already present, and a range
    // starting past the end is Unchanged.
    EXPECT_EQ(RepeatRuns(document, 0, 0, 1, 0), ThreadingEdit::BadCount);
    EXPECT_EQ(RepeatRuns(document, 0, 0, 1, -3), ThreadingEdit::BadCount);
    EXPECT_EQ(RepeatRuns(document, 0, 0, 1, 1), ThreadingEdit::Unchanged);
    EXPECT_EQ(RepeatRuns(document, 0, 5, 6, 3), ThreadingEdit::Unchanged);
    EXPECT_EQ(document.bars[0].threading.size(), 3u);
    // End row 9 is clamped to the last run, so runs 1 to 2 appear three times in all, giving 1 + 3
    // x (2 + 3) = 16 needles.
    EXPECT_EQ(RepeatRuns(document, 0, 1, 9, 3), ThreadingEdit::Changed);
    EXPECT_EQ(document.bars[0].threading,
              (Runs {Wale(0, 1), Wale(1, 2), Wale(2, 3, false), Wale(1, 2), Wale(2, 3, false), Wale(1, 2),
                     Wale(2, 3, false)}));
    EXPECT_EQ(document.completeNeedles, 16);
}

TEST(ThreadingEdit, RepeatBeyondTheBoundIsRefusedWithoutChange)
{
    TexLayer document = DesignWith({{Wale(0, 5), Wale(1, 0)}, {Wale(0, 7)}});
    const Runs before = document.bars[0].threading;
    const struct
    {
        int32_t first, last;
        int64_t count;
    } refused[] = {
        {0, 0, 3000000}, // 15000000 needles
        {0, 0, 1000000}, // 5000000 needles: the multiple with 7 is 35000000
        {0, 0, INT64_MAX}, // no overflow on the way
        {1, 1, INT64_MAX}, // runs without needles: bounded by their number
        {1, 1, kMaxCompleteNeedles + 1},
    };
    for (const auto &r : refused) {
        EXPECT_EQ(RepeatRuns(document, 0, r.first, r.last, r.count), ThreadingEdit::OutOfBound) << r.count;
        EXPECT_EQ(document.bars[0].threading, before);
    }
    // Two copies of run 0 give 5 + 5 + 0 = 10 needles; with bar 1's 7 the multiple is 70.
    EXPECT_EQ(RepeatRuns(document, 0, 0, 0, 2), ThreadingEdit::Changed);
    EXPECT_EQ(document.completeNeedles, 70);
}

TEST(ThreadingEdit, DesignAlreadyOutOfBoundCanBeNarrowedButNotWidened)
{
    // As a damaged or foreign file may hold it: 65536 and 65539 needles.
    TexLayer document = DesignWith({{Wale(0, 65536)}, {Wale(0, 65539)}});
    // 65536 and the odd 65539 share no factor, so their multiple is past the bound and
    // DesignCompleteNeedles has no value.
    document.completeNeedles = 12;
    ASSERT_FALSE(DesignCompleteNeedles(document));
    // Adding a run widens bar 0 to 65537 and is refused, as is 70000. 60000 is accepted although
    // the design stays out of bound, and completeNeedles keeps 12 until the multiple fits.
    EXPECT_EQ(AddRun(document, 0, 0), ThreadingEdit::OutOfBound);
    EXPECT_EQ(EnterNeedleCount(document, 0, 0, 0, 70000), ThreadingEdit::OutOfBound);
    EXPECT_EQ(EnterNeedleCount(document, 0, 0, 0, 60000), ThreadingEdit::Changed); // still out, but narrower
    EXPECT_EQ(document.completeNeedles, 12); // kept while the count is out of bound
    // 8 and the odd 65539 share no factor, giving 524312, within the bound.
    EXPECT_EQ(EnterNeedleCount(document, 0, 0, 0, 8), ThreadingEdit::Changed);
    EXPECT_EQ(document.completeNeedles, 8 * 65539);

    // Deleting can raise the multiple too (6 and 2 give 6, 5 and 2 give 10): refused from inside the
    // bound when it would leave it.
    TexLayer near = DesignWith({{Wale(0, 1), Wale(0, 6000001)}, {Wale(0, 2)}});
    ASSERT_TRUE(DesignCompleteNeedles(near));
    // Totals 6000002 and 2 give 6000002. Deleting the 1-needle run leaves the odd 6000001, whose
    // multiple with 2 is 12000002, so the delete is refused.
    EXPECT_EQ(DeleteRuns(near, 0, 0, 0), ThreadingEdit::OutOfBound);
    EXPECT_EQ(near.bars[0].threading.size(), 2u);
}

TEST(ThreadingEdit, ManualCountIsAtLeastOneAndBounded)
{
    TexLayer document = DesignWith({{Wale(0, 1)}});
    // A completeNeedlesAuto of 0 makes the count manual. Entered values are raised to at least 1,
    // reported through the out pointer, and kept across later threading edits.
    document.completeNeedlesAuto = 0;
    int32_t stored = -1;
    EXPECT_EQ(EnterManualCompleteNeedles(document, 0, &stored), ThreadingEdit::Changed);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(EnterManualCompleteNeedles(document, kMaxCompleteNeedles, &stored), ThreadingEdit::Changed);
    EXPECT_EQ(document.completeNeedles, kMaxCompleteNeedles);
    EXPECT_EQ(EnterManualCompleteNeedles(document, kMaxCompleteNeedles + 1, &stored), ThreadingEdit::OutOfBound);
    EXPECT_EQ(EnterManualCompleteNeedles(document, INT64_MAX, &stored), ThreadingEdit::OutOfBound);
    EXPECT_EQ(document.completeNeedles, kMaxCompleteNeedles);
    // A manual count is not replaced by threading edits.
    EXPECT_EQ(EnterNeedleCount(document, 0, 0, 0, 6), ThreadingEdit::Changed);
    EXPECT_EQ(document.completeNeedles, kMaxCompleteNeedles);
}

} // namespace
} // namespace wc
