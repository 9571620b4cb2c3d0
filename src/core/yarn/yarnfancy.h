#pragma once

#include "shell/random.h"
#include "yarn/yarn.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

// The fancy layer of a yarn: effects painted by hand over the made yarn, as wide as the yarn image and
// 100 rows high. The image is 24-bit and white where nothing is painted; the 1-bit mask has its bit
// set (white) where the layer is transparent and clear where it is painted, as the layered canvas
// keeps its masks.
struct FancyLayer
{
    QImage image; // Format_BGR888
    QImage mask; // Format_Mono: 1 transparent, 0 painted

    bool IsNull() const { return image.isNull() || mask.isNull(); }
    int Width() const { return image.width(); }
    int Height() const { return image.height(); }
    bool Painted(int x, int y) const { return mask.pixelIndex(x, y) == 0; }
    // Makes `this` an independent copy of the other layer (false when memory runs out).
    bool CopyFrom(const FancyLayer &other);
};

// A transparent layer of the given width (100 rows); a null layer when memory runs out.
FancyLayer NewFancyLayer(int width);
// The layer at a new width: content kept at the left, new columns transparent. Null when memory runs out.
FancyLayer ResizedFancyLayer(const FancyLayer &layer, int width);
// Clears the whole layer to transparent white.
void ClearFancyLayer(FancyLayer &layer);

// The layer as a yarn design file stores it: width x 100 pixels of blue, green, red, white ones written
// as 0, 0, 0 and black ones as 1, 1, 1 (0, 0, 0 reads back as background).
QByteArray StoredFancyImage(const FancyLayer &layer);
// The layer of a stored fancy image of that width (0, 0, 0 is transparent); what the bytes do not hold
// stays transparent.
FancyLayer FancyLayerFromStored(const QByteArray &bytes, int width);

// The colour a ply colour takes one step darker: lightness - 0.1 (not below 0).
RGBQuad DarkerColor(const RGBQuad &color);

// Recolours every painted pixel that is not white to the current ply colours: a ply colour equal to it
// within 1 per channel, or whose darker colour is (then that darker colour); else the first colour of
// the first ply.
void RecolourFancyLayer(FancyLayer &layer, const std::vector<TInfor> &plies);

// The colours of the plies in ply order, `colorCount` (1 to 8) of each.
std::vector<RGBQuad> PlyColors(const std::vector<TInfor> &plies);

// The yarn colour of a picked pixel: the last of `colors` whose hue lies within 0.02 degree and whose
// lightness within 0.5 of the pixel's, so that a shaded pixel gives its unshaded colour; nothing when none
// does.
std::optional<RGBQuad> MatchYarnColor(const RGBQuad &pixel, const std::vector<RGBQuad> &colors);
// MatchYarnColor over the colours of the plies.
std::optional<RGBQuad> PickPlyColor(const RGBQuad &pixel, const std::vector<TInfor> &plies);

// The 3 x 3 colour patch of a dyed yarn around (x, y) of a picture: position i + 3 j holds the pixel
// at (x + i - 1, y + j - 1); pixels outside the picture or white take the picked colour.
std::array<RGBQuad, 9> ColorPatch(const QImage &picture, int x, int y);

// The pen of the fancy layer.
struct FancyPen
{
    RGBQuad color = RGBQuad::FromRGB(255, 255, 255);
    int width = 2;
    bool dyed = false; // paint from the patch: each pixel its first or second colour at random
    std::array<RGBQuad, 9> patch {};
};

// The pixels a disc of the pen width covers around (x, y): radius width / 2; width 1 is the pixel itself.
std::vector<QPoint> PenDisc(int x, int y, int width);
// Paints a disc with the pen (clearing the mask bits it covers) or, erasing, restores background.
void PaintDisc(FancyLayer &layer, int x, int y, const FancyPen &pen, bool erase, Random &random);
// Paints discs along the line from `from` to `to` (both included).
void PaintLine(FancyLayer &layer, QPoint from, QPoint to, const FancyPen &pen, bool erase, Random &random);

// A block lifted from the fancy layer for Move and Copy.
struct FancyBlock
{
    QRect source; // where it was lifted
    QImage image;
    QImage mask;
    bool IsNull() const { return image.isNull(); }
};
FancyBlock LiftFancyBlock(const FancyLayer &layer, const QRect &selection);
// Where the block lands when centred on the mouse: clamped so that it ends at least one pixel before
// the layer's right and bottom edges.
QPoint FancyBlockPlace(const FancyLayer &layer, const FancyBlock &block, QPoint mouse);
// Places the block with its top-left at `at`: Move first clears the block's source; pixels whose three
// channels all differ from 255 are written, and the block's mask is combined with the layer's by AND.
void PlaceFancyBlock(FancyLayer &layer, const FancyBlock &block, QPoint at, bool move);

// One undo state of the fancy layer: a rectangle of its pixels and mask, and the selection.
struct TSimpleUndoData
{
    QRect rect;
    QImage image;
    QImage mask;
    QRegion selection;
};

// The fancy layer's undo pair. Starting an edit keeps the layer as it was; Undo keeps the present state
// and goes back to the kept one, so that pressing Undo again redoes.
class TSimpleUndo
{
public:
    // Clears the list and keeps a snapshot of the whole layer. False when memory runs out (the list is
    // then empty).
    bool StartEdit(const FancyLayer &layer, const QRegion &selection);
    // Keeps the present state; with two states kept, restores the older one and removes it. False when
    // there is nothing to undo or memory runs out.
    bool Undo(FancyLayer &layer, QRegion *selection);
    void Clear() { m_list.clear(); }
    bool CanUndo() const { return !m_list.empty(); }
    // True while the next Undo redoes (the last press went back).
    bool NextIsRedo() const { return m_redo; }

private:
    std::vector<TSimpleUndoData> m_list;
    bool m_redo = false;
};

} // namespace wc
