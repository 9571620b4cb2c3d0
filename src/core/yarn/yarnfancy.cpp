/*
 * Edits the fancy layer of a yarn design: a blue, green, red image kept beside a one-bit mask in
 * which 1 marks a transparent pixel and 0 a painted one. The editing functions return without
 * change for a null layer. Layers are read from and written to stored bytes in which 0, 0, 0 marks
 * background. Painting runs through PenDisc, PaintDisc and PaintLine. Blocks are lifted,
 * positioned with FancyBlockPlace and pasted. Painted pixels can be snapped to the plies' colours.
 * TSimpleUndo keeps a single snapshot that each undo swaps with the present state.
 */
#include "yarn/yarnfancy.h"

#include "yarn/yarngeometry.h"
#include "yarn/yarnpixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace wc {

using namespace yarnpixels;

namespace {

constexpr QRgb kMaskTable[2] = {0xFF000000u, 0xFFFFFFFFu}; // 0 black (painted), 1 white (transparent)

QImage NewMask(int width, int height)
{
    QImage mask(width, height, QImage::Format_Mono);
    if (mask.isNull())
        return {};
    mask.setColorTable({kMaskTable[0], kMaskTable[1]});
    // fill(1) starts every pixel transparent.
    mask.fill(1);
    return mask;
}

bool Near(const RGBQuad &a, const RGBQuad &b)
{
    // Example: (100, 50, 50) and (101, 49, 50) are near each other, but a difference of 2 in any
    // channel is not.
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 && std::abs(a.blue - b.blue) <= 1;
}

} // namespace

bool FancyLayer::CopyFrom(const FancyLayer &other)
{
    // Both copies are made before either is assigned, so a failed copy leaves this layer unchanged
    // and returns false.
    QImage i = other.image.copy();
    QImage m = other.mask.copy();
    if (i.isNull() != other.image.isNull() || m.isNull() != other.mask.isNull())
        return false;
    image = std::move(i);
    mask = std::move(m);
    return true;
}

FancyLayer NewFancyLayer(int width)
{
    FancyLayer layer;
    if (width < 1)
        return layer;
    layer.image = QImage(width, kYarnBandRows, QImage::Format_BGR888);
    layer.mask = NewMask(width, kYarnBandRows);
    // If either allocation fails, the whole layer comes back null rather than half made.
    if (layer.image.isNull() || layer.mask.isNull())
        return {};
    layer.image.fill(Qt::white);
    return layer;
}

FancyLayer ResizedFancyLayer(const FancyLayer &layer, int width)
{
    FancyLayer resized = NewFancyLayer(width);
    if (resized.IsNull() || layer.IsNull())
        return resized;
    // Only the overlap is copied, and new columns stay white and transparent. Example: a 50-column
    // layer resized to 80 copies columns 0 to 49.
    const int columns = std::min(width, layer.Width());
    const int rows = std::min(resized.Height(), layer.Height());
    for (int y = 0; y < rows; ++y) {
        std::memcpy(resized.image.scanLine(y), layer.image.constScanLine(y), size_t(columns) * 3);
        const uchar *from = layer.mask.constScanLine(y);
        uchar *to = resized.mask.scanLine(y);
        // Mask rows are bit-packed, so bits are copied one at a time through MaskBit and
        // SetMaskBit.
        for (int x = 0; x < columns; ++x)
            SetMaskBit(to, x, MaskBit(from, x));
    }
    return resized;
}

void ClearFancyLayer(FancyLayer &layer)
{
    if (layer.IsNull())
        return;
    layer.image.fill(Qt::white);
    layer.mask.fill(1);
}

QByteArray StoredFancyImage(const FancyLayer &layer)
{
    if (layer.IsNull())
        return {};
    const int w = layer.Width();
    // The buffer starts zeroed, so every white pixel is stored as 0, 0, 0 (background) whatever
    // its mask bit.
    QByteArray bytes(qsizetype(w) * 3 * layer.Height(), '\0');
    for (int y = 0; y < layer.Height(); ++y) {
        const uchar *row = layer.image.constScanLine(y);
        uchar *out = reinterpret_cast<uchar *>(bytes.data()) + qsizetype(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const uchar *p = row + 3 * x;
            if (IsWhite(p))
                continue;
            std::memcpy(out + 3 * x, p, 3);
            // 0, 0, 0 is read back as background: a pixel painted black is written a step lighter, so
            // that it stays painted.
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                std::memset(out + 3 * x, 1, 3);
        }
    }
    return bytes;
}

FancyLayer FancyLayerFromStored(const QByteArray &bytes, int width)
{
    // A width of which the stored bytes do not hold even one row is not believed.
    if (qsizetype(width) * 3 > bytes.size())
        width = int(std::max<qsizetype>(1, bytes.size() / 3));
    // After the check above, a width of 500 with 900 bytes becomes 300, which is one full row.
    FancyLayer layer = NewFancyLayer(width);
    if (layer.IsNull())
        return layer;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype rowBytes = qsizetype(width) * 3;
    for (int y = 0; y < layer.Height(); ++y) {
        const qsizetype start = qsizetype(y) * rowBytes;
        if (start >= bytes.size())
            break;
        // A short last row fills only its own columns, and rows past the data stay white and
        // transparent. Example: width 4 with 30 bytes gives 4, 4 and 2 pixels in rows 0 to 2, then
        // stops at row 3.
        const int columns = int(std::min<qsizetype>(width, (bytes.size() - start) / 3));
        uchar *row = layer.image.scanLine(y);
        uchar *mask = layer.mask.scanLine(y);
        for (int x = 0; x < columns; ++x) {
            const uchar *p = data + start + 3 * x;
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            std::memcpy(row + 3 * x, p, 3);
            // Every stored pixel that is not black becomes painted, white ones included.
            SetMaskBit(mask, x, false);
        }
    }
    return layer;
}

RGBQuad DarkerColor(const RGBQuad &color)
{
    double h = 0, l = 0, s = 0;
    RGB2HLS(color.red, color.green, color.blue, h, l, s);
    RGBQuad darker;
    // Lightness drops by 0.1 on the scale RGB2HLS uses and stops at 0, while hue and saturation
    // are kept.
    HLS2RGB(h, std::max(0.0, l - 0.1), s, darker.red, darker.green, darker.blue);
    return darker;
}

std::vector<RGBQuad> PlyColors(const std::vector<TInfor> &plies)
{
    std::vector<RGBQuad> colors;
    for (const TInfor &ply : plies)
        for (int k = 0; k < std::clamp<int32_t>(ply.colorCount, 1, TInfor::kMaxColors); ++k) {
            const RGBQuad &c = ply.colors[size_t(k)];
            // Each colour is rebuilt from its three channels only.
            colors.push_back(RGBQuad::FromRGB(c.red, c.green, c.blue));
        }
    return colors;
}

void RecolourFancyLayer(FancyLayer &layer, const std::vector<TInfor> &plies)
{
    if (layer.IsNull() || plies.empty())
        return;
    const std::vector<RGBQuad> colors = PlyColors(plies);
    std::vector<RGBQuad> darker;
    for (const RGBQuad &c : colors)
        darker.push_back(DarkerColor(c));
    // A painted pixel near no ply colour and no darker shade takes the first ply colour.
    const RGBQuad fallback = colors.front();
    for (int y = 0; y < layer.Height(); ++y) {
        uchar *row = layer.image.scanLine(y);
        const uchar *mask = layer.mask.constScanLine(y);
        for (int x = 0; x < layer.Width(); ++x) {
            uchar *p = row + 3 * x;
            if (MaskBit(mask, x) || IsWhite(p))
                continue;
            const RGBQuad pixel = PixelOf(p);
            RGBQuad to = fallback;
            bool found = false;
            // Base colours are tried before the darker shades, and the first near one wins, so a
            // pixel near both takes the base colour.
            for (size_t k = 0; k < colors.size() && !found; ++k)
                if (Near(colors[k], pixel)) {
                    to = colors[k];
                    found = true;
                }
            for (size_t k = 0; k < darker.size() && !found; ++k)
                if (Near(darker[k], pixel)) {
                    to = darker[k];
                    found = true;
                }
            Put(p, to);
        }
    }
}

std::optional<RGBQuad> MatchYarnColor(const RGBQuad &pixel, const std::vector<RGBQuad> &colors)
{
    double ph = 0, pl = 0, ps = 0;
    RGB2HLS(pixel.red, pixel.green, pixel.blue, ph, pl, ps);
    std::optional<RGBQuad> picked;
    for (const RGBQuad &c : colors) {
        double h = 0, l = 0, s = 0;
        RGB2HLS(c.red, c.green, c.blue, h, l, s);
        // A colour matches when its hue is within 0.02 and its lightness within 0.5 of the
        // pixel's. Later matches replace earlier ones, so the last matching colour in the list is
        // returned.
        if (std::abs(h - ph) <= 0.02 && std::abs(l - pl) <= 0.5)
            picked = RGBQuad::FromRGB(c.red, c.green, c.blue);
    }
    return picked;
}

std::optional<RGBQuad> PickPlyColor(const RGBQuad &pixel, const std::vector<TInfor> &plies)
{
    return MatchYarnColor(pixel, PlyColors(plies));
}

std::array<RGBQuad, 9> ColorPatch(const QImage &picture, int x, int y)
{
    std::array<RGBQuad, 9> patch {};
    const QImage rgb
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    const bool inside = rgb.rect().contains(x, y);
    const RGBQuad picked = inside ? PixelOf(rgb.constScanLine(y) + 3 * x) : RGBQuad::FromRGB(255, 255, 255);
    // The 3×3 patch is filled row by row at index i + 3j, centred on (x, y). Neighbours outside
    // the picture, or white ones, take the centre colour, which is itself white when (x, y) lies
    // outside.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int px = x + i - 1, py = y + j - 1;
            RGBQuad c = picked;
            if (rgb.rect().contains(px, py)) {
                const uchar *p = rgb.constScanLine(py) + 3 * px;
                if (!IsWhite(p))
                    c = PixelOf(p);
            }
            patch[size_t(i + 3 * j)] = c;
        }
    return patch;
}

std::vector<QPoint> PenDisc(int x, int y, int width)
{
    std::vector<QPoint> points;
    if (width <= 1) {
        points.emplace_back(x, y);
        return points;
    }
    // Example: width 3 gives r = 1.5 and a reach of 2. The offsets with dx² + dy² ≤ 2.25 form the
    // 3×3 square, because (2, 0) gives 4, so there are 9 points.
    const double r = width / 2.0;
    const int reach = int(std::ceil(r));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= r * r)
                points.emplace_back(x + dx, y + dy);
    return points;
}

void PaintDisc(FancyLayer &layer, int x, int y, const FancyPen &pen, bool erase, Random &random)
{
    if (layer.IsNull())
        return;
    const RGBQuad white = RGBQuad::FromRGB(255, 255, 255);
    // A white pen paints opaque white, even when it is dyed.
    const bool whitePen = pen.color.SameColor(white);
    for (const QPoint &p : PenDisc(x, y, pen.width)) {
        if (!layer.image.rect().contains(p))
            continue;
        uchar *pixel = layer.image.scanLine(p.y()) + 3 * p.x();
        uchar *mask = layer.mask.scanLine(p.y());
        // Erasing writes white and marks the pixel transparent.
        if (erase) {
            Put(pixel, white);
            SetMaskBit(mask, p.x(), true);
            continue;
        }
        RGBQuad c = pen.color;
        if (pen.dyed && !whitePen)
            c = pen.patch[size_t(random.Below(2))];
        Put(pixel, c);
        SetMaskBit(mask, p.x(), false);
    }
}

void PaintLine(FancyLayer &layer, QPoint from, QPoint to, const FancyPen &pen, bool erase, Random &random)
{
    // Every point of the line gets a disc.
    ForEachLinePoint(from, to, [&](int x, int y) { PaintDisc(layer, x, y, pen, erase, random); });
}

FancyBlock LiftFancyBlock(const FancyLayer &layer, const QRect &selection)
{
    FancyBlock block;
    if (layer.IsNull())
        return block;
    // The selection is normalized and clipped to the layer, and an empty result gives a null
    // block.
    const QRect r = selection.normalized() & layer.image.rect();
    if (r.isEmpty())
        return block;
    // source records where the block came from, which PlaceFancyBlock clears when it moves the
    // block.
    block.source = r;
    block.image = layer.image.copy(r);
    block.mask = layer.mask.copy(r);
    if (block.image.isNull() || block.mask.isNull())
        return {};
    return block;
}

QPoint FancyBlockPlace(const FancyLayer &layer, const FancyBlock &block, QPoint mouse)
{
    const int bw = block.image.width(), bh = block.image.height();
    // The block is centred on the mouse and then pulled inside the layer. Example: layer width
    // 100, block width 20 and mouse x 95 give 95 − 10 = 85, limited to 100 − 20 − 1 = 79.
    const int left = std::max(0, std::min(mouse.x() - bw / 2, layer.Width() - bw - 1));
    const int top = std::max(0, std::min(mouse.y() - bh / 2, layer.Height() - bh - 1));
    return {left, top};
}

void PlaceFancyBlock(FancyLayer &layer, const FancyBlock &block, QPoint at, bool move)
{
    if (layer.IsNull() || block.IsNull())
        return;
    if (move) {
        // When moving, the source area is cleared to white and transparent before the paste, so a
        // block placed over its own source is not erased afterwards.
        const QRect r = block.source & layer.image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uchar *row = layer.image.scanLine(y);
            uchar *mask = layer.mask.scanLine(y);
            for (int x = r.left(); x <= r.right(); ++x) {
                Put(row + 3 * x, RGBQuad::FromRGB(255, 255, 255));
                SetMaskBit(mask, x, true);
            }
        }
    }
    for (int by = 0; by < block.image.height(); ++by) {
        const int y = at.y() + by;
        // Rows and columns outside the layer are skipped, so a block may hang over an edge.
        if (y < 0 || y >= layer.Height())
            continue;
        const uchar *from = block.image.constScanLine(by);
        const uchar *fromMask = block.mask.constScanLine(by);
        uchar *row = layer.image.scanLine(y);
        uchar *mask = layer.mask.scanLine(y);
        for (int bx = 0; bx < block.image.width(); ++bx) {
            const int x = at.x() + bx;
            if (x < 0 || x >= layer.Width())
                continue;
            const uchar *p = from + 3 * bx;
            if (p[0] != 255 && p[1] != 255 && p[2] != 255)
                std::memcpy(row + 3 * x, p, 3);
            // With 1 meaning transparent, the AND keeps a pixel transparent only where both the
            // layer and the block were, so painted pixels of either stay painted.
            SetMaskBit(mask, x, MaskBit(mask, x) && MaskBit(fromMask, bx));
        }
    }
}

bool TSimpleUndo::StartEdit(const FancyLayer &layer, const QRegion &selection)
{
    // Starting an edit drops any earlier snapshot and resets the redo flag. On failure the list
    // stays empty, so Undo does nothing.
    m_list.clear();
    m_redo = false;
    if (layer.IsNull())
        return false;
    TSimpleUndoData data {layer.image.rect(), layer.image.copy(), layer.mask.copy(), selection};
    if (data.image.isNull() || data.mask.isNull())
        return false;
    m_list.push_back(std::move(data));
    return true;
}

bool TSimpleUndo::Undo(FancyLayer &layer, QRegion *selection)
{
    if (m_list.empty() || layer.IsNull())
        return false;
    // The present state is pushed and the oldest snapshot taken out, leaving one snapshot: the
    // state just left. A second Undo swaps back, and m_redo flips on each successful swap.
    TSimpleUndoData present {layer.image.rect(), layer.image.copy(), layer.mask.copy(),
                             selection ? *selection : QRegion()};
    if (present.image.isNull() || present.mask.isNull())
        return false;
    m_list.push_back(std::move(present));
    if (m_list.size() < 2)
        return false;
    TSimpleUndoData older = std::move(m_list.front());
    m_list.erase(m_list.begin());
    // The snapshot covers its rectangle; a layer of another size takes what fits.
    const QRect r = older.rect & layer.image.rect();
    // Rows are copied with offsets into the snapshot; mask bits go one by one because the
    // rectangle need not start on a byte.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::memcpy(layer.image.scanLine(y) + 3 * r.left(),
                    older.image.constScanLine(y - older.rect.top()) + 3 * (r.left() - older.rect.left()),
                    size_t(r.width()) * 3);
        const uchar *from = older.mask.constScanLine(y - older.rect.top());
        uchar *to = layer.mask.scanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            SetMaskBit(to, x, MaskBit(from, x - older.rect.left()));
    }
    if (selection)
        *selection = older.selection;
    m_redo = !m_redo;
    return true;
}

} // namespace wc
