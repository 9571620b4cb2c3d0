// Row access, bulk and rectangle transfers, raster transfers and scaling of the bitmap class.

#include "imaging/lmmemory.h"

#include "imaging/compress.h"
#include "imaging/lmmemory_internal.h"
#include "shell/binaryio.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace wc {

using namespace bitmapdetail;

namespace {

// A byte-wise raster operation. Whiteness ignores the source, and any op not listed leaves dest
// unchanged.
uint8_t Combine(uint8_t dest, uint8_t source, RasterOp op)
{
    switch (op) {
    case RasterOp::SourceCopy:
        return source;
    case RasterOp::InvertedSourceCopy:
        return uint8_t(~source);
    case RasterOp::SourceAnd:
        return dest & source;
    case RasterOp::SourcePaint:
        return dest | source;
    case RasterOp::Whiteness:
        return 0xFF;
    }
    return dest;
}

// memmove is used because it tolerates overlapping ranges.
void CombineBytes(uint8_t *dest, const uint8_t *source, int64_t count, RasterOp op)
{
    switch (op) {
    case RasterOp::SourceCopy:
        std::memmove(dest, source, size_t(count));
        break;
    case RasterOp::Whiteness:
        std::memset(dest, 0xFF, size_t(count));
        break;
    default:
        for (int64_t i = 0; i < count; ++i)
            dest[i] = Combine(dest[i], source[i], op);
        break;
    }
}

// Bits are MSB-first: x = 10 reads byte 1 shifted right by 5.
bool BitAt(const uint8_t *row, int x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// Changes only the one bit of x, leaving the other seven in that byte.
void SetBitAt(uint8_t *row, int x, bool set)
{
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    row[x >> 3] = set ? (row[x >> 3] | bit) : (row[x >> 3] & uint8_t(~bit));
}

// For ops other than copy, each bit is widened to 0x00 or 0xFF so that Combine works on whole
// bytes, and the low bit of the result is kept. Whiteness passes 0 because it never looks at the
// source.
void CombineBits(uint8_t *dest, int dx, const uint8_t *source, int sx, int count, RasterOp op)
{
    if (op == RasterOp::SourceCopy) {
        CopyBits(dest, dx, source, sx, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t d = BitAt(dest, dx + i) ? 0xFF : 0;
        const uint8_t s = op == RasterOp::Whiteness ? 0 : (BitAt(source, sx + i) ? 0xFF : 0);
        SetBitAt(dest, dx + i, Combine(d, s, op) & 1);
    }
}

// A 1-bit mask onto 24-bit pixels: a set bit stands for white, a clear bit for black.
void CombineMask(uint8_t *dest, const uint8_t *mask, int sx, int count, RasterOp op)
{
    // dest already points at the first destination pixel, while the mask is indexed from sx.
    // SourceAnd leaves a pixel unchanged when its bit is set, and SourcePaint leaves it unchanged
    // when its bit is clear.
    for (int i = 0; i < count; ++i) {
        const bool set = BitAt(mask, sx + i);
        uint8_t *pixel = dest + 3 * i;
        switch (op) {
        case RasterOp::SourceCopy:
            std::memset(pixel, set ? 0xFF : 0, 3);
            break;
        case RasterOp::InvertedSourceCopy:
            std::memset(pixel, set ? 0 : 0xFF, 3);
            break;
        case RasterOp::SourceAnd:
            if (!set)
                std::memset(pixel, 0, 3);
            break;
        case RasterOp::SourcePaint:
            if (set)
                std::memset(pixel, 0xFF, 3);
            break;
        case RasterOp::Whiteness:
            std::memset(pixel, 0xFF, 3);
            break;
        }
    }
}

// Combines a w × h block of source (at sx, sy) into dest (at dx, dy); both pictures of the same depth
// and the block inside both. The block may overlap itself when both are one picture.
void CombineBlock(QImage &dest, int dx, int dy, const QImage &source, int sx, int sy, int w, int h, RasterOp op)
{
    const int bits = dest.depth();
    // Two QImage handles on one picture are detected by their shared pixel pointer.
    const bool same = dest.constBits() == source.constBits();
    std::vector<uint8_t> scratch;
    // Each source row is copied to scratch first, so writing a row cannot alter source pixels of
    // that same row that are still to be read when the columns overlap.
    if (same)
        scratch.resize(size_t(source.bytesPerLine()));
    // Within one picture, rows are walked away from the side they are copied to.
    const bool upward = same && dy > sy;
    for (int i = 0; i < h; ++i) {
        // Example: copying rows 0..9 onto rows 5..14 of one picture starts with 9 → 14, so rows
        // 5..9 are read before they are overwritten.
        const int r = upward ? h - 1 - i : i;
        const uint8_t *src = source.constScanLine(sy + r);
        if (same) {
            std::memcpy(scratch.data(), src, scratch.size());
            src = scratch.data();
        }
        uint8_t *dst = dest.scanLine(dy + r);
        if (bits == 1)
            CombineBits(dst, dx, src, sx, w, op);
        else {
            // Depth in bits gives bytes per pixel: 8 → 1, 24 → 3.
            const int bytes = bits / 8;
            CombineBytes(dst + int64_t(dx) * bytes, src + int64_t(sx) * bytes, int64_t(w) * bytes, op);
        }
    }
}

// Nearest-pixel scaling of sourceRect onto destRect: destination column x takes source column
// sourceRect.x + (x - destRect.x) × sourceRect.width / destRect.width, rows likewise. Only the part of
// destRect inside dest is written. Both pictures have the same depth.
void StretchNearest(QImage &dest, const QRect &destRect, const QImage &source, const QRect &sourceRect)
{
    const QRect visible = destRect.intersected(dest.rect());
    if (visible.isEmpty())
        return;
    const int bits = dest.depth();
    const int bytes = bits / 8;
    std::vector<int> columns(size_t(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x) {
        // Example: a destination width of 4 from a source width of 2 maps offsets 0, 1, 2, 3 to 0,
        // 0, 1, 1. The clamp keeps columns inside the source.
        const int64_t offset = int64_t(x - destRect.left()) * sourceRect.width() / destRect.width();
        columns[size_t(x - visible.left())] = std::clamp(int(sourceRect.left() + offset), 0, source.width() - 1);
    }
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int64_t offset = int64_t(y - destRect.top()) * sourceRect.height() / destRect.height();
        const int sy = std::clamp(int(sourceRect.top() + offset), 0, source.height() - 1);
        const uint8_t *src = source.constScanLine(sy);
        uint8_t *dst = dest.scanLine(y);
        // 1-bit columns are not byte-aligned, so each bit is read and set one at a time.
        if (bits == 1) {
            for (int x = visible.left(); x <= visible.right(); ++x)
                SetBitAt(dst, x, BitAt(src, columns[size_t(x - visible.left())]));
        } else if (bytes == 3) {
            uint8_t *out = dst + 3 * int64_t(visible.left());
            for (const int sx : columns) {
                const uint8_t *in = src + 3 * int64_t(sx);
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out += 3;
            }
        } else {
            uint8_t *out = dst + visible.left();
            for (const int sx : columns)
                *out++ = src[sx];
        }
    }
}

// Right and bottom are exclusive, and an empty rectangle is rejected.
bool RectInside(const QImage &image, int left, int top, int right, int bottom)
{
    return !image.isNull() && left >= 0 && top >= 0 && left < right && top < bottom && right <= image.width()
        && bottom <= image.height();
}

// The byte range of columns left .. right - 1 in a transfer row, as the rectangle transfers count it.
void RectBytes(int bits, int width, int left, int right, int64_t &start, int64_t &length)
{
    // For 1 bit, start is the byte holding left, and length is capped at the row's pixel bytes.
    // Example: width 20, left 8, right 20 gives start 1 and length min(2, 3 - 1) = 2.
    if (bits == 1) {
        start = left / 8;
        length = std::min<int64_t>((int64_t(right) - left + 7) / 8, PixelBytes(width, 1) - start);
    } else {
        // Example: 24 bits, left 2, right 5 gives start 6 and length 9.
        start = int64_t(left) * (bits / 8);
        length = (int64_t(right) - left) * (bits / 8);
    }
}

} // namespace

namespace bitmapdetail {

bool ClipTransfer(int &dx, int &dy, int &sx, int &sy, int &w, int &h, int dw, int dh, int sw, int sh)
{
    // A negative destination origin advances the source by the same amount and shortens the block.
    // For example, dx = -3, sx = 0, w = 10 becomes dx = 0, sx = 3, w = 7. Source origins are then
    // handled the same way, which can move the destination origin.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // Width and height are trimmed to fit both pictures. A block pushed entirely off an edge ends
    // with w or h at most 0 and returns false.
    if (dx >= dw || dy >= dh || sx >= sw || sy >= sh)
        return false;
    w = std::min({w, dw - dx, sw - sx});
    h = std::min({h, dh - dy, sh - sy});
    return w > 0 && h > 0;
}

void FillWhite(QImage &image)
{
    // Only the pixel bytes of each row are set; the row padding is left as it is.
    for (int y = 0; y < image.height(); ++y)
        std::memset(image.scanLine(y), 0xFF, size_t(PixelBytes(image.width(), image.depth())));
}

} // namespace bitmapdetail

// --- Row access -----------------------------------------------------------------------------------

bool TLumoraBitmap::BeginAccessRows(int count)
{
    // Only the outermost call allocates. count is checked against kMaxRowSlots and not used
    // otherwise.
    if (!Allocated() || count < 1 || count > kMaxRowSlots)
        return false;
    if (m_accessCount > 0) {
        ++m_accessCount;
        return true;
    }
    // Every slot exists from the first opening, so nested openings asking for more slots never move
    // rows already handed out.
    const int64_t bytes = BytesPerLine() * kMaxRowSlots;
    // Out-of-memory leaves the count at 0 and returns false.
    try {
        m_rowBuffer.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc &) {
        m_rowBuffer = {};
        return false;
    }
    m_accessCount = 1;
    return true;
}

void TLumoraBitmap::EndAccess()
{
    // Calls must pair with BeginAccessRows; only the last EndAccess releases row access.
    if (m_accessCount > 1) {
        --m_accessCount;
        return;
    }
    ResetRowAccess();
}

uint8_t *TLumoraBitmap::GetRow(int y, int slot)
{
    if (m_accessCount <= 0 || !Allocated() || y < 0 || y >= Height() || slot < 0 || slot >= kMaxRowSlots)
        return nullptr;
    // Returns a copy of row y in the slot. Edits reach the picture only through PutRow with the
    // same y and slot, and a later GetRow on that slot overwrites the copy.
    uint8_t *buffer = m_rowBuffer.data() + BytesPerLine() * slot;
    std::memcpy(buffer, m_image.constScanLine(y), size_t(PixelBytes(Width(), BitsPerPixel())));
    return buffer;
}

bool TLumoraBitmap::PutRow(int y, int slot)
{
    if (m_accessCount <= 0 || !Allocated() || y < 0 || y >= Height() || slot < 0 || slot >= kMaxRowSlots)
        return false;
    const uint8_t *buffer = m_rowBuffer.data() + BytesPerLine() * slot;
    // Copies only the pixel bytes back, so padding in the slot is ignored.
    std::memcpy(m_image.scanLine(y), buffer, size_t(PixelBytes(Width(), BitsPerPixel())));
    return true;
}

// --- Bulk transfers -------------------------------------------------------------------------------

bool TLumoraBitmap::PutAllRows(const uint8_t *buffer, int64_t stride, bool bottomUp)
{
    // buffer must hold Height rows spaced stride apart. With bottomUp, buffer row 0 becomes the
    // last picture row.
    if (!Allocated() || !buffer || stride < BytesPerLine())
        return false;
    const size_t bytes = size_t(PixelBytes(Width(), BitsPerPixel()));
    for (int y = 0; y < Height(); ++y) {
        const int row = bottomUp ? Height() - 1 - y : y;
        std::memcpy(m_image.scanLine(row), buffer + stride * y, bytes);
    }
    return true;
}

bool TLumoraBitmap::GetAllRows(uint8_t *buffer, int64_t stride, bool bottomUp) const
{
    if (!Allocated() || !buffer || stride < BytesPerLine())
        return false;
    const size_t bytes = size_t(PixelBytes(Width(), BitsPerPixel()));
    // The padding up to BytesPerLine is zeroed; any bytes beyond it within stride are left
    // untouched.
    const size_t padding = size_t(BytesPerLine()) - bytes;
    for (int y = 0; y < Height(); ++y) {
        const int row = bottomUp ? Height() - 1 - y : y;
        uint8_t *out = buffer + stride * y;
        std::memcpy(out, m_image.constScanLine(row), bytes);
        std::memset(out + bytes, 0, padding);
    }
    return true;
}

bool TLumoraBitmap::PutRect(const uint8_t *source, int64_t stride, int left, int top, int right, int bottom)
{
    if (!source || !Allocated() || !RectInside(m_image, left, top, right, bottom))
        return false;
    int64_t start = 0;
    int64_t length = 0;
    RectBytes(BitsPerPixel(), Width(), left, right, start, length);
    // Source rows are consecutive, stride apart, and each must cover the computed length.
    if (stride < length)
        return false;
    for (int y = top; y < bottom; ++y)
        std::memcpy(m_image.scanLine(y) + start, source + stride * (y - top), size_t(length));
    return true;
}

bool TLumoraBitmap::GetRect(uint8_t *dest, int64_t stride, int left, int top, int right, int bottom) const
{
    if (!dest || !Allocated() || !RectInside(m_image, left, top, right, bottom))
        return false;
    int64_t start = 0;
    int64_t length = 0;
    RectBytes(BitsPerPixel(), Width(), left, right, start, length);
    if (stride < length)
        return false;
    for (int y = top; y < bottom; ++y)
        std::memcpy(dest + stride * (y - top), m_image.constScanLine(y) + start, size_t(length));
    return true;
}

bool TLumoraBitmap::ReadPackedRect(uint8_t *dest, int64_t stride, int left, int top, int right, int bottom) const
{
    // Unlike GetRect, which copies whole bytes from left / 8, the 1-bit case shifts each row so
    // column left lands on bit 7 of byte 0.
    if (BitsPerPixel() != 1)
        return GetRect(dest, stride, left, top, right, bottom);
    if (!dest || !Allocated() || !RectInside(m_image, left, top, right, bottom))
        return false;
    const int64_t length = (int64_t(right) - left + 7) / 8;
    if (stride < length)
        return false;
    for (int y = top; y < bottom; ++y) {
        uint8_t *out = dest + stride * (y - top);
        // Cleared first, so any bits that CopyBits does not write come out as zero.
        std::memset(out, 0, size_t(length));
        CopyBits(out, 0, m_image.constScanLine(y), left, right - left);
    }
    return true;
}

bool TLumoraBitmap::WriteRectToFile(BinaryWriter &out, int mode, int left, int top, int right, int bottom) const
{
    if (!Allocated() || !RectInside(m_image, left, top, right, bottom))
        return false;
    const int bits = BitsPerPixel();
    // For 1 bit, (w - 1) / 8 + 1 rounds the column count up to whole bytes. Stride rounds up to a
    // multiple of 4: 5 pixels at 24 bits gives 15 → 16, and 10 columns at 1 bit gives 2 → 4.
    const int64_t rowBytes = bits == 1 ? (int64_t(right) - left - 1) / 8 + 1 : int64_t(bits / 8) * (right - left);
    const int64_t stride = (rowBytes + 3) / 4 * 4;
    std::vector<uint8_t> packed;
    try {
        packed.assign(size_t(stride * (bottom - top)), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return ReadPackedRect(packed.data(), stride, left, top, right, bottom)
        && wc::WriteBlock(out, packed.data(), int64_t(packed.size()), mode);
}

// --- Transfers between pictures -------------------------------------------------------------------

bool RasterBlt(TLumoraBitmap &dest, int destX, int destY, RasterOp op, int sourceY, int sourceX,
               const TLumoraBitmap *source, int height, int width)
{
    // Note the argument order: sourceY comes before sourceX, and height before width. A null
    // source is accepted only with Whiteness, which whitens the whole destination regardless of
    // position and size.
    if (!dest.Allocated())
        return false;
    if (!source) {
        if (op != RasterOp::Whiteness)
            return false;
        FillWhite(dest.Image());
        return true;
    }
    if (!source->Allocated() || height < 1 || width < 1)
        return false;
    if (!ClipTransfer(destX, destY, sourceX, sourceY, width, height, dest.Width(), dest.Height(), source->Width(),
                      source->Height()))
        return false;

    const int destBits = dest.BitsPerPixel();
    const int sourceBits = source->BitsPerPixel();
    // Same depths combine directly, and a 1-bit source onto 24 bits acts as a black and white
    // mask. Any other pairing writes nothing but still returns true.
    if (destBits == sourceBits) {
        CombineBlock(dest.Image(), destX, destY, source->Image(), sourceX, sourceY, width, height, op);
    } else if (destBits == 24 && sourceBits == 1) {
        for (int i = 0; i < height; ++i) {
            uint8_t *row = dest.Image().scanLine(destY + i) + 3 * int64_t(destX);
            CombineMask(row, source->Image().constScanLine(sourceY + i), sourceX, width, op);
        }
    }
    return true;
}

QImage TLumoraBitmap::ToOwnFormat(const QImage &image) const
{
    // This picture's own palette is used, so converted indices mean the same colours here.
    return ConvertToDepth(image, BitsPerPixel(), m_image.colorTable());
}

bool TLumoraBitmap::CopyFrom(const TLumoraBitmap &source, RasterOp op)
{
    if (!source.Allocated())
        return false;
    // An empty bitmap first becomes a zero-filled picture with the source's size, format and
    // palette. The zero fill matters for ops that read the destination.
    if (!Allocated()) {
        QImage blank(source.Width(), source.Height(), source.Image().format());
        if (blank.isNull())
            return false;
        if (source.BitsPerPixel() != 24)
            blank.setColorTable(source.Image().colorTable());
        blank.fill(0);
        SetImage(std::move(blank), true);
    }
    return CopyFromAt(source, 0, 0, op);
}

bool TLumoraBitmap::CopyFromAt(const TLumoraBitmap &source, int sourceX, int sourceY, RasterOp op)
{
    // An empty destination, or a block clipped away entirely, counts as success. The source origin
    // maps onto destination (0, 0).
    if (!Allocated())
        return true;
    if (!source.Allocated())
        return false;
    int dx = 0;
    int dy = 0;
    int w = Width();
    int h = Height();
    if (!ClipTransfer(dx, dy, sourceX, sourceY, w, h, Width(), Height(), source.Width(), source.Height()))
        return true;
    if (source.BitsPerPixel() == BitsPerPixel()) {
        CombineBlock(m_image, dx, dy, source.Image(), sourceX, sourceY, w, h, op);
        return true;
    }
    // Only the clipped part is copied and converted, so the combine reads it from (0, 0).
    const QImage converted = ToOwnFormat(source.Image().copy(sourceX, sourceY, w, h));
    if (converted.isNull())
        return false;
    CombineBlock(m_image, dx, dy, converted, 0, 0, w, h, op);
    return true;
}

bool TLumoraBitmap::DrawAt(int x, int y, RasterOp op, const TLumoraBitmap &source)
{
    if (!Allocated())
        return true;
    if (!source.Allocated())
        return false;
    int sx = 0;
    int sy = 0;
    int w = source.Width();
    int h = source.Height();
    if (!ClipTransfer(x, y, sx, sy, w, h, Width(), Height(), source.Width(), source.Height()))
        return true;
    // A source of the same depth is used as it is; only other depths are converted to this
    // picture's format.
    const QImage converted = source.BitsPerPixel() == BitsPerPixel() ? source.Image() : ToOwnFormat(source.Image());
    if (converted.isNull())
        return false;
    CombineBlock(m_image, x, y, converted, sx, sy, w, h, op);
    return true;
}

// --- Scaling --------------------------------------------------------------------------------------

bool TLumoraBitmap::Stretch(int width, int height, bool resample)
{
    // The size is checked at the current depth, or at 24 bits when empty, in which case a new
    // 24-bit picture is created.
    if (!SizeAllowed(width, height, Allocated() ? BitsPerPixel() : 24))
        return false;
    if (!Allocated())
        return Create(width, height, {}, 24);
    if (width == Width() && height == Height())
        return true;

    QImage scaled;
    if (resample) {
        // Smooth scaling can change the format, so ToOwnFormat restores this picture's depth and
        // palette.
        scaled = ToOwnFormat(m_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        // Nearest scaling keeps the format and palette, so no conversion is needed.
        scaled = QImage(width, height, m_image.format());
        if (!scaled.isNull()) {
            if (BitsPerPixel() != 24)
                scaled.setColorTable(m_image.colorTable());
            StretchNearest(scaled, scaled.rect(), m_image, m_image.rect());
        }
    }
    if (scaled.isNull())
        return false;
    SetImage(std::move(scaled), true);
    return true;
}

bool TLumoraBitmap::StretchDraw(const QRect &destRect, const TLumoraBitmap &source, const QRect &sourceRect,
                                bool resample)
{
    if (!Allocated() || !source.Allocated() || destRect.width() < 1 || destRect.height() < 1)
        return false;
    const QRect from = sourceRect.intersected(source.Image().rect());
    // sourceRect must lie wholly inside the source; a partial overlap makes the intersection
    // differ, and the call fails.
    if (from.isEmpty() || from != sourceRect)
        return false;
    if (resample) {
        const QImage part
            = source.Image().copy(from).scaled(destRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage converted = ToOwnFormat(part);
        if (converted.isNull())
            return false;
        int dx = destRect.x();
        int dy = destRect.y();
        int sx = 0;
        int sy = 0;
        int w = converted.width();
        int h = converted.height();
        // The scaled part is clipped to this picture; if nothing of it lands inside, the call
        // still returns true.
        if (ClipTransfer(dx, dy, sx, sy, w, h, Width(), Height(), w, h))
            CombineBlock(m_image, dx, dy, converted, sx, sy, w, h, RasterOp::SourceCopy);
        return true;
    }
    // When source is this picture, StretchNearest could read pixels it has already overwritten, so
    // that case goes through the copied path below.
    if (source.BitsPerPixel() == BitsPerPixel() && &source != this) {
        StretchNearest(m_image, destRect, source.Image(), from);
        return true;
    }
    const QImage converted = ToOwnFormat(source.Image().copy(from));
    if (converted.isNull())
        return false;
    StretchNearest(m_image, destRect, converted, converted.rect());
    return true;
}

} // namespace wc
