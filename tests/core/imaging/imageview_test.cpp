#include "imaging/imageview.h"
#include "imaging/layerstack.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// A picture whose every pixel has its own colour: red and green from the column, blue from the row.
void FillCoordinates(TLumoraBitmap &picture, int width, int height)
{
    ASSERT_TRUE(picture.Create(width, height, {}, 24));
    for (int y = 0; y < height; ++y) {
        uchar *row = picture.Image().scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uchar(y);
            row[3 * x + 1] = uchar(x >> 8);
            row[3 * x + 2] = uchar(x & 0xFF);
        }
    }
}

QRgb PictureRgb(const TLumoraBitmap &picture, QPoint p)
{
    const uint32_t c = picture.PixelAt(p.x(), p.y());
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

struct ViewCase
{
    int zoomIn;
    int zoomOut;
    int x;
    int y;
};

const ViewCase kViewCases[] = {
    {1, 1, 0, 0}, {1, 1, 37, 11},  {4, 1, 0, 0}, {4, 1, 150, 90}, {3, 1, 7, 5},  {16, 1, 250, 100},
    {1, 4, 0, 0}, {1, 4, 100, 20}, {1, 3, 9, 6}, {3, 2, 11, 3},   {2, 3, 30, 9}, {19, 10, 41, 17},
};

// What the view paints is what the mapping says: every control pixel of the display shows the picture
// pixel `CanvasToBitmap` names, at every zoom and position.
TEST(ImageView, PaintedPixelsFollowTheControlToPictureMapping)
{
    TLmLayerStack stack;
    FillCoordinates(stack.ActiveImage(), 300, 160);
    for (const ViewCase &c : kViewCases) {
        LmView view {QSize(64, 48), QSize(300, 160), c.zoomIn, c.zoomOut, 0, 0};
        const QPoint position = view.ClampedPosition(QPoint(c.x, c.y));
        view.x = position.x();
        view.y = position.y();
        QImage scratch;
        QImage surface;
        ASSERT_TRUE(stack.RenderView(view, scratch, surface)) << c.zoomIn << ":" << c.zoomOut;
        ASSERT_EQ(surface.size(), view.DisplaySize());
        int mismatches = 0;
        for (int Y = 0; Y < surface.height(); ++Y) {
            for (int X = 0; X < surface.width(); ++X) {
                const QPoint p = view.CanvasToBitmap(QPoint(X, Y));
                if (QRgb(surface.pixel(X, Y)) != PictureRgb(stack.ActiveImage(), p))
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.zoomIn << ":" << c.zoomOut << " at " << c.x << "," << c.y;
    }
}

// Picture -> control -> picture is exact when the view magnifies by a whole factor; control -> picture
// -> control is exact when it shrinks by one. The other way gives the start of the pixel or block.
TEST(ImageView, MappingRoundTripsAtWholeFactors)
{
    for (const ViewCase &c : kViewCases) {
        LmView view {QSize(64, 48), QSize(300, 160), c.zoomIn, c.zoomOut, 0, 0};
        const QPoint position = view.ClampedPosition(QPoint(c.x, c.y));
        view.x = position.x();
        view.y = position.y();
        const QRect window = view.Window();
        if (c.zoomIn % c.zoomOut == 0) {
            for (int x = window.left(); x <= window.right(); ++x) {
                const QPoint p(x, window.top() + (x % window.height()));
                EXPECT_EQ(view.CanvasToBitmap(view.BitmapToCanvas(p)), p) << c.zoomIn << ":" << c.zoomOut;
            }
            for (int X = 0; X < 64; ++X)
                EXPECT_EQ(view.BitmapToCanvasX(view.CanvasToBitmapX(X)), X - X % (c.zoomIn / c.zoomOut));
        }
        if (c.zoomOut % c.zoomIn == 0) {
            for (int X = 0; X < 64; ++X)
                EXPECT_EQ(view.BitmapToCanvasX(view.CanvasToBitmapX(X)), X) << c.zoomIn << ":" << c.zoomOut;
        }
    }
}

TEST(ImageView, PositionsAreClampedIntoThePictureAndRoundedToBlocks)
{
    struct Case
    {
        QSize control;
        QSize picture;
        int zoomIn;
        int zoomOut;
        QPoint asked;
        QPoint clamped;
    } cases[] = {
        {{100, 50}, {300, 200}, 1, 1, {-5, -1}, {0, 0}},
        {{100, 50}, {300, 200}, 1, 1, {250, 190}, {200, 150}},
        {{100, 50}, {300, 200}, 2, 1, {400, 400}, {250, 175}},
        {{100, 50}, {60, 20}, 1, 1, {10, 10}, {0, 0}}, // smaller than the control: never scrolls
        {{800, 10}, {20000, 2000}, 1, 4, {1003, 1999}, {1000, 1960}}, // blocks of 4
        {{100, 50}, {0, 0}, 1, 1, {10, 10}, {0, 0}}, // no picture
    };
    for (const Case &c : cases) {
        const LmView view {c.control, c.picture, c.zoomIn, c.zoomOut, 0, 0};
        EXPECT_EQ(view.ClampedPosition(c.asked), c.clamped) << c.asked.x() << "," << c.asked.y();
    }
}

TEST(ImageView, ShrinkingViewShowsWholeBlocksOfThePicture)
{
    const LmView view {QSize(800, 600), QSize(20000, 2000), 1, 4, 1000, 40};
    EXPECT_EQ(view.VisibleWidth(), 3200);
    EXPECT_EQ(view.Window(), QRect(1000, 40, 3200, 1960));
    EXPECT_EQ(view.DisplaySize(), QSize(800, 490));

    // Near the end the window ends on a whole block: of the 1003 columns left, 1000 are shown.
    const LmView end {QSize(800, 600), QSize(19007, 2000), 1, 4, 18004, 0};
    EXPECT_EQ(end.Window().width(), 1000);
    EXPECT_EQ(end.DisplaySize().width(), 250);

    const LmView beyond {QSize(800, 600), QSize(100, 100), 1, 1, 100, 0};
    EXPECT_TRUE(beyond.Window().isEmpty());
    EXPECT_EQ(beyond.DisplaySize(), QSize(0, 0));
}

TEST(ImageView, ZoomKeepsThePixelUnderTheAnchor)
{
    const LmView start {QSize(320, 240), QSize(2000, 1000), 1, 1, 400, 300};
    const QPoint centre(160, 120);
    const QPoint under = start.CanvasToBitmap(centre);

    const LmView in = start.Zoomed(16, 1, std::nullopt);
    EXPECT_EQ(in.zoomIn, 16);
    EXPECT_EQ(in.zoomOut, 1);
    EXPECT_EQ(in.CanvasToBitmap(centre), under);

    const QPoint corner(20, 30);
    const QPoint underCorner = start.CanvasToBitmap(corner);
    const LmView anchored = start.Zoomed(4, 1, corner);
    EXPECT_EQ(anchored.CanvasToBitmap(corner), underCorner);

    // Zooming out near the picture's end has to clamp: the view may not run past the picture.
    const LmView edge {QSize(320, 240), QSize(2000, 1000), 4, 1, 1900, 900};
    const LmView out = edge.Zoomed(1, 2, std::nullopt);
    EXPECT_EQ(out.x, 2000 - 640);
    EXPECT_EQ(out.y, 1000 - 480);
    EXPECT_EQ(out.x % 2, 0);

    // A picture smaller than the view starts at 0.
    const LmView small {QSize(320, 240), QSize(100, 100), 1, 1, 0, 0};
    EXPECT_EQ(small.Zoomed(1, 4, std::nullopt).x, 0);
}

TEST(ImageView, ZoomFactorsOutOfRangeAreRefused)
{
    const LmView view {QSize(320, 240), QSize(2000, 1000), 2, 1, 40, 30};
    for (auto [zi, zo] : {std::pair {0, 1}, {1, 0}, {-2, 1}, {1, -4}, {kMaxZoomFactor + 1, 1}, {1, 1000000}})
        EXPECT_EQ(view.Zoomed(zi, zo, std::nullopt), view) << zi << ":" << zo;
    EXPECT_TRUE(ZoomFactorsAllowed(kMaxZoomFactor, kMaxZoomFactor));
    // The largest factors on the largest picture stay inside 32-bit positions.
    const LmView huge {QSize(16000, 16000), QSize(262144, 262144), 1, 1, 200000, 200000};
    const LmView far = huge.Zoomed(kMaxZoomFactor, 1, QPoint(15999, 15999)).Zoomed(1, kMaxZoomFactor, std::nullopt);
    EXPECT_GE(far.x, 0);
    EXPECT_LE(far.x, 262144);
}

TEST(ImageView, GridIsDrawnOnlyWhenItsLinesAreFiveOrMorePixelsApart)
{
    EXPECT_TRUE(GridSpacingShown(2, 2, 3, 1)); // spacing 6
    EXPECT_FALSE(GridSpacingShown(2, 2, 2, 1)); // spacing 4
    EXPECT_FALSE(GridSpacingShown(10, 2, 2, 1)); // one direction too dense: no grid at all
    EXPECT_TRUE(GridSpacingShown(10, 10, 1, 2));
    EXPECT_FALSE(GridSpacingShown(0, 10, 4, 1));
    EXPECT_FALSE(GridSpacingShown(-1, 10, 4, 1));
}

TEST(ImageView, GridLinesStartAtTheFirstCellEdgeOfThePosition)
{
    // Position 0: lines at every zoomed cell edge from 0.
    EXPECT_EQ(GridLinePositions(0, 2, 3, 1, 20), (std::vector<int> {0, 6, 12, 18}));
    // Position 6 with gap 4: 2 pixels into a cell, the first edge is (4 − 2) × 2 = 4 control pixels in.
    EXPECT_EQ(GridLinePositions(6, 4, 2, 1, 30), (std::vector<int> {4, 12, 20, 28}));
    // A fractional spacing (gap 1 at 19 : 10) is truncated line by line, not accumulated.
    EXPECT_EQ(GridLinePositions(0, 3, 19, 10, 30), (std::vector<int> {0, 5, 11, 17, 22, 28}));
    // A view continuing another one's grid moves the lines.
    EXPECT_EQ(GridLinePositions(0, 2, 4, 1, 20, -3), (std::vector<int> {5, 13}));
    EXPECT_TRUE(GridLinePositions(0, 0, 4, 1, 20).empty());
}

TEST(ImageView, DrawGridPaintsLinesAndMarkedLines)
{
    QImage surface(40, 30, QImage::Format_RGB32);
    surface.fill(qRgb(200, 200, 200));
    const LmView view {QSize(40, 30), QSize(20, 15), 5, 1, 0, 0};
    LmGrid grid;
    grid.visible = true;
    grid.colour = qRgb(0, 0, 255);
    grid.mark = 4;
    grid.markColour = qRgb(255, 0, 0);
    DrawGrid(surface, view, grid);
    EXPECT_EQ(QRgb(surface.pixel(5, 13)), qRgb(0, 0, 255)); // a cell edge
    EXPECT_EQ(QRgb(surface.pixel(6, 13)), qRgb(200, 200, 200)); // inside a cell
    EXPECT_EQ(QRgb(surface.pixel(3, 10)), qRgb(0, 0, 255)); // a horizontal line
    EXPECT_EQ(QRgb(surface.pixel(20, 7)), qRgb(255, 0, 0)); // every fourth line is marked
    EXPECT_EQ(QRgb(surface.pixel(0, 0)), qRgb(255, 0, 0));

    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(qRgb(200, 200, 200));
    grid.visible = false;
    DrawGrid(plain, view, grid);
    EXPECT_EQ(QRgb(plain.pixel(5, 13)), qRgb(200, 200, 200));
}

TEST(ImageView, OutlinePatternsAreRunningDiagonalStripes)
{
    for (int phase = 0; phase < kOutlinePhases; ++phase) {
        const QImage pattern = OutlinePattern(phase);
        ASSERT_EQ(pattern.size(), QSize(8, 8));
        int black = 0;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const bool dark = QRgb(pattern.pixel(c, r)) == qRgb(0, 0, 0);
                black += dark;
                EXPECT_EQ(dark, (c + r + phase) % 8 < 4);
                // The next phase is this one moved by one pixel: the dashes run.
                EXPECT_EQ(OutlinePixelBlack(phase, c, r), OutlinePixelBlack((phase + 1) % 8, c + 7, r));
            }
        }
        EXPECT_EQ(black, 32);
    }
    EXPECT_EQ(OutlinePixelBlack(0, 3, 0), true);
    EXPECT_EQ(OutlinePixelBlack(0, 4, 0), false);
    EXPECT_EQ(OutlinePixelBlack(0, 8 + 3, 16), true);
}

TEST(ImageView, SelectionRegionMapsToTheControlAndIsFramedOnePixelWide)
{
    const LmView view {QSize(200, 200), QSize(100, 100), 4, 1, 10, 20};
    const QRegion control = view.RegionToCanvas(QRegion(12, 25, 5, 3));
    EXPECT_EQ(control, QRegion(8, 20, 20, 12));

    const QRegion shrunk
        = LmView {QSize(200, 200), QSize(100, 100), 1, 2, 10, 20}.RegionToCanvas(QRegion(12, 24, 8, 4));
    EXPECT_EQ(shrunk, QRegion(1, 2, 4, 2));

    const QRegion frame = FrameRegion(QRegion(0, 0, 10, 6));
    int pixels = 0;
    for (const QRect &r : frame)
        pixels += r.width() * r.height();
    EXPECT_EQ(pixels, 2 * 10 + 2 * 4);
    EXPECT_TRUE(frame.contains(QPoint(0, 3)));
    EXPECT_TRUE(frame.contains(QPoint(9, 5)));
    EXPECT_FALSE(frame.contains(QPoint(1, 1)));

    // An L shape is framed along its inner corner too.
    const QRegion ell = QRegion(0, 0, 6, 2) + QRegion(0, 2, 2, 4);
    EXPECT_TRUE(FrameRegion(ell).contains(QPoint(2, 1)));
    EXPECT_TRUE(FrameRegion(ell).contains(QPoint(1, 3)));
}

TEST(ImageView, OnlyOnePaintRunsAtATime)
{
    EXPECT_FALSE(LmPaintGuard::Painting());
    {
        LmPaintGuard outer;
        EXPECT_TRUE(outer.Entered());
        EXPECT_TRUE(LmPaintGuard::Painting());
        {
            LmPaintGuard inner;
            EXPECT_FALSE(inner.Entered());
        }
        // The refused inner paint does not release the outer one's flag.
        EXPECT_TRUE(LmPaintGuard::Painting());
    }
    EXPECT_FALSE(LmPaintGuard::Painting());
    LmPaintGuard again;
    EXPECT_TRUE(again.Entered());
}

} // namespace
} // namespace wc
