/*
 * Builds a yarn's pictures and writes them into its record. MakeYarnImages computes the geometry
 * and stops on any size CheckYarnMake rejects before allocating. It then fills a white W x 100
 * band, draws the body and hair, keeps, resizes or creates the fancy layer and optionally composes
 * the full image, assigning `out` only once every step has succeeded. ComposeYarnImage and
 * DrawFullView lay the fancy layer over a band by reading its 1-bit mask. YarnPreview and
 * DyedYarnImage convert between images and a record's preview bytes. StoreYarnImages and
 * StoreDyedYarnPicture fill a record's size and image fields, from a Make or from a dyed picture.
 */
#include "yarn/yarnmake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace wc {

namespace {

int64_t BytesPerLine24(int64_t width)
{
    // Rows of 24-bit pixels are padded to 4 bytes: width 5 needs 15 bytes, stored as 16.
    return (width * 3 + 3) / 4 * 4;
}

int64_t BytesPerLine1(int64_t width)
{
    // Rows of 1-bit pixels are padded to whole 32-bit words: width 33 needs 8 bytes.
    return (width + 31) / 32 * 4;
}

void PutWhiteRow(uchar *row, int64_t width)
{
    // Only the pixel bytes are set, not the row padding; 255 in all three channels is white.
    std::memset(row, 255, size_t(width) * 3);
}

} // namespace

StatusCode YarnMakeStatusCode(YarnMakeStatus status)
{
    // NoCount and NoLength fall to the default and report Ok.
    switch (status) {
    case YarnMakeStatus::TooLarge:
    case YarnMakeStatus::NoMemory:
        return Status::NoMemory;
    default:
        return Status::Ok;
    }
}

int64_t EstimateYarnMakeBytes(const YarnGeometry &g)
{
    const int64_t w = std::max<int64_t>(g.width, 0);
    // Diagonal and Beads hold one strip per ply at the ply's thickness, and the other modes hold
    // strips T rows high; each strip pixel is counted as one byte.
    const int64_t stripRows = g.plying == Plying::Diagonal || g.plying == Plying::Beads
        ? g.PlyThicknessSum()
        : std::max<int64_t>(g.thickness, 0);
    const int64_t rowBuffers = g.plying == Plying::Diagonal ? 3 * w : 0;
    // Band, full image and fancy layer, plus the new fancy layer a kept one is resized into.
    const int64_t pictures = 4 * BytesPerLine24(w) * kYarnBandRows + 2 * BytesPerLine1(w) * kYarnBandRows;
    return stripRows * w + rowBuffers + pictures;
}

YarnMakeStatus CheckYarnMake(const YarnGeometry &g)
{
    if (!g.hasCount)
        return YarnMakeStatus::NoCount;
    if (g.width < 1)
        return YarnMakeStatus::NoLength;
    // kMaxSide is checked first, so SizeAllowed never sees a width truncated by the int cast.
    if (g.width > TLumoraBitmap::kMaxSide || !TLumoraBitmap::SizeAllowed(int(g.width), kYarnBandRows, 24)
        || EstimateYarnMakeBytes(g) > kMaxYarnMakeBytes)
        return YarnMakeStatus::TooLarge;
    return YarnMakeStatus::Ok;
}

int32_t BodyTop(int32_t thickness)
{
    // Odd differences round down: T = 15 gives 42, so the body covers rows 42 to 56; a body higher
    // than the band starts at 0.
    return std::max(0, (kYarnBandRows - thickness) / 2);
}

QImage ComposeYarnImage(const QImage &band, const FancyLayer &fancy)
{
    // Copied so that the band itself stays unchanged.
    QImage full = band.copy();
    if (full.isNull() || fancy.IsNull())
        return full;
    // Only the area both images cover is composed.
    const int w = std::min(full.width(), fancy.Width());
    const int h = std::min(full.height(), fancy.Height());
    for (int y = 0; y < h; ++y) {
        uchar *row = full.scanLine(y);
        const uchar *layer = fancy.image.constScanLine(y);
        const uchar *mask = fancy.mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (!((mask[x >> 3] >> (7 - (x & 7))) & 1))
                std::memcpy(row + 3 * x, layer + 3 * x, 3);
    }
    return full;
}

YarnMakeStatus MakeYarnImages(const TYarnData &yarn, Random &random, YarnImages *out, const FancyLayer *fancy,
                              bool plyCountsInYarnUnit, bool withFullImage)
{
    // Everything is built in a local, so each early return leaves `out` untouched.
    YarnImages made;
    made.geometry = ComputeYarnGeometry(yarn, plyCountsInYarnUnit);
    const YarnGeometry &g = made.geometry;
    const YarnMakeStatus check = CheckYarnMake(g);
    if (check != YarnMakeStatus::Ok)
        return check;
    try {
        // CheckYarnMake has already bounded the width, so it fits in an int.
        const int w = int(g.width);
        made.band = QImage(w, kYarnBandRows, QImage::Format_BGR888);
        if (made.band.isNull())
            return YarnMakeStatus::NoMemory;
        for (int y = 0; y < kYarnBandRows; ++y)
            PutWhiteRow(made.band.scanLine(y), w);
        // The body is never thicker than the band (the largest count is about 43 dots thick).
        const int32_t thickness = std::min(g.thickness, kYarnBandRows);
        // The clamped thickness is written back so that the body, the hair and a later
        // StoreYarnImages all use the same value.
        made.geometry.thickness = thickness;
        if (!DrawYarnBody(yarn, made.geometry, random, made.band, BodyTop(thickness)))
            return YarnMakeStatus::NoMemory;
        if (yarn.hairEffect)
            DrawHair(made.geometry, yarn.hairDensity, yarn.hairLength, yarn.twistDir == 1, random, made.band);
        if (fancy && !fancy->IsNull()) {
            if (fancy->Width() == w)
                made.fancy.CopyFrom(*fancy);
            else
                made.fancy = ResizedFancyLayer(*fancy, w);
        } else {
            made.fancy = NewFancyLayer(w);
        }
        // This catches a resized or new layer whose allocation failed.
        if (made.fancy.IsNull())
            return YarnMakeStatus::NoMemory;
        if (withFullImage) {
            made.full = ComposeYarnImage(made.band, made.fancy);
            if (made.full.isNull())
                return YarnMakeStatus::NoMemory;
        }
    } catch (const std::bad_alloc &) {
        // A bad_alloc from any step above becomes NoMemory.
        return YarnMakeStatus::NoMemory;
    }
    *out = std::move(made);
    return YarnMakeStatus::Ok;
}

void DrawFullView(const QImage &base, const FancyLayer &fancy, double scale, int scrollDots, QImage &out)
{
    // Filled white first, so any row or column skipped below stays white.
    out.fill(Qt::white);
    // Rows are copied three bytes per pixel, so both images must be BGR888.
    if (base.isNull() || base.format() != QImage::Format_BGR888 || out.format() != QImage::Format_BGR888
        || !(scale > 0.0))
        return;
    // The fancy layer is used only when it matches the base's size; otherwise the base is shown
    // alone.
    const bool layered = !fancy.IsNull() && fancy.image.size() == base.size();
    const int middle = kYarnBandRows / 2;
    for (int y = 0; y < out.height(); ++y) {
        // Rows are scaled about row 50: at scale 2, row 30 reads image row (30 - 50) x 2 + 50 =
        // 10.
        const int sy = int((y - middle) * scale) + middle;
        if (sy < 0 || sy >= base.height())
            continue;
        const uchar *from = base.constScanLine(sy);
        const uchar *layer = layered ? fancy.image.constScanLine(sy) : nullptr;
        const uchar *mask = layered ? fancy.mask.constScanLine(sy) : nullptr;
        uchar *to = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int64_t sx = int64_t((int64_t(x) + scrollDots) * scale);
            // sx only grows with x while scale is positive, so the rest of the row lies beyond the
            // image too.
            if (sx < 0 || sx >= base.width())
                break;
            const bool painted = layered && !((mask[sx >> 3] >> (7 - (sx & 7))) & 1);
            std::memcpy(to + 3 * x, (painted ? layer : from) + 3 * sx, 3);
        }
    }
}

QByteArray YarnPreview(const QImage &full, double scale)
{
    constexpr int kSide = 100;
    // The preview starts all white, and that is also what is returned for a null image or a bad
    // scale.
    QByteArray preview(kSide * kSide * 3, char(255));
    if (full.isNull() || !(scale > 0.0))
        return preview;
    const QImage image
        = full.format() == QImage::Format_BGR888 ? full : full.convertToFormat(QImage::Format_BGR888);
    // The band is shown 5 / s times its size: one dot is five pixels.
    const double f = 5.0 / scale;
    const double scaledHeight = kYarnBandRows * f;
    // At s = 2.5, f is 2 and the scaled band is 200 rows, so 25 image rows are skipped at the top.
    // At s = 10, f is 0.5 and the 50 scaled rows start at preview row 25.
    const double crop = scaledHeight > kSide ? (scaledHeight - kSide) * 0.5 / f : 0.0;
    const double top = scaledHeight > kSide ? 0.0 : (kSide - scaledHeight) * 0.5;
    auto *out = reinterpret_cast<uchar *>(preview.data());
    for (int y = 0; y < kSide; ++y) {
        if (y < top || y >= top + scaledHeight)
            continue;
        const int sy = int((y - top) / f + crop);
        if (sy < 0 || sy >= image.height())
            continue;
        const uchar *row = image.constScanLine(sy);
        for (int x = 0; x < kSide; ++x) {
            const int64_t sx = int64_t(x / f);
            if (sx < image.width())
                std::memcpy(out + (y * kSide + x) * 3, row + 3 * sx, 3);
        }
    }
    return preview;
}

QImage DyedYarnImage(const TYarnData &yarn)
{
    // At least one column, so the image is never empty.
    const int64_t width = std::max<int64_t>(yarn.length, 1);
    QImage image(int(width), kYarnBandRows, QImage::Format_BGR888);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // The stored picture is length pixels wide; its rows are centred in the band, or cropped when more.
    const int64_t rowBytes = width * 3;
    // Only whole rows count. A 300-row buffer copies rows 100 to 199, and a 40-row buffer lands at
    // rows 30 to 69.
    const int64_t rows = yarn.preview.size() / rowBytes;
    const int64_t first = rows > kYarnBandRows ? (rows - kYarnBandRows) / 2 : 0;
    const int64_t top = rows < kYarnBandRows ? (kYarnBandRows - rows) / 2 : 0;
    const auto *data = reinterpret_cast<const uchar *>(yarn.preview.constData());
    for (int64_t r = 0; r < std::min<int64_t>(rows, kYarnBandRows); ++r)
        std::memcpy(image.scanLine(int(top + r)), data + (first + r) * rowBytes, size_t(rowBytes));
    return image;
}

void StoreYarnImages(TYarnData &yarn, const YarnImages &images, bool fancy)
{
    const YarnGeometry &g = images.geometry;
    yarn.dotsPerInch = kYarnDotsPerInch;
    yarn.thickness = static_cast<int16_t>(g.thickness);
    yarn.diameterDots = g.diameterDots;
    yarn.diameterMm = g.diameterMm;
    // With hair the whole band is kept; without it, only the body's thickness.
    yarn.bandHeight = static_cast<int16_t>(yarn.hairEffect ? kYarnBandRows : g.thickness);
    yarn.imageWidth = static_cast<int32_t>(g.width);
    yarn.imageHeight = kYarnBandRows;
    // A Make run without the full image leaves `full` null, which gives an all-white preview.
    yarn.preview = YarnPreview(images.full, g.scale);
    yarn.previewSize = int32_t(yarn.preview.size());
    yarn.fancy = fancy ? 1 : 0;
    // A yarn that is not fancy stores no fancy layer, and its size becomes 0.
    yarn.fancyImage = fancy ? StoredFancyImage(images.fancy) : QByteArray();
    yarn.fancySize = int32_t(yarn.fancyImage.size());
}

void StoreDyedYarnPicture(TYarnData &yarn, const QImage &picture, int16_t thickness)
{
    const QImage image
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    // Capped at 32767 so that it fits the 16-bit length.
    const int width = std::min(image.width(), 32767);
    const int rows = std::min(image.height(), kYarnBandRows);
    yarn.dyed = 1;
    yarn.dotsPerInch = kYarnDotsPerInch;
    yarn.length = static_cast<int16_t>(width);
    yarn.thickness = std::max<int16_t>(thickness, 1);
    yarn.bandHeight = kYarnBandRows;
    yarn.diameterDots = yarn.thickness;
    yarn.diameterMm = 25.4 / kYarnDotsPerInch * yarn.thickness;
    yarn.imageWidth = width;
    yarn.imageHeight = kYarnBandRows;
    // The buffer always holds 100 rows, and rows the picture lacks stay white.
    yarn.preview = QByteArray(qsizetype(width) * 3 * kYarnBandRows, char(255));
    for (int y = 0; y < rows; ++y)
        std::memcpy(yarn.preview.data() + qsizetype(y) * width * 3, image.constScanLine(y), size_t(width) * 3);
    yarn.previewSize = int32_t(yarn.preview.size());
    yarn.fancy = 0;
    yarn.fancyImage.clear();
    yarn.fancySize = 0;
}

} // namespace wc
