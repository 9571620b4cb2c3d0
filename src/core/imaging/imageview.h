#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

// The arithmetic of the image views (the layered canvas of the yarn windows and the single-picture
// view): which part of a picture a control shows at a rational zoom, how control and picture
// coordinates map onto each other, where grid lines fall and how the selection outline looks. It
// needs no widget, so the views and their tests share it.

// One picture pixel is zoomIn ÷ zoomOut control pixels wide and high. Each factor lies in
// kMinZoomFactor .. kMaxZoomFactor; other factors are refused by the views.
inline constexpr int32_t kMinZoomFactor = 1;
inline constexpr int32_t kMaxZoomFactor = 256;
constexpr bool ZoomFactorsAllowed(int zoomIn, int zoomOut)
{
    return zoomIn >= kMinZoomFactor && zoomIn <= kMaxZoomFactor && zoomOut >= kMinZoomFactor
        && zoomOut <= kMaxZoomFactor;
}

// A picture shown in a control: the control's size, the picture's size, the zoom and the position
// (the picture pixel shown at the control's top-left corner). All divisions truncate towards zero.
struct LmView
{
    QSize control; // W × H control pixels
    QSize picture; // picture size; empty when the view has no picture
    int32_t zoomIn = 1; // zi
    int32_t zoomOut = 1; // zo
    int32_t x = 0;
    int32_t y = 0;

    // Picture columns and rows the control spans: W × zo ÷ zi and H × zo ÷ zi.
    int32_t VisibleWidth() const;
    int32_t VisibleHeight() const;

    // A position moved into the picture: x into 0 .. width − min(width, visible width), y likewise, then
    // rounded down to a multiple of zo when zo > 1 (views that shrink start on whole blocks of pixels).
    // A view without picture gives (0, 0).
    QPoint ClampedPosition(QPoint position) const;

    // The picture window that is painted, at the position: min(visible width, width − x) by
    // min(visible height, height − y), each rounded down to a multiple of zo when zo > 1. Empty when the
    // position lies outside the picture or there is none.
    QRect Window() const;
    // The control pixels the window fills, from the control's top-left corner: w × zi ÷ zo by
    // h × zi ÷ zo.
    QSize DisplaySize() const;

    // The view after a zoom change that keeps the picture pixel under the anchor (the control centre
    // when none is given) under it, unless the new position has to be clamped into the picture. The
    // position is limited to at most width − zo × W ÷ zi (new factors), then to at least 0, and
    // rounded down to a multiple of the new zo when it is above 1. Factors outside the allowed range
    // give the view unchanged.
    LmView Zoomed(int zoomIn, int zoomOut, std::optional<QPoint> anchor) const;

    // Picture -> control: zi × (x − position x) ÷ zo; control -> picture: X × zo ÷ zi + position x.
    int32_t BitmapToCanvasX(int32_t pictureX) const;
    int32_t BitmapToCanvasY(int32_t pictureY) const;
    int32_t CanvasToBitmapX(int32_t controlX) const;
    int32_t CanvasToBitmapY(int32_t controlY) const;
    QPoint BitmapToCanvas(QPoint picturePoint) const;
    QPoint CanvasToBitmap(QPoint controlPoint) const;

    // A region of picture pixels in control pixels: every rectangle scaled by zi ÷ zo and shifted by
    // −position × zi ÷ zo (a picture pixel covers the control pixels the stretch paints it on).
    QRegion RegionToCanvas(const QRegion &pictureRegion) const;

    friend bool operator==(const LmView &, const LmView &) = default;
};

// The grid over a view: lines every gapX and gapY picture pixels, every mark-th line again in the
// mark colour (none when mark ≤ 0). Colours are screen colours 0xAARRGGBB as QImage keeps them.
struct LmGrid
{
    bool visible = false;
    QRgb colour = 0xFF000000;
    double gapX = 1.0;
    double gapY = 1.0;
    int32_t mark = 0;
    QRgb markColour = 0xFF000000;

    friend bool operator==(const LmGrid &, const LmGrid &) = default;
};

// Whether a grid of these gaps is drawn at the zoom: both screen spacings zi × gap ÷ zo are at least 5
// control pixels (a denser grid would hide the picture). Gaps of 0 or less are never drawn.
bool GridSpacingShown(double gapX, double gapY, int zoomIn, int zoomOut);

// Control positions (truncated to whole pixels) of the grid lines of one direction: with
// r = position − gap × ⌊position ÷ gap⌋, the first line lies at (gap − r) × zi ÷ zo when r > 0, else at
// 0, and the others follow every zi × gap ÷ zo pixels while they are below extent. shift moves every
// line (for views that continue another view's grid); lines moved below 0 are left out.
std::vector<int> GridLinePositions(double position, double gap, int zoomIn, int zoomOut, int extent, int shift = 0);

// Draws the grid of a view on a surface of the display size (Format_RGB32 or ARGB32): solid lines 1
// pixel wide over the whole surface, then the marked lines over them. Nothing when the grid is off or
// too dense (`GridSpacingShown`). phasePosition replaces the view's position in the line rule and
// shift moves the lines, so that a view following another one continues its grid.
void DrawGrid(QImage &surface, const LmView &view, const LmGrid &grid);
void DrawGrid(QImage &surface, const LmView &view, const LmGrid &grid, QPoint phasePosition, QPoint shift);

// --- Selection outline ----------------------------------------------------------------------------

// The outline runs through eight patterns of diagonal stripes, 8 × 8 pixels each: in pattern phase
// (0 .. 7) the control pixel (X, Y) is black when (X mod 8 + Y mod 8 + phase) mod 8 < 4, else white.
// Drawing the next phase once a second makes the dashes run along the outline.
inline constexpr int kOutlinePhases = 8;
bool OutlinePixelBlack(int phase, int controlX, int controlY);
// The pattern of a phase as an 8 × 8 picture (Format_RGB32), to tile a brush with.
QImage OutlinePattern(int phase);
// The frame of a region, one pixel wide and high: its pixels that have a 4-neighbour outside it.
QRegion FrameRegion(const QRegion &region);

// --- Painting re-entry ----------------------------------------------------------------------------

// One flag for every image view of the program: a view paint that would start while another view is
// painting (a drawing hook that repaints another view, for instance) must not run. Views paint on the
// user-interface thread only.
class LmPaintGuard
{
public:
    LmPaintGuard();
    ~LmPaintGuard();
    LmPaintGuard(const LmPaintGuard &) = delete;
    LmPaintGuard &operator=(const LmPaintGuard &) = delete;

    // True when this guard took the flag (no other view was painting): the paint may run.
    bool Entered() const { return m_entered; }
    // Whether any view is painting now.
    static bool Painting();

private:
    bool m_entered = false;
};

} // namespace wc
