/*
 * Tests for the TexLayer design document. They cover its defaults, growing and shrinking the bar
 * list, ignoring bar indexes out of range, and the complete needle count taken from the threading
 * lengths. They also cover the row edits that act on the selection or on a whole bar, the yarn
 * spec text, and the design summary. Each test builds its own document through NewDocument, so no
 * state carries from one test to the next.
 */
#include "document/texlayer.h"

#include "design/designsummary.h"
#include "shell/binaryio.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// The bars are added before the course count is set, and the tests then rely on each bar holding
// that many chain links. With two courses the first bar has two links.
TexLayer NewDocument(int bars, int courses)
{
    TexLayer doc;
    for (int i = 0; i < bars; ++i)
        doc.AddBar();
    doc.SetCourses(courses);
    return doc;
}

TEST(TexLayer, NewDocumentHasOneDefaultYarnAndNoBars)
{
    TexLayer doc;
    ASSERT_EQ(doc.yarns.size(), 1u);
    const Yarn &yarn = doc.yarns[0];
    EXPECT_EQ(yarn.count, 40.0);
    EXPECT_EQ(yarn.filaments, 20);
    EXPECT_EQ(yarn.material, 0);
    EXPECT_EQ(yarn.property, 0);
    EXPECT_EQ(yarn.color, 0xFFFFFF);
    EXPECT_EQ(yarn.shadeA, 0.3);
    EXPECT_EQ(yarn.shadeB, 0.3);
    EXPECT_EQ(YarnSpecText(yarn), "P/F 40/20 SD");
    EXPECT_TRUE(doc.yarnUses.empty());
    EXPECT_TRUE(doc.bars.empty());
    EXPECT_EQ(doc.pickMode, 1);
    EXPECT_EQ(doc.completeNeedles, 12);
    EXPECT_EQ(doc.completeNeedlesAuto, 1);
}

TEST(TexLayer, BarCountChangesWorkAtTheEnd)
{
    // Bar 0 gets a chain change and bar 1 gets a shift, so the shrink below can show that removal
    // takes bars from the end only.
    TexLayer doc = NewDocument(2, 4);
    doc.bars[0].chain[0] = {7, 8, 7};
    doc.bars[1].shift = 5;
    doc.SetBarCount(5, 4);
    ASSERT_EQ(doc.BarCount(), 5);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(doc.bars[i].chain.size(), 4u);
        EXPECT_EQ(doc.bars[i].threading.size(), 1u);
    }
    doc.bars[4].shift = 44;
    doc.SetBarCount(2, 4);
    ASSERT_EQ(doc.BarCount(), 2);
    EXPECT_EQ(doc.bars[0].chain[0], (ChainLink {7, 8, 7}));
    EXPECT_EQ(doc.bars[1].shift, 5);
    // A request for 9 bars stops at 7, and a request for 0 leaves 1. The bar count therefore stays
    // within 1..7.
    doc.SetBarCount(9, 4);
    EXPECT_EQ(doc.BarCount(), 7);
    doc.SetBarCount(0, 4);
    EXPECT_EQ(doc.BarCount(), 1);
}

TEST(TexLayer, OutOfRangeBarIndexesAreIgnored)
{
    TexLayer doc = NewDocument(2, 2);
    // Index 2 is one past the last bar and -1 is before the first. Neither call may remove a bar.
    doc.RemoveBar(2);
    doc.RemoveBar(-1);
    doc.SetBarVisible(5, false);
    doc.SetBarRepeat(-1, true);
    EXPECT_EQ(doc.BarCount(), 2);
    doc.SetBarRepeat(1, true);
    doc.SetBarVisible(0, false);
    EXPECT_TRUE(doc.bars[1].repeatInChart);
    EXPECT_FALSE(doc.bars[0].visibleInChart);
    EXPECT_EQ(doc.FirstBarLinkCount(), 2);
}

// The result is the least common multiple of the seven lengths. Zero and negative lengths are
// skipped (-3 and 5 give 5), and all zeros give 1. The result is nullopt once it would pass the
// int32 range. For example, 65536 and 65537 share no factor, so their multiple 4295032832 is above
// 2147483647.
TEST(CompleteNeedleCount, LeastCommonMultipleOfTheThreadingLengths)
{
    const struct
    {
        std::array<int32_t, 7> lengths;
        std::optional<int32_t> count;
    } cases[] = {
        {{4, 6, 0, 0, 0, 0, 0}, 12},
        {{0, 0, 0, 0, 0, 0, 0}, 1},
        {{7, 0, 0, 0, 0, 0, 0}, 7},
        {{-3, 5, 0, 0, 0, 0, 0}, 5},
        {{2, 3, 5, 7, 11, 13, 17}, 510510},
        {{2147483647, 2, 0, 0, 0, 0, 0}, std::nullopt},
        {{65536, 65537, 0, 0, 0, 0, 0}, std::nullopt},
        {{2147483647, 2147483647, 0, 0, 0, 0, 0}, 2147483647},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompleteNeedleCount(c.lengths), c.count);
}

TEST(TexLayer, CompleteNeedlesFollowTheThreadingOnlyWhenAutomatic)
{
    TexLayer doc = NewDocument(2, 2);
    // A bar's threading length is the sum of its runs' needle counts. Bar 0 gives 4 and bar 1
    // gives 2 + 4 = 6, so the multiple is 12.
    doc.bars[0].threading = {{0, 4, true, false}};
    doc.bars[1].threading = {{0, 2, true, false}, {0, 4, false, false}};
    EXPECT_TRUE(doc.UpdateCompleteNeedles());
    EXPECT_EQ(doc.completeNeedles, 12);
    // With the automatic flag off, the update still reports success but leaves the stored 12 in
    // place, even though the threading now gives 5 and 6.
    doc.completeNeedlesAuto = 0;
    doc.bars[0].threading = {{0, 5, true, false}};
    EXPECT_TRUE(doc.UpdateCompleteNeedles());
    EXPECT_EQ(doc.completeNeedles, 12);
    doc.completeNeedlesAuto = 1;
    doc.bars[0].threading = {{0, 65536, true, false}};
    doc.bars[1].threading = {{0, 65537, true, false}};
    // An overflowing multiple makes the update fail and keeps the previous value rather than
    // writing a clipped one.
    EXPECT_FALSE(doc.UpdateCompleteNeedles());
    EXPECT_EQ(doc.completeNeedles, 12);
}

// Six distinct rows, so that every copied, shifted or mirrored row can be told apart.
std::vector<ChainLink> SixLinks()
{
    return {{1, 0, 1}, {1, 2, 1}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
}

TEST(TexLayer, RepeatRowsCopiesTheSelectionDownwards)
{
    const struct
    {
        int lo, hi, times;
        int pickMode;
        std::vector<ChainLink> expected;
    } cases[] = {
        {0, 1, 0, 0, {{1, 0, 1}, {1, 2, 1}, {1, 0, 1}, {1, 2, 1}, {1, 0, 1}, {1, 2, 1}}},
        {0, 1, 1, 0, {{1, 0, 1}, {1, 2, 1}, {1, 0, 1}, {1, 2, 1}, {5, 5, 5}, {6, 6, 6}}},
        {1, 0, 1, 0, {{1, 0, 1}, {1, 2, 1}, {1, 0, 1}, {1, 2, 1}, {5, 5, 5}, {6, 6, 6}}}, // reversed corners
        {4, 6, 0, 0, SixLinks()}, // beyond the chain
        {0, 1, 0, 1, SixLinks()}, // no rectangle
        {1, 1, 10, 0, {{1, 0, 1}, {1, 2, 1}, {1, 2, 1}, {1, 2, 1}, {1, 2, 1}, {1, 2, 1}}}, // never grows
    };
    for (const auto &c : cases) {
        TexLayer doc = NewDocument(1, 6);
        doc.bars[0].chain = SixLinks();
        doc.pickMode = c.pickMode;
        doc.selStartY = c.lo;
        doc.selEndY = c.hi;
        doc.RepeatRows(0, c.times);
        EXPECT_EQ(doc.bars[0].chain, c.expected) << c.lo << ".." << c.hi << " x" << c.times;
        EXPECT_EQ(doc.bars[0].chain.size(), 6u);
    }
}

TEST(TexLayer, ShiftRowsBySelectionOrWholeBar)
{
    TexLayer doc = NewDocument(1, 6);
    doc.bars[0].chain = SixLinks();
    doc.pickMode = 0;
    doc.selStartY = 1;
    doc.selEndY = 0;
    // The selection is given as 1..0 and still covers rows 0 and 1. Each position in those rows
    // moves by -1, and row 2 is untouched.
    doc.ShiftRows(-1, 0);
    EXPECT_EQ(doc.bars[0].chain[0], (ChainLink {0, -1, 0}));
    EXPECT_EQ(doc.bars[0].chain[1], (ChainLink {0, 1, 0}));
    EXPECT_EQ(doc.bars[0].chain[2], (ChainLink {3, 3, 3}));
    doc.ShiftRows(-1, 0);
    EXPECT_EQ(doc.bars[0].chain[0], (ChainLink {-1, -2, -1})); // negative positions stay negative

    doc.pickMode = 1;
    // pickMode 1 shifts the whole bar, so row 5 goes from 6 to 8. Under pickMode 2 the next shift
    // leaves row 5 at 8.
    doc.ShiftRows(2, 0);
    EXPECT_EQ(doc.bars[0].chain[5], (ChainLink {8, 8, 8}));
    doc.pickMode = 2;
    doc.ShiftRows(2, 0);
    EXPECT_EQ(doc.bars[0].chain[5], (ChainLink {8, 8, 8}));
    // A bar index past the end is ignored.
    doc.ShiftRows(2, 3); // no such bar
}

TEST(TexLayer, MirrorRowsReflectsInTheLargestPosition)
{
    TexLayer doc = NewDocument(1, 6);
    doc.bars[0].chain = SixLinks();
    doc.pickMode = 0;
    doc.selStartY = 0;
    doc.selEndY = 1;
    // m is the largest position in the selected rows, here 2, and each position x becomes m - x.
    // So {1,0,1} becomes {1,2,1}.
    doc.MirrorRows(0);
    EXPECT_EQ(doc.bars[0].chain[0], (ChainLink {1, 2, 1}));
    EXPECT_EQ(doc.bars[0].chain[1], (ChainLink {1, 0, 1}));
    EXPECT_EQ(doc.bars[0].chain[2], (ChainLink {3, 3, 3}));

    doc.pickMode = 1;
    // Over the whole bar the largest position is 6. Row 0 {1,2,1} becomes {5,4,5} and row 5
    // {6,6,6} becomes {0,0,0}.
    doc.MirrorRows(0); // m = 6 over the whole bar
    EXPECT_EQ(doc.bars[0].chain[0], (ChainLink {5, 4, 5}));
    EXPECT_EQ(doc.bars[0].chain[5], (ChainLink {0, 0, 0}));

    // All negative: m stays 0.
    doc.bars[0].chain = {{-1, -3, -2}};
    doc.MirrorRows(0);
    EXPECT_EQ(doc.bars[0].chain[0], (ChainLink {1, 3, 2}));
}

TEST(YarnSpecText, BuildsFromMaterialCountAndProperty)
{
    Yarn yarn;
    yarn.material = 2;
    yarn.property = 6;
    // Material 2 and property 6 add no text of their own, which leaves only the count part and a
    // trailing space.
    EXPECT_EQ(YarnSpecText(yarn), "40/20 ");
    yarn.material = 0;
    yarn.count = 75.9;
    yarn.filaments = 36;
    yarn.property = 0;
    // The count 75.9 is shown as 75, so the fraction is dropped rather than rounded.
    EXPECT_EQ(YarnSpecText(yarn), "P/F 75/36 SD");
    yarn.material = 5;
    yarn.materialText = "SILK";
    yarn.property = 9;
    yarn.propertyText = "MATT";
    // Material 5 and property 9 take their words from materialText and propertyText.
    EXPECT_EQ(YarnSpecText(yarn), "SILK 75/36 MATT");
    SetYarnText(yarn.spec, "custom");
    // A non-empty spec replaces the built text entirely.
    EXPECT_EQ(YarnSpecText(yarn), "custom");
    SetYarnText(yarn.code, std::string(400, 'x'));
    // SetYarnText cuts a 400-byte text to 255 bytes.
    EXPECT_EQ(YarnText(yarn.code).size(), 255u);
}

TEST(DesignSummary, ListsMachineBarsAndYarns)
{
    MainData m;
    m.Reset(MachineDefaults {});
    TexLayer doc = NewDocument(2, 2);
    const QString s = DesignSummary(m, doc);
    EXPECT_TRUE(s.contains(QStringLiteral("Guide bars: 2")));
    EXPECT_TRUE(s.contains(QStringLiteral("Courses per cm: 20")));
    // This is the default chain of a new two-course bar as the summary writes it.
    EXPECT_TRUE(s.contains(QStringLiteral("chain 2-3/1-0//")));
    EXPECT_TRUE(s.contains(QStringLiteral("threading: A1 In")));
    EXPECT_TRUE(s.contains(QStringLiteral("Yarn A: P/F 40/20 SD, colour #FFFFFF")));
}

} // namespace
} // namespace wc
