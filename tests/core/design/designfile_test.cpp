/*
 * Tests the binary design file: the container with its version at offset 0 and the header section
 * at offset 25000, each section writer and reader on its own, whole-file round trips, the answers
 * to other versions and to damaged or cut files, saves that fail without harming the old file,
 * header previews, and yarn entries and yarn files of each entry version. SampleDesign sets a
 * value in every section, and ExpectSameDesign compares section by section so a failure names the
 * part that differs. Writing is expected to be deterministic: a design read from a file must
 * encode back to the same bytes.
 */
#include "design/designfile.h"

#include "core/design/testpicture.h"
#include "shell/binaryio.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace wc {
namespace {

// Reads four bytes at pos in host byte order; pos + 4 must lie inside bytes.
int32_t I32At(const QByteArray &bytes, qsizetype pos)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.constData() + pos, 4);
    return v;
}

using test::Picture;

// Starts from the reset design and changes values in each section, among them a second yarn with a
// 600-byte image and a 37 by 21 picture, so no section round-trips only its defaults.
DesignData SampleDesign()
{
    DesignData d;
    d.Reset(MachineDefaults {});
    d.mainData.filePath = "/home/designer/locknit.trc";
    d.mainData.fabricCode = "LK-01";
    d.document.bars[0].chain[1] = {1, 0, 1};
    d.document.bars[1].threading = {{0, 2, true, true}, {1, 1, false, false}};
    d.document.yarns.emplace_back();
    SetYarnText(d.document.yarns[1].code, "Y2");
    d.document.yarns[1].hasImage = 1;
    d.document.yarns[1].image.assign(300 * 2, 0x7F);
    d.document.yarns[1].designDpi = 160;
    d.document.yarnUses.push_back({1, 1, 2, 3, 6, 1.5, 2.5, 0.5, 1400});
    d.metaData.machineName = "M1";
    d.treatment.method = 1;
    d.treatment.FitTo(16);
    d.treatment.courseMarks[3][1] = true;
    d.guideBars.inOutDescription[1] = "full set";
    d.simulation.zoom = 2;
    d.picture = Picture(37, 21);
    d.chart.zoom = 8;
    d.cost.SetItemName(0, "Power");
    return d;
}

// Bars are compared with SameContent; the other parts with their equality operators.
void ExpectSameDesign(const DesignData &a, const DesignData &b)
{
    EXPECT_EQ(a.mainData, b.mainData);
    EXPECT_EQ(a.metaData, b.metaData);
    ASSERT_EQ(a.document.BarCount(), b.document.BarCount());
    for (int i = 0; i < a.document.BarCount(); ++i)
        EXPECT_TRUE(a.document.bars[i].SameContent(b.document.bars[i])) << "bar " << i;
    EXPECT_EQ(a.document.yarns, b.document.yarns);
    EXPECT_EQ(a.document.yarnUses, b.document.yarnUses);
    EXPECT_EQ(a.document.completeNeedles, b.document.completeNeedles);
    EXPECT_EQ(a.document.completeNeedlesAuto, b.document.completeNeedlesAuto);
    EXPECT_EQ(a.treatment, b.treatment);
    EXPECT_EQ(a.guideBars, b.guideBars);
    EXPECT_EQ(a.simulation, b.simulation);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.chart, b.chart);
    EXPECT_EQ(a.cost, b.cost);
}

TEST(DesignFile, ContainerLayout)
{
    const QByteArray bytes = EncodeDesign(SampleDesign(), 0);
    // The container starts with the file version, 102 for a current file.
    EXPECT_EQ(I32At(bytes, 0), 102);
    // Bytes 24004 to 24999 are zero padding, and the header section begins at 25000 with its own
    // version, 2.
    for (qsizetype i = 24004; i < 25000; ++i)
        ASSERT_EQ(bytes[i], '\0') << i;
    EXPECT_EQ(I32At(bytes, 25000), 2);
    // The header's first text is the file path, a terminated text.
    EXPECT_EQ(I32At(bytes, 25004), 26);
    EXPECT_EQ(bytes.mid(25008, 26), QByteArray("/home/designer/locknit.trc"));
    EXPECT_EQ(bytes[25034], '\0');
}

TEST(DesignFile, EmptyHeaderTextsTakeFiveBytes)
{
    BinaryWriter out;
    WriteHeaderSection(out, MainData {});
    // 52 bytes: 4 for the section version, four empty texts of 4 + 1 bytes each, three 32-bit
    // values and two doubles.
    EXPECT_EQ(out.Pos(), 4 + 4 * 5 + 3 * 4 + 2 * 8);
}

TEST(DesignFile, DefaultDocumentSectionByteForByte)
{
    DesignData d;
    d.Reset(MachineDefaults {});
    BinaryWriter out;
    d.document.WriteSection(out);
    // Builds by hand the bytes a reset document section must produce, value by value, so any
    // change in field order, width or default shows up as a byte difference.
    BinaryWriter expected;
    expected.I32(2);
    expected.I32(12);
    expected.I32(1);
    expected.I32(4);
    for (int i = 0; i < 5; ++i)
        expected.I32(0);
    expected.I32(0);
    expected.F64(0.0);
    expected.F64(40.0);
    expected.I32(20);
    expected.U8(0);
    expected.U8(0);
    expected.F64(0.0);
    expected.F64(0.3);
    expected.F64(0.3);
    expected.I32(0xFFFFFF);
    expected.U8(0);
    expected.U8(0);
    expected.I32(0);
    expected.I32(0);
    expected.I32(0);
    expected.I32(0); // yarn uses
    // The bar count, 2 for the default machine, followed by each bar's own bytes.
    expected.I32(2);
    d.document.bars[0].Write(expected);
    d.document.bars[1].Write(expected);
    expected.U8(1);
    EXPECT_EQ(out.Buffer(), expected.Buffer());
}

TEST(DesignFile, SaveAndOpenRoundTripInBothImageModes)
{
    QTemporaryDir dir;
    // Modes 0 and 2 are the two picture storages: 0 writes raw rows and 2 packs them.
    for (uint8_t mode : {uint8_t(0), uint8_t(2)}) {
        const QString path = dir.filePath(QStringLiteral("a%1.trc").arg(mode));
        const DesignData saved = SampleDesign();
        ASSERT_TRUE(SaveDesign(path, saved, mode));
        DesignData opened;
        opened.Reset(MachineDefaults {});
        ASSERT_EQ(OpenDesign(path, &opened, MachineDefaults {}), OpenStatus::Ok);
        ExpectSameDesign(opened, saved);
        // The opened preview must equal the one made from the saved picture.
        EXPECT_EQ(opened.preview, MakePreview(saved.picture));
        // Written again it is the same file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Re-encoding what was read must reproduce the file byte for byte, which holds only if
        // reading loses nothing and writing is deterministic.
        EXPECT_EQ(EncodeDesign(opened, mode), file.readAll());
    }
}

TEST(DesignFile, ImageSectionModesAndOlderVersions)
{
    // Five pixels of three bytes are 15 bytes a row, padded to the next multiple of 4, 16.
    const QImage picture = Picture(5, 3); // 15 bytes a row, stored as 16
    for (int version : {1, 2, 3, 4, 102}) {
        for (uint8_t mode : {uint8_t(0), uint8_t(2)}) {
            BinaryWriter out;
            // From version 4 the mode under test is written; version 3 is written raw and versions
            // 1 and 2 packed, so each version gets a storage it can be read with.
            ASSERT_TRUE(WriteImageSection(out, picture, version, version >= 4 ? mode : (version == 3 ? 0 : 2)));
            QImage read;
            BinaryReader in(out.Buffer());
            ASSERT_TRUE(ReadImageSection(in, &read, version)) << version << "/" << int(mode);
            // The reader must consume the section exactly, leaving nothing behind.
            EXPECT_TRUE(in.AtEnd());
            EXPECT_EQ(read, picture);
        }
    }
    BinaryWriter raw;
    WriteImageSection(raw, picture, 102, 0);
    // 58 bytes: a present flag, width, height, the mode byte and three 16-byte rows.
    EXPECT_EQ(raw.Pos(), 1 + 4 + 4 + 1 + 16 * 3);
    // A uniform picture compresses in mode 2.
    QImage flat(400, 300, QImage::Format_BGR888);
    flat.fill(Qt::blue);
    BinaryWriter packed;
    WriteImageSection(packed, flat, 102, 2);
    // The raw rows of 400 x 300 would take 1200 x 300 bytes; packing a single colour must come in
    // under a quarter of that.
    EXPECT_LT(packed.Pos(), 1200 * 300 / 4);
    QImage read;
    BinaryReader in(packed.Buffer());
    ASSERT_TRUE(ReadImageSection(in, &read, 102));
    EXPECT_EQ(read, flat);
    // No picture: one zero byte.
    BinaryWriter none;
    WriteImageSection(none, QImage(), 102, 0);
    EXPECT_EQ(none.Buffer(), QByteArray(1, '\0'));
}

TEST(DesignFile, DamagedImageSectionsFailCleanly)
{
    // Each case writes a present flag, the size, the mode, a block length for mode 2 and then 20
    // zero bytes, and expects the reader to fail and leave the image null.
    const struct
    {
        int32_t width, height;
        uint8_t mode;
        int32_t blockLength;
    } cases[] = {
        {-1, 5, 0, 0}, // negative size
        {100000, 100000, 0, 0}, // beyond what a design may hold
        {1000, 1000, 2, 10}, // claims a compression ratio zlib cannot reach
        {4, 4, 2, 20}, // compressed bytes that are not a zlib stream
        {4, 4, 0, 0}, // raw rows missing
    };
    for (const auto &c : cases) {
        BinaryWriter out;
        out.U8(1);
        out.I32(c.width);
        out.I32(c.height);
        out.U8(c.mode);
        // Only mode 2 has a block length before its data.
        if (c.mode == 2)
            out.I32(c.blockLength);
        out.Zeros(20);
        QImage read;
        BinaryReader in(out.Buffer());
        EXPECT_FALSE(ReadImageSection(in, &read, 102)) << c.width << "x" << c.height;
        EXPECT_TRUE(read.isNull());
    }
}

// Overwrites the first four bytes, the file version, in host order; bytes is taken by value so the
// caller's array is not changed.
QByteArray WithVersion(QByteArray bytes, int32_t version)
{
    std::memcpy(bytes.data(), &version, 4);
    return bytes;
}

TEST(DesignFile, VersionsRefusedOrReadInPart)
{
    const QByteArray bytes = EncodeDesign(SampleDesign(), 0);
    DesignData d;
    d.Reset(MachineDefaults {});
    d.mainData.fabricCode = "untouched";
    // Version 103, one above the current 102, is refused as a version error.
    EXPECT_EQ(DecodeDesign(WithVersion(bytes, 103), &d, MachineDefaults {}), OpenStatus::VersionError);
    // A current file marked as an old one does not read as one: nothing changes.
    EXPECT_EQ(DecodeDesign(WithVersion(bytes, 99), &d, MachineDefaults {}), OpenStatus::Damaged);
    // Too short to hold a version, or first bytes that no design file starts with.
    EXPECT_EQ(DecodeDesign(QByteArray("\x66\x00", 2), &d, MachineDefaults {}), OpenStatus::NotDesign);
    EXPECT_EQ(DecodeDesign(QByteArray("\x89PNG\r\n\x1a\n"), &d, MachineDefaults {}), OpenStatus::NotDesign);
    // 0 and 1000 lie outside the versions a design file starts with, so they count as no design
    // file rather than a version error.
    EXPECT_EQ(DecodeDesign(WithVersion(bytes, 0), &d, MachineDefaults {}), OpenStatus::NotDesign);
    EXPECT_EQ(DecodeDesign(WithVersion(bytes, 1000), &d, MachineDefaults {}), OpenStatus::NotDesign);
    // A newer version without a design file's container is no design file either.
    EXPECT_EQ(DecodeDesign(WithVersion(bytes, 103).left(300), &d, MachineDefaults {}), OpenStatus::NotDesign);
    // A design file that ends before its sections.
    EXPECT_EQ(DecodeDesign(bytes.left(20000), &d, MachineDefaults {}), OpenStatus::Damaged);
    // None of the failed reads above changed the open design.
    EXPECT_EQ(d.mainData.fabricCode, "untouched");

    // Version 100 ends after the picture: the chart settings in effect stay, the cost sheet is reset.
    const QByteArray v100 = WithVersion(bytes, 100);
    // Values differing from the file show which sections a version-100 read keeps and which it
    // resets.
    d.chart.zoom = 16;
    d.cost.capa = 9;
    EXPECT_EQ(DecodeDesign(v100, &d, MachineDefaults {}), OpenStatus::Ok);
    EXPECT_EQ(d.chart.zoom, 16);
    EXPECT_EQ(d.cost, CostData {});
    EXPECT_EQ(d.mainData.fabricCode, "LK-01");
    // Version 101 reads the chart but not the cost sheet.
    EXPECT_EQ(DecodeDesign(WithVersion(bytes, 101), &d, MachineDefaults {}), OpenStatus::Ok);
    // 8 is the sample's chart zoom, now read from the file.
    EXPECT_EQ(d.chart.zoom, 8);
    EXPECT_EQ(d.cost, CostData {});
}

TEST(DesignFile, TruncatedAndGarbageFilesNeverCrash)
{
    const QByteArray bytes = EncodeDesign(SampleDesign(), 2);
    // Cuts from the start of the header section to the end in steps of 97 bytes; each cut must
    // answer Damaged or Ok and leave a design that keeps the invariants checked below.
    for (qsizetype cut = 25000; cut < bytes.size(); cut += 97) {
        DesignData d;
        d.Reset(MachineDefaults {});
        const OpenStatus status = DecodeDesign(bytes.left(cut), &d, MachineDefaults {});
        EXPECT_TRUE(status == OpenStatus::Damaged || status == OpenStatus::Ok) << cut;
        EXPECT_GE(d.document.BarCount(), 1);
        EXPECT_LE(d.document.BarCount(), kMaxBars);
        EXPECT_EQ(d.mainData.bars, d.document.BarCount());
        EXPECT_FALSE(d.document.yarns.empty());
    }
    // Flipping bytes after the header gives a partial read at worst.
    for (int seed = 0; seed < 200; ++seed) {
        QByteArray damaged = bytes;
        // Multiplying by 7919 spreads the 200 positions across the bytes after 25000, and the
        // flipped bits change with seed.
        const qsizetype pos = 25000 + (seed * 7919) % (bytes.size() - 25000);
        damaged[pos] = static_cast<char>(damaged[pos] ^ (0x5A + seed));
        DesignData d;
        d.Reset(MachineDefaults {});
        // The status is not checked: any answer is allowed as long as the header stays consistent
        // with the document.
        DecodeDesign(damaged, &d, MachineDefaults {});
        EXPECT_EQ(d.mainData.bars, d.document.BarCount());
        EXPECT_LE(d.mainData.courses, kMaxCourses);
    }
}

TEST(DesignFile, HeaderBarCountFollowsTheBarListAndCoursesAreBounded)
{
    DesignData saved = SampleDesign();
    saved.mainData.bars = 5; // disagrees with the two bars of the document
    saved.mainData.courses = 900000;
    DesignData d;
    d.Reset(MachineDefaults {});
    ASSERT_EQ(DecodeDesign(EncodeDesign(saved, 0), &d, MachineDefaults {}), OpenStatus::Ok);
    // The header's bar count is taken from the bar list read, not from the stored value 5.
    EXPECT_EQ(d.mainData.bars, 2);
    // 900000 courses are cut to kMaxCourses, and each bar's chain is sized to match.
    EXPECT_EQ(d.mainData.courses, kMaxCourses);
    EXPECT_EQ(d.document.bars[0].chain.size(), size_t(kMaxCourses));
}

TEST(DesignFile, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    // A name so long that the temporary file beside it cannot be made: the save must fail.
    const QString path = dir.filePath(QString(250, QLatin1Char('k')) + QStringLiteral(".trc"));
    const QByteArray before("an older design");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // The save must report failure, and the check below shows the existing file still holds its
    // old bytes.
    EXPECT_FALSE(SaveDesign(path, SampleDesign(), 0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // A missing folder also makes the save fail.
    EXPECT_FALSE(SaveDesign(dir.filePath(QStringLiteral("missing/x.trc")), SampleDesign(), 0));
}

TEST(DesignFile, HeaderPreviewWithoutTouchingTheDesign)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.trc"));
    const DesignData d = SampleDesign();
    ASSERT_TRUE(SaveDesign(path, d, 2));
    QImage preview;
    MainData header;
    // Only the preview and the header are read; the header must equal the one saved.
    ASSERT_TRUE(ReadHeaderPreview(path, &preview, &header, MachineDefaults {}));
    EXPECT_EQ(preview, MakePreview(d.picture));
    EXPECT_EQ(header, d.mainData);
    // A file that does not exist gives false.
    EXPECT_FALSE(
        ReadHeaderPreview(dir.filePath(QStringLiteral("none.trc")), &preview, &header, MachineDefaults {}));
}

TEST(DesignFile, PreviewIsANearestPixelStretch)
{
    QImage picture(160, 200, QImage::Format_BGR888);
    picture.fill(Qt::black);
    for (int y = 0; y < 200; ++y)
        picture.setPixelColor(2, y, Qt::red); // column 2 of 160 lands on preview column 1
    const QImage preview = MakePreview(picture);
    // Here the preview is half the picture each way, so preview column x samples picture column 2x
    // and column 0 stays black.
    EXPECT_EQ(preview.size(), QSize(80, 100));
    EXPECT_EQ(preview.pixelColor(1, 50), QColor(Qt::red));
    EXPECT_EQ(preview.pixelColor(0, 50), QColor(Qt::black));
    // A null picture gives a white preview.
    EXPECT_EQ(MakePreview(QImage()).pixelColor(10, 10), QColor(Qt::white));
}

// Yarn entries of every older version.
TEST(YarnEntry, OlderVersionsAndTheFiveByteRow)
{
    // Writes entry versions 1 to 4 by hand, adding each field only from the version that has it,
    // so each version gate of the reader is checked.
    for (int e = 1; e <= 4; ++e) {
        BinaryWriter out;
        out.I32(e);
        if (e > 1) {
            out.CountedText("spec");
            out.CountedText("code");
        }
        out.CountedText("x1");
        out.CountedText("maker");
        out.CountedText("x2");
        out.I32(5);
        if (e > 1)
            out.F64(3.5);
        out.F64(70);
        out.I32(24);
        out.U8(1);
        out.U8(2);
        out.F64(0.1);
        out.F64(0.2);
        out.F64(0.4);
        out.I32(0x0000FF);
        // This byte is the material for versions below 4; from version 4 the later copy wins, 4 in
        // place of 1.
        out.U8(1);
        out.U8(1); // has an image
        out.I32(300);
        // 300 image bytes, which the reader reports as an image 1 wide.
        out.Zeros(300);
        out.F64(0.12);
        if (e > 3) {
            out.I16(160);
            out.U8(3);
            out.U8(4); // material copy
            out.U8(5); // the unit once more: this one counts
        }
        if (e > 2) {
            out.CountedText("mat");
            out.CountedText("prop");
        }
        Yarn yarn;
        // A stale spec shows that a version-1 read clears a field the version lacks rather than
        // keeping the old value.
        SetYarnText(yarn.spec, "stale");
        BinaryReader in(out.Buffer());
        ASSERT_TRUE(ReadYarnEntry(in, yarn)) << e;
        EXPECT_TRUE(in.AtEnd()) << e;
        EXPECT_EQ(YarnText(yarn.spec), e > 1 ? "spec" : "") << e;
        EXPECT_EQ(YarnText(yarn.maker), "maker");
        EXPECT_EQ(yarn.extraValue, e > 1 ? 3.5 : 0.0);
        EXPECT_EQ(yarn.count, 70);
        EXPECT_EQ(yarn.material, e > 3 ? 4 : 1);
        EXPECT_EQ(yarn.designUnit, e > 3 ? 5 : 0);
        EXPECT_EQ(yarn.designDpi, e > 3 ? 160 : 0);
        EXPECT_EQ(yarn.designDiameter, 0.12);
        EXPECT_EQ(yarn.ImageWidth(), 1);
        EXPECT_EQ(yarn.materialText, e > 2 ? "mat" : "");
    }
    // Entry version 0: nothing more is read and the yarn keeps its defaults.
    BinaryWriter zero;
    zero.I32(0);
    Yarn yarn;
    BinaryReader in(zero.Buffer());
    ASSERT_TRUE(ReadYarnEntry(in, yarn));
    // With entry version 0 the read succeeds and the yarn stays default.
    EXPECT_EQ(yarn, Yarn {});
}

TEST(YarnEntry, DamagedImagesAndTextsFail)
{
    Yarn yarn;
    yarn.hasImage = 1;
    yarn.image.assign(600, 1);
    BinaryWriter out;
    WriteYarnEntry(out, yarn);
    const QByteArray full = out.Buffer();
    // Each prefix at 5-byte steps, short of the whole entry, must fail.
    for (qsizetype cut = 0; cut < full.size(); cut += 5) {
        Yarn read;
        BinaryReader in(full.left(cut));
        EXPECT_FALSE(ReadYarnEntry(in, read)) << cut;
    }
    QByteArray badSize = full;
    // Counted back from the end: two empty counted texts of 4 bytes each, 13 bytes (the 8-byte
    // diameter, the 2-byte dpi and three single bytes), the 600 image bytes, then the 4-byte image
    // size.
    const qsizetype imageSizeAt = full.size() - 4 - 4 - 13 - 600 - 4;
    ASSERT_EQ(I32At(badSize, imageSizeAt), 600);
    const int32_t odd = 599;
    std::memcpy(badSize.data() + imageSizeAt, &odd, 4);
    Yarn read;
    BinaryReader in(badSize);
    // With 599 stated but 600 bytes present the read fails.
    EXPECT_FALSE(ReadYarnEntry(in, read));
}

TEST(YarnFile, SaveAndLoad)
{
    QTemporaryDir dir;
    Yarn yarn;
    SetYarnText(yarn.code, "Y-40");
    yarn.color = 0x00FF00;
    const QString path = dir.filePath(QStringLiteral("green.yn"));
    ASSERT_TRUE(SaveYarnFile(path, yarn));
    Yarn read;
    // A saved yarn loads back equal.
    ASSERT_TRUE(LoadYarnFile(path, &read));
    EXPECT_EQ(read, yarn);
    Yarn untouched;
    untouched.count = 99;
    // A missing file returns false and leaves the target as it was, count 99.
    EXPECT_FALSE(LoadYarnFile(dir.filePath(QStringLiteral("none.yn")), &untouched));
    EXPECT_EQ(untouched.count, 99);
    // A yarn no design may hold (a count of 0) is not loaded.
    yarn.count = 0;
    ASSERT_TRUE(SaveYarnFile(path, yarn));
    EXPECT_FALSE(LoadYarnFile(path, &untouched));
    EXPECT_EQ(untouched.count, 99);
}

TEST(DocumentSection, VersionOneAndMissingYarns)
{
    // Version 1 carries a complete-needle count but no auto flag, so completeNeedlesAuto reads as
    // 0.
    BinaryWriter out;
    out.I32(1);
    out.I32(24);
    out.I32(0); // no yarns
    out.I32(0);
    out.I32(0); // no bars
    TexLayer doc;
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(doc.ReadSection(in, 102));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(doc.completeNeedles, 24);
    EXPECT_EQ(doc.completeNeedlesAuto, 0);
    EXPECT_EQ(doc.yarns.size(), 1u); // yarn index 0 always exists

    // A version-2 section whose bar list cannot be read from these bytes must fail and leave the
    // bar list empty.
    BinaryWriter tooMany;
    tooMany.I32(2);
    tooMany.I32(12);
    tooMany.I32(0);
    tooMany.I32(0);
    tooMany.I32(8);
    tooMany.Zeros(64);
    BinaryReader in2(tooMany.Buffer());
    EXPECT_FALSE(doc.ReadSection(in2, 102));
    EXPECT_TRUE(doc.bars.empty());
}

} // namespace
} // namespace wc
