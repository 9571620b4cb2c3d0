/*
 * Checks TPalette's stored form and its conversions: the default state, saving and loading the
 * .fcr file in the current form, reading the version-100 short form and the 1800-byte legacy form,
 * truncated, empty and missing files, and copying, HLS and texture-palette import. SamplePalette
 * mixes one entry of each colour kind into plain entries, so the round trip covers every record
 * variant. Loading never clears entries the data does not reach, and several checks depend on
 * that.
 */
#include "colour/palettes.h"

#include "shell/binaryio.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Returns true only when the file opens and every byte is written.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Entries 2 to 5 become a printer, an LM Standard, a user and a Pantone colour, and everything
// else is plain. A used count of 40 lets the round trip show that the count is not saved.
TPalette SamplePalette()
{
    TPalette p;
    for (int i = 0; i < TPalette::kSize; ++i)
        p.SetNormal(i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    p.SetPrinterColor(2, 548, 11, 250, 240, 230);
    p.SetLmStandardColor(3, 42, 1, 1, 2, 3);
    p.SetUserColor(4, ColorKind::LmTextile, 1002, 5, 40, 50, 60, "Shop", "Navy 2");
    p.SetPantoneColor2(5, p.GetColorData(3), std::string("Stone 4"), std::string("not stored"));
    p.useColor = 40;
    return p;
}

TEST(Palette, NewPaletteIsBlackWithTwoUsed)
{
    TPalette p;
    EXPECT_EQ(p.useColor, 2);
    for (int i = 0; i < TPalette::kSize; ++i) {
        EXPECT_TRUE(p.GetColorData(i).IsPlain());
        EXPECT_EQ(p.GetColor(i), 0u);
    }
    // Indexes outside 0 to 255 are clamped: they return a reference to the first or the last
    // entry.
    EXPECT_EQ(&p.GetColorData(-5), &p.GetColorData(0));
    EXPECT_EQ(&p.GetColorData(999), &p.GetColorData(255));
}

TEST(Palette, FileRoundTripKeepsRecordsButNotTheUsedCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.fcr"));
    const TPalette p = SamplePalette();
    ASSERT_TRUE(p.SaveToFile(path));
    TPalette q;
    ASSERT_TRUE(q.LoadFromFile(path));
    for (int i = 0; i < TPalette::kSize; ++i) {
        TColorData want = p.GetColorData(i);
        // The Pantone name exists only in memory, so it is cleared before comparing. The Pantone
        // code is written and is checked separately.
        want.pantoneName.clear(); // kept in memory only
        EXPECT_TRUE(q.GetColorData(i).Compare(want)) << i;
    }
    EXPECT_EQ(q.GetColorData(5).pantoneCode, "Stone 4");
    // The used count is not in the file, so the loaded palette keeps the default of 2.
    EXPECT_EQ(q.useColor, 2);

    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    // The header is "CP" followed by the version as a little-endian 16-bit value.
    EXPECT_EQ(bytes.left(4), QByteArray("CP\x6E\x00", 4)); // version 110
}

TEST(Palette, Version100IsReadInTheShortForm)
{
    BinaryWriter out;
    out.Bytes("CP", 2);
    out.I16(100);
    TPalette source;
    source.SetLmTextileColor(7, 1001, 3, 10, 20, 30);
    source.SetNormal(255, 1, 2, 3);
    source.SaveToFileHandle(out, false);
    // In the version-100 form each entry takes 10 bytes, so the file is a 4-byte header plus 2560
    // bytes. LoadFromBytes picks the short form from the version in the header.
    ASSERT_EQ(out.Buffer().size(), 4 + 256 * 10);
    TPalette p;
    p.LoadFromBytes(out.Buffer());
    EXPECT_TRUE(p.GetColorData(7).Compare(source.GetColorData(7)));
    EXPECT_EQ(p.GetColor(255), RGB2TColor(1, 2, 3));
}

TEST(Palette, LegacyPaletteOf1800Bytes)
{
    QByteArray bytes;
    for (int i = 0; i < TPalette::kLegacyEntries; ++i) {
        // Each 8-byte record i fills palette entry i + 1, and its 0 to 63 channel values are
        // scaled to 0 to 255. A flag byte of 1 marks record 0 as a Pantone 1000 entry.
        const char entry[8] = {char(i == 0 ? 1 : 9), char(i % 64), 0, char(63), char(137), 0, 2, 0};
        bytes.append(entry, 8);
    }
    ASSERT_EQ(bytes.size(), TPalette::kLegacyFileSize);
    TPalette p;
    p.SetNormal(0, 9, 9, 9);
    p.LoadFromBytes(bytes);
    // Entry 0 is set to black even though it was 9, 9, 9 before loading. Entries that no record
    // fills become greys with each channel equal to the entry index.
    EXPECT_EQ(p.GetColor(0), 0u);
    EXPECT_EQ(p.GetColorData(1).kind, 3); // an old PANTONE 1000 entry
    EXPECT_EQ(p.GetColorData(1).page, 42);
    EXPECT_EQ(p.GetColorData(1).number, 2);
    EXPECT_TRUE(p.GetColorData(2).IsPlain());
    EXPECT_EQ(p.GetColorData(2).rgb, RGBQuad::FromRGB(4, 0, 255));
    for (int i = 226; i < 256; ++i)
        EXPECT_EQ(p.GetColorData(i).rgb, RGBQuad::FromRGB(uint8_t(i), uint8_t(i), uint8_t(i)));

    // A cut legacy file gives its whole entries; the rest are greys.
    TPalette cut;
    // Cutting the file at 29 bytes leaves three whole records, which fill entries 1 to 3. Entry 4
    // gets the grey 4, 4, 4.
    cut.LoadFromBytes(bytes.left(8 * 3 + 5));
    EXPECT_EQ(cut.GetColorData(3).rgb, RGBQuad::FromRGB(8, 0, 255));
    EXPECT_EQ(cut.GetColorData(4).rgb, RGBQuad::FromRGB(4, 4, 4));
}

TEST(Palette, DamagedFilesAreReadAsFarAsTheyGo)
{
    const TPalette p = SamplePalette();
    const QByteArray full = p.ToFileBytes();
    for (int n : {0, 1, 3, 4, 13, 14, 200, int(full.size()) - 1}) {
        TPalette q;
        q.SetNormal(200, 1, 1, 1);
        q.LoadFromBytes(full.left(n));
        // From 13 bytes on, the header and the first record are present, so entry 0 is read. The
        // entries the data does not reach keep the 1, 1, 1 set before loading.
        if (n >= 4 + 9) {
            EXPECT_TRUE(q.GetColorData(0).Compare(p.GetColorData(0))) << n;
        }
        if (n < full.size() - 20) {
            EXPECT_EQ(q.GetColor(200), RGB2TColor(1, 1, 1)) << n; // not reached: left as it was
        }
    }
}

TEST(Palette, MissingFileLeavesThePaletteUnchanged)
{
    QTemporaryDir dir;
    TPalette p = SamplePalette();
    // A missing file returns false and leaves the palette as it was. An empty file returns true
    // but also changes nothing. Saving into a folder that does not exist returns false.
    EXPECT_FALSE(p.LoadFromFile(dir.filePath(QStringLiteral("none.fcr"))));
    EXPECT_EQ(p.GetColorData(4).userName2, "Navy 2");
    const QString empty = dir.filePath(QStringLiteral("empty.fcr"));
    ASSERT_TRUE(WriteBytes(empty, {}));
    EXPECT_TRUE(p.LoadFromFile(empty));
    EXPECT_EQ(p.GetColorData(4).userName2, "Navy 2");
    EXPECT_FALSE(p.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.fcr"))));
}

TEST(Palette, CopiesAndHls)
{
    const TPalette p = SamplePalette();
    TPalette q;
    q.SetPalette(p);
    EXPECT_EQ(q.useColor, 40);
    EXPECT_TRUE(q.GetColorData(4).Compare(p.GetColorData(4)));
    // Hue 120, lightness 0.5 and saturation 1 give pure green, and converting back yields hue 120
    // again.
    q.HLS2RGB(9, 120, 0.5, 1);
    EXPECT_EQ(q.GetColor(9), RGB2TColor(0, 255, 0));
    double h, l, s;
    q.RGB2HLS(9, h, l, s);
    EXPECT_DOUBLE_EQ(h, 120);
    const auto quads = q.ToRGBQUAD();
    EXPECT_EQ(quads[9], RGBQuad::FromRGB(0, 255, 0));

    const TTexColor entries[2] = {{0, 63, 0, 0, 0, 0}, {0, 0, 63, 0, 0, 0}};
    // Texture entry k goes to palette entry k + 1, with 63 scaled to 255. Entry 0 stays black, and
    // entries past the given count become index greys, so entry 3 is 3, 3, 3.
    q.SetTexPalette(entries, 2);
    EXPECT_EQ(q.GetColor(0), 0u);
    EXPECT_EQ(q.GetColor(1), RGB2TColor(255, 0, 0));
    EXPECT_EQ(q.GetColor(2), RGB2TColor(0, 255, 0));
    EXPECT_EQ(q.GetColor(3), RGB2TColor(3, 3, 3));
}

} // namespace
} // namespace wc
