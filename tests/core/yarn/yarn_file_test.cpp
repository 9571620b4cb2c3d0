/*
 * Exercises the binary yarn file reader and writer of TYarnData: round trips through disk and
 * through bytes, reading every older layout, rejecting a newer version, and handling missing,
 * truncated, damaged and random input. OldFile spells out the layout field by field with
 * BinaryWriter, so the bytes the class writes can be compared against an independent description.
 * It builds older versions by leaving out the fields they lack. SampleYarn supplies a yarn with
 * distinct, mostly nonzero values, and ExpectSameYarn compares the stored fields.
 */
#include "yarn/yarn.h"

#include "shell/binaryio.h"
#include "shell/random.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Two plies of different types and units, a negative header tpm and a fancy layer, so the layout
// branches that depend on these fields all hold data.
TYarnData SampleYarn()
{
    TYarnData y;
    y.unit = CountUnit::Denier;
    y.length = 320;
    y.bandHeight = 14;
    y.thickness = 14;
    y.tpi = 600;
    y.tpm = -15;
    y.totalCount = 150;
    y.twistDir = 1;
    y.hairEffect = 1;
    y.fancy = 1;
    TInfor a;
    a.unit = CountUnit::Tex;
    a.yarnType = YarnMelange;
    a.count = 8;
    a.colorCount = 2;
    a.colors[0] = RGBQuad::FromRGB(200, 10, 10);
    a.colors[1] = RGBQuad::FromRGB(10, 10, 200);
    a.segments = {{0, 70}, {1, 30}};
    a.segmentCount = 2;
    TInfor b;
    b.unit = CountUnit::Denier;
    b.yarnType = YarnRainbow;
    b.twistDir = 1;
    b.count = 75;
    b.SetTwistByTpm(800);
    b.colorCount = 3;
    b.segments = {{0, 160}, {1, 1024}, {2, 1}};
    b.segmentCount = 3;
    y.plies = {a, b};
    y.plyCount = 2;
    y.colorTotal = 5;
    y.diameterDots = 1.37;
    y.imageWidth = 4;
    y.imageHeight = 100;
    y.diameterMm = 0.2175;
    y.fancyThickness = 12.5;
    y.fancyRepeat = 77.25;
    y.fancyTop = 40;
    y.fancyBottom = 60;
    y.hairDensity = 30;
    y.hairLength = 60;
    // Preview bytes cycle through 0..250, so a shifted or truncated read shows up as a mismatch.
    for (int i = 0; i < 300; ++i)
        y.preview.append(char(i % 251));
    // 4 x 100 x 3 = 1200 bytes, matching imageWidth x imageHeight x 3.
    y.fancyImage = QByteArray(4 * 100 * 3, char(9));
    return y;
}

// Name and version are not compared here; the tests check them separately where they matter.
void ExpectSameYarn(const TYarnData &a, const TYarnData &b)
{
    EXPECT_EQ(a.unit, b.unit);
    EXPECT_EQ(a.dotsPerInch, b.dotsPerInch);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.bandHeight, b.bandHeight);
    EXPECT_EQ(a.thickness, b.thickness);
    EXPECT_EQ(a.dyed, b.dyed);
    EXPECT_EQ(a.plyCount, b.plyCount);
    EXPECT_EQ(a.tpi, b.tpi);
    EXPECT_EQ(a.tpm, b.tpm);
    EXPECT_EQ(a.totalCount, b.totalCount);
    EXPECT_EQ(a.twistDir, b.twistDir);
    EXPECT_EQ(a.hairEffect, b.hairEffect);
    EXPECT_EQ(a.fancy, b.fancy);
    EXPECT_EQ(a.plies, b.plies);
    EXPECT_EQ(a.colorTotal, b.colorTotal);
    EXPECT_EQ(a.diameterDots, b.diameterDots);
    EXPECT_EQ(a.imageWidth, b.imageWidth);
    EXPECT_EQ(a.imageHeight, b.imageHeight);
    EXPECT_EQ(a.diameterMm, b.diameterMm);
    EXPECT_EQ(a.fancyThickness, b.fancyThickness);
    EXPECT_EQ(a.fancyRepeat, b.fancyRepeat);
    EXPECT_EQ(a.fancyTop, b.fancyTop);
    EXPECT_EQ(a.fancyBottom, b.fancyBottom);
    EXPECT_EQ(a.hairDensity, b.hairDensity);
    EXPECT_EQ(a.hairLength, b.hairLength);
    EXPECT_EQ(a.preview, b.preview);
    EXPECT_EQ(a.fancyImage, b.fancyImage);
}

// A file in an older layout: below 410 no tpm in the header or the plies; 410 and below no fancyRepeat.
QByteArray OldFile(const TYarnData &y, int version)
{
    // Colours are written for every entry of p.colors, not just colorCount of them, each as blue,
    // green, red and a zero byte.
    BinaryWriter out;
    out.Bytes("KQ", 2);
    out.I16(int16_t(version));
    out.U8(y.unit);
    out.I16(y.dotsPerInch);
    out.I16(y.length);
    out.I16(y.bandHeight);
    out.I16(y.thickness);
    out.U8(y.dyed);
    out.U8(uint8_t(y.plies.size()));
    out.I32(y.tpi);
    if (version >= 410)
        out.I32(y.tpm);
    out.I32(y.totalCount);
    out.U8(y.twistDir);
    out.U8(y.hairEffect);
    out.U8(y.fancy);
    for (const TInfor &p : y.plies) {
        out.U8(p.unit);
        out.U8(p.yarnType);
        out.U8(p.twistDir);
        out.U8(p.hairEffect);
        out.I32(p.count);
        out.I32(p.tpi);
        if (version >= 410)
            out.I32(p.tpm);
        out.I32(p.colorCount);
        for (const RGBQuad &c : p.colors) {
            out.U8(c.blue);
            out.U8(c.green);
            out.U8(c.red);
            out.U8(0);
        }
        out.I32(int32_t(p.segments.size()));
        for (const TSegment &s : p.segments) {
            out.I16(s.index);
            out.I16(s.value);
        }
    }
    out.F64(y.diameterDots);
    out.I32(y.imageWidth);
    out.I32(y.imageHeight);
    out.F64(y.diameterMm);
    out.F64(y.fancyThickness);
    if (version >= 411)
        out.F64(y.fancyRepeat);
    out.I32(y.fancyTop);
    out.I32(y.fancyBottom);
    out.I32(y.hairDensity);
    out.I32(y.hairLength);
    out.I32(int32_t(y.preview.size()));
    out.I32(int32_t(y.fancyImage.size()));
    out.Bytes(y.preview.constData(), y.preview.size());
    // The fancy layer is stored only when fancy is 1, although its size is written either way.
    if (y.fancy == 1)
        out.Bytes(y.fancyImage.constData(), y.fancyImage.size());
    return out.TakeBuffer();
}

TEST(YarnFile, RoundTripThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Twisted.yan"));
    TYarnData y = SampleYarn();
    ASSERT_EQ(y.Save(path), Status::Ok);
    TYarnData r;
    ASSERT_EQ(r.Load(path), Status::Ok);
    // The loaded name is the file name alone, without its folder.
    EXPECT_EQ(r.name, "Twisted.yan");
    EXPECT_EQ(r.version, 411);
    ExpectSameYarn(r, y);

    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    // Save produces exactly the bytes OldFile builds for version 411, so OldFile documents the
    // current layout.
    EXPECT_EQ(bytes, OldFile(y, 411)); // the layout written is the layout described
    EXPECT_EQ(bytes.left(TYarnData::kHeaderSize),
              QByteArray("KQ\x9B\x01\x01\xA0\x00\x40\x01\x0E\x00\x0E\x00\x00\x02"
                         "\x58\x02\x00\x00\xF1\xFF\xFF\xFF\x96\x00\x00\x00\x01\x01\x01",
                         30));
}

TEST(YarnFile, DyedYarnTakesItsDiameterFromTheThickness)
{
    TYarnData y = SampleYarn();
    y.dyed = 1;
    y.thickness = 20;
    y.fancy = 0;
    TYarnData r;
    ASSERT_EQ(r.LoadFromBytes(y.ToFileBytes()), Status::Ok);
    // A dyed yarn takes its diameter in dots from the thickness, and in millimetres 25.4 / 160 x
    // 20 = 3.175.
    EXPECT_EQ(r.diameterDots, 20.0);
    EXPECT_DOUBLE_EQ(r.diameterMm, 25.4 / 160 * 20);
    EXPECT_TRUE(r.fancyImage.isEmpty()); // not fancy: no fancy layer stored
    EXPECT_EQ(r.fancySize, 0);
}

TEST(YarnFile, EveryOlderLayout)
{
    const TYarnData y = SampleYarn();
    // These are the versions at and around the points where fields were added, plus a much lower
    // one.
    for (int version : {410, 409, 400, 399, 100}) {
        TYarnData r;
        ASSERT_EQ(r.LoadFromBytes(OldFile(y, version)), Status::Ok) << version;
        EXPECT_EQ(r.version, version);
        EXPECT_EQ(r.fancyRepeat, 0.0) << version;
        EXPECT_EQ(r.preview, y.preview) << version;
        EXPECT_EQ(r.fancyImage, y.fancyImage) << version;
        ASSERT_EQ(r.plies.size(), 2u);
        EXPECT_EQ(r.plies[1].segments, y.plies[1].segments);
        if (version >= 410) {
            EXPECT_EQ(r.tpm, y.tpm);
            EXPECT_EQ(r.plies[1].tpm, 800);
        } else {
            // tpm derived from tpi and stored negated: TPI is the primary unit.
            EXPECT_EQ(r.tpm, TpmFromTpi(600));
            EXPECT_LT(r.tpm, 0);
            EXPECT_EQ(r.plies[0].tpm, -196);
            // Ply b got its twist from SetTwistByTpm, so in the old layout only its tpi survives,
            // and the reader rebuilds tpm from it.
            EXPECT_EQ(r.plies[1].tpm, TpmFromTpi(20)); // from |tpi| of -20
            EXPECT_TRUE(r.plies[1].TpiIsPrimary());
        }
    }
    // Version 409 is four bytes shorter per ply and in the header, and 8 without fancyRepeat.
    EXPECT_EQ(OldFile(y, 411).size() - OldFile(y, 409).size(), 4 + 2 * 4 + 8);
}

TEST(YarnFile, NewerVersionIsRejectedAndNothingKept)
{
    const TYarnData y = SampleYarn();
    TYarnData r = SampleYarn();
    // r starts from a full SampleYarn, so the empty plies and preview and the zero totalCount show
    // that the rejected load cleared it.
    EXPECT_EQ(r.LoadFromBytes(OldFile(y, 412)), Status::NewerVersion);
    EXPECT_TRUE(r.plies.empty());
    EXPECT_TRUE(r.preview.isEmpty());
    EXPECT_EQ(r.totalCount, 0);
}

TEST(YarnFile, ZeroDiameterIsTheThickness)
{
    TYarnData y = SampleYarn();
    y.diameterDots = 0;
    TYarnData r;
    ASSERT_EQ(r.LoadFromBytes(OldFile(y, 411)), Status::Ok);
    // A stored diameter of 0 is replaced by the thickness, 14.
    EXPECT_EQ(r.diameterDots, 14.0);
}

TEST(YarnFile, TruncatedFilesKeepNoImages)
{
    const QByteArray full = SampleYarn().ToFileBytes();
    // Every prefix shorter than the whole file must fail. Prefixes are tried byte by byte through
    // the header and plies, then in steps of 97 through the preview and fancy data.
    for (int n = 0; n < full.size(); n += (n < 400 ? 1 : 97)) {
        TYarnData r;
        EXPECT_EQ(r.LoadFromBytes(full.left(n)), Status::ReadFailed) << n;
        EXPECT_TRUE(r.preview.isEmpty()) << n;
        EXPECT_TRUE(r.fancyImage.isEmpty()) << n;
    }
    TYarnData r;
    EXPECT_EQ(r.LoadFromBytes(full), Status::Ok);
}

TEST(YarnFile, DamagedCountsAndSignature)
{
    const QByteArray full = SampleYarn().ToFileBytes();
    TYarnData r;
    QByteArray bad = full;
    bad[0] = 'X';
    EXPECT_EQ(r.LoadFromBytes(bad), Status::ReadFailed);
    bad = full;
    // Byte 14 is the ply count written after the fields that precede it in OldFile. 200 plies
    // cannot fit in the remaining data.
    bad[14] = char(200); // ply count
    EXPECT_EQ(r.LoadFromBytes(bad), Status::ReadFailed);
    EXPECT_TRUE(r.plies.empty());
    bad = full;
    // This offset skips the first ply's fixed fields and its colour table as written by OldFile,
    // landing on its segment count.
    const int segmentCountAt = TYarnData::kHeaderSize + 52;
    bad[segmentCountAt + 3] = char(0x7F); // huge segment count of the first ply
    EXPECT_EQ(r.LoadFromBytes(bad), Status::ReadFailed);
    EXPECT_TRUE(r.plies.empty());
    // A preview size beyond the data allocates nothing.
    const int previewSizeAt = full.size() - 1200 - 300 - 8;
    bad = full;
    // Raising the size's highest byte makes it far larger than the data that follows.
    bad[previewSizeAt + 3] = char(0x40);
    EXPECT_EQ(r.LoadFromBytes(bad), Status::ReadFailed);
    EXPECT_TRUE(r.preview.isEmpty());
    EXPECT_EQ(r.plies.size(), 2u); // what came before the damage is kept
    bad = full;
    bad[previewSizeAt + 3] = char(0x80); // negative
    EXPECT_EQ(r.LoadFromBytes(bad), Status::ReadFailed);

    Random random(3);
    // Random prefixes with up to three random byte changes: the load may fail, but any ply it
    // keeps has 1 to kMaxColors colours and no more segments than that.
    for (int round = 0; round < 3000; ++round) {
        QByteArray garbage = full.left(random.Below(int(full.size())));
        for (int k = 0; k < 3 && !garbage.isEmpty(); ++k)
            garbage[random.Below(int(garbage.size()))] = char(random.Below(256));
        TYarnData g;
        const StatusCode status = g.LoadFromBytes(garbage);
        EXPECT_TRUE(status == Status::Ok || status == Status::ReadFailed || status == Status::NewerVersion);
        for (const TInfor &p : g.plies) {
            EXPECT_GE(p.colorCount, 1);
            EXPECT_LE(p.colorCount, TInfor::kMaxColors);
            EXPECT_LE(p.segments.size(), size_t(TInfor::kMaxColors));
        }
    }
}

TEST(YarnFile, PathFailures)
{
    QTemporaryDir dir;
    TYarnData y = SampleYarn();
    EXPECT_EQ(y.Load(dir.filePath(QStringLiteral("missing.yan"))), Status::FileNotFound);
    EXPECT_TRUE(y.plies.empty());
    // A folder exists but cannot be read as a file, so it gives CannotOpenFile rather than
    // FileNotFound.
    EXPECT_EQ(y.Load(dir.path()), Status::CannotOpenFile);
    TYarnData s = SampleYarn();
    EXPECT_EQ(s.Save(dir.filePath(QStringLiteral("no/folder/x.yan"))), Status::CannotOpenFile);
    EXPECT_EQ(s.Save(dir.path()), Status::CannotOpenFile);
    const QString path = dir.filePath(QStringLiteral("keep.yan"));
    ASSERT_EQ(s.Save(path), Status::Ok);
    TYarnData r;
    ASSERT_EQ(r.Load(path), Status::Ok);
    EXPECT_EQ(r.totalCount, 150);
}

} // namespace
} // namespace wc
