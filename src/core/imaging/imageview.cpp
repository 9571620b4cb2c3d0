/*
 * Maps pictures to controls at a rational zoom zi ÷ zo, using 64-bit intermediates and truncating
 * divisions. VisibleWidth and VisibleHeight feed ClampedPosition, Window and Zoomed, and Window
 * feeds DisplaySize. The grid path runs from DrawGrid through GridLinePositions to DrawLines,
 * which writes 32-bit pixels directly. The selection outline comes from OutlinePixelBlack and
 * FrameRegion. LmPaintGuard instances share one process-wide painting flag.
 */
#include "imaging/imageview.h"

#include "shell/valuerange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wc {

namespace {

// Rounds a position down to a whole block of zoomOut picture pixels when the view shrinks.
int64_t RoundToBlock(int64_t value, int zoomOut)
{
    // Callers pass values already clamped to 0 or more, so this rounds down; for example, 10 with
    // zo 4 gives 8.
    return zoomOut > 1 ? value - value % zoomOut : value;
}

// The flag shared by every view; views paint on the user-interface thread only.
bool &PaintingFlag()
{
    // A single flag created on first use and shared by every guard.
    static bool painting = false;
    return painting;
}

} // namespace

int32_t LmView::VisibleWidth() const
{
    // The 64-bit product keeps W × 256 from overflowing, and zi of 0 gives 0 instead of dividing
    // by zero; for example, W 500, zo 3, zi 2 gives 750.
    return zoomIn > 0 ? SaturateToInt32(int64_t(control.width()) * zoomOut / zoomIn) : 0;
}

int32_t LmView::VisibleHeight() const
{
    return zoomIn > 0 ? SaturateToInt32(int64_t(control.height()) * zoomOut / zoomIn) : 0;
}

QPoint LmView::ClampedPosition(QPoint position) const
{
    if (picture.isEmpty())
        return {};
    // A picture narrower than the visible width gives a limit of 0; for example, 1000 columns with
    // 750 visible allow at most 250.
    const int64_t maxX = picture.width() - std::min(picture.width(), VisibleWidth());
    const int64_t maxY = picture.height() - std::min(picture.height(), VisibleHeight());
    // Rounding after the clamp can only lower the value, so the result stays within 0 .. max.
    const int64_t cx = RoundToBlock(std::clamp<int64_t>(position.x(), 0, maxX), zoomOut);
    const int64_t cy = RoundToBlock(std::clamp<int64_t>(position.y(), 0, maxY), zoomOut);
    return QPoint(int(cx), int(cy));
}

QRect LmView::Window() const
{
    if (picture.isEmpty() || x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return {};
    const int64_t w = RoundToBlock(std::min<int64_t>(VisibleWidth(), picture.width() - x), zoomOut);
    const int64_t h = RoundToBlock(std::min<int64_t>(VisibleHeight(), picture.height() - y), zoomOut);
    // Rounding empties the window when fewer than zo columns or rows remain; for example, 3
    // columns left at zo 4.
    if (w <= 0 || h <= 0)
        return {};
    return QRect(x, y, int(w), int(h));
}

QSize LmView::DisplaySize() const
{
    const QRect window = Window();
    // The zo check keeps the division below from dividing by zero.
    if (window.isEmpty() || zoomOut < 1)
        return {0, 0};
    return QSize(SaturateToInt32(int64_t(window.width()) * zoomIn / zoomOut),
                 SaturateToInt32(int64_t(window.height()) * zoomIn / zoomOut));
}

LmView LmView::Zoomed(int newZoomIn, int newZoomOut, std::optional<QPoint> anchor) const
{
    // The old factors are checked too, because the anchor is converted with them.
    if (!ZoomFactorsAllowed(newZoomIn, newZoomOut) || !ZoomFactorsAllowed(zoomIn, zoomOut))
        return *this;
    const QPoint at = anchor.value_or(QPoint(control.width() / 2, control.height() / 2));
    // e is the anchor's offset in picture pixels at the old zoom, capped at the picture width.
    const int64_t e = std::min<int64_t>(int64_t(at.x()) * zoomOut / zoomIn, picture.width());
    const int64_t d = std::min<int64_t>(int64_t(at.y()) * zoomOut / zoomIn, picture.height());
    const int64_t ratioOut = int64_t(newZoomOut) * zoomIn;
    const int64_t ratioIn = int64_t(newZoomIn) * zoomOut;
    // At the new zoom the anchor covers e × ratioOut ÷ ratioIn picture pixels. Shifting by the
    // difference keeps pixel x + e under it; for example, x 0, zoom 1/1 to 2/1, anchor 100: e 100,
    // nx 100 − 50 = 50.
    int64_t nx = x + e - ratioOut * e / ratioIn;
    int64_t ny = y + d - ratioOut * d / ratioIn;

    LmView zoomed = *this;
    zoomed.zoomIn = newZoomIn;
    zoomed.zoomOut = newZoomOut;
    // If the picture is smaller than the control, this upper limit is negative, and the max with 0
    // below wins.
    nx = std::min<int64_t>(nx, picture.width() - int64_t(newZoomOut) * control.width() / newZoomIn);
    ny = std::min<int64_t>(ny, picture.height() - int64_t(newZoomOut) * control.height() / newZoomIn);
    zoomed.x = SaturateToInt32(RoundToBlock(std::max<int64_t>(nx, 0), newZoomOut));
    zoomed.y = SaturateToInt32(RoundToBlock(std::max<int64_t>(ny, 0), newZoomOut));
    return zoomed;
}

int32_t LmView::BitmapToCanvasX(int32_t pictureX) const
{
    // Pixels left of the position give negative control coordinates, truncated towards zero.
    return zoomOut > 0 ? SaturateToInt32(int64_t(zoomIn) * (int64_t(pictureX) - x) / zoomOut) : 0;
}

int32_t LmView::BitmapToCanvasY(int32_t pictureY) const
{
    return zoomOut > 0 ? SaturateToInt32(int64_t(zoomIn) * (int64_t(pictureY) - y) / zoomOut) : 0;
}

int32_t LmView::CanvasToBitmapX(int32_t controlX) const
{
    // With zi of 0 every control coordinate maps to the position itself.
    return zoomIn > 0 ? SaturateToInt32(int64_t(controlX) * zoomOut / zoomIn + x) : x;
}

int32_t LmView::CanvasToBitmapY(int32_t controlY) const
{
    return zoomIn > 0 ? SaturateToInt32(int64_t(controlY) * zoomOut / zoomIn + y) : y;
}

QPoint LmView::BitmapToCanvas(QPoint picturePoint) const
{
    return QPoint(BitmapToCanvasX(picturePoint.x()), BitmapToCanvasY(picturePoint.y()));
}

QPoint LmView::CanvasToBitmap(QPoint controlPoint) const
{
    return QPoint(CanvasToBitmapX(controlPoint.x()), CanvasToBitmapY(controlPoint.y()));
}

QRegion LmView::RegionToCanvas(const QRegion &pictureRegion) const
{
    if (zoomIn < 1 || zoomOut < 1)
        return {};
    // Absolute edges are scaled before the shift is subtracted, so neighbouring rectangles still
    // meet after truncation.
    const int64_t shiftX = int64_t(x) * zoomIn / zoomOut;
    const int64_t shiftY = int64_t(y) * zoomIn / zoomOut;
    QRegion result;
    for (const QRect &rect : pictureRegion) {
        const int64_t left = int64_t(rect.left()) * zoomIn / zoomOut - shiftX;
        const int64_t top = int64_t(rect.top()) * zoomIn / zoomOut - shiftY;
        // QRect's right edge is inclusive, hence the + 1; for example, zi 3, zo 2: pixel 0 spans
        // control 0..1, pixel 1 spans 1..3.
        const int64_t right = (int64_t(rect.right()) + 1) * zoomIn / zoomOut - shiftX;
        const int64_t bottom = (int64_t(rect.bottom()) + 1) * zoomIn / zoomOut - shiftY;
        // Rectangles that shrink to nothing when zoomed out are dropped.
        if (right > left && bottom > top)
            result += QRect(SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(right - left),
                            SaturateToInt32(bottom - top));
    }
    return result;
}

bool GridSpacingShown(double gapX, double gapY, int zoomIn, int zoomOut)
{
    if (!ZoomFactorsAllowed(zoomIn, zoomOut) || !(gapX > 0) || !(gapY > 0))
        return false;
    // For example, a gap of 2 at 1/1 gives 2 pixels and is hidden; at 3/1 it gives 6 and is shown.
    return zoomIn * gapX / zoomOut >= 5 && zoomIn * gapY / zoomOut >= 5;
}

std::vector<int> GridLinePositions(double position, double gap, int zoomIn, int zoomOut, int extent, int shift)
{
    std::vector<int> lines;
    if (!ZoomFactorsAllowed(zoomIn, zoomOut) || !(gap > 0) || !std::isfinite(gap) || extent <= 0)
        return lines;
    const double spacing = zoomIn * gap / zoomOut;
    // Lines closer than a pixel apart would fill the view; nobody asks for them.
    if (spacing < 1)
        return lines;
    const double r = position - gap * std::floor(position / gap);
    const double first = r > 0 ? (gap - r) * zoomIn / zoomOut : 0.0;
    // Spacing is at least 1 and extent is positive, so the loop ends. Lines shifted below 0 are
    // skipped while the loop goes on.
    for (int64_t k = 0;; ++k) {
        const double at = first + double(k) * spacing;
        const int64_t line = int64_t(at) + shift;
        if (line >= extent)
            break;
        if (line >= 0)
            lines.push_back(int(line));
    }
    return lines;
}

namespace {

void DrawLines(QImage &surface, const std::vector<int> &columns, const std::vector<int> &rows, QRgb colour)
{
    // The alpha byte is forced opaque so lines show on ARGB32 surfaces.
    const QRgb pixel = colour | 0xFF000000u;
    const int width = surface.width();
    const int height = surface.height();
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(surface.scanLine(y));
        for (const int x : columns)
            row[x] = pixel;
    }
    for (const int y : rows) {
        if (y < height)
            std::fill_n(reinterpret_cast<QRgb *>(surface.scanLine(y)), width, pixel);
    }
}

} // namespace

void DrawGrid(QImage &surface, const LmView &view, const LmGrid &grid)
{
    DrawGrid(surface, view, grid, QPoint(view.x, view.y), QPoint(0, 0));
}

void DrawGrid(QImage &surface, const LmView &view, const LmGrid &grid, QPoint phasePosition, QPoint shift)
{
    // The depth check matters because DrawLines writes whole QRgb words into scan lines.
    if (!grid.visible || surface.isNull() || surface.depth() != 32
        || !GridSpacingShown(grid.gapX, grid.gapY, view.zoomIn, view.zoomOut))
        return;
    const auto draw = [&](double gapX, double gapY, QRgb colour) {
        DrawLines(
            surface,
            GridLinePositions(phasePosition.x(), gapX, view.zoomIn, view.zoomOut, surface.width(), shift.x()),
            GridLinePositions(phasePosition.y(), gapY, view.zoomIn, view.zoomOut, surface.height(), shift.y()),
            colour);
    };
    draw(grid.gapX, grid.gapY, grid.colour);
    // Marked lines use the same phase and are drawn second, so they paint over the ordinary lines
    // they coincide with.
    if (grid.mark > 0)
        draw(grid.mark * grid.gapX, grid.mark * grid.gapY, grid.markColour);
}

bool OutlinePixelBlack(int phase, int controlX, int controlY)
{
    // For example, at phase 0 pixel (0, 0) is black and (4, 0) is white; each phase moves the
    // stripes by one pixel.
    return ((controlX & 7) + (controlY & 7) + (phase & 7)) % 8 < 4;
}

QImage OutlinePattern(int phase)
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
            pattern.setPixel(c, r, OutlinePixelBlack(phase, c, r) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return pattern;
}

QRegion FrameRegion(const QRegion &region)
{
    // A pixel stays in inner only when all four of its neighbours are in the region; the frame is
    // what remains.
    const QRegion inner = region.intersected(region.translated(1, 0))
                              .intersected(region.translated(-1, 0))
                              .intersected(region.translated(0, 1))
                              .intersected(region.translated(0, -1));
    return region.subtracted(inner);
}

// A nested guard finds the flag set and neither takes it nor clears it later.
LmPaintGuard::LmPaintGuard() : m_entered(!PaintingFlag())
{
    if (m_entered)
        PaintingFlag() = true;
}

LmPaintGuard::~LmPaintGuard()
{
    // Only the guard that set the flag clears it, so a refused inner paint cannot end the outer
    // one.
    if (m_entered)
        PaintingFlag() = false;
}

bool LmPaintGuard::Painting()
{
    return PaintingFlag();
}

} // namespace wc
