// Composition of layers with their masks and the stretch of a composed window onto the screen
// surface: the pixel work of the layered canvas, done on row pointers.

#include "imaging/layerstack.h"

#include "imaging/layerstack_internal.h"
#include "imaging/lmmemory_internal.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace wc {

namespace {

bool BitSet(const uint8_t *row, int x)
{
    // Pixels are stored most significant bit first: for x = 10 this reads byte 1, shifted right by
    // 5.
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

int BytesPerPixel(int bits)
{
    // Every depth other than 24 counts as 1 byte; callers pass only the 8- and 24-bit destination
    // depths.
    return bits == 24 ? 3 : 1;
}

// Turns rows of a picture of another depth into rows of the destination's depth.
class RowConverter
{
public:
    // For 8- and 1-bit pictures, the colour of each palette index and, for an 8-bit destination,
    // its nearest destination index are computed once. Palettes beyond 256 entries are cut off.
    RowConverter(const QImage &picture, const QImage &dest)
        : m_pictureBits(picture.depth()), m_destBits(dest.depth())
    {
        const QList<QRgb> table = picture.colorTable();
        const QList<QRgb> destTable = dest.colorTable();
        if (m_pictureBits != 24) {
            for (int i = 0; i < int(table.size()) && i < 256; ++i) {
                m_bgr[size_t(i)] = table[i];
                if (m_destBits == 8)
                    m_index[size_t(i)] = uint8_t(bitmapdetail::NearestIndex(destTable, table[i]));
            }
        }
        m_destTable = destTable;
    }

    // Columns sx .. sx + w − 1 of a picture row into out (w pixels of the destination's depth).
    void Convert(const uint8_t *row, int sx, int w, uint8_t *out)
    {
        for (int j = 0; j < w; ++j) {
            const int x = sx + j;
            // A 24-bit source only reaches here for an 8-bit destination, since conversion runs
            // only when the depths differ and the destination is 8 or 24 bits.
            if (m_pictureBits == 24) {
                const uint8_t *p = row + 3 * int64_t(x);
                // The stored bytes are blue, green, red, so p[2] is red.
                out[j] = NearestOf(qRgb(p[2], p[1], p[0]));
                continue;
            }
            // A 1-bit source uses its bit, 0 or 1, as a palette index.
            const int index = m_pictureBits == 8 ? row[x] : (BitSet(row, x) ? 1 : 0);
            if (m_destBits == 8) {
                out[j] = m_index[size_t(index)];
            } else {
                const QRgb c = m_bgr[size_t(index)];
                out[3 * j] = uint8_t(qBlue(c));
                out[3 * j + 1] = uint8_t(qGreen(c));
                out[3 * j + 2] = uint8_t(qRed(c));
            }
        }
    }

private:
    uint8_t NearestOf(QRgb rgb)
    {
        // The cache lives as long as the converter, which is one ComposeMasked call, so a repeated
        // colour searches the palette only once per call.
        const auto found = m_cache.constFind(rgb);
        if (found != m_cache.constEnd())
            return *found;
        const uint8_t index = uint8_t(bitmapdetail::NearestIndex(m_destTable, rgb));
        m_cache.insert(rgb, index);
        return index;
    }

    int m_pictureBits;
    int m_destBits;
    std::array<QRgb, 256> m_bgr {};
    std::array<uint8_t, 256> m_index {};
    QList<QRgb> m_destTable;
    QHash<QRgb, uint8_t> m_cache;
};

// dest = (dest AND mask) OR (picture AND NOT mask) for w pixels of bytes bytes each.
void CombineRow(uint8_t *d, const uint8_t *p, const uint8_t *mask, int maskBits, int sx, int w, int bytes)
{
    if (!mask) {
        // Without a mask, the picture row is copied opaque.
        std::memcpy(d, p, size_t(w) * size_t(bytes));
        return;
    }
    for (int j = 0; j < w; ++j) {
        uint8_t *dp = d + int64_t(j) * bytes;
        const uint8_t *pp = p + int64_t(j) * bytes;
        if (maskBits == 1) {
            // In a 1-bit mask, a clear (black) bit takes the picture pixel and a set bit keeps
            // dest.
            if (!BitSet(mask, sx + j))
                std::memcpy(dp, pp, size_t(bytes));
            continue;
        }
        for (int k = 0; k < bytes; ++k) {
            // An 8-bit mask gives its byte to every channel; a 24-bit one a byte per channel.
            const uint8_t m = maskBits == 8 ? mask[sx + j] : mask[3 * int64_t(sx + j) + (bytes == 3 ? k : 0)];
            // Bitwise, a mask byte 0x0F keeps the low four bits of dest and takes the high four of
            // the picture.
            dp[k] = uint8_t((dp[k] & m) | (pp[k] & ~m));
        }
    }
}

} // namespace

void ComposeMasked(QImage &dest, int dx, int dy, const QImage &picture, const QImage *mask, int sx, int sy, int w,
                   int h)
{
    const int destBits = dest.depth();
    // Only 8- and 24-bit destinations are handled; a null picture or mask draws nothing.
    if ((destBits != 8 && destBits != 24) || picture.isNull() || (mask && mask->isNull()))
        return;
    // The mask limits the block like the picture does.
    const int sourceWidth = mask ? std::min(picture.width(), mask->width()) : picture.width();
    const int sourceHeight = mask ? std::min(picture.height(), mask->height()) : picture.height();
    // The block is clipped to dest, picture and mask, and nothing is drawn when nothing of it
    // remains.
    if (!bitmapdetail::ClipTransfer(dx, dy, sx, sy, w, h, dest.width(), dest.height(), sourceWidth, sourceHeight))
        return;

    const int bytes = BytesPerPixel(destBits);
    const bool convert = picture.depth() != destBits;
    std::vector<uint8_t> scratch;
    std::optional<RowConverter> converter;
    if (convert) {
        // A single scratch row, sized to the destination's depth, serves every converted row.
        scratch.resize(size_t(w) * size_t(bytes));
        converter.emplace(picture, dest);
    }
    const int maskBits = mask ? mask->depth() : 0;
    for (int i = 0; i < h; ++i) {
        const uint8_t *row = picture.constScanLine(sy + i);
        // This offset assumes the picture has dest's depth; a converted row replaces p below.
        const uint8_t *p = row + int64_t(sx) * bytes;
        if (convert) {
            converter->Convert(row, sx, w, scratch.data());
            p = scratch.data();
        }
        uint8_t *d = dest.scanLine(dy + i) + int64_t(dx) * bytes;
        // Mask rows are read at the source coordinates, since the mask has the picture's layout.
        CombineRow(d, p, mask ? mask->constScanLine(sy + i) : nullptr, maskBits, sx, w, bytes);
    }
}

void StretchWindow(const QImage &picture, const QRect &window, QSize displaySize, int zoomIn, int zoomOut,
                   QImage &surface)
{
    // On any unusable input, the surface is made null instead of being left stale.
    if (picture.isNull() || window.isEmpty() || !picture.rect().contains(window) || displaySize.isEmpty()
        || zoomIn < 1 || zoomOut < 1) {
        surface = QImage();
        return;
    }
    if (surface.size() != displaySize || surface.format() != QImage::Format_RGB32) {
        surface = QImage(displaySize, QImage::Format_RGB32);
        if (surface.isNull())
            return;
    }
    const int bits = picture.depth();
    std::array<QRgb, 256> lut {};
    if (bits != 24) {
        const QList<QRgb> table = picture.colorTable();
        for (int i = 0; i < int(table.size()) && i < 256; ++i)
            lut[size_t(i)] = table[i] | 0xFF000000u;
    }
    const int width = displaySize.width();
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = window.x() + int(std::min<int64_t>(int64_t(x) * zoomOut / zoomIn, window.width() - 1));

    int previous = -1;
    for (int y = 0; y < displaySize.height(); ++y) {
        const int sy = window.y() + int(std::min<int64_t>(int64_t(y) * zoomOut / zoomIn, window.height() - 1));
        QRgb *out = reinterpret_cast<QRgb *>(surface.scanLine(y));
        // Rows that show the same picture row are copies of the one above.
        if (sy == previous) {
            // When zooming in, consecutive display rows map to the same picture row, so the row
            // above is copied instead of being recomputed.
            std::memcpy(out, surface.constScanLine(y - 1), size_t(width) * sizeof(QRgb));
            continue;
        }
        previous = sy;
        const uint8_t *src = picture.constScanLine(sy);
        if (bits == 24) {
            for (int x = 0; x < width; ++x) {
                const uint8_t *p = src + 3 * int64_t(columns[size_t(x)]);
                out[x] = 0xFF000000u | (QRgb(p[2]) << 16) | (QRgb(p[1]) << 8) | p[0];
            }
        } else if (bits == 8) {
            for (int x = 0; x < width; ++x)
                out[x] = lut[src[columns[size_t(x)]]];
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = lut[BitSet(src, columns[size_t(x)]) ? 1 : 0];
        }
    }
}

namespace layerdetail {

bool CreateComposite(TLumoraBitmap &composite, const TLumoraBitmap &active, const std::array<RgbQuad, 256> &palette,
                     uint32_t backgroundColour)
{
    const bool indexed = active.BitsPerPixel() == 8;
    if (!composite.Create(active.Width(), active.Height(),
                          indexed ? std::span<const RgbQuad>(palette) : std::span<const RgbQuad>(),
                          indexed ? 8 : 24))
        return false;
    // 8-bit composites are filled with palette entry 1, not with backgroundColour.
    composite.Fill(indexed ? (kPaletteIndexFlag | 1u) : backgroundColour);
    return true;
}

void ComposeLayer(QImage &dest, const TLumoraBitmap &picture, const TLumoraBitmap *mask)
{
    const QImage *maskImage = mask && mask->Allocated() ? &mask->Image() : nullptr;
    // The whole picture is composed at the origin; ComposeMasked clips it to dest.
    ComposeMasked(dest, 0, 0, picture.Image(), maskImage, 0, 0, picture.Width(), picture.Height());
}

void AndMask(QImage &dest, const QImage *mask)
{
    const int destBits = dest.depth();
    if (dest.isNull() || (destBits != 1 && destBits != 8))
        return;
    if (!mask || mask->isNull()) {
        // A missing mask means an opaque layer, so the whole mask becomes 0 (opaque).
        dest.fill(0);
        return;
    }
    const int w = std::min(dest.width(), mask->width());
    const int h = std::min(dest.height(), mask->height());
    const int maskBits = mask->depth();
    for (int y = 0; y < h; ++y) {
        uint8_t *d = dest.scanLine(y);
        const uint8_t *m = mask->constScanLine(y);
        if (destBits == 1 && maskBits == 1) {
            // With two 1-bit masks, whole bytes are ANDed, and the trailing pixels go bit by bit
            // so bits past the width stay untouched.
            const int whole = w / 8;
            for (int i = 0; i < whole; ++i)
                d[i] &= m[i];
            for (int x = whole * 8; x < w; ++x) {
                if (!BitSet(m, x))
                    d[x >> 3] &= uint8_t(~(0x80 >> (x & 7)));
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // A 1-bit mask becomes 0xFF or 0; wider masks give the first byte of each pixel.
            const uint8_t value = maskBits == 1 ? (BitSet(m, x) ? 0xFF : 0) : m[int64_t(x) * (maskBits / 8)];
            if (destBits == 8) {
                d[x] &= value;
            } else if (value != 0xFF) {
                d[x >> 3] &= uint8_t(~(0x80 >> (x & 7)));
            }
        }
    }
}

bool PrepareWindowPicture(QImage &out, QSize size, const TLumoraBitmap &active)
{
    const QImage::Format format = active.BitsPerPixel() == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
    // The picture is reallocated only when size or format differs; the colour table is copied only
    // when it differs from the active picture's.
    if (out.size() != size || out.format() != format) {
        out = QImage(size, format);
        if (out.isNull())
            return false;
    }
    if (format == QImage::Format_Indexed8 && out.colorTable() != active.Image().colorTable())
        out.setColorTable(active.Image().colorTable());
    return true;
}

} // namespace layerdetail

} // namespace wc
