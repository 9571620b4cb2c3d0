#pragma once

#include "shell/random.h"
#include "yarn/yarnfancy.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

namespace wc {

// Repeats of a fancy yarn: a stretch of the yarn is marked in the yarn design window's repeat strip and
// tiled over the whole fancy layer; the repeat window edits the stretch with its seam in the middle.

// A stretch of the full yarn image: its columns start .. end - 1, all 100 rows.
struct YarnStretch
{
    int start = 0;
    int end = 0;

    int Width() const { return end - start; }
    friend bool operator==(const YarnStretch &, const YarnStretch &) = default;
};

// The column of the full image that a click at x on the repeat strip names, the strip showing one pixel a
// dot from `scroll` on: trunc((x + scroll) x s).
int StripColumn(int x, int scroll, double scale);
// The stretch between two marked columns, in either order, kept within an image `width` columns wide.
// Nothing when the columns are equal (after keeping them inside).
std::optional<YarnStretch> MarkedStretch(int first, int second, int width);

// Whether row y lies in the yarn body of thickness T: (100 - T) div 2 to (100 - T) div 2 + T - 1; every
// row does when T is 100 or more.
bool IsBodyRow(int y, int thickness);

// The stretch's part of a picture or of the fancy layer (independent copies; null when memory runs out).
QImage StretchOfImage(const QImage &picture, const YarnStretch &stretch);
FancyLayer StretchOfLayer(const FancyLayer &layer, const YarnStretch &stretch);

// The repeat window shows a stretch with its seam in the middle: view column x shows stretch column
// (x + w div 2) mod w. `RotatedColumns` gives the picture whose column x is column (x + shift) mod w of the
// source (24-bit or 1-bit); null when memory runs out.
int SeamShift(int width);
QImage RotatedColumns(const QImage &picture, int shift);
FancyLayer RotatedLayer(const FancyLayer &layer, int shift);

// Tiles a stretch (fancy pixels and mask, w x 100) over the whole fancy layer: column j takes stretch
// column j mod w. With `super`, rows outside the yarn body keep, over the tile, every pixel the layer
// held before whose three channels all differ from 255 (its mask bit cleared). False, and the layer
// unchanged, when memory runs out.
bool TileStretch(FancyLayer &layer, const FancyLayer &stretch, bool super, int thickness);

// Tiles a stretch that was taken from columns start .. start + w - 1 so that it lands where it was taken:
// column j takes stretch column (j - start) mod w. Marking a stretch, or taking it back from the repeat
// window, then leaves the marked effect in its place instead of shifting the whole repeat. False, and the
// layer unchanged, when memory runs out.
bool TileStretchAt(FancyLayer &layer, const FancyLayer &stretch, int start, bool super, int thickness);
// The shift that makes column 0 of a stretch taken at `start` land on column j = start of the tiling.
int AnchorShift(int start, int width);

// A yarn without a fancy layer of its own takes the tiled look into its picture: the stretch's yarn
// picture is tiled over the picture, the layer's painted pixels are put over it, and the layer is
// cleared. False, and nothing changed, when the sizes do not agree or memory runs out.
bool FlattenTiledStretch(QImage &picture, FancyLayer &layer, const QImage &stretchPicture);

// --- The repeat window's tools ----------------------------------------------------------------------

// The columns (or rows) a square brush of width p covers around x: trunc(x - p / 2) to
// trunc(x + p - p / 2) - 1; width 1 is x itself.
std::pair<int, int> BrushSpan(int x, int width);
// Stamps the square brush of the pen's width at (x, y), clipped to the layer. A dyed yarn's pen paints
// each pixel with the first or the second colour of its patch at random, unless the pen is white; any
// other pen paints its colour. The mask bit is set where the new pixel is white and cleared elsewhere.
void StampBrush(FancyLayer &layer, int x, int y, const FancyPen &pen, Random &random);
// Stamps the brush at every point of the line from `from` to `to` (both included).
void BrushLine(FancyLayer &layer, QPoint from, QPoint to, const FancyPen &pen, Random &random);

// Where a block lands when centred on the mouse: left = x - width div 2, top = y - height div 2, kept so
// that the block stays inside the layer.
QPoint RepeatBlockPlace(QSize layer, QSize block, QPoint mouse);
// The block mirrored left to right, top to bottom or both.
FancyBlock MirroredBlock(const FancyBlock &block, bool leftRight, bool topBottom);
// The block scaled to a size (nearest pixel); a size below one pixel becomes one pixel.
FancyBlock ScaledBlock(const FancyBlock &block, QSize size);
// The size of a block resized from the selection's corner to the mouse: |corner - mouse| in each
// direction, at least 1 and at most what the layer holds from the corner on that side.
QSize ProportionSize(QPoint corner, QPoint mouse, QSize layer);

// Every pixel of `area` (the whole layer when it is empty) exactly equal to `from` becomes `to`. Returns
// the number of pixels changed.
int ReplaceColor(FancyLayer &layer, const QRect &area, const RGBQuad &from, const RGBQuad &to);

} // namespace wc
