/*
 * Tests the binary sections of the treatment and cost data. Sections are written with
 * BinaryWriter, read back with BinaryReader and compared, and hand-built byte sequences check how
 * older section versions, old file versions, oversized counts and truncated records are read. The
 * last test saves and loads cost files.
 */
#include "production/cost.h"
#include "production/treatment.h"

#include "shell/binaryio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(Treatment, SectionRoundTripsAndFitsTheCourseCount)
{
    TTreatment t;
    t.method = 1;
    // FitTo sets the number of course records; growing it later adds empty records and keeps the
    // existing marks.
    t.FitTo(3);
    t.courseMarks[1][6] = true;
    t.courseMarks[2][0] = true;
    BinaryWriter out;
    ASSERT_TRUE(t.Write(out));
    // Three 4-byte integers (version, method, count) and then three records of 7 mark bytes, as
    // the 7-bar loop in the next test reads them.
    EXPECT_EQ(out.Pos(), 12 + 21);
    TTreatment read;
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(read.Read(in, 102));
    EXPECT_EQ(read, t);
    read.FitTo(5);
    EXPECT_EQ(read.courseMarks.size(), 5u);
    EXPECT_EQ(read.courseMarks[4], TreatmentMarks {});
    EXPECT_TRUE(read.courseMarks[1][6]);
}

TEST(Treatment, ReadsOlderVersionsAndOldFiles)
{
    const struct
    {
        int version;
        int width;
    } cases[] = {{2, 4}, {3, 5}, {4, 7}};
    for (const auto &c : cases) {
        BinaryWriter out;
        out.I32(c.version);
        out.I32(2);
        out.I32(1);
        for (int b = 0; b < c.width; ++b)
            out.U8(1);
        BinaryReader in(out.Buffer());
        TTreatment t;
        ASSERT_TRUE(t.Read(in, 101));
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(t.method, 2);
        ASSERT_EQ(t.courseMarks.size(), 1u);
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(t.courseMarks[0][b], b < c.width) << c.version << " bar " << b;
    }
    // Version 1 holds a method and four more bytes, with no course records.
    BinaryWriter v1;
    v1.I32(1);
    v1.I32(1);
    v1.Zeros(4);
    BinaryReader in1(v1.Buffer());
    TTreatment t;
    ASSERT_TRUE(t.Read(in1, 100));
    EXPECT_TRUE(in1.AtEnd());
    EXPECT_EQ(t.method, 1);

    BinaryWriter old; // a file before version 100: method and four skipped bytes
    old.I32(7); // out of range: no treatment
    old.Zeros(4);
    BinaryReader inOld(old.Buffer());
    ASSERT_TRUE(t.Read(inOld, 50));
    EXPECT_TRUE(inOld.AtEnd());
    EXPECT_EQ(t.method, 0);
}

TEST(Treatment, HugeCountFails)
{
    BinaryWriter out;
    out.I32(4);
    out.I32(1);
    // The record count is far larger than the 14 bytes that follow, so Read must fail and leave no
    // records.
    out.I32(0x30000000);
    out.Zeros(14);
    BinaryReader in(out.Buffer());
    TTreatment t;
    EXPECT_FALSE(t.Read(in, 102));
    EXPECT_TRUE(t.courseMarks.empty());
}

TEST(Cost, SectionIs1220BytesAndRoundTrips)
{
    CostData c;
    c.exchangeRate = 1350.5;
    c.SetItemName(0, "Labour");
    c.SetItemName(7, std::string(200, 'n'));
    c.itemAmounts[3] = 99.5;
    c.treatMargin = 7;
    BinaryWriter out;
    ASSERT_TRUE(c.Write(out));
    ASSERT_EQ(out.Pos(), CostData::SectionSize);
    // The first item name starts at byte 20, after the 4-byte version and two 8-byte values.
    EXPECT_EQ(out.Buffer().mid(20, 6), QByteArray("Labour"));
    CostData read;
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read, c);
    // A 200-character name is stored as 127 characters.
    EXPECT_EQ(read.ItemName(7).size(), 127u);
}

TEST(Cost, VersionZeroAndShortRecordsKeepDefaults)
{
    const QByteArray zero(4, '\0');
    BinaryReader in0(zero);
    CostData c;
    // A nonzero value before reading checks that a version-zero section resets every field to its
    // default.
    c.capa = 5;
    ASSERT_TRUE(c.Read(in0));
    EXPECT_EQ(c, CostData {});

    CostData full;
    full.exchangeRate = 1;
    full.workDays = 2;
    full.polyLoss = 9;
    BinaryWriter out;
    full.Write(out);
    BinaryReader in(out.Buffer().left(4 + 8 + 8 + 100)); // ends inside the first item name
    ASSERT_TRUE(c.Read(in));
    EXPECT_EQ(c.exchangeRate, 1);
    EXPECT_EQ(c.workDays, 2);
    // polyLoss was cut off by the short buffer, so it keeps its default of 2 rather than the
    // written 9.
    EXPECT_EQ(c.polyLoss, 2.0);

    BinaryReader empty(QByteArray {});
    EXPECT_FALSE(c.Read(empty));
}

TEST(Cost, CostFilesSaveAndLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.cst"));
    CostData c;
    c.SetItemName(2, "Power");
    ASSERT_TRUE(SaveCostFile(path, c));
    CostData read;
    read.capa = 9;
    ASSERT_TRUE(LoadCostFile(path, &read));
    EXPECT_EQ(read, c);
    EXPECT_FALSE(LoadCostFile(dir.filePath(QStringLiteral("missing.cst")), &read));
    // A failed load also resets the target to defaults, so the earlier contents are gone.
    EXPECT_EQ(read, CostData {});
}

} // namespace
} // namespace wc
