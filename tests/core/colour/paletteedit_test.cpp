/*
 * Checks the palette editing helpers: the built-in start palette and the fallback to it when no
 * palette file exists, merging a loaded palette into the unused entries, and the per-entry undo
 * list. Numbered builds palettes whose entry i has red i and green set to a chosen tag, so each
 * check can tell which palette and which entry a colour came from.
 */
#include "colour/paletteedit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace wc {
namespace {

// Entry i becomes i, shift, 0. The red channel therefore identifies the source entry and the green
// channel the source palette.
TPalette Numbered(int shift)
{
    TPalette p;
    for (int i = 0; i < TPalette::kSize; ++i)
        p.SetNormal(i, uint8_t(i), uint8_t(shift), 0);
    return p;
}

TEST(PaletteEdit, BuiltInPaletteIsACubeAndGreysBetweenBlackAndWhite)
{
    // Expected layout: entries 0 and 2 are black, entries 1 and 255 white, entries 3 to 218 hold
    // 216 distinct cube colours, and entries 219 to 254 hold 36 plain greys that rise strictly and
    // stay below 255. Two entries count as used.
    const TPalette p = BuiltInPalette();
    EXPECT_EQ(p.GetColor(0), 0x000000u);
    EXPECT_EQ(p.GetColor(1), 0xFFFFFFu);
    EXPECT_EQ(p.GetColor(2), 0x000000u);
    EXPECT_EQ(p.GetColor(255), 0xFFFFFFu);
    EXPECT_EQ(p.useColor, 2);
    std::set<uint32_t> cube;
    for (int i = 3; i <= 218; ++i)
        cube.insert(p.GetColor(i));
    EXPECT_EQ(cube.size(), 216u);
    int previous = 0;
    for (int i = 219; i <= 254; ++i) {
        const RGBQuad &c = p.GetColorData(i).rgb;
        EXPECT_TRUE(c.red == c.green && c.green == c.blue) << i;
        EXPECT_GT(c.red, previous) << i;
        EXPECT_LT(c.red, 255) << i;
        previous = c.red;
        EXPECT_TRUE(p.GetColorData(i).IsPlain());
    }
}

TEST(PaletteEdit, StartPaletteFallsBackToTheBuiltInOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Textile.fcr"));
    bool fromFile = true;
    // fromFile starts as true so that the call has to clear it when the file is missing. The white
    // entry 1 then shows that the built-in palette was returned.
    TPalette p = StartPalette(path, &fromFile);
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(p.GetColor(1), 0xFFFFFFu);

    ASSERT_TRUE(Numbered(9).SaveToFile(path));
    p = StartPalette(path, &fromFile);
    EXPECT_TRUE(fromFile);
    EXPECT_EQ(p.GetColorData(7).rgb.green, 9);
}

TEST(PaletteEdit, MergeFillsAfterTheUsedCountUpTo250)
{
    TPalette p = Numbered(1);
    p.useColor = 10;
    const TPalette file = Numbered(2);
    // File entries 2 onward go after the 10 used entries, into entries 11 to 250. That is 240
    // entries, so entry 250 receives file entry 241. The used count rises to 250, entry 10 and
    // entries past 250 are kept, and once the count is 250 another merge copies nothing.
    EXPECT_EQ(MergePalette(p, file), 240);
    EXPECT_EQ(p.GetColorData(10).rgb.green, 1); // kept
    EXPECT_EQ(p.GetColorData(11).rgb.red, 2); // file entry 2
    EXPECT_EQ(p.GetColorData(250).rgb.red, 241);
    EXPECT_EQ(p.GetColorData(250).rgb.green, 2);
    EXPECT_EQ(p.GetColorData(251).rgb.green, 1); // kept
    EXPECT_EQ(p.useColor, 250);
    // A second merge has no room left and changes nothing.
    EXPECT_EQ(MergePalette(p, Numbered(3)), 0);
    EXPECT_EQ(p.GetColorData(11).rgb.green, 2);
}

TEST(PaletteEdit, UndoTwiceRestoresNewestFirst)
{
    TPalette p = Numbered(0);
    PaletteUndoList undo;
    EXPECT_EQ(undo.Undo(p), -1);

    // A snapshot stores an entry before it is changed. Undo puts back the newest snapshot and
    // returns that entry's index, or -1 when the list is empty.
    undo.Snapshot(p, 5);
    p.SetNormal(5, 10, 20, 30);
    undo.Snapshot(p, 9);
    p.SetLmStandardColor(9, 42, 1, 1, 2, 3);
    EXPECT_EQ(undo.Count(), 2);

    // The work an undo triggers records nothing.
    std::vector<int> restored;
    // The callback runs for the restored entry while the undo is being applied. A snapshot taken
    // inside it is not recorded, so the second undo still finds entry 5.
    EXPECT_EQ(undo.Undo(p,
                        [&](int entry) {
                            restored.push_back(entry);
                            undo.Snapshot(p, entry);
                        }),
              9);
    EXPECT_TRUE(p.GetColorData(9).IsPlain());
    EXPECT_EQ(p.GetColorData(9).rgb.red, 9);
    EXPECT_EQ(p.GetColorData(5).rgb.red, 10);
    EXPECT_EQ(undo.Undo(p, [&](int entry) { restored.push_back(entry); }), 5);
    EXPECT_EQ(p.GetColorData(5).rgb.red, 5);
    EXPECT_EQ(restored, (std::vector<int> {9, 5}));
    EXPECT_TRUE(undo.IsEmpty());
    EXPECT_FALSE(undo.Applying());
}

} // namespace
} // namespace wc
