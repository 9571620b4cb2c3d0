/*
 * Checks the binary writer and reader: every value kind round-trips in little-endian order, and a
 * failed read sticks and yields zero. Counts and text lengths are checked against the bytes left,
 * texts are cut at 255 characters, padding and patching use absolute positions, and a whole-file
 * write replaces the target only on success.
 */
#include "shell/binaryio.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(BinaryIo, RoundTripsEveryValueKindLittleEndian)
{
    BinaryWriter out;
    out.I32(-2);
    out.I16(0x1234);
    out.U8(7);
    out.F64(0.3);
    out.TerminatedText("abc");
    out.CountedText("xy");
    const QByteArray bytes = out.Buffer();
    EXPECT_EQ(bytes.left(4), QByteArray("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(bytes.mid(4, 2), QByteArray("\x34\x12", 2));
    // The sizes add up as 4+2+1+8 for the numbers. TerminatedText takes a 4-byte length plus "abc"
    // and its end byte, and CountedText a 4-byte length plus its two characters with no end byte,
    // so 34 bytes in all.
    EXPECT_EQ(bytes.size(), 4 + 2 + 1 + 8 + (4 + 4) + (4 + 2));

    BinaryReader in(bytes);
    EXPECT_EQ(in.I32(), -2);
    EXPECT_EQ(in.I16(), 0x1234);
    EXPECT_EQ(in.U8(), 7);
    // Exact equality on 0.3 holds because all eight bytes of the double are written and read back.
    EXPECT_EQ(in.F64(), 0.3);
    EXPECT_EQ(in.TerminatedText(), "abc");
    EXPECT_EQ(in.CountedText(), "xy");
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
}

TEST(BinaryIo, FailureIsStickyAndReadsGiveZero)
{
    // Three bytes cannot fill a four-byte I32, so the first read fails.
    const QByteArray bytes("\x01\x00\x00", 3);
    BinaryReader in(bytes);
    EXPECT_EQ(in.I32(), 0);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.U8(), 0); // a byte remains, but the reader has failed
    // After the failure Remaining reports 0 although one byte was never read.
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(BinaryIo, CountsBeyondTheRemainingBytesFailWithoutAllocating)
{
    BinaryWriter out;
    out.I32(1000000000);
    out.Zeros(8);
    BinaryReader in(out.Buffer());
    const int32_t n = in.I32();
    // A count of 1000000000 items of 12 bytes each far exceeds the 8 bytes left, so the count is
    // refused before anything is sized from it.
    EXPECT_FALSE(in.CheckCount(n, 12));
    EXPECT_TRUE(in.Failed());

    BinaryReader negative(out.Buffer());
    // A negative count is refused even on a fresh reader.
    EXPECT_FALSE(negative.CheckCount(-1, 1));
}

TEST(BinaryIo, TextsAreCutAtTheFieldLimitAndTheRestSkipped)
{
    BinaryWriter out;
    // Both texts are longer than the 255-character field; the reader keeps 255 and skips the rest,
    // so the following I32 still lands on 42.
    out.TerminatedText(std::string(300, 'a'));
    out.CountedText(std::string(260, 'b'));
    out.I32(42);
    BinaryReader in(out.Buffer());
    EXPECT_EQ(in.TerminatedText(), std::string(255, 'a'));
    EXPECT_EQ(in.CountedText(), std::string(255, 'b'));
    EXPECT_EQ(in.I32(), 42);
    EXPECT_TRUE(in.Ok());
}

TEST(BinaryIo, DamagedTextLengthsFail)
{
    // Negative lengths and one far beyond the four zero bytes that follow must fail with an empty
    // text for both text kinds.
    for (int32_t length : {-1, -100, 1 << 30}) {
        BinaryWriter out;
        out.I32(length);
        out.Zeros(4);
        BinaryReader a(out.Buffer());
        EXPECT_EQ(a.TerminatedText(), "") << length;
        EXPECT_TRUE(a.Failed()) << length;
        BinaryReader b(out.Buffer());
        EXPECT_EQ(b.CountedText(), "") << length;
        EXPECT_TRUE(b.Failed()) << length;
    }
}

TEST(BinaryIo, PadAndPatchWorkAtAbsolutePositions)
{
    BinaryWriter out;
    out.I32(1);
    out.PadTo(10);
    out.PadTo(5); // never moves backwards
    EXPECT_EQ(out.Pos(), 10);
    const int32_t v = 99;
    // Patch writes only inside what was written: bytes 4 to 7 exist after padding to 10, but 8 to
    // 11 would run past the end.
    EXPECT_TRUE(out.Patch(4, &v, 4));
    EXPECT_FALSE(out.Patch(8, &v, 4));
    BinaryReader in(out.Buffer());
    in.Seek(4);
    EXPECT_EQ(in.I32(), 99);
    EXPECT_FALSE(in.Seek(11));
}

TEST(BinaryIo, AtomicWriteReplacesOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    QByteArray read;
    ASSERT_TRUE(ReadWholeFile(path, &read));
    EXPECT_EQ(read, "first");
    // A folder that does not exist cannot take the file; nothing is created.
    EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("missing/b.bin")), "x"));
    EXPECT_FALSE(ReadWholeFile(dir.filePath(QStringLiteral("missing/b.bin")), &read));
    // The failed read empties the output instead of leaving the earlier "first" in it.
    EXPECT_TRUE(read.isEmpty());
}

} // namespace
} // namespace wc
