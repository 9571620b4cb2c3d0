/*
 * Tests how TLumoraBitmap loads picture files written by Qt's image writer, how it saves BMP and
 * JPEG files, and how it stores its pixels as blocks inside a larger binary stream. Deep formats
 * load as 24-bit BGR, and low-depth and palette pictures load as 8-bit with a palette of at most
 * 250 colours. Files that cannot be read and failed saves leave neither a picture nor a
 * half-written file. Block tests write with BinaryWriter, read back through BinaryReader in plain
 * and compressed modes, and require every mismatched, truncated or random input to fail before the
 * target picture changes.
 */
#include "imaging/lmmemory.h"

#include "imaging/compress.h"
#include "shell/binaryio.h"
#include "shell/random.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

namespace wc {
namespace {

// Each test gets its own temporary directory, which QTemporaryDir removes when the fixture is
// destroyed.
class BitmapFiles : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // With no format, QImageWriter picks one from the file suffix; quality is only set when given.
    // The path is returned even when writing failed, and the failure shows up as a test error.
    QString Write(const QImage &image, const QString &name, const char *format = nullptr, int quality = -1) const
    {
        QImageWriter writer(Path(name), format ? QByteArray(format) : QByteArray());
        if (quality >= 0)
            writer.setQuality(quality);
        EXPECT_TRUE(writer.write(image)) << name.toStdString() << ": " << writer.errorString().toStdString();
        return Path(name);
    }

    QString WriteBytes(const QByteArray &bytes, const QString &name) const
    {
        // Writes bytes as they are, for hand-built or deliberately broken files; the file is
        // closed when QFile goes out of scope.
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }

    QTemporaryDir m_dir;
};

QImage ColourPicture(QImage::Format format, int width = 7, int height = 5)
{
    // Pixel (x, y) is (30x, 40y, 200 − 10x). In the default 7 × 5 picture, (0, 0) is (0, 0, 200)
    // and (6, 4) is (180, 160, 140), as the loading tests expect.
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, 200 - x * 10));
    }
    return image;
}

uint32_t PaletteColourAt(const TLumoraBitmap &bitmap, int x, int y)
{
    RgbQuad entry;
    // In an 8-bit bitmap the pixel value is a palette index; GetColors looks up that one entry.
    EXPECT_TRUE(bitmap.GetColors(int(bitmap.PixelAt(x, y)), 1, &entry));
    return ColourValue(entry.red, entry.green, entry.blue);
}

int UsedColours(const TLumoraBitmap &bitmap)
{
    // Counts distinct pixel values, which for an 8-bit bitmap are the palette indexes in use.
    std::set<uint32_t> used;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x)
            used.insert(bitmap.PixelAt(x, y));
    }
    return int(used.size());
}

// A 2 × 2 Windows bitmap of 4 bits per pixel: top row indexes 3, 4; bottom row 1, 2.
QByteArray FourBitBmp()
{
    BinaryWriter out;
    out.Bytes("BM", 2);
    // File size is 118 bytes of headers and palette plus 8 bytes of pixels. The 118 is 14
    // file-header bytes, 40 info-header bytes and 16 four-byte palette entries.
    out.I32(118 + 8);
    out.I32(0);
    out.I32(118);
    out.I32(40);
    // Width 2 and a positive height 2, so rows are stored bottom row first.
    out.I32(2);
    out.I32(2);
    out.I16(1);
    out.I16(4);
    out.I32(0);
    // No compression and 8 bytes of pixels: each 2-pixel row takes one byte and is padded to four.
    out.I32(8);
    out.I32(0);
    out.I32(0);
    out.I32(16);
    out.I32(0);
    // Entries are stored blue, green, red, reserved. Entry i is blue 10i, green 5i, red 255 − 10i,
    // so index 3 reads as (225, 15, 30).
    for (int i = 0; i < 16; ++i) {
        out.U8(uint8_t(i * 10));
        out.U8(uint8_t(i * 5));
        out.U8(uint8_t(255 - i * 10));
        out.U8(0);
    }
    // The first byte 0x12 holds the left pixel in its high nibble: the bottom row is index 1 then
    // 2, and the top row is index 3 then 4.
    out.I32(0x12); // bottom row first
    out.I32(0x34);
    return out.Buffer();
}

TEST_F(BitmapFiles, DeepPicturesLoadAs24BitsTopRowFirst)
{
    struct Case
    {
        QString name;
        QImage::Format format;
        const char *fileFormat;
    };
    const Case cases[] = {
        {"rgb.bmp", QImage::Format_RGB32, "bmp"},    {"rgb.png", QImage::Format_RGB888, "png"},
        {"rgb.tif", QImage::Format_RGB32, "tiff"},   {"rgba.png", QImage::Format_ARGB32, "png"},
        {"rgb48.png", QImage::Format_RGBX64, "png"},
    };
    for (const Case &c : cases) {
        QImage source = ColourPicture(c.format);
        if (c.format == QImage::Format_ARGB32)
            source.setPixel(1, 1, qRgba(30, 40, 190, 128)); // half transparent: the colour is kept
        TLumoraBitmap bitmap;
        // Each source format, including 16-bit channels and alpha, must come out as 24-bit BGR
        // with the same 8-bit colours.
        ASSERT_TRUE(bitmap.LoadFromFile(Write(source, c.name, c.fileFormat))) << c.name.toStdString();
        EXPECT_EQ(bitmap.BitsPerPixel(), 24) << c.name.toStdString();
        EXPECT_EQ(bitmap.Image().format(), QImage::Format_BGR888);
        ASSERT_EQ(bitmap.Width(), 7);
        ASSERT_EQ(bitmap.Height(), 5);
        EXPECT_EQ(bitmap.PixelAt(0, 0), ColourValue(0, 0, 200)) << c.name.toStdString();
        EXPECT_EQ(bitmap.PixelAt(6, 4), ColourValue(180, 160, 140)) << c.name.toStdString();
        EXPECT_EQ(bitmap.PixelAt(1, 1), ColourValue(30, 40, 190)) << c.name.toStdString();
    }
}

TEST_F(BitmapFiles, JpegLoadsAs24BitsAndGreyJpegAs8Bits)
{
    QImage colour(16, 16, QImage::Format_RGB32);
    colour.fill(qRgb(200, 40, 40));
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(Write(colour, "colour.jpg", "jpeg", 95)));
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    const uint32_t pixel = bitmap.PixelAt(8, 8);
    // JPEG is lossy, so channels are compared within a tolerance; the low byte is red and bits
    // 16–23 are blue.
    EXPECT_NEAR(int(pixel & 0xFF), 200, 6);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 40, 6);

    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(120);
    ASSERT_TRUE(bitmap.LoadFromFile(Write(grey, "grey.jpg", "jpeg", 95)));
    EXPECT_EQ(bitmap.BitsPerPixel(), 8);
    // The grey level is read through the palette, because a grey JPEG loads as 8 bits.
    EXPECT_NEAR(int(PaletteColourAt(bitmap, 3, 3) & 0xFF), 120, 3);
}

TEST_F(BitmapFiles, OneAndFourBitPicturesLoadAs8Bits)
{
    QImage mono(10, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(10, 20, 30), qRgb(250, 240, 230)});
    mono.fill(0);
    mono.setPixel(9, 2, 1);
    for (const auto &[name, format] :
         {std::pair {QString("mono.png"), "png"}, std::pair {QString("mono.bmp"), "bmp"}}) {
        TLumoraBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFromFile(Write(mono, name, format))) << name.toStdString();
        EXPECT_EQ(bitmap.BitsPerPixel(), 8) << name.toStdString();
        // A two-colour picture keeps its own colours in the palette, from PNG and BMP alike.
        EXPECT_EQ(PaletteColourAt(bitmap, 9, 2), ColourValue(250, 240, 230)) << name.toStdString();
        EXPECT_EQ(PaletteColourAt(bitmap, 0, 0), ColourValue(10, 20, 30)) << name.toStdString();
    }
    // A bilevel TIFF keeps no colours of its own: black and white.
    TLumoraBitmap bilevel;
    ASSERT_TRUE(bilevel.LoadFromFile(Write(mono, "mono.tif", "tiff")));
    EXPECT_EQ(bilevel.BitsPerPixel(), 8);
    EXPECT_NE(PaletteColourAt(bilevel, 9, 2), PaletteColourAt(bilevel, 0, 0));

    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(WriteBytes(FourBitBmp(), "four.bmp")));
    ASSERT_EQ(bitmap.BitsPerPixel(), 8);
    // Expected colours come from FourBitBmp's palette, e.g. index 3 gives (225, 15, 30) and index
    // 1 gives (245, 5, 10).
    EXPECT_EQ(PaletteColourAt(bitmap, 0, 0), ColourValue(225, 15, 30));
    EXPECT_EQ(PaletteColourAt(bitmap, 1, 0), ColourValue(215, 20, 40));
    EXPECT_EQ(PaletteColourAt(bitmap, 0, 1), ColourValue(245, 5, 10));
    EXPECT_EQ(PaletteColourAt(bitmap, 1, 1), ColourValue(235, 10, 20));
}

TEST_F(BitmapFiles, FullPalettesAreReducedTo250ColoursWithoutDithering)
{
    QImage indexed(256, 4, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, (i * 7) & 0xFF, 255 - i));
    indexed.setColorTable(table);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 256; ++x)
            indexed.setPixel(x, y, uint(x));
    }
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(Write(indexed, "full.png", "png")));
    ASSERT_EQ(bitmap.BitsPerPixel(), 8);
    // 256 colours are reduced to at most 250 used indexes; the bounds leave room for colours the
    // reduction may merge.
    EXPECT_LE(UsedColours(bitmap), 250);
    EXPECT_GE(UsedColours(bitmap), 240);
    std::array<RgbQuad, 6> tail {};
    // Palette entries 250–255 stay all zero.
    ASSERT_TRUE(bitmap.GetColors(250, 6, tail.data()));
    for (const RgbQuad &entry : tail)
        EXPECT_EQ(entry, RgbQuad {});
    // No dithering: every column maps to one colour in every row.
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(bitmap.PixelAt(x, 0), bitmap.PixelAt(x, 3));

    // A picture that uses few colours keeps exactly those.
    QImage few(5, 1, QImage::Format_Indexed8);
    few.setColorTable(table);
    for (int x = 0; x < 5; ++x)
        few.setPixel(x, 0, uint(x * 50));
    // Five used colours fit, so each keeps its exact palette colour, e.g. x = 1 gives (50, 94,
    // 205).
    ASSERT_TRUE(bitmap.LoadFromFile(Write(few, "few.png", "png")));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(PaletteColourAt(bitmap, x, 0),
                  ColourValue(uchar(x * 50), uchar((x * 50 * 7) & 0xFF), uchar(255 - x * 50)));
}

TEST_F(BitmapFiles, FilesThatCannotBeReadLeaveNoPicture)
{
    // A fixed seed gives the same garbage on every run.
    Random random(5);
    QByteArray garbage(3000, '\0');
    for (char &c : garbage)
        c = char(random.Below(256));
    QByteArray truncatedPng;
    {
        QImage source = ColourPicture(QImage::Format_RGB32, 64, 64);
        Write(source, "whole.png", "png");
        ASSERT_TRUE(ReadWholeFile(Path("whole.png"), &truncatedPng));
        // Only the first 40 bytes of a valid PNG remain.
        truncatedPng.truncate(40);
    }
    for (const QString &path :
         {WriteBytes(garbage, "garbage.bmp"), WriteBytes(QByteArray(), "empty.png"),
          WriteBytes(truncatedPng, "cut.png"), WriteBytes(FourBitBmp().left(60), "cut.bmp"), Path("missing.png")}) {
        TLumoraBitmap bitmap;
        // The bitmap already holds a picture, so the test also shows that a failed load discards
        // it instead of keeping the old one.
        ASSERT_TRUE(bitmap.Create(3, 3, {}, 24));
        EXPECT_FALSE(bitmap.LoadFromFile(path)) << path.toStdString();
        EXPECT_FALSE(bitmap.Allocated());
    }
}

TEST_F(BitmapFiles, SaveBmpWritesThePicturesOwnDepth)
{
    std::array<RgbQuad, 256> palette {};
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = {uint8_t(i), uint8_t(i / 3), uint8_t(255 - i), 0};
    for (const int bits : {24, 8, 1}) {
        TLumoraBitmap bitmap;
        ASSERT_TRUE(
            bitmap.Create(9, 3, bits == 8 ? std::span<const RgbQuad>(palette) : std::span<const RgbQuad>(), bits));
        // FillRect's right and bottom edges are exclusive, so row 1, columns 2–8 are filled: (5,
        // 1) lies inside and (1, 1) outside.
        bitmap.FillRect(bits == 8 ? kPaletteIndexFlag | 77 : ColourValue(255, 255, 255), 2, 1, 9, 2);
        const QString path = Path(QString("depth%1.bmp").arg(bits));
        ASSERT_TRUE(bitmap.SaveBmp(path));
        QByteArray bytes;
        ASSERT_TRUE(ReadWholeFile(path, &bytes));
        ASSERT_GT(bytes.size(), 30);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        // Byte 28 of a BMP is the info header's bits-per-pixel field: 14 file-header bytes plus 14
        // into the info header.
        EXPECT_EQ(int(uint8_t(bytes[28])), bits);

        TLumoraBitmap back;
        ASSERT_TRUE(back.LoadFromFile(path));
        const uint32_t expectedInside = bits == 8
            ? ColourValue(palette[77].red, palette[77].green, palette[77].blue)
            : ColourValue(255, 255, 255);
        const auto colourAt = [&](int x, int y) {
            // 8-bit and 1-bit files load as 8-bit palette pictures, so their colour is read
            // through the palette.
            return back.BitsPerPixel() == 8 ? PaletteColourAt(back, x, y) : back.PixelAt(x, y);
        };
        EXPECT_EQ(colourAt(5, 1), expectedInside) << bits;
        EXPECT_NE(colourAt(1, 1), expectedInside) << bits;
    }
}

TEST_F(BitmapFiles, SaveJpegWritesAJpegAndSavesNeverLeaveHalfFiles)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(20, 10, {}, 24));
    bitmap.Fill(ColourValue(30, 160, 90));
    const QString path = Path("shot.jpg");
    ASSERT_TRUE(bitmap.SaveJpeg(path));
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    // FF D8 is the JPEG start-of-image marker.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xD8", 2));
    TLumoraBitmap back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.BitsPerPixel(), 24);
    // The middle byte is green; the tolerance allows for JPEG loss.
    EXPECT_NEAR(int((back.PixelAt(10, 5) >> 8) & 0xFF), 160, 3);

    EXPECT_FALSE(bitmap.SaveBmp(Path("no/such/folder/x.bmp")));
    TLumoraBitmap empty;
    WriteBytes("old", "keep.bmp");
    // Saving a bitmap with no picture fails, and the file already at that path keeps its old
    // bytes.
    EXPECT_FALSE(empty.SaveBmp(Path("keep.bmp")));
    ASSERT_TRUE(ReadWholeFile(Path("keep.bmp"), &bytes));
    EXPECT_EQ(bytes, QByteArray("old"));
}

// --- Stored blocks --------------------------------------------------------------------------------

void FillNoise(TLumoraBitmap &bitmap, uint64_t seed)
{
    // Only the ceil(width × bits / 8) bytes of each row that hold pixels are filled; row padding
    // is left alone.
    Random random(seed);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uchar *row = bitmap.Image().scanLine(y);
        for (int64_t i = 0; i < (int64_t(bitmap.Width()) * bitmap.BitsPerPixel() + 7) / 8; ++i)
            row[i] = uchar(random.Below(256));
    }
}

bool SamePixels(const TLumoraBitmap &a, const TLumoraBitmap &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitsPerPixel() != b.BitsPerPixel())
        return false;
    // Rows are compared over their pixel bytes only, so differences in the padding do not count.
    const size_t bytes = size_t((int64_t(a.Width()) * a.BitsPerPixel() + 7) / 8);
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Image().constScanLine(y), b.Image().constScanLine(y), bytes) != 0)
            return false;
    }
    return true;
}

TEST(BitmapBlock, TheDesignFilePreviewIs24000BytesFromByte4)
{
    TLumoraBitmap preview;
    ASSERT_TRUE(preview.Create(80, 100, {}, 24));
    FillNoise(preview, 11);
    BinaryWriter out;
    out.I32(102);
    ASSERT_TRUE(preview.WriteToFile(out, kBlockPlain));
    // 80 pixels × 3 bytes = 240 bytes per row, already a multiple of four, times 100 rows = 24000
    // bytes after the four bytes written first.
    ASSERT_EQ(out.Pos(), 4 + 24000);
    const QByteArray bytes = out.Buffer();
    const uchar *top = preview.Image().constScanLine(0);
    // The block starts with the top row as it lies in the image, with no header of its own.
    EXPECT_EQ(bytes.mid(4, 240), QByteArray(reinterpret_cast<const char *>(top), 240));
    EXPECT_EQ(bytes.mid(4 + 240 * 99, 3),
              QByteArray(reinterpret_cast<const char *>(preview.Image().constScanLine(99)), 3));

    BinaryReader in(bytes);
    in.Skip(4);
    TLumoraBitmap back;
    ASSERT_TRUE(back.Create(80, 100, {}, 24));
    ASSERT_TRUE(back.ReadFromFile(in, kBlockPlain));
    EXPECT_TRUE(SamePixels(back, preview));
    EXPECT_TRUE(in.AtEnd());
}

TEST(BitmapBlock, RowsArePaddedWithZerosToBytesPerLine)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, {}, 24));
    bitmap.Fill(ColourValue(1, 2, 3));
    std::memset(bitmap.Image().scanLine(0) + 9, 0xAB, 3); // whatever lies in the padding stays out
    BinaryWriter out;
    ASSERT_TRUE(bitmap.WriteToFile(out, kBlockPlain));
    // ColourValue(1, 2, 3) is stored as bytes 3, 2, 1. Three pixels take 9 bytes, padded with
    // zeros to 12, giving 24 bytes for two rows.
    EXPECT_EQ(out.Buffer(), QByteArray("\3\2\1\3\2\1\3\2\1\0\0\0\3\2\1\3\2\1\3\2\1\0\0\0", 24));
}

TEST(BitmapBlock, EveryDepthRoundTripsInModes0And2)
{
    struct Case
    {
        int bits;
        int width;
        bool noise;
    };
    for (const Case c : {Case {24, 37, true}, Case {24, 64, false}, Case {8, 13, true}, Case {8, 200, false},
                         Case {1, 45, true}, Case {1, 300, false}}) {
        for (const int mode : {kBlockPlain, kBlockCompressed}) {
            TLumoraBitmap bitmap;
            ASSERT_TRUE(bitmap.Create(c.width, 21, {}, c.bits));
            if (c.noise)
                FillNoise(bitmap, uint64_t(c.width));
            else
                bitmap.FillRect(kPaletteIndexFlag | 1, 3, 4, c.width / 2, 15);
            BinaryWriter out;
            ASSERT_TRUE(bitmap.WriteBlock(out, mode));
            // Plain mode writes exactly BlockSize bytes. Compressed mode may write up to four
            // more, and filled pictures must come out strictly smaller.
            const int64_t expected = bitmap.BlockSize() + (mode == kBlockCompressed ? 4 : 0);
            if (mode == kBlockPlain)
                EXPECT_EQ(out.Pos(), expected) << c.bits << " bits, mode " << mode;
            else if (c.noise)
                EXPECT_LE(out.Pos(), expected) << c.bits << " bits, mode " << mode;
            else
                EXPECT_LT(out.Pos(), expected) << c.bits << " bits, mode " << mode;

            BinaryReader in(out.Buffer());
            // The check leaves the reader where it was: ReadBlock then reads the same block from
            // the start.
            EXPECT_TRUE(TLumoraBitmap::StoredBlockFitsPicture(in, c.width, 21, c.bits, mode));
            TLumoraBitmap back;
            ASSERT_TRUE(back.Create(c.width, 21, {}, c.bits));
            ASSERT_TRUE(back.ReadBlock(in, mode)) << c.bits << " bits, mode " << mode;
            EXPECT_TRUE(SamePixels(back, bitmap)) << c.bits << " bits, mode " << mode;
            EXPECT_TRUE(in.AtEnd());
        }
    }
}

TEST(BitmapBlock, ModeOneAndMissingPicturesFail)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 4, {}, 24));
    BinaryWriter out;
    EXPECT_FALSE(bitmap.WriteToFile(out, kBlockNone));
    EXPECT_EQ(out.Pos(), 0);
    TLumoraBitmap empty;
    EXPECT_FALSE(empty.WriteToFile(out, kBlockPlain));
    const QByteArray zeros(1000, '\0');
    BinaryReader in(zeros);
    EXPECT_FALSE(empty.ReadFromFile(in, kBlockPlain));
    EXPECT_FALSE(bitmap.ReadFromFile(in, kBlockNone));
}

TEST(BitmapBlock, TruncatedBlocksFailAndLeaveThePictureAlone)
{
    for (const int mode : {kBlockPlain, kBlockCompressed}) {
        for (const bool noise : {true, false}) {
            TLumoraBitmap bitmap;
            ASSERT_TRUE(bitmap.Create(15, 9, {}, 24));
            if (noise)
                FillNoise(bitmap, 21);
            BinaryWriter out;
            ASSERT_TRUE(bitmap.WriteToFile(out, mode));
            const QByteArray whole = out.Buffer();
            TLumoraBitmap target;
            ASSERT_TRUE(target.Create(15, 9, {}, 24));
            target.Fill(ColourValue(9, 9, 9));
            TLumoraBitmap reference;
            // The reference copy shows that a failed read leaves the target's pixels as they were.
            ASSERT_TRUE(reference.CopyFrom(target, RasterOp::SourceCopy));
            // Every cut length from 0 up to one byte short of the whole block must fail, both in
            // the check and in the read.
            for (int cut = 0; cut < whole.size(); ++cut) {
                BinaryReader in(whole.constData(), cut);
                EXPECT_FALSE(TLumoraBitmap::StoredBlockFitsPicture(in, 15, 9, 24, mode));
                ASSERT_FALSE(target.ReadFromFile(in, mode)) << "mode " << mode << " cut " << cut;
                ASSERT_TRUE(SamePixels(target, reference)) << "mode " << mode << " cut " << cut;
            }
        }
    }
}

TEST(BitmapBlock, GarbageAndBlocksOfOtherPicturesFailCleanly)
{
    TLumoraBitmap written;
    ASSERT_TRUE(written.Create(10, 10, {}, 24));
    written.FillRect(ColourValue(200, 0, 0), 2, 2, 8, 8);
    BinaryWriter packed;
    ASSERT_TRUE(written.WriteToFile(packed, kBlockCompressed));
    FillNoise(written, 4);
    BinaryWriter raw;
    ASSERT_TRUE(written.WriteToFile(raw, kBlockCompressed));
    // Noise does not compress, so the compressed block is the raw pixels plus four bytes.
    ASSERT_EQ(raw.Pos(), 4 + written.BlockSize());

    struct Case
    {
        int width;
        int height;
        int bits;
    };
    for (const QByteArray &block : {packed.Buffer(), raw.Buffer()}) {
        // Each target differs from the stored 10 × 10 × 24 picture by a row, a column or its
        // depth, so both blocks must be refused without touching it.
        for (const Case c :
             {Case {10, 11, 24}, Case {10, 9, 24}, Case {11, 10, 24}, Case {20, 10, 8}, Case {9, 10, 24}}) {
            TLumoraBitmap target;
            ASSERT_TRUE(target.Create(c.width, c.height, {}, c.bits));
            target.Fill(kPaletteIndexFlag | 5);
            TLumoraBitmap reference;
            ASSERT_TRUE(reference.CopyFrom(target, RasterOp::SourceCopy));
            BinaryReader in(block);
            EXPECT_FALSE(target.ReadFromFile(in, kBlockCompressed)) << c.width << "x" << c.height << "x" << c.bits;
            EXPECT_TRUE(SamePixels(target, reference));
        }
    }

    Random random(9);
    for (int round = 0; round < 50; ++round) {
        BinaryWriter garbage;
        // A random leading value followed by random bytes; the read must fail and leave the
        // target's zero pixels.
        garbage.I32(random.Below(400));
        for (int i = 0; i < 400; ++i)
            garbage.U8(uint8_t(random.Below(256)));
        TLumoraBitmap target;
        ASSERT_TRUE(target.Create(10, 10, {}, 24));
        BinaryReader in(garbage.Buffer());
        EXPECT_FALSE(target.ReadFromFile(in, kBlockCompressed));
        EXPECT_EQ(target.PixelAt(5, 5), 0u);
    }
}

TEST(BitmapBlock, SizesFromAFileAreCheckedBeforeAPictureIsMade)
{
    TLumoraBitmap small;
    ASSERT_TRUE(small.Create(50, 50, {}, 24));
    BinaryWriter out;
    ASSERT_TRUE(small.WriteToFile(out, kBlockCompressed));
    BinaryReader in(out.Buffer());
    EXPECT_TRUE(TLumoraBitmap::StoredBlockFitsPicture(in, 50, 50, 24, kBlockCompressed));
    // The check refuses huge and overflowing sizes, a zero width and an unsupported depth from the
    // numbers alone, without making a picture.
    EXPECT_FALSE(TLumoraBitmap::StoredBlockFitsPicture(in, 100000, 100000, 24, kBlockCompressed));
    EXPECT_FALSE(TLumoraBitmap::StoredBlockFitsPicture(in, 2147483647, 2147483647, 24, kBlockPlain));
    EXPECT_FALSE(TLumoraBitmap::StoredBlockFitsPicture(in, 0, 50, 24, kBlockPlain));
    EXPECT_FALSE(TLumoraBitmap::StoredBlockFitsPicture(in, 50, 50, 16, kBlockPlain));
}

TEST(BitmapBlock, RectanglesArePackedIntoFourByteRows)
{
    TLumoraBitmap mask;
    ASSERT_TRUE(mask.Create(40, 3, {}, 1));
    // FillRect's right edge is exclusive, so only column 5 is white.
    mask.FillRect(ColourValue(255, 255, 255), 5, 0, 6, 3);
    BinaryWriter out;
    // Columns 5–14 are 10 one-bit pixels: 2 bytes padded to 4 per row, 12 for three rows. Column 5
    // is the first byte's top bit, hence 0x80.
    ASSERT_TRUE(mask.WriteRectToFile(out, kBlockPlain, 5, 0, 15, 3));
    ASSERT_EQ(out.Pos(), 3 * 4);
    EXPECT_EQ(out.Buffer().left(4), QByteArray("\x80\0\0\0", 4));

    TLumoraBitmap colour;
    ASSERT_TRUE(colour.Create(10, 2, {}, 24));
    BinaryWriter rgb;
    // Three 24-bit pixels are 9 bytes padded to 12, times two rows; a rectangle reaching column 11
    // of a 10-wide picture is refused.
    ASSERT_TRUE(colour.WriteRectToFile(rgb, kBlockPlain, 1, 0, 4, 2));
    EXPECT_EQ(rgb.Pos(), 2 * 12);
    EXPECT_FALSE(colour.WriteRectToFile(rgb, kBlockPlain, 1, 0, 11, 2));
}

} // namespace
} // namespace wc
