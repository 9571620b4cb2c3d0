#pragma once

#include "imaging/compress.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QByteArray;
class QPainter;

namespace wc {

class BinaryReader;
class BinaryWriter;

// One palette entry as pictures and records keep it: blue, green, red, reserved.
struct RgbQuad
{
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    friend bool operator==(const RgbQuad &, const RgbQuad &) = default;
};

// Colours handed in and out as single values are 0x00BBGGRR (red in the low byte). For an 8-bit
// picture a value 0x01000000 | i names palette index i directly.
inline constexpr uint32_t kPaletteIndexFlag = 0x01000000;
// What `PixelAt` gives for a position outside the picture.
inline constexpr uint32_t kInvalidColour = 0xFFFFFFFF;

constexpr uint32_t ColourValue(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
}

// How source pixels combine with the destination in transfers between pictures. Pixels are combined
// bit by bit on the stored bytes (palette indexes for 8-bit pictures).
enum class RasterOp {
    SourceCopy, // destination = source
    InvertedSourceCopy, // destination = NOT source
    SourceAnd, // destination = destination AND source
    SourcePaint, // destination = destination OR source
    Whiteness, // destination = white; the source is not read
};

// How `SetRegion` combines the given region with the picture's current one.
enum class RegionMode { Set, And, Or, Xor, Subtract };

// A picture in memory: 24-bit (bytes blue, green, red; QImage::Format_BGR888), 8-bit with a palette of
// 256 entries (Format_Indexed8) or 1-bit (Format_Mono, most significant bit leftmost). Rows run top to
// bottom. Every picture of the system is one of these: the simulated fabric, the chart buffers, yarn
// images, thumbnails, camera frames, editor layers. Operations never throw; failures return false.
class TLumoraBitmap
{
public:
    static constexpr int kMaxRowSlots = 11;
    // The largest picture the class makes: at most kMaxSide pixels a side and kMaxBytes bytes of
    // padded rows. Larger requests are refused before anything is allocated.
    static constexpr int kMaxSide = 1 << 18;
    static constexpr int64_t kMaxBytes = int64_t(1) << 31;
    // True when a width × height picture of 1, 8 or 24 bits is within those bounds (sizes below 1 and
    // other depths are not).
    static bool SizeAllowed(int width, int height, int bitsPerPixel);

    TLumoraBitmap();
    // Takes the picture as it is (see `Adopt`).
    explicit TLumoraBitmap(QImage image);
    ~TLumoraBitmap();
    TLumoraBitmap(const TLumoraBitmap &) = delete;
    TLumoraBitmap &operator=(const TLumoraBitmap &) = delete;

    // --- Lifetime ---------------------------------------------------------------------------------
    // Frees the current picture and makes a new one of 1, 8 or 24 bits, cleared to zero bytes (false,
    // with no picture left, for a size `SizeAllowed` refuses). An 8-bit
    // picture takes the first 256 given palette entries (a grey ramp when none are given; entries not
    // given are black); a 1-bit picture the first two (black and white when none are given).
    bool Create(int width, int height, std::span<const RgbQuad> palette = {}, int bitsPerPixel = 24);
    // True without change when a picture of this width and height exists (depth and palette are not
    // compared), else `Create`.
    bool Prepare(int width, int height, std::span<const RgbQuad> palette = {}, int bitsPerPixel = 24);
    // Takes an existing picture without copying its pixels when it is Format_BGR888, Format_Indexed8 or
    // Format_Mono (a picture built on a caller's buffer keeps drawing into that buffer). Other formats
    // are converted: MonoLSB to Mono, Grayscale8 to 8 bits with a grey palette, everything else to
    // 24 bits. False for a null picture.
    bool Adopt(QImage image);
    void FreeImage();
    // True when there is a picture of one of the kept formats.
    bool Allocated() const { return BitsPerPixel() != 0; }

    // The picture itself. Pixels may be changed through it; its size and format must stay (a picture
    // put here in another format counts as none for every operation).
    QImage &Image() { return m_image; }
    const QImage &Image() const { return m_image; }
    // The picture, or none when there is none.
    QImage *Handle() { return Allocated() ? &m_image : nullptr; }
    const QImage *Handle() const { return Allocated() ? &m_image : nullptr; }

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    // 1, 8 or 24; 0 when there is no picture.
    int BitsPerPixel() const;
    // Bytes of one row in transfers and stored blocks: the row padded to a multiple of 4 bytes.
    int64_t BytesPerLine() const { return BytesPerLineFor(Width(), BitsPerPixel()); }
    static int64_t BytesPerLineFor(int width, int bitsPerPixel);
    // Bytes of the stored block of the whole picture: bytes per line × height.
    int64_t BlockSize() const { return BytesPerLine() * Height(); }

    // Changes the picture size keeping the pixels at the top left and filling new area with fillColour;
    // an 8-bit picture keeps its palette, a region stays (clipped to the new size). On a picture-less
    // object a new picture of 24 bits is made. False for a size below 1 or beyond `SizeAllowed` or when
    // memory runs out (the old picture then stays).
    bool ResizeCanvas(int width, int height, uint32_t fillColour);
    // Scales the picture to a new size: nearest pixel ("colour-on-colour") without resample, smoothed
    // with it. On a picture-less object a new 24-bit picture of that size is made.
    bool Stretch(int width, int height, bool resample);
    // Stretches sourceRect of source onto destRect of this picture (both clipped to their pictures'
    // bounds by the mapping), converting the source to this picture's depth where they differ.
    bool StretchDraw(const QRect &destRect, const TLumoraBitmap &source, const QRect &sourceRect,
                     bool resample = false);

    // Called after a successful `Create`, `Adopt`, `ResizeCanvas` or `Stretch`.
    std::function<void()> OnChange;

    // --- Drawing ----------------------------------------------------------------------------------
    // A painter drawing into the picture, or none when one is already out or there is no picture. 8-bit
    // and 1-bit pictures are painted through a colour copy; on release, every pixel the painter changed
    // takes the nearest palette colour. At most one painter is out at a time; operations that replace
    // the picture end it first.
    QPainter *GetDC();
    void ReleaseDC(QPainter *dc);
    QPainter *AcquireCanvas() { return GetDC(); }
    void ReleaseCanvas(QPainter *canvas) { ReleaseDC(canvas); }
    bool DcInUse() const { return m_painter != nullptr; }

    // Transfers the source's (0, 0, own width, own height) onto the picture with op. Without a picture,
    // first makes one of the source's size and depth (with its palette). Depths that differ are
    // converted through the palettes (a 1-bit source with the usual black-and-white palette acts as a
    // mask). A region on this picture does not clip transfers.
    bool CopyFrom(const TLumoraBitmap &source, RasterOp op);
    // Transfers the source from (sourceX, sourceY) onto the whole picture at (0, 0); true without work
    // when there is no picture.
    bool CopyFromAt(const TLumoraBitmap &source, int sourceX, int sourceY, RasterOp op);
    // Transfers the whole source onto the picture at (x, y), clipped; true without work when there is
    // no picture.
    bool DrawAt(int x, int y, RasterOp op, const TLumoraBitmap &source);

    // --- Palette, pixels, regions -----------------------------------------------------------------
    // Palette entries first .. first + count - 1 (of 256 for 8 bits, 2 for 1 bit). False without a
    // palette picture or for a range outside the palette.
    bool GetColors(int first, int count, RgbQuad *entries) const;
    bool SetColors(int first, int count, const RgbQuad *entries);
    // 8 bits: the palette index; 24 bits: the colour value from the stored blue, green, red bytes;
    // 1 bit: the colour value of the pixel's palette entry. kInvalidColour outside the picture.
    uint32_t PixelAt(int x, int y) const;

    // A region (clip shape) attached to the picture, always inside the picture's bounds. It limits
    // `Fill`; transfers and painters ignore it.
    bool HasRegion() const { return !m_region.isEmpty(); }
    const QRegion &Region() const { return m_region; }
    QRegion TakeRegion(bool remove);
    void SetRegion(const QRegion &region, RegionMode mode = RegionMode::Set);
    void RemoveRegion() { m_region = QRegion(); }
    // Fills the region, or the whole picture when it has none.
    void Fill(uint32_t colour);
    // Fills columns left .. right - 1 of rows top .. bottom - 1 (clipped), whatever the region.
    void FillRect(uint32_t colour, int left, int top, int right, int bottom);
    // Upside down / left to right.
    bool Flip();
    bool Mirror();

    // --- Row access -------------------------------------------------------------------------------
    // Counted: nested opening is cheap. While open, `GetRow` copies a row into one of the row slots
    // (bytes per line each) and `PutRow` writes a slot back.
    bool BeginAccess() { return BeginAccessRows(1); }
    bool BeginAccessRows(int count);
    void EndAccess();
    int AccessCount() const { return m_accessCount; }
    // Row y in slot 0 .. kMaxRowSlots - 1; none without open access or for a row or slot out of range.
    uint8_t *GetRow(int y, int slot = 0);
    bool PutRow(int y, int slot = 0);

    // --- Bulk transfers ---------------------------------------------------------------------------
    // Every row, buffer rows stride bytes apart (at least bytes per line), top row first or bottom row
    // first. Row padding comes out as zero bytes.
    bool PutAllRows(const uint8_t *buffer, int64_t stride, bool bottomUp);
    bool GetAllRows(uint8_t *buffer, int64_t stride, bool bottomUp) const;
    // Rows top .. bottom - 1, columns left .. right - 1 (which must lie inside the picture). Columns
    // become bytes by depth: 1 bit starts at byte left / 8 and takes (right - left + 7) / 8 bytes
    // (clipped to the row); 8 bits one byte, 24 bits three bytes per column.
    bool PutRect(const uint8_t *source, int64_t stride, int left, int top, int right, int bottom);
    bool GetRect(uint8_t *dest, int64_t stride, int left, int top, int right, int bottom) const;
    // As `GetRect`, but 1-bit rows are repacked so that column left is the most significant bit of the
    // first byte and the bits after column right - 1 are zero.
    bool ReadPackedRect(uint8_t *dest, int64_t stride, int left, int top, int right, int bottom) const;
    // The rectangle as one stored block, rows of (1 bit: (right - left - 1) / 8 + 1 bytes; else
    // bytes per pixel × (right - left)) rounded up to a multiple of 4.
    bool WriteRectToFile(BinaryWriter &out, int mode, int left, int top, int right, int bottom) const;

    // --- Files ------------------------------------------------------------------------------------
    // Loads a BMP, PNG, JPEG or TIFF picture (any format the image plug-ins read). Pictures of 8 bits
    // or less become 8-bit pictures with an optimised palette of at most 250 colours (no dithering),
    // deeper ones 24-bit pictures (alpha is dropped). False, with no picture left, when the file cannot
    // be read.
    bool LoadFromFile(const QString &name);
    bool LoadFromData(const QByteArray &bytes);
    // Writes a Windows bitmap file at the picture's own depth / a JPEG file of high quality. The file is
    // replaced only when it was written completely.
    bool SaveBmp(const QString &name) const;
    bool SaveJpeg(const QString &name) const;

    // The pixel rows as one stored block (see compress.h), top row first, bytes per line each. Progress
    // goes by rows; a receiver that returns false stops the writing, which then fails.
    bool WriteToFile(BinaryWriter &out, int mode, const BlockProgress &progress = {}) const;
    // Reads a stored block into the existing picture, which must have the size and depth the block was
    // written with. Every length is checked against the remaining bytes and the picture's size before
    // anything is allocated; on failure the picture is unchanged.
    bool ReadFromFile(BinaryReader &in, int mode);
    bool WriteBlock(BinaryWriter &out, int mode) const { return WriteToFile(out, mode); }
    bool ReadBlock(BinaryReader &in, int mode) { return ReadFromFile(in, mode); }
    // True when the stored block of a width × height picture of that depth can be present at the
    // reader's position; section readers ask before they create a picture from sizes in a file.
    static bool StoredBlockFitsPicture(const BinaryReader &in, int width, int height, int bitsPerPixel, int mode);

private:
    bool SetImage(QImage image, bool notify);
    void EndPainter();
    void Changed();
    void ResetRowAccess();
    // Converts a picture to this picture's depth and palette.
    QImage ToOwnFormat(const QImage &image) const;

    QImage m_image;
    QRegion m_region;
    std::vector<uint8_t> m_rowBuffer;
    int m_accessCount = 0;
    std::unique_ptr<QPainter> m_painter;
    // The colour copy a painter draws on for 8-bit and 1-bit pictures, and how it looked when handed out.
    QImage m_paintImage;
    QImage m_paintOriginal;
};

// The pixel-exact transfer on picture memory used by the layered canvas. Without a source only
// Whiteness is accepted (the whole destination turns white). With one: false for a height or width
// below 1 and for offsets at or beyond the far edges; negative offsets are clipped; the copied area is
// clipped to both pictures. Same depths combine by op; a 1-bit source on a 24-bit destination acts as a
// mask (bit set = 255); other depth pairs change nothing.
bool RasterBlt(TLumoraBitmap &dest, int destX, int destY, RasterOp op, int sourceY, int sourceX,
               const TLumoraBitmap *source, int height, int width);

// Plain pixel memory without palette or picture functions: the 1-bit masks of the capture window and
// the flood fills. Rows of bytes per row each, zeroed when created.
class TLmBitmap
{
public:
    TLmBitmap() = default;
    ~TLmBitmap() { Free(); }
    TLmBitmap(const TLmBitmap &) = delete;
    TLmBitmap &operator=(const TLmBitmap &) = delete;

    // Frees any previous memory first; false for a size below 1, a depth other than 1, 2, 4, 8, 16, 24
    // or 32, or when the memory cannot be had.
    bool Create(int width, int height, int bitsPerPixel);
    void Free();
    uint8_t *Lock();
    void Unlock() { m_locked = false; }
    bool Locked() const { return m_locked; }
    // Sets every byte (bytes per row × height).
    void Fill(uint8_t value);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    // width × (bits / 8) for 8 bits and more, else the bytes width pixels need; a multiple of 4.
    int64_t BytesPerRow() const { return m_bytesPerRow; }
    // Row y (none outside), for code that walks the mask.
    uint8_t *Row(int y);
    const uint8_t *Row(int y) const;
    // A picture over this memory (no copy) for 1 (black 0, white 1), 8 (grey), 24 and 32 bits; a null
    // picture for other depths. Valid while the memory lives.
    QImage View();

private:
    std::unique_ptr<uint8_t[]> m_bits;
    bool m_locked = false;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int64_t m_bytesPerRow = 0;
};

} // namespace wc
