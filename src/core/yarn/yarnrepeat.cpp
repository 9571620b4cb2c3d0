/*
 * Cuts a marked stretch out of the full yarn picture and its fancy layer, shows it in the repeat
 * window with the seam in the middle, and tiles it back over the whole layer; the same file holds
 * that window's brush, block and colour-replace tools. A FancyLayer pairs a 24-bit BGR image with
 * a 1-bit Format_Mono mask of the same size, and the two are always cut, rotated, tiled and
 * stamped together so they stay aligned. A set mask bit marks a background pixel: StampBrush and
 * ReplaceColor set it for white, and FlattenTiledStretch shows the yarn picture there.
 * TileStretchAt goes through AnchorShift and RotatedLayer before TileStretch, so the tile lands
 * where the stretch was taken.
 */
#include "yarn/yarnrepeat.h"

#include "yarn/yarngeometry.h"
#include "yarn/yarnpixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace wc {

using namespace yarnpixels;

namespace {

// Column x of `to` takes column (x + shift) mod w of `from`, row by row (both of one size and format).
void RotateRows(const QImage &from, QImage &to, int shift)
{
    const int w = from.width();
    const bool mono = from.format() == QImage::Format_Mono;
    for (int y = 0; y < from.height(); ++y) {
        const uchar *src = from.constScanLine(y);
        uchar *dst = to.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // The shift must already lie in 0 .. w - 1 (RotatedColumns normalises it) so x + shift
            // stays non-negative; with w = 10 and shift 5, column 7 takes column 2.
            const int sx = (x + shift) % w;
            if (mono)
                SetMaskBit(dst, x, MaskBit(src, sx));
            else
                std::memcpy(dst + 3 * x, src + 3 * sx, 3);
        }
    }
}

// Nearest-pixel copy of `from` into `to` of another size (both of one format).
void ScaleInto(const QImage &from, QImage &to)
{
    const bool mono = from.format() == QImage::Format_Mono;
    for (int y = 0; y < to.height(); ++y) {
        // Nearest source row y x fromHeight / toHeight, in 64 bits so large sizes cannot overflow:
        // scaling 100 rows to 40, row 39 takes row 97 (3900 / 40 = 97.5).
        const uchar *src = from.constScanLine(int(int64_t(y) * from.height() / to.height()));
        uchar *dst = to.scanLine(y);
        for (int x = 0; x < to.width(); ++x) {
            const int sx = int(int64_t(x) * from.width() / to.width());
            if (mono)
                SetMaskBit(dst, x, MaskBit(src, sx));
            else
                std::memcpy(dst + 3 * x, src + 3 * sx, 3);
        }
    }
}

} // namespace

int StripColumn(int x, int scroll, double scale)
{
    const double column = (double(x) + scroll) * scale;
    // An infinite or NaN scale gives column 0.
    if (!std::isfinite(column))
        return 0;
    // Clamped before the conversion, since a double outside the int range cannot be converted; x =
    // 10, scroll 5, scale 2.5 gives 37.5, so column 37.
    return int(std::clamp(std::trunc(column), double(INT32_MIN), double(INT32_MAX)));
}

std::optional<YarnStretch> MarkedStretch(int first, int second, int width)
{
    // Columns are kept in 0 .. width (a negative width counts as 0); marks at 120 and 30 on a
    // 100-column image give columns 30 .. 99.
    const int a = std::clamp(first, 0, std::max(0, width));
    const int b = std::clamp(second, 0, std::max(0, width));
    if (a == b)
        return std::nullopt;
    return YarnStretch {std::min(a, b), std::max(a, b)};
}

bool IsBodyRow(int y, int thickness)
{
    if (thickness >= kYarnBandRows)
        return true;
    // The body is centred in the band: with 100 rows and thickness 40, top is 30 and rows 30 .. 69
    // are body rows.
    const int top = (kYarnBandRows - thickness) / 2;
    return y >= top && y <= top + thickness - 1;
}

QImage StretchOfImage(const QImage &picture, const YarnStretch &stretch)
{
    if (picture.isNull() || stretch.Width() <= 0)
        return {};
    return picture.copy(QRect(stretch.start, 0, stretch.Width(), picture.height()));
}

FancyLayer StretchOfLayer(const FancyLayer &layer, const YarnStretch &stretch)
{
    if (layer.IsNull() || stretch.Width() <= 0)
        return {};
    const QRect r(stretch.start, 0, stretch.Width(), layer.Height());
    FancyLayer part {layer.image.copy(r), layer.mask.copy(r)};
    // When the copied pair is null by IsNull, for instance because a copy could not be allocated,
    // an empty layer is returned instead.
    return part.IsNull() ? FancyLayer() : part;
}

int SeamShift(int width)
{
    // Width 9 gives 4, so view column 0 shows stretch column 4 and the stretch's two ends meet at
    // view column 5.
    return width / 2;
}

QImage RotatedColumns(const QImage &picture, int shift)
{
    if (picture.isNull())
        return {};
    // Anything other than 1-bit is converted to BGR888 so RotateRows can move three bytes a pixel.
    const QImage source
        = picture.format() == QImage::Format_Mono ? picture : picture.convertToFormat(QImage::Format_BGR888);
    QImage rotated(source.size(), source.format());
    if (rotated.isNull())
        return {};
    if (source.format() == QImage::Format_Mono)
        rotated.setColorTable(source.colorTable());
    const int w = source.width();
    // Brings any shift, negative included, into 0 .. w - 1: w = 10 and shift -3 give 7.
    RotateRows(source, rotated, ((shift % w) + w) % w);
    return rotated;
}

FancyLayer RotatedLayer(const FancyLayer &layer, int shift)
{
    if (layer.IsNull())
        return {};
    // Image and mask take the same shift so every mask bit still belongs to its pixel.
    FancyLayer rotated {RotatedColumns(layer.image, shift), RotatedColumns(layer.mask, shift)};
    return rotated.IsNull() ? FancyLayer() : rotated;
}

bool TileStretch(FancyLayer &layer, const FancyLayer &stretch, bool super, int thickness)
{
    if (layer.IsNull() || stretch.IsNull() || stretch.Width() < 1)
        return false;
    FancyLayer before;
    // The layer is overwritten in place, so with `super` its old pixels are copied first to be
    // read back row by row.
    if (super && !before.CopyFrom(layer))
        return false;
    const int w = stretch.Width();
    // Rows beyond the shorter of the two are left as they were.
    const int rows = std::min(layer.Height(), stretch.Height());
    for (int y = 0; y < rows; ++y) {
        const uchar *from = stretch.image.constScanLine(y);
        const uchar *fromMask = stretch.mask.constScanLine(y);
        uchar *row = layer.image.scanLine(y);
        uchar *mask = layer.mask.scanLine(y);
        const bool keep = super && !IsBodyRow(y, thickness);
        const uchar *old = keep ? before.image.constScanLine(y) : nullptr;
        for (int j = 0; j < layer.Width(); ++j) {
            // Stretch column j mod w: with a stretch 30 wide, layer column 65 takes stretch column
            // 5.
            const int i = j % w;
            const uchar *o = old ? old + 3 * j : nullptr;
            // Only a pixel with no channel at 255 is kept; (255, 0, 0) is replaced by the tile. A
            // kept pixel's mask bit is cleared so it stays painted.
            if (o && o[0] != 255 && o[1] != 255 && o[2] != 255) {
                std::memcpy(row + 3 * j, o, 3);
                SetMaskBit(mask, j, false);
                continue;
            }
            std::memcpy(row + 3 * j, from + 3 * i, 3);
            SetMaskBit(mask, j, MaskBit(fromMask, i));
        }
    }
    return true;
}

int AnchorShift(int start, int width)
{
    if (width < 1)
        return 0;
    // start = 65, width 30: offset 5, shift 25, and the rotated stretch's column (65 mod 30 + 25)
    // mod 30 = 0 lands on column 65. A negative start works too: -5 gives offset 25, shift 5.
    const int offset = ((start % width) + width) % width;
    return (width - offset) % width;
}

bool TileStretchAt(FancyLayer &layer, const FancyLayer &stretch, int start, bool super, int thickness)
{
    const int shift = AnchorShift(start, stretch.Width());
    // A zero shift needs no rotated copy.
    if (shift == 0)
        return TileStretch(layer, stretch, super, thickness);
    const FancyLayer anchored = RotatedLayer(stretch, shift);
    return !anchored.IsNull() && TileStretch(layer, anchored, super, thickness);
}

bool FlattenTiledStretch(QImage &picture, FancyLayer &layer, const QImage &stretchPicture)
{
    if (picture.isNull() || layer.IsNull() || stretchPicture.isNull() || picture.size() != layer.image.size()
        || stretchPicture.height() != picture.height())
        return false;
    // The tile is taken as BGR888 so every pixel is three bytes, like the flattened picture.
    const QImage tile = stretchPicture.format() == QImage::Format_BGR888
        ? stretchPicture
        : stretchPicture.convertToFormat(QImage::Format_BGR888);
    QImage flat(picture.size(), QImage::Format_BGR888);
    if (tile.isNull() || flat.isNull())
        return false;
    const int w = tile.width();
    for (int y = 0; y < flat.height(); ++y) {
        const uchar *under = tile.constScanLine(y);
        const uchar *over = layer.image.constScanLine(y);
        const uchar *mask = layer.mask.constScanLine(y);
        uchar *to = flat.scanLine(y);
        for (int x = 0; x < flat.width(); ++x)
            std::memcpy(to + 3 * x, MaskBit(mask, x) ? under + 3 * (x % w) : over + 3 * x, 3);
    }
    // The picture is replaced only once the whole flat copy exists, so every failure above leaves
    // it and the layer untouched.
    picture = std::move(flat);
    ClearFancyLayer(layer);
    return true;
}

std::pair<int, int> BrushSpan(int x, int width)
{
    if (width <= 1)
        return {x, x};
    const double p = width;
    // Width 4 at x = 10 covers 8 .. 11; width 3 covers trunc(8.5) = 8 .. trunc(11.5) - 1 = 10.
    return {int(std::trunc(x - p / 2.0)), int(std::trunc(x + p - p / 2.0)) - 1};
}

void StampBrush(FancyLayer &layer, int x, int y, const FancyPen &pen, Random &random)
{
    if (layer.IsNull())
        return;
    const auto [left, right] = BrushSpan(x, pen.width);
    const auto [top, bottom] = BrushSpan(y, pen.width);
    const RGBQuad white = RGBQuad::FromRGB(255, 255, 255);
    const bool whitePen = pen.color.SameColor(white);
    // Both loops are clipped to the layer, so a brush partly or wholly outside it paints only what
    // falls inside.
    for (int py = std::max(top, 0); py <= std::min(bottom, layer.Height() - 1); ++py) {
        uchar *row = layer.image.scanLine(py);
        uchar *mask = layer.mask.scanLine(py);
        for (int px = std::max(left, 0); px <= std::min(right, layer.Width() - 1); ++px) {
            RGBQuad c = pen.color;
            // Each pixel draws again, so a dyed pen speckles the two patch colours across the
            // brush.
            if (pen.dyed && !whitePen)
                c = pen.patch[size_t(random.Below(2))];
            Put(row + 3 * px, c);
            // Painting white turns the pixel back into background; any other colour makes it
            // painted.
            SetMaskBit(mask, px, c.SameColor(white));
        }
    }
}

void BrushLine(FancyLayer &layer, QPoint from, QPoint to, const FancyPen &pen, Random &random)
{
    ForEachLinePoint(from, to, [&](int x, int y) { StampBrush(layer, x, y, pen, random); });
}

QPoint RepeatBlockPlace(QSize layer, QSize block, QPoint mouse)
{
    // Layer 100 wide, block 30, mouse at 95: left would be 80 and is kept at 70. A block wider
    // than the layer is placed at 0.
    const int left = std::clamp(mouse.x() - block.width() / 2, 0, std::max(0, layer.width() - block.width()));
    const int top = std::clamp(mouse.y() - block.height() / 2, 0, std::max(0, layer.height() - block.height()));
    return {left, top};
}

FancyBlock MirroredBlock(const FancyBlock &block, bool leftRight, bool topBottom)
{
    if (block.IsNull())
        return block;
    FancyBlock mirrored {block.source, block.image.mirrored(leftRight, topBottom),
                         block.mask.mirrored(leftRight, topBottom)};
    // The source is kept unchanged; a failed mirror of either image gives an empty block.
    return mirrored.image.isNull() || mirrored.mask.isNull() ? FancyBlock() : mirrored;
}

FancyBlock ScaledBlock(const FancyBlock &block, QSize size)
{
    if (block.IsNull())
        return block;
    size = size.expandedTo(QSize(1, 1));
    FancyBlock scaled {block.source, QImage(size, QImage::Format_BGR888), QImage(size, QImage::Format_Mono)};
    if (scaled.image.isNull() || scaled.mask.isNull())
        return {};
    // The new 1-bit mask takes the old mask's colour table so its bits keep their meaning.
    scaled.mask.setColorTable(block.mask.colorTable());
    const QImage image = block.image.format() == QImage::Format_BGR888
        ? block.image
        : block.image.convertToFormat(QImage::Format_BGR888);
    ScaleInto(image, scaled.image);
    // Image and mask go through the same nearest-pixel mapping, so they stay aligned.
    ScaleInto(block.mask, scaled.mask);
    return scaled;
}

QSize ProportionSize(QPoint corner, QPoint mouse, QSize layer)
{
    // Corner x 20, mouse x 5, layer 100 wide: 15, within 1 .. 80. The upper limit always counts
    // from the corner towards the layer's right and bottom edges, whichever side the mouse is on.
    const int w = std::clamp(std::abs(corner.x() - mouse.x()), 1, std::max(1, layer.width() - corner.x()));
    const int h = std::clamp(std::abs(corner.y() - mouse.y()), 1, std::max(1, layer.height() - corner.y()));
    return {w, h};
}

int ReplaceColor(FancyLayer &layer, const QRect &area, const RGBQuad &from, const RGBQuad &to)
{
    if (layer.IsNull())
        return 0;
    // A drawn area is normalised and clipped to the layer, so a rectangle reaching outside changes
    // only the part inside.
    const QRect r = area.isEmpty() ? layer.image.rect() : area.normalized() & layer.image.rect();
    // A pixel that becomes white becomes background, as the brush makes it.
    const bool toWhite = to.SameColor(RGBQuad::FromRGB(255, 255, 255));
    int changed = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uchar *row = layer.image.scanLine(y);
        uchar *mask = layer.mask.scanLine(y);
        for (int x = r.left(); x <= r.right(); ++x) {
            uchar *p = row + 3 * x;
            if (PixelOf(p).SameColor(from)) {
                Put(p, to);
                // A mask bit is only ever set here, never cleared, so a background pixel
                // recoloured from white to another colour keeps its bit.
                if (toWhite)
                    SetMaskBit(mask, x, true);
                ++changed;
            }
        }
    }
    return changed;
}

} // namespace wc
