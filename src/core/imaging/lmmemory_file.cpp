// Picture files and stored blocks of the bitmap class.

#include "imaging/lmmemory.h"

#include "imaging/compress.h"
#include "imaging/lmmemory_internal.h"
#include "shell/binaryio.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace wc {

using namespace bitmapdetail;

namespace {

// Palette pictures are loaded with at most this many colours, leaving room in the 256 entries.
constexpr int kLoadedPaletteColours = 250;
// JPEG files are written at the highest quality short of lossless.
constexpr int kJpegQuality = 98;

// One palette colour while colours are being merged: the mean red, green and blue of the pixels it
// stands for, and how many pixels that is. The count is a double so that merged means stay
// weighted by pixels.
struct ColourCluster
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double count = 0;
};

// Cost is countA × countB / (countA + countB) times the squared RGB distance. For example,
// clusters of 10 and 30 pixels at distance (4, 0, 0) cost 10 × 30 / 40 × 16 = 120. Rare colours
// that are close together therefore merge first.
double MergeCost(const ColourCluster &a, const ColourCluster &b)
{
    const double dr = a.red - b.red;
    const double dg = a.green - b.green;
    const double db = a.blue - b.blue;
    return a.count * b.count / (a.count + b.count) * (dr * dr + dg * dg + db * db);
}

// A picture of 8 bits or less as an 8-bit picture whose palette holds the colours it uses, at most
// kLoadedPaletteColours of them: while there are more, the two colours whose merging changes the picture
// least (weighted by their pixel counts) become their mean. Every pixel then takes the nearest palette
// colour, without dithering. Unused palette entries are black.
QImage ToOptimisedPalette(const QImage &loaded)
{
    QImage indexed;
    // Grayscale8 has no colour table, so its bytes are reused as indices into a grey ramp where
    // index i is grey level i.
    if (loaded.format() == QImage::Format_Grayscale8) {
        indexed = loaded.copy();
        indexed.reinterpretAsFormat(QImage::Format_Indexed8);
        QList<QRgb> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[i] = qRgb(i, i, i);
        indexed.setColorTable(grey);
    } else {
        indexed = loaded.convertToFormat(QImage::Format_Indexed8);
    }
    if (indexed.isNull())
        return {};
    QList<QRgb> table = indexed.colorTable();
    // Padded so that table[i] is valid for every byte value counted below, even when the loaded
    // table was shorter.
    table.resize(256, qRgb(0, 0, 0));

    std::array<int64_t, 256> used {};
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            ++used[row[x]];
    }
    std::vector<ColourCluster> clusters;
    std::vector<QRgb> seen;
    for (int i = 0; i < 256; ++i) {
        if (!used[i])
            continue;
        // Alpha is forced opaque, so entries that differ only in alpha, or that repeat a colour,
        // add their pixel counts to the first cluster of that colour.
        const QRgb colour = table[i] | 0xFF000000u;
        const auto at = std::find(seen.begin(), seen.end(), colour);
        if (at != seen.end()) {
            clusters[size_t(at - seen.begin())].count += double(used[i]);
            continue;
        }
        seen.push_back(colour);
        clusters.push_back({double(qRed(colour)), double(qGreen(colour)), double(qBlue(colour)), double(used[i])});
    }
    // Each round searches every pair for the cheapest merge. There are at most 256 clusters to
    // start with, so it takes at most 6 rounds to reach 250.
    while (int(clusters.size()) > kLoadedPaletteColours) {
        size_t bestA = 0;
        size_t bestB = 1;
        double bestCost = std::numeric_limits<double>::max();
        for (size_t a = 0; a < clusters.size(); ++a) {
            for (size_t b = a + 1; b < clusters.size(); ++b) {
                const double cost = MergeCost(clusters[a], clusters[b]);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        // The pair merges into the lower index as a pixel-weighted mean and the higher one is
        // erased, so palette order follows first appearance.
        ColourCluster &into = clusters[bestA];
        const ColourCluster &from = clusters[bestB];
        const double total = into.count + from.count;
        into.red = (into.red * into.count + from.red * from.count) / total;
        into.green = (into.green * into.count + from.green * from.count) / total;
        into.blue = (into.blue * into.count + from.blue * from.count) / total;
        into.count = total;
        clusters.erase(clusters.begin() + std::ptrdiff_t(bestB));
    }

    QList<QRgb> palette;
    for (const ColourCluster &c : clusters)
        palette.append(qRgb(int(c.red + 0.5), int(c.green + 0.5), int(c.blue + 0.5)));
    std::array<uchar, 256> remap {};
    for (int i = 0; i < 256; ++i)
        remap[size_t(i)] = used[size_t(i)] ? uchar(NearestIndex(palette, table[i])) : 0;
    // Padded only after the remap, so the black filler entries cannot win the nearest-colour
    // search.
    palette.resize(256, qRgb(0, 0, 0));

    QImage out(indexed.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return {};
    out.setColorTable(palette);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *src = indexed.constScanLine(y);
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            dst[x] = remap[src[x]];
    }
    return out;
}

// These formats go through ToOptimisedPalette; every other format is kept at 24 bits.
bool IsPaletteDepth(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8
        || format == QImage::Format_Grayscale8;
}

// QSaveFile writes to a temporary file and replaces name only on commit, so a failed write leaves
// any existing file as it was. A negative quality keeps the writer's default.
bool SaveWith(const QImage &image, const QString &name, const char *format, int quality)
{
    if (image.isNull())
        return false;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        // Discards the temporary file so that the target is not replaced.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

namespace {

// The loaded picture at the depth the system keeps: 8 bits with an optimised palette for pictures of
// 8 bits or less, 24 bits for all others.
QImage ReadAtKeptDepth(QImageReader &reader)
{
    QImage loaded;
    if (!reader.read(&loaded) || loaded.isNull())
        return {};
    // The palette is empty because a 24-bit picture needs none.
    return IsPaletteDepth(loaded.format()) ? ToOptimisedPalette(loaded) : ConvertToDepth(loaded, 24, {});
}

} // namespace

bool TLumoraBitmap::LoadFromData(const QByteArray &bytes)
{
    // Runs before anything is read, so it takes effect even when the load then fails.
    FreeImage();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    // Built without a format, the reader picks the format from the data's content.
    QImageReader reader(&buffer);
    QImage image = ReadAtKeptDepth(reader);
    return !image.isNull() && SetImage(std::move(image), false);
}

bool TLumoraBitmap::LoadFromFile(const QString &name)
{
    FreeImage();
    QImageReader reader(name);
    QImage image = ReadAtKeptDepth(reader);
    return !image.isNull() && SetImage(std::move(image), false);
}

bool TLumoraBitmap::SaveBmp(const QString &name) const
{
    return SaveWith(m_image, name, "bmp", -1);
}

bool TLumoraBitmap::SaveJpeg(const QString &name) const
{
    return SaveWith(m_image, name, "jpeg", kJpegQuality);
}

// Rows are handed over one at a time through the callback instead of being gathered into one
// buffer. The call fails on an empty bitmap or kBlockNone.
bool TLumoraBitmap::WriteToFile(BinaryWriter &out, int mode, const BlockProgress &progress) const
{
    if (!Allocated() || mode == kBlockNone)
        return false;
    return wc::WriteRowsBlock(
        out, Height(), PixelBytes(Width(), BitsPerPixel()), BytesPerLine(),
        [this](int64_t y) { return static_cast<const void *>(m_image.constScanLine(static_cast<int>(y))); }, mode,
        progress);
}

bool TLumoraBitmap::ReadFromFile(BinaryReader &in, int mode)
{
    if (!Allocated() || mode == kBlockNone || in.Failed())
        return false;
    const int64_t size = BlockSize();
    const int64_t bytesPerLine = BytesPerLine();
    const int64_t pixelBytes = PixelBytes(Width(), BitsPerPixel());
    // The stored layout is BytesPerLine per row. Each row's pixel bytes go into the scanline and
    // the row padding is skipped.
    auto readRaw = [&] {
        if (!in.CheckCount(size, 1))
            return false;
        for (int y = 0; y < Height(); ++y) {
            in.Bytes(m_image.scanLine(y), pixelBytes);
            in.Skip(bytesPerLine - pixelBytes);
        }
        return in.Ok();
    };
    if (mode != kBlockCompressed)
        return readRaw();

    // The 32-bit stored length is peeked through a copy of the reader, so in still sits at the
    // count. A negative length, or one larger than the block, marks in as failed.
    BinaryReader probe = in;
    const int32_t stored = probe.I32();
    if (probe.Failed() || stored < 0 || stored > size) {
        in.Fail();
        return false;
    }
    // A length equal to the block size means the rows follow uncompressed after the 4-byte count.
    if (stored == size) {
        in.Skip(4);
        return readRaw();
    }
    // The picture changes only once the whole block expanded to exactly its size.
    std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[size_t(size)]);
    // The nothrow allocation turns out-of-memory into a false return. The expanded rows are
    // top-down with BytesPerLine stride.
    if (!rows || !wc::ReadBlock(in, rows.get(), size, mode))
        return false;
    return PutAllRows(rows.get(), bytesPerLine, false);
}

// Checks a stored block against picture dimensions before any picture is allocated.
bool TLumoraBitmap::StoredBlockFitsPicture(const BinaryReader &in, int width, int height, int bitsPerPixel,
                                           int mode)
{
    if (width < 1 || height < 1 || FormatForDepth(bitsPerPixel) == QImage::Format_Invalid)
        return false;
    const int64_t bytesPerLine = BytesPerLineFor(width, bitsPerPixel);
    // Keeps bytesPerLine × height within int64 before the multiplication is done.
    if (bytesPerLine > std::numeric_limits<int64_t>::max() / height)
        return false;
    return StoredBlockFits(in, bytesPerLine * height, mode);
}

} // namespace wc
