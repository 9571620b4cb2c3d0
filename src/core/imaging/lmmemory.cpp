/*
 * Keeps pictures in memory as QImages of just three formats (24-bit BGR888, 8-bit indexed, 1-bit
 * Mono) and gives them palette, fill, resize, painter and region operations, plus a plain byte
 * buffer class, TLmBitmap. The bitmapdetail helpers map depths to formats and colours to palette
 * indexes. Adopt and ConvertToDepth bring outside pictures into the kept formats, and FillRects
 * turns a colour into an index once before writing spans. Create, Adopt and ResizeCanvas replace
 * the picture through SetImage, which ends any painter and row access and clips the region first.
 * GetDC and ReleaseDC must be paired: palette pictures are painted on a colour copy that is mapped
 * back on release.
 */
#include "imaging/lmmemory.h"

#include "imaging/lmmemory_internal.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace wc {

namespace bitmapdetail {

// Any depth other than 1, 8 or 24 gives Format_Invalid, which SizeAllowed, Create and
// ConvertToDepth use as their refusal test.
QImage::Format FormatForDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return QImage::Format_Mono;
    case 8:
        return QImage::Format_Indexed8;
    case 24:
        return QImage::Format_BGR888;
    default:
        return QImage::Format_Invalid;
    }
}

// 0 means the depth has no palette (24 bits and any unknown depth).
int PaletteSize(int bitsPerPixel)
{
    return bitsPerPixel == 8 ? 256 : bitsPerPixel == 1 ? 2 : 0;
}

// Linear search for the smallest squared RGB distance; alpha is ignored, ties keep the lower
// index, an exact match ends the search, and an empty table gives 0. Example: table {black, white}
// and (200, 200, 200) give 120000 against 3 × 55² = 9075, so index 1.
int NearestIndex(const QList<QRgb> &table, QRgb rgb)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < table.size(); ++i) {
        const int dr = qRed(table[i]) - qRed(rgb);
        const int dg = qGreen(table[i]) - qGreen(rgb);
        const int db = qBlue(table[i]) - qBlue(rgb);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

int IndexForColour(const QList<QRgb> &table, uint32_t colour)
{
    // A flagged value names an index directly, clamped to the last entry: 0x010000FF on a
    // two-entry table gives 1.
    if ((colour & 0xFF000000) == kPaletteIndexFlag)
        return std::min<int>(int(colour & 0xFF), int(table.size()) - 1);
    return NearestIndex(table, RgbFromColour(colour));
}

// For 24 bits a BGR888 picture comes back unchanged. For palette depths a picture already in that
// format with that exact table comes back unchanged; anything else is mapped pixel by pixel to the
// nearest entry. A null picture, an unknown depth or a failed conversion gives a null picture.
QImage ConvertToDepth(const QImage &image, int bitsPerPixel, const QList<QRgb> &table)
{
    if (image.isNull())
        return {};
    const QImage::Format format = FormatForDepth(bitsPerPixel);
    if (format == QImage::Format_Invalid)
        return {};
    if (bitsPerPixel == 24) {
        if (image.format() == QImage::Format_BGR888)
            return image;
        // Colours are taken as they are stored; a transparent pixel keeps its colour.
        QImage rgb = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32) : image;
        // Reinterpreting keeps the stored colour bytes and only stops Qt reading the alpha byte,
        // so the BGR888 conversion does not blend anything.
        if (rgb.hasAlphaChannel())
            rgb.reinterpretAsFormat(QImage::Format_RGB32);
        return rgb.convertToFormat(QImage::Format_BGR888);
    }
    if (image.format() == format && image.colorTable() == table)
        return image;

    QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    if (rgb.isNull())
        return {};
    QImage out(image.size(), format);
    if (out.isNull())
        return {};
    out.setColorTable(table);
    // The 1-bit path below only sets bits, so every bit has to start cleared.
    out.fill(0);
    QHash<QRgb, int> cache;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // Forcing full alpha keys the cache on RGB alone, so pixels that differ only in alpha
            // share one nearest-colour search.
            const QRgb pixel = src[x] | 0xFF000000u;
            auto found = cache.constFind(pixel);
            int index;
            if (found != cache.constEnd()) {
                index = *found;
            } else {
                index = NearestIndex(table, pixel);
                cache.insert(pixel, index);
            }
            // For 1 bit any nonzero index sets the pixel's bit, most significant bit leftmost.
            if (bitsPerPixel == 8)
                dst[x] = uchar(index);
            else if (index)
                dst[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return out;
}

// Copies count bits one at a time, most significant bit first, so neither sx nor dx has to be
// byte-aligned; zero source bits clear the destination bit. Example: sx = 3 reads byte 0 under
// mask 0x10.
void CopyBits(uint8_t *dest, int dx, const uint8_t *source, int sx, int count)
{
    for (int i = 0; i < count; ++i) {
        const int s = sx + i;
        const int d = dx + i;
        const bool set = (source[s >> 3] >> (7 - (s & 7))) & 1;
        const uint8_t bit = uint8_t(0x80 >> (d & 7));
        if (set)
            dest[d >> 3] |= bit;
        else
            dest[d >> 3] &= uint8_t(~bit);
    }
}

} // namespace bitmapdetail

using namespace bitmapdetail;

namespace {

// Without given entries the table is a grey ramp for 8 bits and black then white for 1 bit (level
// i × 255). Otherwise only the first min(size, given) entries are copied, the rest stay black and
// the reserved byte is dropped. For 24 bits the table is empty.
QList<QRgb> PaletteTable(int bitsPerPixel, std::span<const RgbQuad> palette)
{
    const int size = PaletteSize(bitsPerPixel);
    QList<QRgb> table(size, qRgb(0, 0, 0));
    if (palette.empty()) {
        for (int i = 0; i < size; ++i) {
            const int level = size == 2 ? i * 255 : i;
            table[i] = qRgb(level, level, level);
        }
        return table;
    }
    const int given = std::min<int>(size, int(palette.size()));
    for (int i = 0; i < given; ++i)
        table[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
    return table;
}

// Fills columns left .. right - 1 of row y with a palette index or a blue-green-red colour.
void FillSpan(QImage &image, int y, int left, int right, int index, QRgb rgb)
{
    // Callers must pass left ≤ right inside the row; FillRects guarantees this by clipping first.
    uchar *row = image.scanLine(y);
    switch (image.depth()) {
    case 24:
        for (int x = left; x < right; ++x) {
            row[3 * x] = uchar(qBlue(rgb));
            row[3 * x + 1] = uchar(qGreen(rgb));
            row[3 * x + 2] = uchar(qRed(rgb));
        }
        break;
    case 8:
        std::memset(row + left, index, size_t(right - left));
        break;
    case 1:
        for (int x = left; x < right; ++x) {
            const uchar bit = uchar(0x80 >> (x & 7));
            if (index)
                row[x >> 3] |= bit;
            else
                row[x >> 3] &= uchar(~bit);
        }
        break;
    default:
        break;
    }
}

void FillRects(QImage &image, const QRegion &region, uint32_t colour)
{
    // The index is worked out once per fill. 24-bit pictures never read it.
    const int index = image.depth() == 24 ? 0 : IndexForColour(image.colorTable(), colour);
    const QRgb rgb = RgbFromColour(colour);
    // Clipping to the picture keeps every span inside its row. QRect's right and bottom are
    // inclusive, hence the + 1 below.
    for (const QRect &rect : region.intersected(image.rect())) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            FillSpan(image, y, rect.left(), rect.right() + 1, index, rgb);
    }
}

} // namespace

TLumoraBitmap::TLumoraBitmap() = default;

TLumoraBitmap::TLumoraBitmap(QImage image)
{
    // Adopt's result is ignored, so a null picture leaves the object with no picture.
    Adopt(std::move(image));
}

TLumoraBitmap::~TLumoraBitmap()
{
    FreeImage();
}

int TLumoraBitmap::BitsPerPixel() const
{
    // Any other format gives 0, which Allocated reads as no picture, even when m_image holds
    // pixels.
    switch (m_image.format()) {
    case QImage::Format_BGR888:
        return 24;
    case QImage::Format_Indexed8:
        return 8;
    case QImage::Format_Mono:
        return 1;
    default:
        return 0;
    }
}

bool TLumoraBitmap::SizeAllowed(int width, int height, int bitsPerPixel)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide
        || FormatForDepth(bitsPerPixel) == QImage::Format_Invalid)
        return false;
    // The byte limit counts padded rows. Sides are at most 2^18, so the product cannot overflow
    // int64.
    return BytesPerLineFor(width, bitsPerPixel) * height <= kMaxBytes;
}

int64_t TLumoraBitmap::BytesPerLineFor(int width, int bitsPerPixel)
{
    if (width <= 0 || bitsPerPixel <= 0)
        return 0;
    // Rows are padded to whole 32-bit words. Example: 10 pixels at 24 bits give (240 + 31) / 32 ×
    // 4 = 32 bytes.
    return (int64_t(width) * bitsPerPixel + 31) / 32 * 4;
}

void TLumoraBitmap::Changed()
{
    if (OnChange)
        OnChange();
}

void TLumoraBitmap::ResetRowAccess()
{
    m_accessCount = 0;
    m_rowBuffer = {};
}

bool TLumoraBitmap::SetImage(QImage image, bool notify)
{
    // Ending the painter first maps its pending strokes into the old picture before it goes.
    // Resetting row access drops slots sized for the old rows.
    EndPainter();
    ResetRowAccess();
    m_image = std::move(image);
    m_region = m_region.intersected(m_image.rect());
    if (notify)
        Changed();
    return true;
}

bool TLumoraBitmap::Create(int width, int height, std::span<const RgbQuad> palette, int bitsPerPixel)
{
    // Freeing first means a refused size leaves no picture at all, not the old one.
    FreeImage();
    const QImage::Format format = FormatForDepth(bitsPerPixel);
    if (!SizeAllowed(width, height, bitsPerPixel))
        return false;
    QImage image(width, height, format);
    if (image.isNull())
        return false;
    if (bitsPerPixel != 24)
        image.setColorTable(PaletteTable(bitsPerPixel, palette));
    // Zero bytes: index 0 for palette pictures, black for 24 bits.
    image.fill(0);
    return SetImage(std::move(image), true);
}

bool TLumoraBitmap::Prepare(int width, int height, std::span<const RgbQuad> palette, int bitsPerPixel)
{
    // Depth and palette are not compared, so a same-sized picture of another depth is kept as it
    // is.
    if (Allocated() && width == Width() && height == Height())
        return true;
    return Create(width, height, palette, bitsPerPixel);
}

bool TLumoraBitmap::Adopt(QImage image)
{
    if (image.isNull())
        return false;
    switch (image.format()) {
    case QImage::Format_BGR888:
        break;
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        const int bits = image.depth() == 8 ? 8 : 1;
        QList<QRgb> table = image.colorTable();
        // The table is padded to the full 256 or 2 entries with black, and alpha is forced so it
        // compares equal to tables built with qRgb.
        table.resize(PaletteSize(bits), qRgb(0, 0, 0));
        for (QRgb &entry : table)
            entry |= 0xFF000000u;
        if (image.format() == QImage::Format_MonoLSB)
            image = image.convertToFormat(QImage::Format_Mono);
        if (image.colorTable() != table)
            image.setColorTable(table);
        break;
    }
    case QImage::Format_Grayscale8: {
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb(i, i, i);
        // Grey value v becomes palette index v, whose entry is (v, v, v). Reinterpreting keeps the
        // pixel bytes, so the colours do not change.
        image.reinterpretAsFormat(QImage::Format_Indexed8);
        image.setColorTable(table);
        break;
    }
    default:
        image = ConvertToDepth(image, 24, {});
        break;
    }
    if (image.isNull())
        return false;
    // An adopted picture does not inherit the region of the picture it replaces.
    m_region = QRegion();
    return SetImage(std::move(image), true);
}

void TLumoraBitmap::FreeImage()
{
    EndPainter();
    ResetRowAccess();
    m_region = QRegion();
    m_image = QImage();
}

bool TLumoraBitmap::ResizeCanvas(int width, int height, uint32_t fillColour)
{
    // Without a picture the size is checked as for 24 bits, the depth Create then uses.
    if (!SizeAllowed(width, height, Allocated() ? BitsPerPixel() : 24))
        return false;
    if (!Allocated())
        return Create(width, height, {}, 24);
    if (width == Width() && height == Height())
        return true;

    QImage resized(width, height, m_image.format());
    if (resized.isNull())
        return false;
    if (BitsPerPixel() != 24)
        resized.setColorTable(m_image.colorTable());
    // Zeroing and then filling the whole picture with fillColour leaves only the area outside the
    // kept top-left rectangle showing the fill once the old rows are copied in.
    resized.fill(0);
    FillRects(resized, QRegion(resized.rect()), fillColour);
    const int keptWidth = std::min(width, Width());
    const int keptHeight = std::min(height, Height());
    const int bits = BitsPerPixel();
    for (int y = 0; y < keptHeight; ++y) {
        // 1-bit rows are copied bit by bit because keptWidth may end partway through a byte; the
        // other depths copy whole pixel bytes.
        if (bits == 1)
            CopyBits(resized.scanLine(y), 0, m_image.constScanLine(y), 0, keptWidth);
        else
            std::memcpy(resized.scanLine(y), m_image.constScanLine(y), size_t(PixelBytes(keptWidth, bits)));
    }
    const QRegion region = m_region;
    // No notification here, so OnChange fires once, after the region is restored and clipped to
    // the new size.
    SetImage(std::move(resized), false);
    m_region = region.intersected(m_image.rect());
    Changed();
    return true;
}

QPainter *TLumoraBitmap::GetDC()
{
    // At most one painter is out at a time; a second request gets none.
    if (!Allocated() || m_painter)
        return nullptr;
    QPaintDevice *device = &m_image;
    if (BitsPerPixel() != 24) {
        // The snapshot is the baseline ReleaseDC compares against. copy() gives the painter
        // separate pixels to draw on, so the baseline stays as it was.
        m_paintOriginal = m_image.convertToFormat(QImage::Format_RGB32);
        m_paintImage = m_paintOriginal.copy();
        if (m_paintImage.isNull())
            return nullptr;
        device = &m_paintImage;
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(device)) {
        m_painter.reset();
        m_paintImage = QImage();
        m_paintOriginal = QImage();
        return nullptr;
    }
    return m_painter.get();
}

void TLumoraBitmap::ReleaseDC(QPainter *dc)
{
    // A painter that was not handed out by this object is ignored.
    if (!m_painter || dc != m_painter.get())
        return;
    m_painter->end();
    m_painter.reset();
    // 24-bit pictures were painted directly, so there is nothing to map back.
    if (m_paintImage.isNull())
        return;
    // Only the pixels the painter changed take a new palette index: pixels left alone keep theirs even
    // when the palette holds the same colour twice.
    const QList<QRgb> table = m_image.colorTable();
    const int bits = BitsPerPixel();
    QHash<QRgb, int> cache;
    for (int y = 0; y < m_image.height(); ++y) {
        const QRgb *painted = reinterpret_cast<const QRgb *>(m_paintImage.constScanLine(y));
        const QRgb *before = reinterpret_cast<const QRgb *>(m_paintOriginal.constScanLine(y));
        uchar *row = nullptr;
        for (int x = 0; x < m_image.width(); ++x) {
            if (painted[x] == before[x])
                continue;
            // The destination row is fetched only when it has a changed pixel.
            if (!row)
                row = m_image.scanLine(y);
            auto found = cache.constFind(painted[x]);
            // Example: a pixel painted pure red on a palette with red at entries 5 and 9 takes 5,
            // the lower of two exact matches.
            const int index = found != cache.constEnd() ? *found : NearestIndex(table, painted[x]);
            cache.insert(painted[x], index);
            if (bits == 8) {
                row[x] = uchar(index);
            } else {
                const uchar bit = uchar(0x80 >> (x & 7));
                row[x >> 3] = index ? (row[x >> 3] | bit) : (row[x >> 3] & uchar(~bit));
            }
        }
    }
    m_paintImage = QImage();
    m_paintOriginal = QImage();
}

void TLumoraBitmap::EndPainter()
{
    if (m_painter)
        ReleaseDC(m_painter.get());
}

bool TLumoraBitmap::GetColors(int first, int count, RgbQuad *entries) const
{
    const int size = PaletteSize(BitsPerPixel());
    // Testing first > size - count instead of first + count > size cannot overflow. Example: 256
    // entries, first 250, count 10 gives 250 > 246, so it is refused.
    if (!entries || first < 0 || count < 0 || first > size - count || size == 0)
        return false;
    const QList<QRgb> table = m_image.colorTable();
    for (int i = 0; i < count; ++i) {
        // Entries missing from a short table read as black; reserved is written as 0.
        const QRgb c = first + i < table.size() ? table[first + i] : qRgb(0, 0, 0);
        entries[i] = RgbQuad {uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), 0};
    }
    return true;
}

bool TLumoraBitmap::SetColors(int first, int count, const RgbQuad *entries)
{
    const int size = PaletteSize(BitsPerPixel());
    if (!entries || first < 0 || count < 0 || first > size - count || size == 0)
        return false;
    QList<QRgb> table = m_image.colorTable();
    // Padding first lets any index in range be written even when the stored table is shorter. No
    // OnChange is fired.
    table.resize(size, qRgb(0, 0, 0));
    for (int i = 0; i < count; ++i)
        table[first + i] = qRgb(entries[i].red, entries[i].green, entries[i].blue);
    m_image.setColorTable(table);
    return true;
}

uint32_t TLumoraBitmap::PixelAt(int x, int y) const
{
    if (!Allocated() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return kInvalidColour;
    const uchar *row = m_image.constScanLine(y);
    switch (BitsPerPixel()) {
    case 8:
        // An index, not a colour, for 8 bits; 1-bit pictures give the colour of their palette
        // entry.
        return row[x];
    case 24:
        return ColourValue(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 1: {
        const int index = (row[x >> 3] >> (7 - (x & 7))) & 1;
        const QList<QRgb> table = m_image.colorTable();
        return index < table.size() ? ColourFromRgb(table[index]) : kInvalidColour;
    }
    default:
        return kInvalidColour;
    }
}

QRegion TLumoraBitmap::TakeRegion(bool remove)
{
    QRegion region = m_region;
    if (remove)
        m_region = QRegion();
    return region;
}

// The result is always clipped to the picture. Set with an empty region removes it, and without a
// picture the call does nothing.
void TLumoraBitmap::SetRegion(const QRegion &region, RegionMode mode)
{
    if (!Allocated())
        return;
    QRegion combined;
    switch (mode) {
    case RegionMode::Set:
        combined = region;
        break;
    case RegionMode::And:
        combined = m_region.intersected(region);
        break;
    case RegionMode::Or:
        combined = m_region.united(region);
        break;
    case RegionMode::Xor:
        combined = m_region.xored(region);
        break;
    case RegionMode::Subtract:
        combined = m_region.subtracted(region);
        break;
    }
    m_region = combined.intersected(m_image.rect());
}

void TLumoraBitmap::Fill(uint32_t colour)
{
    if (!Allocated())
        return;
    FillRects(m_image, HasRegion() ? m_region : QRegion(m_image.rect()), colour);
}

void TLumoraBitmap::FillRect(uint32_t colour, int left, int top, int right, int bottom)
{
    if (!Allocated() || right <= left || bottom <= top)
        return;
    // Exclusive right and bottom become QRect's inclusive corners: (2, 3, 5, 4) fills columns 2 to
    // 4 of row 3. FillRects clips the rest.
    FillRects(m_image, QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))), colour);
}

bool TLumoraBitmap::Flip()
{
    if (!Allocated())
        return false;
    // A painter still out is ended first, so its strokes land before the rows are reordered.
    EndPainter();
    m_image.mirror(false, true);
    return !m_image.isNull();
}

bool TLumoraBitmap::Mirror()
{
    if (!Allocated())
        return false;
    EndPainter();
    m_image.mirror(true, false);
    return !m_image.isNull();
}

// --- TLmBitmap ------------------------------------------------------------------------------------

bool TLmBitmap::Create(int width, int height, int bitsPerPixel)
{
    // The old memory is released even when the new request is refused.
    Free();
    static constexpr int kDepths[] = {1, 2, 4, 8, 16, 24, 32};
    if (width < 1 || height < 1
        || std::find(std::begin(kDepths), std::end(kDepths), bitsPerPixel) == std::end(kDepths))
        return false;
    // Below 8 bits a row is first rounded up to whole bytes. Either way it is then padded to 4
    // bytes. Example: 10 pixels need 2 bytes → 4 at 1 bit and 30 → 32 at 24 bits.
    const int64_t bytesPerRow = bitsPerPixel >= 8 ? (int64_t(width) * (bitsPerPixel / 8) + 3) / 4 * 4
                                                  : ((int64_t(width) * bitsPerPixel + 7) / 8 + 3) / 4 * 4;
    const int64_t total = bytesPerRow * height;
    // Dividing back catches a product that overflowed. Totals above half the largest qsizetype are
    // refused.
    if (total / height != bytesPerRow || total > std::numeric_limits<qsizetype>::max() / 2)
        return false;
    // nothrow new turns a failed allocation into false, and the () zeroes every byte.
    m_bits.reset(new (std::nothrow) uint8_t[size_t(total)]());
    if (!m_bits)
        return false;
    // The size fields change only after the memory exists, so a failure leaves them all zero from
    // Free.
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_bytesPerRow = bytesPerRow;
    return true;
}

void TLmBitmap::Free()
{
    Unlock();
    m_bits.reset();
    m_width = m_height = m_bitsPerPixel = 0;
    m_bytesPerRow = 0;
}

uint8_t *TLmBitmap::Lock()
{
    if (!m_bits)
        return nullptr;
    // The flag is only recorded; Row, Fill and View do not check it.
    m_locked = true;
    return m_bits.get();
}

void TLmBitmap::Fill(uint8_t value)
{
    if (m_bits)
        std::memset(m_bits.get(), value, size_t(m_bytesPerRow * m_height));
}

uint8_t *TLmBitmap::Row(int y)
{
    // Returns none for rows outside 0 .. height - 1 or without memory; otherwise the row starts
    // bytesPerRow × y bytes into the memory.
    return m_bits && y >= 0 && y < m_height ? m_bits.get() + m_bytesPerRow * y : nullptr;
}

const uint8_t *TLmBitmap::Row(int y) const
{
    return m_bits && y >= 0 && y < m_height ? m_bits.get() + m_bytesPerRow * y : nullptr;
}

QImage TLmBitmap::View()
{
    if (!m_bits)
        return {};
    QImage::Format format;
    switch (m_bitsPerPixel) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 8:
        format = QImage::Format_Grayscale8;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return {};
    }
    // The picture shares this memory; 2, 4 and 16 bits have no matching format and get a null
    // picture above.
    QImage view(m_bits.get(), m_width, m_height, qsizetype(m_bytesPerRow), format);
    if (format == QImage::Format_Mono)
        view.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return view;
}

} // namespace wc
