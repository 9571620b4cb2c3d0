/*
 * Tests for stored blocks written by WriteBlock and WriteRowsBlock and read back by ReadBlock. In
 * plain modes the bytes are written as they are. kBlockNone stores and reads nothing.
 * kBlockCompressed writes a 32-bit length followed by either compressed bytes or, when they do not
 * shrink, the raw bytes. The reader must refuse lengths that do not fit, wrong expanded sizes and
 * any truncation. StoredBlockFits checks a block ahead of reading it and leaves the reader's
 * position alone.
 */
#include "imaging/compress.h"

#include "shell/binaryio.h"
#include "shell/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wc {
namespace {

// A fixed seed gives each test the same random bytes. Random data barely compresses, so the tests
// use it to reach the raw fallback.
QByteArray RandomBytes(int size, uint64_t seed)
{
    Random random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.Below(256));
    return bytes;
}

TEST(StoredBlock, PlainModesWriteTheBytesWithoutPrefix)
{
    // Any mode other than none and compressed acts as plain here, including 3 and 255.
    for (const int mode : {kBlockPlain, 3, 255}) {
        BinaryWriter out;
        ASSERT_TRUE(WriteBlock(out, "abcd", 4, mode));
        EXPECT_EQ(out.Buffer(), QByteArray("abcd"));
        BinaryReader in(out.Buffer());
        char back[4] = {};
        ASSERT_TRUE(ReadBlock(in, back, 4, mode));
        EXPECT_EQ(QByteArray(back, 4), QByteArray("abcd"));
    }
}

TEST(StoredBlock, ModeOneStoresNothing)
{
    BinaryWriter out;
    // Mode none returns false and moves neither the writer nor the reader.
    EXPECT_FALSE(WriteBlock(out, "abcd", 4, kBlockNone));
    EXPECT_EQ(out.Pos(), 0);
    const QByteArray bytes("abcd");
    BinaryReader in(bytes);
    char back[4];
    EXPECT_FALSE(ReadBlock(in, back, 4, kBlockNone));
    EXPECT_EQ(in.Pos(), 0);
}

TEST(StoredBlock, IncompressibleDataFallsBackToLengthAndRawBytes)
{
    BinaryWriter out;
    // Four bytes do not shrink, so the block is the little-endian length 4 followed by the raw
    // bytes. The stored length then equals the block size.
    ASSERT_TRUE(WriteBlock(out, "abcd", 4, kBlockCompressed));
    EXPECT_EQ(out.Buffer(),
              QByteArray("\x04\x00\x00\x00"
                         "abcd",
                         8));

    const QByteArray noise = RandomBytes(5000, 7);
    BinaryWriter big;
    ASSERT_TRUE(WriteBlock(big, noise.constData(), noise.size(), kBlockCompressed));
    // Noise is stored the same way: a length of 5000 followed by the 5000 raw bytes.
    ASSERT_EQ(big.Pos(), 4 + noise.size());
    EXPECT_EQ(big.Buffer().mid(4), noise);
    BinaryReader in(big.Buffer());
    QByteArray back(noise.size(), '\0');
    ASSERT_TRUE(ReadBlock(in, back.data(), back.size(), kBlockCompressed));
    EXPECT_EQ(back, noise);
    EXPECT_TRUE(in.AtEnd());
}

TEST(StoredBlock, CompressibleDataIsStoredShorterAndReadsBackIdentically)
{
    QByteArray data(100000, '\0');
    // Runs of 300 equal bytes, so the compressed length must come out under a quarter of the size.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i / 300) & 0x7);
    BinaryWriter out;
    ASSERT_TRUE(WriteBlock(out, data.constData(), data.size(), kBlockCompressed));
    // This trailing value shows the reader stops exactly at the block's end.
    out.I32(12345); // whatever follows the block
    BinaryReader probe(out.Buffer());
    const int32_t stored = probe.I32();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, data.size() / 4);
    EXPECT_EQ(out.Pos(), 4 + stored + 4);

    BinaryReader in(out.Buffer());
    // The check does not consume the block, because ReadBlock reads it next from the same reader.
    EXPECT_TRUE(StoredBlockFits(in, data.size(), kBlockCompressed));
    QByteArray back(data.size(), '\1');
    ASSERT_TRUE(ReadBlock(in, back.data(), back.size(), kBlockCompressed));
    EXPECT_EQ(back, data);
    EXPECT_EQ(in.I32(), 12345);
}

// Rows written one by one make the block of the padded rows as a whole, in every mode, and tell their
// progress; a stop request fails the writing.
TEST(StoredBlock, RowsWriteTheBlockOfThePaddedRows)
{
    const int rows = 300;
    // 3690 bytes are padded to 3692, the next multiple of 4. The pad bytes read back as the zeros
    // in padded.
    const int dataBytes = 3690; // 1230 pixels of three bytes; rows are padded to 3692
    const int rowBytes = 3692;
    QByteArray picture(rows * dataBytes, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i / 97) % 5);
    QByteArray padded(rows * rowBytes, '\0');
    for (int y = 0; y < rows; ++y)
        std::copy_n(picture.constData() + y * dataBytes, dataBytes, padded.data() + y * rowBytes);
    const auto row = [&](int64_t y) { return static_cast<const void *>(picture.constData() + y * dataBytes); };
    const QByteArray noise = RandomBytes(rows * dataBytes, 3);
    const auto noisyRow = [&](int64_t y) { return static_cast<const void *>(noise.constData() + y * dataBytes); };

    for (const int mode : {kBlockPlain, kBlockCompressed}) {
        SCOPED_TRACE(mode);
        std::vector<int> told;
        BinaryWriter out;
        // Progress values must never fall and must end at 100.
        ASSERT_TRUE(WriteRowsBlock(out, rows, dataBytes, rowBytes, row, mode, [&](int p) {
            told.push_back(p);
            return true;
        }));
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.back(), 100);
        if (mode == kBlockCompressed)
            EXPECT_LT(out.Pos(), padded.size() / 10);
        BinaryReader in(out.Buffer());
        QByteArray back(padded.size(), '\1');
        ASSERT_TRUE(ReadBlock(in, back.data(), back.size(), mode));
        EXPECT_EQ(back, padded);
        EXPECT_TRUE(in.AtEnd());

        // Rows that do not compress are stored raw behind their length.
        BinaryWriter raw;
        ASSERT_TRUE(WriteRowsBlock(raw, rows, dataBytes, rowBytes, noisyRow, mode));
        // Noise rows take exactly the padded size, plus the 4-byte length in compressed mode.
        EXPECT_EQ(raw.Pos(), rows * rowBytes + (mode == kBlockCompressed ? 4 : 0));

        BinaryWriter stopped;
        int calls = 0;
        // The callback refuses once progress reaches 30, and writing must stop soon after, well
        // before 40 calls.
        EXPECT_FALSE(WriteRowsBlock(stopped, rows, dataBytes, rowBytes, row, mode, [&](int p) {
            ++calls;
            return p < 30;
        }));
        EXPECT_LT(calls, 40);
    }
}

TEST(StoredBlock, AnEmptyBlockRoundTrips)
{
    for (const int mode : {kBlockPlain, kBlockCompressed}) {
        BinaryWriter out;
        // A null pointer with size 0 is allowed in both modes and reads back as an empty block.
        ASSERT_TRUE(WriteBlock(out, nullptr, 0, mode));
        BinaryReader in(out.Buffer());
        EXPECT_TRUE(ReadBlock(in, nullptr, 0, mode));
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(StoredBlock, LengthsThatCannotBelongToTheBlockFail)
{
    QByteArray zeros(64, '\0');
    struct Case
    {
        int32_t length;
        bool readerStaysUsable;
    };
    // A negative or too large length leaves no way to find what follows; an undecodable compressed
    // block is skipped whole.
    for (const Case c : {Case {-1, false}, Case {65, false}, Case {1000000, false}, Case {10, true}}) {
        BinaryWriter out;
        out.I32(c.length);
        out.Bytes(zeros.constData(), zeros.size());
        BinaryReader in(out.Buffer());
        QByteArray back(64, '\0');
        EXPECT_EQ(StoredBlockFits(in, 64, kBlockCompressed), c.readerStaysUsable);
        EXPECT_FALSE(ReadBlock(in, back.data(), 64, kBlockCompressed)) << c.length;
        EXPECT_EQ(in.Ok(), c.readerStaysUsable) << c.length;
        if (c.readerStaysUsable) {
            EXPECT_EQ(in.Pos(), 4 + c.length);
        }
    }
}

TEST(StoredBlock, ABlockThatExpandsToAnotherSizeFails)
{
    const QByteArray data(1000, 'x');
    BinaryWriter out;
    ASSERT_TRUE(WriteBlock(out, data.constData(), data.size(), kBlockCompressed));
    // A block written from 1000 bytes must fail when asked for 999, 1001 or 5000.
    for (const int size : {999, 1001, 5000}) {
        BinaryReader in(out.Buffer());
        QByteArray back(size, '\0');
        EXPECT_FALSE(ReadBlock(in, back.data(), size, kBlockCompressed)) << size;
    }
}

TEST(StoredBlock, EveryTruncationFails)
{
    const QByteArray data = RandomBytes(200, 3) + QByteArray(800, 'a');
    for (const int mode : {kBlockPlain, kBlockCompressed}) {
        BinaryWriter out;
        ASSERT_TRUE(WriteBlock(out, data.constData(), data.size(), mode));
        const QByteArray whole = out.Buffer();
        // Every cut short of the whole block fails, starting at cut 0, for both the check and the
        // read.
        for (int cut = 0; cut < whole.size(); ++cut) {
            BinaryReader in(whole.constData(), cut);
            EXPECT_FALSE(StoredBlockFits(in, data.size(), mode)) << cut;
            QByteArray back(data.size(), '\0');
            ASSERT_FALSE(ReadBlock(in, back.data(), back.size(), mode)) << "mode " << mode << " cut " << cut;
        }
    }
}

TEST(StoredBlock, FitsRefusesSizesNoCompressedLengthCanHold)
{
    const QByteArray data(100, '\0');
    BinaryWriter out;
    ASSERT_TRUE(WriteBlock(out, data.constData(), data.size(), kBlockCompressed));
    BinaryReader in(out.Buffer());
    EXPECT_TRUE(StoredBlockFits(in, 100, kBlockCompressed));
    // No 32-bit length can describe a block of 2^40 bytes.
    EXPECT_FALSE(StoredBlockFits(in, int64_t(1) << 40, kBlockCompressed));
    EXPECT_FALSE(StoredBlockFits(in, 100, kBlockNone));
    // In plain mode the check passes exactly when the size is no larger than the bytes that
    // remain.
    EXPECT_FALSE(StoredBlockFits(in, out.Pos() + 1, kBlockPlain));
    EXPECT_TRUE(StoredBlockFits(in, out.Pos(), kBlockPlain));
    EXPECT_EQ(in.Pos(), 0);
}

} // namespace
} // namespace wc
