/*
 * Checks TLumoraBitmap, the free function RasterBlt and TLmBitmap by building small pictures at 1,
 * 8 and 24 bits, writing bytes directly through Image().scanLine, and reading them back through
 * PixelAt, row and rectangle transfers or the raw QImage. Most checks fill a picture with MakeRamp
 * and compare each pixel against Ramp, so a byte that lands in the wrong place shows up as a wrong
 * pair of coordinates. Raster operations are compared against Apply, a byte model of each
 * RasterOp, using a copy of the destination taken beforehand with CopyFrom. Counting OnChange
 * calls shows when an operation really makes a new picture.
 */
#include "imaging/lmmemory.h"

#include "imaging/compress.h"
#include "shell/binaryio.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace wc {
namespace {

// A 24-bit picture whose pixel (x, y) holds the bytes blue = x, green = y, red = x + y.
void MakeRamp(TLumoraBitmap &bitmap, int width, int height)
{
    // A failing ASSERT inside a void helper returns only from the helper, so the calling test goes
    // on with an empty picture. The bytes are written in blue, green, red order, and the uchar
    // casts wrap, so x = 200, y = 100 stores red 44.
    ASSERT_TRUE(bitmap.Create(width, height, {}, 24));
    for (int y = 0; y < height; ++y) {
        uchar *row = bitmap.Image().scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uchar(x);
            row[3 * x + 1] = uchar(y);
            row[3 * x + 2] = uchar(x + y);
        }
    }
}

// Gives the value PixelAt must report for a MakeRamp pixel. ColourValue takes red, green, blue,
// and PixelAt packs red in the low byte and blue in bits 16 to 23.
uint32_t Ramp(int x, int y)
{
    return ColourValue(uchar(x + y), uchar(y), uchar(x));
}

// Entry i has blue i, green 255 - i and red i / 2, so no two entries are equal and the
// nearest-entry search has a single right answer.
std::array<RgbQuad, 256> TestPalette()
{
    std::array<RgbQuad, 256> palette {};
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = RgbQuad {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    return palette;
}

TEST(LumoraBitmap, CreateKeepsTheDepthsAndPadsRowsToFourBytes)
{
    // Padding example: 24 bits at width 3 is 9 bytes, rounded up to 12. 1 bit at width 33 is 5
    // bytes, rounded up to 8, while width 32 is exactly 4 bytes.
    struct Case
    {
        int bits;
        QImage::Format format;
        int width;
        int64_t bytesPerLine;
    };
    const Case cases[] = {
        {24, QImage::Format_BGR888, 3, 12}, {24, QImage::Format_BGR888, 80, 240},
        {8, QImage::Format_Indexed8, 3, 4}, {8, QImage::Format_Indexed8, 8, 8},
        {1, QImage::Format_Mono, 33, 8},    {1, QImage::Format_Mono, 32, 4},
    };
    for (const Case &c : cases) {
        TLumoraBitmap bitmap;
        ASSERT_TRUE(bitmap.Create(c.width, 5, {}, c.bits)) << c.bits;
        EXPECT_EQ(bitmap.Image().format(), c.format);
        EXPECT_EQ(bitmap.BitsPerPixel(), c.bits);
        EXPECT_EQ(bitmap.BytesPerLine(), c.bytesPerLine) << c.bits << " bits, width " << c.width;
        EXPECT_EQ(bitmap.BlockSize(), c.bytesPerLine * 5);
        // A new picture starts zeroed. For 8 bits PixelAt gives index 0. For 1 bit it gives the
        // colour of palette entry 0.
        EXPECT_EQ(bitmap.PixelAt(c.width - 1, 4), c.bits == 1 ? ColourValue(0, 0, 0) : 0u);
    }
}

TEST(LumoraBitmap, CreateRefusesBadSizesAndDepthsAndLeavesNoPicture)
{
    // Each triple is width, height, bits: a zero width, a negative height, and the depths 16, 0
    // and 32. Only 1, 8 and 24 bits are accepted.
    const std::array<int, 3> cases[] = {{0, 5, 24}, {5, -1, 24}, {5, 5, 16}, {5, 5, 0}, {5, 5, 32}};
    for (auto [w, h, bits] : cases) {
        TLumoraBitmap bitmap;
        // A valid picture is made first to show that a refused Create drops the old picture rather
        // than keeping it.
        ASSERT_TRUE(bitmap.Create(4, 4, {}, 24));
        EXPECT_FALSE(bitmap.Create(w, h, {}, bits));
        EXPECT_FALSE(bitmap.Allocated());
        EXPECT_EQ(bitmap.Width(), 0);
        EXPECT_EQ(bitmap.BitsPerPixel(), 0);
    }
}

TEST(LumoraBitmap, PicturesBeyondTheBoundsAreRefusedBeforeAllocating)
{
    // 100000 × 100000 at 24 bits would be 30 GB; a side of more than kMaxSide is refused at any depth.
    const std::array<int, 3> cases[] = {{100000, 100000, 24}, {TLumoraBitmap::kMaxSide + 1, 1, 1}, {1, 70000, 8}};
    for (auto [w, h, bits] : cases) {
        const bool allowed = TLumoraBitmap::SizeAllowed(w, h, bits);
        // Only the third case, 1 × 70000 at 8 bits, is inside the bounds and is skipped. The other
        // two must be refused before any memory is taken.
        EXPECT_EQ(allowed, w == 1 && h == 70000) << w << " x " << h;
        if (allowed)
            continue;
        TLumoraBitmap bitmap;
        EXPECT_FALSE(bitmap.Create(w, h, {}, bits));
        // A small picture at the same depth lets the check confirm that ResizeCanvas and Stretch
        // also refuse the size and keep the 4 × 4 picture.
        ASSERT_TRUE(bitmap.Create(4, 4, {}, bits));
        EXPECT_FALSE(bitmap.ResizeCanvas(w, h, 0));
        EXPECT_FALSE(bitmap.Stretch(w, h, false));
        EXPECT_EQ(bitmap.Width(), 4);
    }
}

TEST(LumoraBitmap, PaletteIsSetAtCreateAndReadBackAsBlueGreenRed)
{
    const auto palette = TestPalette();
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 4, palette, 8));
    std::array<RgbQuad, 256> back {};
    ASSERT_TRUE(bitmap.GetColors(0, 256, back.data()));
    EXPECT_EQ(back, palette);
    const RgbQuad red {0, 0, 255, 0};
    EXPECT_TRUE(bitmap.SetColors(7, 1, &red));
    RgbQuad seven;
    EXPECT_TRUE(bitmap.GetColors(7, 1, &seven));
    EXPECT_EQ(seven, red);
    // 250 + 7 runs past the 256 entries, and a negative start is refused as well.
    EXPECT_FALSE(bitmap.GetColors(250, 7, back.data()));
    EXPECT_FALSE(bitmap.SetColors(-1, 2, back.data()));

    // With an empty palette an 8-bit picture gets a grey ramp, so entry i reads back as (i, i, i).
    TLumoraBitmap grey;
    ASSERT_TRUE(grey.Create(2, 2, {}, 8));
    RgbQuad entry;
    ASSERT_TRUE(grey.GetColors(200, 1, &entry));
    EXPECT_EQ(entry, (RgbQuad {200, 200, 200, 0}));
    TLumoraBitmap colour;
    ASSERT_TRUE(colour.Create(2, 2, {}, 24));
    // A 24-bit picture has no palette to read.
    EXPECT_FALSE(colour.GetColors(0, 1, &entry));
}

TEST(LumoraBitmap, PrepareKeepsAPictureOfTheSameSizeWhateverItsDepth)
{
    TLumoraBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    // The first Prepare has no picture to keep, so it creates one and fires OnChange.
    ASSERT_TRUE(bitmap.Prepare(6, 4, {}, 24));
    EXPECT_EQ(changes, 1);
    // The marker byte surviving the next Prepare proves the picture was kept even though 8 bits
    // were asked for.
    bitmap.Image().scanLine(0)[0] = 77;
    EXPECT_TRUE(bitmap.Prepare(6, 4, {}, 8));
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    EXPECT_EQ(bitmap.Image().constScanLine(0)[0], 77);
    EXPECT_EQ(changes, 1);
    // A change of width forces a new picture at the requested depth, which fires OnChange a second
    // time.
    EXPECT_TRUE(bitmap.Prepare(7, 4, {}, 8));
    EXPECT_EQ(bitmap.BitsPerPixel(), 8);
    EXPECT_EQ(changes, 2);
}

TEST(LumoraBitmap, PixelAtAssemblesTheColourValueFromStoredBlueGreenRed)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, {}, 24));
    // Row 1, three bytes per pixel, so offset 6 is pixel (2, 1).
    uchar *pixel = bitmap.Image().scanLine(1) + 3 * 2;
    pixel[0] = 16;
    pixel[1] = 32;
    pixel[2] = 48;
    // Blue 16 becomes 0x10 in bits 16 to 23, green 32 becomes 0x20, and red 48 becomes 0x30 in the
    // low byte.
    EXPECT_EQ(bitmap.PixelAt(2, 1), 0x00102030u);
    // x = 3 equals the width, so the position is outside the picture.
    EXPECT_EQ(bitmap.PixelAt(3, 1), kInvalidColour);
    EXPECT_EQ(bitmap.PixelAt(0, -1), kInvalidColour);

    TLumoraBitmap indexed;
    ASSERT_TRUE(indexed.Create(3, 2, {}, 8));
    indexed.Image().scanLine(1)[1] = 201;
    // For 8 bits PixelAt returns the stored index itself, not its palette colour.
    EXPECT_EQ(indexed.PixelAt(1, 1), 201u);

    const std::array<RgbQuad, 2> mono {RgbQuad {10, 20, 30, 0}, RgbQuad {40, 50, 60, 0}};
    TLumoraBitmap mask;
    ASSERT_TRUE(mask.Create(9, 1, mono, 1));
    mask.Image().scanLine(0)[1] = 0x80; // column 8
    // The set bit selects palette entry 1 (blue 40, green 50, red 60). PixelAt reports its colour,
    // so the red 60 comes first in ColourValue.
    EXPECT_EQ(mask.PixelAt(8, 0), ColourValue(60, 50, 40));
    // Column 7 sits in byte 0, which is still clear, so it shows entry 0.
    EXPECT_EQ(mask.PixelAt(7, 0), ColourValue(30, 20, 10));

    TLumoraBitmap empty;
    EXPECT_EQ(empty.PixelAt(0, 0), kInvalidColour);
}

TEST(LumoraBitmap, ResizeCanvasKeepsTheTopLeftAndFillsNewArea)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 5, 4);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    const uint32_t fill = ColourValue(200, 100, 50);
    // Growing 5 × 4 to 7 × 6 keeps the old pixels at the top left. The new columns 5 and 6 and
    // rows 4 and 5 get the fill.
    ASSERT_TRUE(bitmap.ResizeCanvas(7, 6, fill));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(bitmap.Width(), 7);
    ASSERT_EQ(bitmap.Height(), 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), x < 5 && y < 4 ? Ramp(x, y) : fill) << x << "," << y;
    }
    // Shrinking crops from the bottom right, so the kept pixels are still the ramp.
    ASSERT_TRUE(bitmap.ResizeCanvas(2, 3, fill));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), Ramp(x, y));
    }
    // The same size returns true without a new picture, so the count stays at two.
    EXPECT_TRUE(bitmap.ResizeCanvas(2, 3, 0));
    EXPECT_EQ(changes, 2);
    // A zero width is refused and the 2 × 3 picture stays.
    EXPECT_FALSE(bitmap.ResizeCanvas(0, 3, 0));
    EXPECT_EQ(bitmap.Width(), 2);
}

TEST(LumoraBitmap, ResizeCanvasOfPalettePicturesKeepsPaletteAndFillsByIndex)
{
    const auto palette = TestPalette();
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(2, 2, palette, 8));
    bitmap.Image().scanLine(1)[1] = 9;
    // With kPaletteIndexFlag the low byte is used as a palette index, here 255, with no colour
    // matching.
    ASSERT_TRUE(bitmap.ResizeCanvas(4, 3, kPaletteIndexFlag | 255));
    std::array<RgbQuad, 256> back {};
    ASSERT_TRUE(bitmap.GetColors(0, 256, back.data()));
    EXPECT_EQ(back, palette);
    EXPECT_EQ(bitmap.PixelAt(1, 1), 9u);
    EXPECT_EQ(bitmap.PixelAt(3, 2), 255u);
    EXPECT_EQ(bitmap.PixelAt(2, 0), 255u);
    // A plain colour value takes the nearest palette entry: entry 40 is (blue 40, green 215, red 20).
    ASSERT_TRUE(bitmap.ResizeCanvas(5, 3, ColourValue(20, 216, 40)));
    // Column 4 is the only new one, so it holds the index matched from the plain colour.
    EXPECT_EQ(bitmap.PixelAt(4, 0), 40u);

    TLumoraBitmap mask;
    ASSERT_TRUE(mask.Create(3, 1, {}, 1));
    // On a 1-bit picture the white fill lands in the added columns 3 to 19 and in all of row 1,
    // while the old columns stay black.
    ASSERT_TRUE(mask.ResizeCanvas(20, 2, ColourValue(255, 255, 255)));
    EXPECT_EQ(mask.PixelAt(2, 0), ColourValue(0, 0, 0));
    EXPECT_EQ(mask.PixelAt(3, 0), ColourValue(255, 255, 255));
    EXPECT_EQ(mask.PixelAt(19, 1), ColourValue(255, 255, 255));
}

TEST(LumoraBitmap, ResizeOrStretchOfAnEmptyObjectMakesA24BitPicture)
{
    TLumoraBitmap a;
    // With no picture to keep, resizing and stretching both make a new 24-bit picture of the
    // requested size.
    EXPECT_TRUE(a.ResizeCanvas(3, 2, 0));
    EXPECT_EQ(a.BitsPerPixel(), 24);
    TLumoraBitmap b;
    EXPECT_TRUE(b.Stretch(3, 2, false));
    EXPECT_EQ(b.BitsPerPixel(), 24);
    // A zero width is refused even after a picture exists, and the 3-wide picture stays.
    EXPECT_FALSE(b.Stretch(0, 2, false));
    EXPECT_EQ(b.Width(), 3);
}

TEST(LumoraBitmap, StretchWithoutResampleTakesTheNearestPixel)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 3, 2);
    int changes = 0;
    bitmap.OnChange = [&] { ++changes; };
    // Doubling both sides turns each source pixel into a 2 × 2 block, so pixel (x, y) comes from
    // (x / 2, y / 2).
    ASSERT_TRUE(bitmap.Stretch(6, 4, false));
    EXPECT_EQ(changes, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), Ramp(x / 2, y / 2));
    }
    // Going from 6 × 4 down to 2 × 1, output column 1 lands in the block of columns 2 and 3, which
    // holds Ramp(1, 0).
    ASSERT_TRUE(bitmap.Stretch(2, 1, false));
    EXPECT_EQ(bitmap.PixelAt(0, 0), Ramp(0, 0));
    EXPECT_EQ(bitmap.PixelAt(1, 0), Ramp(1, 0));

    const auto palette = TestPalette();
    TLumoraBitmap indexed;
    ASSERT_TRUE(indexed.Create(2, 1, palette, 8));
    indexed.Image().scanLine(0)[0] = 3;
    indexed.Image().scanLine(0)[1] = 250;
    // Even with resampling asked for, the 8-bit picture keeps its depth, and the indexes 3 and 250
    // come through unchanged rather than being blended.
    ASSERT_TRUE(indexed.Stretch(4, 2, true));
    EXPECT_EQ(indexed.BitsPerPixel(), 8);
    EXPECT_EQ(indexed.PixelAt(0, 1), 3u);
    EXPECT_EQ(indexed.PixelAt(3, 0), 250u);
}

TEST(LumoraBitmap, StretchWithResampleBlendsNeighbours)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(2, 1, {}, 24));
    // FillRect takes left, top, right, bottom with right and bottom exclusive, so only column 1
    // turns white and column 0 stays black.
    bitmap.FillRect(ColourValue(255, 255, 255), 1, 0, 2, 1);
    ASSERT_TRUE(bitmap.Stretch(8, 1, true));
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    const uint32_t middle = bitmap.PixelAt(4, 0);
    // A red byte strictly between 0 and 255 shows that black and white were blended in the middle.
    EXPECT_GT(middle & 0xFF, 0u);
    EXPECT_LT(middle & 0xFF, 255u);
}

TEST(LumoraBitmap, StretchDrawMakesTheThumbnailOfALargerPicture)
{
    TLumoraBitmap picture;
    MakeRamp(picture, 160, 200);
    TLumoraBitmap thumbnail;
    ASSERT_TRUE(thumbnail.Create(80, 100, {}, 24));
    // Halving 160 × 200 to 80 × 100 takes source pixel (2x, 2y). For example (79, 99) comes from
    // (158, 198).
    ASSERT_TRUE(thumbnail.StretchDraw(QRect(0, 0, 80, 100), picture, picture.Image().rect()));
    EXPECT_EQ(thumbnail.PixelAt(0, 0), Ramp(0, 0));
    EXPECT_EQ(thumbnail.PixelAt(79, 99), Ramp(158, 198));
    EXPECT_EQ(thumbnail.PixelAt(10, 20), Ramp(20, 40));
    // The source rectangle reaches column 170, past the 160-wide picture, so nothing is drawn.
    EXPECT_FALSE(thumbnail.StretchDraw(QRect(0, 0, 80, 100), picture, QRect(150, 0, 20, 10)));
}

TEST(LumoraBitmap, RowAccessIsCountedAndCopiesRowsThroughSlots)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 4, 3);
    // Row pointers are only handed out while access is open.
    EXPECT_EQ(bitmap.GetRow(0), nullptr);
    ASSERT_TRUE(bitmap.BeginAccessRows(3));
    ASSERT_TRUE(bitmap.BeginAccess());
    // Access is counted, so the two Begin calls nest to a count of 2.
    EXPECT_EQ(bitmap.AccessCount(), 2);

    uint8_t *first = bitmap.GetRow(0, 0);
    // The second argument picks a slot from 0 to kMaxRowSlots - 1. Each slot holds its own copy of
    // the row, which is why the two pointers differ.
    uint8_t *last = bitmap.GetRow(2, TLumoraBitmap::kMaxRowSlots - 1);
    ASSERT_TRUE(first && last);
    EXPECT_NE(first, last);
    EXPECT_EQ(first[3 * 1 + 2], 1); // red of (1, 0)
    EXPECT_EQ(last[3 * 1 + 2], 3); // red of (1, 2)
    // Row 3 is past the height of 3, and slot kMaxRowSlots is past the last slot.
    EXPECT_EQ(bitmap.GetRow(3), nullptr);
    EXPECT_EQ(bitmap.GetRow(0, TLumoraBitmap::kMaxRowSlots), nullptr);

    first[0] = 99;
    EXPECT_EQ(bitmap.PixelAt(0, 0), Ramp(0, 0)); // a slot is a copy until it is put back
    // Writes slot 0, holding row 0 with its changed blue byte, into row 1. The blue byte of (0, 1)
    // then reads as 99 in bits 16 to 23.
    ASSERT_TRUE(bitmap.PutRow(1, 0));
    EXPECT_EQ(bitmap.PixelAt(0, 1) >> 16, 99u);

    bitmap.EndAccess();
    // One EndAccess leaves the count at 1, so rows can still be read.
    EXPECT_NE(bitmap.GetRow(0), nullptr);
    bitmap.EndAccess();
    EXPECT_EQ(bitmap.GetRow(0), nullptr);
    bitmap.EndAccess(); // one too many does no harm
    EXPECT_EQ(bitmap.AccessCount(), 0);
    // More slots than exist cannot be asked for.
    EXPECT_FALSE(bitmap.BeginAccessRows(TLumoraBitmap::kMaxRowSlots + 1));

    ASSERT_TRUE(bitmap.BeginAccess());
    ASSERT_TRUE(bitmap.Create(100, 2, {}, 24)); // a new picture closes the access of the old one
    EXPECT_EQ(bitmap.AccessCount(), 0);
    EXPECT_EQ(bitmap.GetRow(0), nullptr);
    TLumoraBitmap empty;
    EXPECT_FALSE(empty.BeginAccess());
}

TEST(LumoraBitmap, AllRowsRunTopFirstOrBottomFirst)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 3, 4);
    const int64_t stride = 16;
    std::vector<uint8_t> rows(size_t(stride * 4), 0xEE);
    // With the last argument true the bottom row is written first, one row every 16 bytes. Each
    // row fills its 12 bytes per line, including padding.
    ASSERT_TRUE(bitmap.GetAllRows(rows.data(), stride, true));
    EXPECT_EQ(rows[1], 3); // green of the bottom row comes first
    EXPECT_EQ(rows[9], 0); // padding up to bytes per line is zero
    EXPECT_EQ(rows[12], 0xEE); // beyond bytes per line the buffer is left alone
    TLumoraBitmap other;
    ASSERT_TRUE(other.Create(3, 4, {}, 24));
    // Reading the same buffer back in the same order restores the original pixels.
    ASSERT_TRUE(other.PutAllRows(rows.data(), stride, true));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(other.PixelAt(2, y), Ramp(2, y));
    EXPECT_FALSE(other.PutAllRows(rows.data(), 8, false)); // stride below bytes per line
}

TEST(LumoraBitmap, RectTransfersCheckTheRectangleAndCountBytesByDepth)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 6, 5);
    std::vector<uint8_t> rect(3 * 3 * 2);
    // Arguments are stride, left, top, right, bottom with exclusive right and bottom, so this
    // copies 3 × 2 pixels of 9 bytes each.
    ASSERT_TRUE(bitmap.GetRect(rect.data(), 9, 2, 1, 5, 3));
    EXPECT_EQ(rect[0], 2); // blue of (2, 1)
    EXPECT_EQ(rect[9 + 1], 2); // green of (2, 2)
    // Each rectangle is refused: a negative left, a right past the width of 6, an empty width, a
    // bottom past the height of 5, and a top below the bottom.
    const std::array<int, 4> outside[] = {{-1, 0, 2, 2}, {0, 0, 7, 2}, {3, 0, 3, 2}, {0, 4, 2, 6}, {0, 3, 2, 2}};
    for (auto [l, t, r, b] : outside)
        EXPECT_FALSE(bitmap.GetRect(rect.data(), 9, l, t, r, b)) << l << t << r << b;
    std::fill(rect.begin(), rect.end(), 7);
    // The 3 × 2 block at (3, 3) is filled with 7 in every byte, so each of its pixels reads as
    // ColourValue(7, 7, 7).
    ASSERT_TRUE(bitmap.PutRect(rect.data(), 9, 3, 3, 6, 5));
    EXPECT_EQ(bitmap.PixelAt(3, 3), ColourValue(7, 7, 7));
    EXPECT_EQ(bitmap.PixelAt(5, 4), ColourValue(7, 7, 7));
    EXPECT_EQ(bitmap.PixelAt(2, 4), Ramp(2, 4));

    // 1 bit: columns 5 .. 14 of a row whose bits alternate, packed from the most significant bit.
    TLumoraBitmap mask;
    ASSERT_TRUE(mask.Create(16, 1, {}, 1));
    // 0x55 sets the odd columns of each byte, since the most significant bit is column 0.
    mask.Image().scanLine(0)[0] = 0x55;
    mask.Image().scanLine(0)[1] = 0x55;
    std::array<uint8_t, 2> packed {};
    // Column 5 is odd and therefore set, and the extracted columns are repacked from bit 7 of the
    // first byte.
    ASSERT_TRUE(mask.ReadPackedRect(packed.data(), 2, 5, 0, 15, 1));
    EXPECT_EQ(packed[0], 0xAA); // columns 5..12: 1,0,1,0,...
    EXPECT_EQ(packed[1], 0x80); // columns 13, 14: 1, 0; the rest zero
    ASSERT_TRUE(mask.GetRect(packed.data(), 2, 5, 0, 15, 1));
    // GetRect on 1 bit starts at the whole byte that holds column 5 and does not shift the bits,
    // so the original byte comes back.
    EXPECT_EQ(packed[0], 0x55); // unpacked: from byte 5 / 8
}

// Reference model of each RasterOp on one byte, with d the destination and s the source. An
// operation not listed leaves d unchanged.
uint8_t Apply(uint8_t d, uint8_t s, RasterOp op)
{
    switch (op) {
    case RasterOp::SourceCopy:
        return s;
    case RasterOp::InvertedSourceCopy:
        return uint8_t(~s);
    case RasterOp::SourceAnd:
        return d & s;
    case RasterOp::SourcePaint:
        return d | s;
    case RasterOp::Whiteness:
        return 0xFF;
    }
    return d;
}

constexpr RasterOp kOps[] = {RasterOp::SourceCopy, RasterOp::InvertedSourceCopy, RasterOp::SourceAnd,
                             RasterOp::SourcePaint, RasterOp::Whiteness};

TEST(RasterBlt, SameDepthsCombineByteForByteWithEveryOperation)
{
    for (const int bits : {24, 8}) {
        for (const RasterOp op : kOps) {
            TLumoraBitmap dest;
            TLumoraBitmap source;
            ASSERT_TRUE(dest.Create(4, 3, {}, bits));
            ASSERT_TRUE(source.Create(3, 3, {}, bits));
            const int bytes = bits / 8;
            for (int y = 0; y < 3; ++y) {
                for (int i = 0; i < 4 * bytes; ++i)
                    dest.Image().scanLine(y)[i] = uint8_t(0x3C + 17 * i + y);
                for (int i = 0; i < 3 * bytes; ++i)
                    source.Image().scanLine(y)[i] = uint8_t(0xA5 ^ (31 * i + 5 * y));
            }
            TLumoraBitmap before;
            // A snapshot of the destination, so the expected value can be worked out from the
            // original bytes.
            ASSERT_TRUE(before.CopyFrom(dest, RasterOp::SourceCopy));
            // Source (1, 0) onto destination (2, 1): clipped to 2 × 2 by both pictures.
            ASSERT_TRUE(RasterBlt(dest, 2, 1, op, 0, 1, &source, 5, 5));
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) {
                    for (int k = 0; k < bytes; ++k) {
                        const uint8_t d = before.Image().constScanLine(y)[x * bytes + k];
                        const bool inside = x >= 2 && y >= 1;
                        // Destination (x, y) takes source (x - 2 + 1, y - 1 + 0), that is (x - 1,
                        // y - 1).
                        const uint8_t s = inside ? source.Image().constScanLine(y - 1)[(x - 1) * bytes + k] : 0;
                        EXPECT_EQ(dest.Image().constScanLine(y)[x * bytes + k], inside ? Apply(d, s, op) : d)
                            << bits << " bits, op " << int(op) << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(RasterBlt, OneBitPicturesCombineBitForBitAtAnyBitOffset)
{
    for (const RasterOp op : kOps) {
        TLumoraBitmap dest;
        TLumoraBitmap source;
        ASSERT_TRUE(dest.Create(20, 2, {}, 1));
        ASSERT_TRUE(source.Create(20, 2, {}, 1));
        for (int y = 0; y < 2; ++y) {
            // Three bytes cover the 20 columns of each row. Row 0 gets 0x33 and row 1 gets 0x0F,
            // so the destination bits differ from row to row.
            std::memset(dest.Image().scanLine(y), y ? 0x0F : 0x33, 3);
            std::memset(source.Image().scanLine(y), 0x5A, 3);
        }
        TLumoraBitmap before;
        ASSERT_TRUE(before.CopyFrom(dest, RasterOp::SourceCopy));
        // Destination column 5 takes source column 3, for 11 columns and both rows. The bit
        // positions inside the bytes differ, so the bits have to be shifted.
        ASSERT_TRUE(RasterBlt(dest, 5, 0, op, 0, 3, &source, 2, 11));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool d = before.PixelAt(x, y) != 0;
                const bool inside = x >= 5 && x < 16;
                const bool s = inside && source.PixelAt(x - 2, y) != 0;
                // Running Apply on all-ones or all-zero bytes and keeping the low bit gives the
                // result of the operation on a single bit.
                const bool expected = inside ? (Apply(d ? 0xFF : 0, s ? 0xFF : 0, op) & 1) : d;
                EXPECT_EQ(dest.PixelAt(x, y) != 0, expected) << "op " << int(op) << " at " << x << "," << y;
            }
        }
    }
}

TEST(RasterBlt, AOneBitMaskOnA24BitPictureSetsOrClearsWholePixels)
{
    struct Case
    {
        RasterOp op;
        // Grey level a pixel must show where the mask bit is set, or -1 where the ramp must stay
        // as it was. whereClear works the same for clear bits.
        int whereSet; // -1: unchanged
        int whereClear;
    };
    const Case cases[] = {
        {RasterOp::SourceCopy, 255, 0},   {RasterOp::InvertedSourceCopy, 0, 255}, {RasterOp::SourceAnd, -1, 0},
        {RasterOp::SourcePaint, 255, -1}, {RasterOp::Whiteness, 255, 255},
    };
    for (const Case &c : cases) {
        TLumoraBitmap dest;
        MakeRamp(dest, 4, 1);
        TLumoraBitmap mask;
        ASSERT_TRUE(mask.Create(4, 1, {}, 1));
        // 0xA0 sets bits 7 and 5, which are columns 0 and 2.
        mask.Image().scanLine(0)[0] = 0xA0; // columns 0 and 2 set
        // Each mask bit acts as 0xFF or 0x00 on all three bytes of its pixel. For example
        // SourceAnd leaves set columns alone and blacks out clear ones.
        ASSERT_TRUE(RasterBlt(dest, 0, 0, c.op, 0, 0, &mask, 1, 4));
        for (int x = 0; x < 4; ++x) {
            const int want = x % 2 == 0 ? c.whereSet : c.whereClear;
            const uint32_t expected = want < 0 ? Ramp(x, 0) : ColourValue(uchar(want), uchar(want), uchar(want));
            EXPECT_EQ(dest.PixelAt(x, 0), expected) << "op " << int(c.op) << " column " << x;
        }
    }
}

TEST(RasterBlt, RefusesOffsetsOutsideAndLeavesOtherDepthPairsAlone)
{
    TLumoraBitmap dest;
    MakeRamp(dest, 4, 4);
    TLumoraBitmap source;
    MakeRamp(source, 2, 2);
    const std::array<int, 6> refused[]
        = {{4, 0, 0, 0, 1, 1}, {0, 4, 0, 0, 1, 1}, {0, 0, 2, 0, 1, 1}, {0, 0, 0, 2, 1, 1},
           {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0}, {-2, 0, 0, 0, 1, 2}};
    for (auto [dx, dy, sx, sy, h, w] : refused) {
        EXPECT_FALSE(RasterBlt(dest, dx, dy, RasterOp::Whiteness, sy, sx, &source, h, w));
    }
    // Refused calls must not have touched any pixel.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(dest.PixelAt(x, y), Ramp(x, y));
    }

    // A negative offset is clipped: only the overlapping part moves.
    ASSERT_TRUE(RasterBlt(dest, -1, 0, RasterOp::Whiteness, 0, 0, &source, 1, 2));
    // Only destination column 0 overlaps, and Whiteness turns it white without reading the source.
    EXPECT_EQ(dest.PixelAt(0, 0), ColourValue(255, 255, 255));
    EXPECT_EQ(dest.PixelAt(1, 0), Ramp(1, 0));

    TLumoraBitmap indexed;
    ASSERT_TRUE(indexed.Create(2, 2, {}, 8));
    // An 8-bit source onto a 24-bit destination is accepted but changes nothing.
    EXPECT_TRUE(RasterBlt(dest, 0, 1, RasterOp::SourceCopy, 0, 0, &indexed, 2, 2));
    EXPECT_EQ(dest.PixelAt(0, 1), Ramp(0, 1));

    // SourceCopy needs a source, so a null source is refused.
    EXPECT_FALSE(RasterBlt(dest, 0, 0, RasterOp::SourceCopy, 0, 0, nullptr, 1, 1));
    for (const int bits : {24, 8, 1}) {
        TLumoraBitmap any;
        ASSERT_TRUE(any.Create(9, 2, {}, bits));
        // Whiteness with no source and zero sizes whitens the whole picture, even its last pixel
        // (8, 1), despite the offset (3, 3). On 8 bits white shows as index 255.
        ASSERT_TRUE(RasterBlt(any, 3, 3, RasterOp::Whiteness, 0, 0, nullptr, 0, 0));
        EXPECT_EQ(any.PixelAt(8, 1), bits == 8 ? 255u : ColourValue(255, 255, 255));
    }
}

TEST(RasterBlt, AnOverlappingCopyWithinOnePictureMovesTheOriginalPixels)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 5, 5);
    // Every moved pixel must equal the original pixel one step up and to the left, so the
    // overlapping copy must not read pixels it has already overwritten.
    ASSERT_TRUE(RasterBlt(bitmap, 1, 1, RasterOp::SourceCopy, 0, 0, &bitmap, 4, 4));
    for (int y = 1; y < 5; ++y) {
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), Ramp(x - 1, y - 1));
    }
}

TEST(LumoraBitmap, CopyFromMakesAPictureLikeTheSourceAndDrawAtClips)
{
    const auto palette = TestPalette();
    TLumoraBitmap source;
    ASSERT_TRUE(source.Create(3, 2, palette, 8));
    source.Image().scanLine(1)[2] = 42;
    TLumoraBitmap copy;
    ASSERT_TRUE(copy.CopyFrom(source, RasterOp::SourceCopy));
    EXPECT_EQ(copy.BitsPerPixel(), 8);
    EXPECT_EQ(copy.PixelAt(2, 1), 42u);
    RgbQuad entry;
    ASSERT_TRUE(copy.GetColors(42, 1, &entry));
    EXPECT_EQ(entry, palette[42]);

    // Onto a 24-bit picture a palette source arrives as its colours.
    TLumoraBitmap colour;
    ASSERT_TRUE(colour.Create(4, 4, {}, 24));
    // The 8-bit source is placed at (2, 3) and each index arrives as its palette colour. Pixels to
    // the left and above stay black.
    ASSERT_TRUE(colour.DrawAt(2, 3, RasterOp::SourceCopy, source));
    EXPECT_EQ(colour.PixelAt(2, 3), ColourValue(palette[0].red, palette[0].green, palette[0].blue));
    EXPECT_EQ(colour.PixelAt(1, 3), 0u);
    EXPECT_EQ(colour.PixelAt(2, 2), 0u);
    // The negative offset clips the source, so source (2, 1), which holds index 42, lands on (0,
    // 0).
    ASSERT_TRUE(colour.DrawAt(-2, -1, RasterOp::SourceCopy, source));
    EXPECT_EQ(colour.PixelAt(0, 0), ColourValue(palette[42].red, palette[42].green, palette[42].blue));

    TLumoraBitmap empty;
    // On an empty destination both calls report success but make no picture.
    EXPECT_TRUE(empty.DrawAt(0, 0, RasterOp::SourceCopy, source));
    EXPECT_TRUE(empty.CopyFromAt(source, 0, 0, RasterOp::SourceCopy));
    EXPECT_FALSE(empty.Allocated());
}

TEST(LumoraBitmap, CopyFromAtTakesTheSourceFromAnOffset)
{
    TLumoraBitmap source;
    MakeRamp(source, 6, 6);
    TLumoraBitmap dest;
    ASSERT_TRUE(dest.Create(3, 3, {}, 24));
    // Destination (x, y) takes source (x + 4, y + 2).
    ASSERT_TRUE(dest.CopyFromAt(source, 4, 2, RasterOp::SourceCopy));
    EXPECT_EQ(dest.PixelAt(0, 0), Ramp(4, 2));
    EXPECT_EQ(dest.PixelAt(1, 2), Ramp(5, 4));
    // Destination (2, 2) would need source (6, 4), past the 6-wide source, so it keeps its zero.
    EXPECT_EQ(dest.PixelAt(2, 2), 0u); // beyond the source
}

TEST(LumoraBitmap, RegionsLimitFillButNotFillRectOrTransfers)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(6, 6, {}, 24));
    bitmap.SetRegion(QRegion(1, 1, 2, 2));
    // RegionMode::Or adds to the region. The second rectangle is clipped to the 6 × 6 picture, as
    // the region read back shows.
    bitmap.SetRegion(QRegion(4, 4, 10, 10), RegionMode::Or);
    // Passing false reads the region and leaves it in place.
    EXPECT_EQ(bitmap.TakeRegion(false), QRegion(1, 1, 2, 2).united(QRegion(4, 4, 2, 2)));
    const uint32_t red = ColourValue(255, 0, 0);
    bitmap.Fill(red);
    EXPECT_EQ(bitmap.PixelAt(1, 1), red);
    EXPECT_EQ(bitmap.PixelAt(5, 5), red);
    EXPECT_EQ(bitmap.PixelAt(3, 3), 0u);

    const uint32_t green = ColourValue(0, 255, 0);
    // Pixel (3, 0) lies outside the region yet turns green, so FillRect ignores the region. Column
    // 4 is the exclusive right edge.
    bitmap.FillRect(green, 2, 0, 4, 1);
    EXPECT_EQ(bitmap.PixelAt(3, 0), green);
    EXPECT_EQ(bitmap.PixelAt(4, 0), 0u);
    EXPECT_TRUE(bitmap.HasRegion());
    // Passing true hands the region over and removes it, after which Fill covers the whole
    // picture.
    const QRegion taken = bitmap.TakeRegion(true);
    EXPECT_FALSE(taken.isEmpty());
    EXPECT_FALSE(bitmap.HasRegion());
    bitmap.Fill(green);
    EXPECT_EQ(bitmap.PixelAt(3, 3), green);
    // An oversized rectangle is clipped to the picture.
    bitmap.FillRect(red, 4, 4, 100, 100);
    EXPECT_EQ(bitmap.PixelAt(5, 5), red);
}

TEST(LumoraBitmap, FlipAndMirror)
{
    TLumoraBitmap bitmap;
    MakeRamp(bitmap, 3, 2);
    // Flip swaps rows and Mirror swaps columns. After both, each pixel holds the one diagonally
    // opposite.
    ASSERT_TRUE(bitmap.Flip());
    EXPECT_EQ(bitmap.PixelAt(2, 0), Ramp(2, 1));
    ASSERT_TRUE(bitmap.Mirror());
    EXPECT_EQ(bitmap.PixelAt(0, 0), Ramp(2, 1));
    EXPECT_EQ(bitmap.PixelAt(2, 1), Ramp(0, 0));
    TLumoraBitmap empty;
    EXPECT_FALSE(empty.Flip());
    EXPECT_FALSE(empty.Mirror());
}

TEST(LumoraBitmap, OnePainterAtATimeDrawsIntoThePicture)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(10, 10, {}, 24));
    QPainter *dc = bitmap.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(bitmap.DcInUse());
    // While a painter from GetDC is out, AcquireCanvas refuses to hand out a second one.
    EXPECT_EQ(bitmap.AcquireCanvas(), nullptr);
    dc->fillRect(QRect(2, 3, 4, 5), QColor(10, 20, 30));
    bitmap.ReleaseDC(dc);
    EXPECT_FALSE(bitmap.DcInUse());
    // Painting becomes visible in the pixels after ReleaseDC. The rectangle covers columns 2 to 5
    // and rows 3 to 7, so (6, 7) stays black.
    EXPECT_EQ(bitmap.PixelAt(2, 3), ColourValue(10, 20, 30));
    EXPECT_EQ(bitmap.PixelAt(5, 7), ColourValue(10, 20, 30));
    EXPECT_EQ(bitmap.PixelAt(6, 7), 0u);
    QPainter *canvas = bitmap.AcquireCanvas();
    ASSERT_NE(canvas, nullptr);
    bitmap.ReleaseCanvas(canvas);
    TLumoraBitmap empty;
    EXPECT_EQ(empty.GetDC(), nullptr);
}

TEST(LumoraBitmap, PaintingAPalettePictureMapsOnlyChangedPixelsToThePalette)
{
    std::array<RgbQuad, 256> palette {};
    palette[1] = {0, 0, 0, 0}; // black twice: indexes 0 and 1
    palette[2] = {0, 0, 255, 0}; // red
    palette[3] = {255, 255, 255, 0};
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 1, palette, 8));
    bitmap.Image().scanLine(0)[3] = 1;
    QPainter *dc = bitmap.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->fillRect(QRect(0, 0, 1, 1), QColor(250, 10, 10));
    dc->fillRect(QRect(1, 0, 1, 1), QColor(240, 240, 240));
    bitmap.ReleaseDC(dc);
    // The reddish colour maps to the nearest entry, red index 2, and the near white maps to index
    // 3.
    EXPECT_EQ(bitmap.PixelAt(0, 0), 2u);
    EXPECT_EQ(bitmap.PixelAt(1, 0), 3u);
    EXPECT_EQ(bitmap.PixelAt(3, 0), 1u); // untouched, though index 0 has the same colour

    TLumoraBitmap mask;
    ASSERT_TRUE(mask.Create(8, 1, {}, 1));
    dc = mask.GetDC();
    ASSERT_NE(dc, nullptr);
    // White maps to set bits. With the most significant bit as column 0, columns 4 to 7 give 0x0F.
    dc->fillRect(QRect(4, 0, 4, 1), Qt::white);
    mask.ReleaseDC(dc);
    EXPECT_EQ(mask.Image().constScanLine(0)[0], 0x0F);
}

TEST(LumoraBitmap, AdoptTakesABgrPictureWithoutCopyingIt)
{
    std::vector<uchar> pixels(12 * 2, 0);
    QImage external(pixels.data(), 4, 2, 12, QImage::Format_BGR888);
    // The picture adopts the external buffer, so FillRect writes straight into the vector.
    TLumoraBitmap bitmap(std::move(external));
    ASSERT_TRUE(bitmap.Allocated());
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    bitmap.FillRect(ColourValue(1, 2, 3), 0, 0, 1, 1);
    // ColourValue(1, 2, 3) is stored blue first, so byte 0 holds blue 3 and byte 2 holds red 1.
    EXPECT_EQ(pixels[0], 3);
    EXPECT_EQ(pixels[2], 1);

    QImage grey(3, 1, QImage::Format_Grayscale8);
    grey.fill(77);
    // A greyscale image is taken as 8 bits with a grey palette, so entry 77 reads back as (77, 77,
    // 77).
    ASSERT_TRUE(bitmap.Adopt(grey));
    EXPECT_EQ(bitmap.BitsPerPixel(), 8);
    RgbQuad entry;
    ASSERT_TRUE(bitmap.GetColors(77, 1, &entry));
    EXPECT_EQ(entry, (RgbQuad {77, 77, 77, 0}));

    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.fill(qRgba(9, 8, 7, 255));
    // An ARGB32 image is taken as a 24-bit picture and its colours are kept.
    ASSERT_TRUE(bitmap.Adopt(argb));
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    EXPECT_EQ(bitmap.PixelAt(1, 0), ColourValue(9, 8, 7));
    // A null image is refused.
    EXPECT_FALSE(bitmap.Adopt(QImage()));
}

TEST(LumoraBitmap, APictureOfAnotherFormatPutInPlaceCountsAsNone)
{
    TLumoraBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 4, {}, 24));
    // Putting an image of another format in place through Image() makes the object count as having
    // no picture.
    bitmap.Image() = QImage(4, 4, QImage::Format_ARGB32);
    EXPECT_FALSE(bitmap.Allocated());
    TLumoraBitmap source;
    ASSERT_TRUE(source.Create(4, 4, {}, 24));
    EXPECT_FALSE(RasterBlt(bitmap, 0, 0, RasterOp::SourceCopy, 0, 0, &source, 4, 4));
    // Stretch treats the object as empty and makes a new 24-bit picture.
    EXPECT_TRUE(bitmap.Stretch(8, 8, false)); // as on an empty object: a new 24-bit picture
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    BinaryWriter out;
    TLumoraBitmap other;
    other.Image() = QImage(4, 4, QImage::Format_RGB16);
    // A 16-bit image is not a supported depth, so writing and rectangle reads are refused.
    EXPECT_FALSE(other.WriteToFile(out, kBlockPlain));
    std::vector<uint8_t> rect(64);
    EXPECT_FALSE(other.GetRect(rect.data(), 16, 0, 0, 2, 2));
}

TEST(LmBitmap, RowsArePaddedToFourBytesAndMemoryStartsZeroed)
{
    struct Case
    {
        int width;
        int bits;
        int64_t bytesPerRow;
    };
    for (const Case c : {Case {1, 1, 4}, Case {33, 1, 8}, Case {9, 4, 8}, Case {3, 8, 4}, Case {3, 24, 12},
                         Case {5, 32, 20}, Case {3, 16, 8}}) {
        TLmBitmap mask;
        ASSERT_TRUE(mask.Create(c.width, 3, c.bits));
        EXPECT_EQ(mask.BytesPerRow(), c.bytesPerRow) << c.width << " x " << c.bits;
        // Lock returns the start of the pixel memory, and every byte of all three rows must start
        // as zero.
        const uint8_t *bits = mask.Lock();
        ASSERT_NE(bits, nullptr);
        EXPECT_TRUE(mask.Locked());
        for (int64_t i = 0; i < c.bytesPerRow * 3; ++i)
            ASSERT_EQ(bits[i], 0);
        mask.Unlock();
    }
    TLmBitmap mask;
    EXPECT_FALSE(mask.Create(0, 3, 1));
    // A zero width and the depth 7 are both refused. After that, Lock has no memory to return.
    EXPECT_FALSE(mask.Create(3, 3, 7));
    EXPECT_EQ(mask.Lock(), nullptr);
    ASSERT_TRUE(mask.Create(10, 2, 1));
    mask.Fill(0xFF);
    // 0x7F clears the most significant bit, so column 0 of row 1 reads as index 0 and column 1 as
    // index 1.
    mask.Row(1)[0] = 0x7F;
    const QImage view = mask.View();
    EXPECT_EQ(view.pixelIndex(0, 1), 0);
    EXPECT_EQ(view.pixelIndex(1, 1), 1);
    // In the View, row 0 keeps the 0xFF fill, so its last column (9) reads as white.
    EXPECT_EQ(view.pixel(9, 0), qRgb(255, 255, 255));
    // Row 2 is past the height of 2, so no row pointer is returned.
    EXPECT_EQ(mask.Row(2), nullptr);
}

} // namespace
} // namespace wc
