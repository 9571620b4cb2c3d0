/*
 * Checks the Tex bar: its defaults, Resize, RecomputeExits, the expanded thread map and its
 * wrapping, and reading and writing bar records in the current and every older layout. OldRecord
 * builds records field by field so that each version's differences are visible. The last tests cut
 * or inflate records to check that Read fails without huge allocations and keeps what it already
 * read.
 */
#include "document/tex.h"

#include "document/texlayer.h"
#include "shell/binaryio.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// Every link gets exit 0, so the exits checked can only come from RecomputeExits.
std::vector<ChainLink> Links(std::initializer_list<std::pair<int, int>> pairs)
{
    std::vector<ChainLink> links;
    for (auto [f, t] : pairs)
        links.push_back({f, t, 0});
    return links;
}

TEST(Tex, NewBarHasOneThreadedRunAndNoCourses)
{
    Tex bar;
    ASSERT_EQ(bar.threading.size(), 1u);
    EXPECT_EQ(bar.threading[0], (WaleState {0, 1, true, false}));
    EXPECT_TRUE(bar.chain.empty());
    EXPECT_TRUE(bar.visibleInChart);
    EXPECT_FALSE(bar.repeatInChart);
    EXPECT_EQ(bar.shift, 0);
}

TEST(Tex, ResizeAppendsTheDefaultLappingAndTruncatesFromTheEnd)
{
    Tex bar;
    bar.Resize(4);
    // New links alternate 2-3 (exit 2) at even indices and 1-0 (exit 1) at odd ones; course states
    // start at 1700, 0, 100 and both mark lists at false.
    EXPECT_EQ(bar.chain, (std::vector<ChainLink> {{2, 3, 2}, {1, 0, 1}, {2, 3, 2}, {1, 0, 1}}));
    ASSERT_EQ(bar.courseStates.size(), 4u);
    EXPECT_EQ(bar.courseStates[3], (CourseState2 {1700, 0, 100}));
    EXPECT_EQ(bar.courseMarkA, std::vector<bool>(4, false));
    EXPECT_EQ(bar.courseMarkB, std::vector<bool>(4, false));

    bar.chain = {{5, 6, 7}, {8, 9, 10}, {1, 1, 1}, {0, 0, 0}, {3, 4, 5}};
    // Shrinking keeps the first links and updates courseCount and the course states to match.
    bar.Resize(3);
    EXPECT_EQ(bar.chain, (std::vector<ChainLink> {{5, 6, 7}, {8, 9, 10}, {1, 1, 1}}));
    EXPECT_EQ(bar.courseCount, 3);
    EXPECT_EQ(bar.courseStates.size(), 3u);

    // Appending continues the alternation by the index the link takes.
    bar.Resize(5);
    EXPECT_EQ(bar.chain[3], (ChainLink {1, 0, 1}));
    EXPECT_EQ(bar.chain[4], (ChainLink {2, 3, 2}));
}

TEST(Tex, RecomputeExitsFollowsTheTurnOfTheYarn)
{
    const struct
    {
        std::vector<ChainLink> chain;
        std::vector<int> exits;
    } cases[] = {
        {Links({{1, 0}}), {1}}, // single course looks at itself
        {Links({{0, 1}}), {0}},
        {Links({{1, 0}, {1, 2}}), {1, 1}}, // tricot
        {Links({{1, 0}, {0, 1}}), {0, 1}}, // pillar: no turn back
        {Links({{3, 3}, {0, 0}}), {3, 0}}, // laid in
        {Links({{1, 0}, {2, 3}}), {1, 2}}, // locknit-like
        {Links({{0, 2}, {2, 0}}), {2, 0}}, // two-needle overlap continuing on
    };
    // Each expected exit is the end of the link nearer the next link's first needle, with the last
    // link looking at the first. In tricot, 1-0 meets 1-2 and so leaves at 1; 1-2 wraps round to
    // 1-0 and also leaves at 1.
    for (const auto &c : cases) {
        Tex bar;
        bar.chain = c.chain;
        bar.RecomputeExits();
        for (size_t i = 0; i < c.exits.size(); ++i)
            EXPECT_EQ(bar.chain[i].exit, c.exits[i]) << "link " << i;
    }
}

TEST(Tex, ThreadingExpandsAndWrapsNeedles)
{
    std::vector<Yarn> yarns(2);
    yarns[1].count = 70;
    Tex bar;
    // Runs of 0 and -3 needles add nothing, so the map is two marked slots of yarn 0 and one empty
    // slot: 3 long.
    bar.threading = {{0, 2, true, true}, {1, 1, false, false}, {1, 0, true, false}, {1, -3, true, false}};
    bar.ExpandThreading();
    ASSERT_EQ(bar.ThreadMapLength(), 3);
    EXPECT_EQ(bar.ThreadingLength(), 3);
    EXPECT_EQ(bar.ThreadAt(0, false, yarns), &yarns[0]);
    EXPECT_EQ(bar.ThreadAt(-1, false, yarns), nullptr); // wraps to slot 2: Out
    EXPECT_EQ(bar.ThreadAt(-3, false, yarns), &yarns[0]);
    // Needle 4 wraps to slot 1, which holds yarn 0.
    EXPECT_EQ(bar.ThreadAt(4, false, yarns), &yarns[0]);
    EXPECT_TRUE(bar.MarkAt(2)); // Out slot
    EXPECT_TRUE(bar.MarkAt(0)); // threaded, marked
    EXPECT_EQ(bar.ThreadAt(0, true, yarns), &yarns[0]);
    EXPECT_EQ(bar.ThreadAt(1, true, yarns), nullptr);

    // A yarn index that names no yarn gives none.
    bar.threading = {{5, 1, true, false}};
    bar.ExpandThreading();
    EXPECT_EQ(bar.ThreadAt(0, false, yarns), nullptr);
}

TEST(Tex, EmptyThreadMapGivesNoneAndMarkTrue)
{
    std::vector<Yarn> yarns(1);
    Tex bar;
    bar.threading.clear();
    bar.ExpandThreading();
    EXPECT_EQ(bar.ThreadMapLength(), 0);
    // With no slots there is nothing to wrap onto, for any needle, negative or large.
    for (int needle : {0, 1, -1, 1000}) {
        EXPECT_EQ(bar.ThreadAt(needle, false, yarns), nullptr);
        EXPECT_TRUE(bar.MarkAt(needle));
    }
    EXPECT_EQ(bar.ThreadAt(0, true, yarns), nullptr);
}

Tex SampleBar()
{
    Tex bar;
    bar.Resize(3);
    // The record also carries negative lapping values and a course state other than the default.
    bar.chain = {{1, 0, 1}, {1, 2, 1}, {-2, 4, 3}};
    bar.threading = {{0, 2, true, true}, {1, 3, false, false}};
    bar.courseStates[1] = {1234, 1100, 95};
    bar.courseMarkA = {true, false, true};
    bar.courseMarkB = {false, true, false};
    bar.shift = 3;
    bar.reserved = 77;
    bar.visibleInChart = false;
    return bar;
}

TEST(Tex, BarRecordRoundTrips)
{
    const Tex bar = SampleBar();
    BinaryWriter out;
    ASSERT_TRUE(bar.Write(out));
    // 4 * 4 + 1 + 4 + 36 + 4 + 28 + 4 + 48 + 4 + 3 + 4 + 3 bytes
    EXPECT_EQ(out.Pos(), 155);
    Tex read;
    BinaryReader in(out.Buffer());
    // File version 102 makes Read expect the versioned record layout that Write produces.
    ASSERT_TRUE(read.Read(in, 102));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(read.SameContent(bar));
}

// Writes a bar record of an older record version (or of a pre-100 file when recordVersion is 0).
QByteArray OldRecord(int recordVersion, int courseStateEntryVersion)
{
    BinaryWriter out;
    // Record version 0 leaves the version field out.
    if (recordVersion > 0)
        out.I32(recordVersion);
    out.I32(0); // reserved
    out.I32(2); // courseCount
    out.I32(1); // shift
    out.U8(1); // visible
    // Two links, each as from, to and exit.
    out.I32(2);
    for (int v : {1, 0, 1, 1, 2, 1})
        out.I32(v);
    // One threading run; from record version 1 on it carries an entry version, yarn, needle count
    // and two flags, read back as {0, 4, true, false}.
    out.I32(1);
    if (recordVersion > 0) {
        out.I32(1);
        out.I32(0);
        out.I32(4);
        out.U8(1);
        out.U8(0);
    }
    // Two course states. From record version 4 each has its own entry version: version 1 or more
    // adds two values and version 3 or more a third. Older records store only the first value.
    out.I32(2);
    for (int i = 0; i < 2; ++i) {
        if (recordVersion >= 4) {
            out.I32(courseStateEntryVersion);
            if (courseStateEntryVersion > 0) {
                out.I32(1500 + i);
                out.I32(999);
                if (courseStateEntryVersion >= 3)
                    out.I32(80);
            }
        } else {
            out.I32(1500 + i);
        }
    }
    // Record version 2 adds two A marks, and version 3 two B marks.
    if (recordVersion > 1) {
        out.I32(2);
        out.U8(1);
        out.U8(0);
    }
    if (recordVersion > 2) {
        out.I32(2);
        out.U8(0);
        out.U8(1);
    }
    return out.TakeBuffer();
}

TEST(Tex, ReadsEveryOlderRecordVersion)
{
    const struct
    {
        int record;
        int entry;
        CourseState2 state0;
        size_t marksA, marksB;
    } cases[] = {
        {1, 0, {1500, 0, 100}, 0, 0},
        {2, 0, {1500, 0, 100}, 2, 0},
        {3, 0, {1500, 0, 100}, 2, 2},
        {4, 1, {1500, 0, 100}, 2, 2}, // entry version 1 drops the stored default run-in
        {4, 2, {1500, 999, 100}, 2, 2},
        {4, 3, {1500, 999, 80}, 2, 2},
        {4, 0, {1700, 0, 100}, 2, 2}, // entry version 0 keeps the defaults and reads nothing
    };
    for (const auto &c : cases) {
        const QByteArray bytes = OldRecord(c.record, c.entry);
        BinaryReader in(bytes);
        Tex bar;
        ASSERT_TRUE(bar.Read(in, 102)) << c.record << "/" << c.entry;
        EXPECT_TRUE(in.AtEnd()) << c.record << "/" << c.entry;
        EXPECT_EQ(bar.chain, (std::vector<ChainLink> {{1, 0, 1}, {1, 2, 1}}));
        EXPECT_EQ(bar.threading, (std::vector<WaleState> {{0, 4, true, false}}));
        ASSERT_EQ(bar.courseStates.size(), 2u);
        EXPECT_EQ(bar.courseStates[0], c.state0) << c.record << "/" << c.entry;
        EXPECT_EQ(bar.courseMarkA.size(), c.marksA);
        EXPECT_EQ(bar.courseMarkB.size(), c.marksB);
        // Resize fills in the mark lists that older records lack.
        bar.Resize(2);
        EXPECT_EQ(bar.courseMarkB.size(), 2u);
    }
}

TEST(Tex, ThreadingRunOfEntryVersionZeroKeepsTheDefaultRun)
{
    // Record version 4 with no links and two threading runs. The first run has entry version 0 and
    // no other fields. The second has yarn 2, six needles, not threaded, marked.
    BinaryWriter out;
    out.I32(4);
    out.I32(0);
    out.I32(0);
    out.I32(0);
    out.U8(1);
    out.I32(0); // no links
    out.I32(2);
    out.I32(0); // default run, nothing more
    out.I32(1);
    out.I32(2);
    out.I32(6);
    out.U8(0);
    out.U8(1);
    // No course states, no A marks and no B marks.
    out.I32(0);
    out.I32(0);
    out.I32(0);
    BinaryReader in(out.Buffer());
    Tex bar;
    ASSERT_TRUE(bar.Read(in, 100));
    EXPECT_EQ(bar.threading, (std::vector<WaleState> {{0, 1, true, false}, {2, 6, false, true}}));
}

TEST(Tex, ReadsThePre100LayoutsOfThreading)
{
    // Files before version 100 have no record version and store each threading run with colour,
    // denier and filament. Version 1 pads 3 bytes before the kind word and stores no mark; later
    // versions put a mark byte after the kind word.
    for (int fileVersion : {1, 2, 99}) {
        BinaryWriter out;
        out.I32(5); // reserved
        out.I32(1); // courseCount
        out.I32(0); // shift
        out.U8(1);
        out.I32(1);
        out.I32(1);
        out.I32(0);
        out.I32(1);
        out.I32(1); // one threading entry
        out.I32(3);
        out.I32(0x0000FF);
        out.F64(75.0);
        out.I32(0);
        out.I32(36);
        out.U8(0);
        if (fileVersion == 1) {
            out.Zeros(3);
            out.I32(0x0102);
        } else {
            out.I32(0x0102);
            out.U8(1);
        }
        // Old course states hold one value, and the rest take the defaults.
        out.I32(1);
        out.I32(1600);
        BinaryReader in(out.Buffer());
        Tex bar;
        ASSERT_TRUE(bar.Read(in, fileVersion)) << fileVersion;
        EXPECT_TRUE(in.AtEnd()) << fileVersion;
        EXPECT_EQ(bar.reserved, 5);
        ASSERT_EQ(bar.oldThreading.size(), 1u);
        const OldWaleState2 &w = bar.oldThreading[0];
        EXPECT_EQ(w.needleCount, 3);
        EXPECT_EQ(w.color, 0xFF);
        EXPECT_EQ(w.denier, 75.0);
        EXPECT_EQ(w.filament, 36);
        EXPECT_FALSE(w.threaded);
        EXPECT_EQ(w.kindWord, 0x0102);
        EXPECT_EQ(w.mark, fileVersion != 1);
        ASSERT_EQ(bar.courseStates.size(), 1u);
        EXPECT_EQ(bar.courseStates[0], (CourseState2 {1600, 0, 100}));
    }
}

TEST(Tex, TruncatedRecordStopsAndKeepsWhatWasRead)
{
    BinaryWriter out;
    SampleBar().Write(out);
    const QByteArray full = out.Buffer();
    // Every shorter prefix must fail, including the empty one.
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        const QByteArray part = full.left(cut);
        BinaryReader in(part);
        Tex bar;
        EXPECT_FALSE(bar.Read(in, 102)) << cut;
    }
    // Cut inside the course states: the links are kept.
    const QByteArray part = full.left(100);
    // The header takes 17 bytes, 3 links 40, 2 runs 32 and the course-state count 4, which is 93;
    // 100 bytes therefore ends inside the states.
    BinaryReader in(part);
    Tex bar;
    EXPECT_FALSE(bar.Read(in, 102));
    EXPECT_EQ(bar.chain.size(), 3u);
}

TEST(Tex, HugeCountsAreAReadFailureNotAnAllocation)
{
    // Case 0 claims 0x7FFFFFFF links, case 1 claims 0x40000000 threading runs, and case 2 claims
    // -5 course states. Only 16 bytes follow each, so Read must fail rather than reserve room for
    // the count.
    for (int field = 0; field < 3; ++field) {
        BinaryWriter out;
        out.I32(4);
        out.I32(0);
        out.I32(0);
        out.I32(0);
        out.U8(1);
        out.I32(field == 0 ? 0x7FFFFFFF : 0);
        if (field >= 1)
            out.I32(field == 1 ? 0x40000000 : 0);
        if (field >= 2)
            out.I32(-5);
        out.Zeros(16);
        BinaryReader in(out.Buffer());
        Tex bar;
        EXPECT_FALSE(bar.Read(in, 102)) << field;
    }
}

} // namespace
} // namespace wc
