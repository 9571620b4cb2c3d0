/*
 * Checks MetaData: its quota from speed and courses per cm, a write-and-read round trip of its
 * section, reading of section versions 1 to 5, and failure on cut or damaged bytes.
 */
#include "document/metadata.h"

#include "shell/binaryio.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace wc {
namespace {

QByteArray SmallBmp()
{
    // A tiny real BMP file to store as the logo.
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST(MetaData, QuotaFromSpeedHoursEfficiencyAndWidths)
{
    MetaData m;
    m.speed = 1770;
    m.coursesPerCm = 20;
    // Matches the upload quota line for the same speed and courses per cm, 1770 x 24 x 60 x 0.85 /
    // 20 / 91.44 x 2 = 2369.29, cut to a whole number.
    EXPECT_EQ(m.ComputeQuota(), 2369);
    m.coursesPerCm = 0;
    // Zero courses per cm gives 0 instead of a division by zero.
    EXPECT_EQ(m.ComputeQuota(), 0);
}

TEST(MetaData, SectionRoundTripsWithRemarksAndLogo)
{
    MetaData m;
    m.machineName = "HKS 2";
    m.productionDate = "2026.12.13";
    m.department = "Lab";
    m.remarks = {"line one\r\nline two"};
    m.speed = 1770;
    m.testWeight = 12.345;
    m.logo = SmallBmp();
    BinaryWriter out;
    ASSERT_TRUE(m.Write(out));
    BinaryReader in(out.Buffer());
    MetaData read;
    ASSERT_TRUE(read.Read(in));
    // The reader must consume exactly what Write produced.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read, m);
}

TEST(MetaData, ReadsOlderVersions)
{
    // Each version adds fields: the three values and cutYards from version 2, remarks from 4, the
    // department from 5. Versions 1 and 2 end with 16 reserved bytes. Whatever version is read,
    // the result reports version 6.
    for (int version : {1, 2, 3, 4, 5}) {
        BinaryWriter out;
        out.I32(version);
        out.TerminatedText("M");
        out.TerminatedText("D");
        if (version > 4)
            out.TerminatedText("Dept");
        out.I32(100);
        out.F64(21);
        out.F64(8);
        out.I32(90);
        out.I32(3);
        out.I32(55);
        if (version > 1) {
            out.F64(11);
            out.F64(12);
            out.F64(13);
            out.I32(50);
        }
        if (version <= 2)
            out.Zeros(16);
        if (version > 3) {
            out.I32(2);
            out.TerminatedText("a");
            out.TerminatedText("b");
        }
        BinaryReader in(out.Buffer());
        MetaData m;
        ASSERT_TRUE(m.Read(in)) << version;
        EXPECT_TRUE(in.AtEnd()) << version;
        EXPECT_EQ(m.version, 6);
        EXPECT_EQ(m.machineName, "M");
        EXPECT_EQ(m.department, version > 4 ? "Dept" : "");
        EXPECT_EQ(m.widthCount, 3);
        EXPECT_EQ(m.cutYards, version > 1 ? 50 : 100);
        EXPECT_EQ(m.remarks.size(), version > 3 ? 2u : 0u);
    }
}

TEST(MetaData, DamagedSectionsFailWithoutHugeAllocations)
{
    MetaData m;
    m.remarks = {"x"};
    m.logo = SmallBmp();
    BinaryWriter out;
    m.Write(out);
    const QByteArray full = out.Buffer();
    // Every third prefix of the section, including the empty one, must fail.
    for (qsizetype cut = 0; cut < full.size(); cut += 3) {
        BinaryReader in(full.left(cut));
        MetaData read;
        EXPECT_FALSE(read.Read(in)) << cut;
    }
    // A logo whose header claims more bytes than remain, and one that is not a bitmap.
    for (const QByteArray &logo : {QByteArray("BM\xFF\xFF\xFF\x7F", 6), QByteArray("XX\x20\x00\x00\x00", 6)}) {
        BinaryWriter w;
        MetaData plain;
        plain.Write(w);
        QByteArray bytes = w.Buffer();
        // The last byte of a logo-less section is replaced by 1 and followed by a logo: either one
        // whose size field claims far more bytes than follow, or one without the BM mark.
        bytes.chop(1);
        bytes.append('\x01').append(logo).append(QByteArray(40, '\0'));
        BinaryReader in(bytes);
        MetaData read;
        EXPECT_FALSE(read.Read(in));
        // A failed logo read leaves the logo field empty.
        EXPECT_TRUE(read.logo.isEmpty());
    }
}

} // namespace
} // namespace wc
