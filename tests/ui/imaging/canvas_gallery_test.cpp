// The gallery: every image view and chip painted offscreen, with the pixels checked where the
// rules of the views fix them.

#include "imaging/kshape.h"
#include "imaging/lmlayerimage.h"
#include "imaging/lmselectimage.h"
#include "imaging/lmshape.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace wc {
namespace {

QImage Paint(QWidget &widget)
{
    // grab() paints the widget offscreen without showing it; converting to RGB32 makes every pixel
    // opaque 0xffRRGGBB, so pixel() can be compared directly with qRgb values and with Rgb()
    // below.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(uint32_t colour)
{
    // Reads the lowest byte as red, the next as green and the third as blue, and drops the top
    // byte. For example, 0x00332211 becomes qRgb(0x11, 0x22, 0x33).
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// A picture whose every pixel has its own colour.
void FillCoordinates(TLumoraBitmap &picture, int width, int height)
{
    // ASSERT_TRUE in a void helper only returns from the helper, so a failed Create leaves the
    // picture unfilled and the calling test carries on.
    ASSERT_TRUE(picture.Create(width, height, {}, 24));
    for (int y = 0; y < height; ++y) {
        uchar *row = picture.Image().scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Three bytes per pixel, and each byte depends on x or y. At (2, 1) they are 41, 6 and
            // 198. The uchar casts wrap modulo 256 on wide or tall pictures.
            row[3 * x] = uchar(40 + y);
            row[3 * x + 1] = uchar(x * 3);
            row[3 * x + 2] = uchar(200 - x);
        }
    }
}

// The yarn windows' set-up: a picture at the bottom, a transparent "Fancy" layer above it, the bottom
// layer active.
void MakeYarnCanvas(TLmLayerImage &canvas, int width, int height)
{
    FillCoordinates(*canvas.Image(), width, height);
    ASSERT_TRUE(canvas.AddLayer(QStringLiteral("Fancy"), width, height, 24, ColourValue(255, 255, 255)));
    // Makes the bottom picture layer the active one again after AddLayer.
    canvas.SetIndex(0);
}

void MouseAt(QWidget &widget, QEvent::Type type, QPoint at)
{
    // A release reports LeftButton as the button that changed but NoButton as held, matching what
    // Qt delivers for a real release.
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

TEST(CanvasGallery, LayeredCanvasShowsTheComposedPictureZoomedWithItsGrid)
{
    TLmLayerImage canvas;
    canvas.resize(240, 120);
    canvas.SetColor(QColor(10, 20, 30));
    MakeYarnCanvas(canvas, 30, 15);
    TLmLayer *fancy = canvas.Layer(1);
    const uint32_t pen = ColourValue(250, 0, 250);
    fancy->image.FillRect(pen, 5, 3, 7, 4);
    fancy->mask.FillRect(0, 5, 3, 6, 4); // column 6 painted but left transparent
    // At 6 : 1 from the origin, control pixel (x, y) maps to picture pixel (x / 6, y / 6).
    ASSERT_TRUE(canvas.SetZoom(6, 1, QPoint(0, 0)));

    const QImage shot = Paint(canvas);
    // Every displayed pixel shows the composed picture at the mapped picture pixel.
    EXPECT_EQ(QRgb(shot.pixel(6 * 2 + 3, 6 * 1 + 2)), Rgb(canvas.Image()->PixelAt(2, 1)));
    // Control (31, 22) maps to picture (5, 3), inside the Fancy fill and its mask, so the pen
    // colour shows.
    EXPECT_EQ(QRgb(shot.pixel(6 * 5 + 1, 6 * 3 + 4)), Rgb(pen));
    // Control (37, 22) maps to picture (6, 3), where the mask hides the Fancy pixel, so the bottom
    // picture shows through.
    EXPECT_EQ(QRgb(shot.pixel(6 * 6 + 1, 6 * 3 + 4)), Rgb(canvas.Image()->PixelAt(6, 3)));
    // 30 × 15 pixels at 6 : 1 fill 180 × 90 control pixels; the rest is the canvas colour.
    EXPECT_EQ(QRgb(shot.pixel(181, 10)), qRgb(10, 20, 30));
    // y = 95 lies just below the 90 rows covered by the picture.
    EXPECT_EQ(QRgb(shot.pixel(10, 95)), qRgb(10, 20, 30));

    // A grid line lies on every zoomed cell edge, marked ones every third cell.
    canvas.SetGrid(true);
    canvas.SetGridColor(QColor(0, 255, 0));
    canvas.SetGridMark(3);
    canvas.SetGridMarkColor(QColor(255, 0, 0));
    const QImage grid = Paint(canvas);
    // Control x = 6 is the first cell edge at 6 : 1, so the plain grid colour is drawn there.
    EXPECT_EQ(QRgb(grid.pixel(6, 3)), qRgb(0, 255, 0));
    // One pixel past the line, the picture itself shows: (7 / 6, 3 / 6) = (1, 0).
    EXPECT_EQ(QRgb(grid.pixel(7, 3)), Rgb(canvas.Image()->PixelAt(1, 0)));
    EXPECT_EQ(QRgb(grid.pixel(4, 12)), qRgb(0, 255, 0));
    // x = 18 is the third cell edge (3 × 6), so the mark colour replaces the plain grid colour.
    EXPECT_EQ(QRgb(grid.pixel(18, 40)), qRgb(255, 0, 0));
    EXPECT_EQ(QRgb(grid.pixel(181, 10)), qRgb(10, 20, 30)); // no grid outside the picture

    // At 2 : 1 the lines would be 2 pixels apart: no grid.
    ASSERT_TRUE(canvas.SetZoom(2, 1, QPoint(0, 0)));
    const QImage dense = Paint(canvas);
    // Control x = 2 would be a cell edge at 2 : 1, but the grid is suppressed at this zoom, so the
    // picture pixel (1, 0) shows there.
    EXPECT_EQ(QRgb(dense.pixel(2, 1)), Rgb(canvas.Image()->PixelAt(1, 0)));
}

TEST(CanvasGallery, ScrolledShrinkingViewShowsWholeBlocks)
{
    TLmLayerImage canvas;
    canvas.resize(100, 50);
    MakeYarnCanvas(canvas, 1000, 400);
    // Zoom 1 : 4 shrinks the picture: each control pixel stands for a 4 × 4 block of picture
    // pixels.
    ASSERT_TRUE(canvas.SetZoom(1, 4));
    canvas.SetPosition(101, 13);
    // The position snaps down to a multiple of the block size: 101 becomes 100 and 13 becomes 12.
    EXPECT_EQ(canvas.Position(), QPoint(100, 12));
    const QImage shot = Paint(canvas);
    for (const QPoint at : {QPoint(0, 0), QPoint(17, 9), QPoint(36, 26)})
        EXPECT_EQ(QRgb(shot.pixel(at)), Rgb(canvas.Image()->PixelAt(100 + 4 * at.x(), 12 + 4 * at.y())));
}

TEST(CanvasGallery, SelectionOutlineRunsOnePhaseEachTimerTick)
{
    TLmLayerImage canvas;
    canvas.resize(120, 80);
    MakeYarnCanvas(canvas, 40, 20);
    ASSERT_TRUE(canvas.SetZoom(3, 1, QPoint(0, 0)));
    // At 3 : 1 the region (4, 2, 10, 6) spans control columns 12 .. 41 ((4 + 10) × 3 − 1) and rows
    // 6 .. 23 ((2 + 6) × 3 − 1).
    canvas.Image()->SetRegion(QRegion(4, 2, 10, 6));
    // The outline frames control pixels 12 .. 41 by 6 .. 23.
    const auto outlineMatches = [](const QImage &shot, int phase) {
        // Counts the border pixels that differ from the pattern OutlinePixelBlack gives for that
        // phase. Zero means the whole outline matches.
        int mismatches = 0;
        for (int x = 12; x <= 41; ++x) {
            for (const int y : {6, 23}) {
                const QRgb expected = OutlinePixelBlack(phase, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                mismatches += QRgb(shot.pixel(x, y)) != expected;
            }
        }
        for (int y = 6; y <= 23; ++y) {
            for (const int x : {12, 41}) {
                const QRgb expected = OutlinePixelBlack(phase, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                mismatches += QRgb(shot.pixel(x, y)) != expected;
            }
        }
        return mismatches;
    };
    const int phase = canvas.OutlinePhase();
    const QImage before = Paint(canvas);
    EXPECT_EQ(outlineMatches(before, phase), 0);
    // Inside the selection the picture shows.
    EXPECT_EQ(QRgb(before.pixel(20, 12)), Rgb(canvas.Image()->PixelAt(6, 4)));

    // The widget is shown and repainted so that it has a kept surface before the tick arrives.
    // processEvents flushes pending paints so they are not caught by the spies connected
    // afterwards.
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    canvas.repaint();
    QApplication::processEvents();
    int builds = 0;
    // Counts OnPaintRange emissions, which this test treats as the picture being composed again.
    QObject::connect(&canvas, &TLmImage::OnPaintRange, &canvas, [&](QPainter *) { ++builds; });
    QSignalSpy painted(&canvas, &TLmImage::OnPaint);
    // A 10 ms interval makes a tick arrive quickly. The timer is stopped right after the first
    // phase change, so the phase cannot move again before the comparisons.
    canvas.OutlineTimer()->setInterval(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.OutlinePhase() != phase; }, 2000));
    canvas.OutlineTimer()->stop();
    const int next = canvas.OutlinePhase();
    EXPECT_EQ(next, (phase + 1) % 8);
    // A tick repaints the outline from the kept surface: the picture is not composed again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }, 2000));
    EXPECT_EQ(builds, 0);
    const QImage after = Paint(canvas);
    EXPECT_EQ(outlineMatches(after, next), 0);
    // Some border pixels no longer match the old phase, which shows the pattern actually moved.
    EXPECT_GT(outlineMatches(after, phase), 0);
}

TEST(CanvasGallery, OutlineStandsStillWithoutASelectionOrWhileThePictureIsBeingDrawn)
{
    TLmLayerImage canvas;
    // With the timer stopped, the phase only changes through the direct OutlineBitmapRgn calls
    // below.
    canvas.OutlineTimer()->stop();
    MakeYarnCanvas(canvas, 40, 20);
    canvas.OutlineBitmapRgn(false);
    // Without a selection region, a tick leaves the phase at 0.
    EXPECT_EQ(canvas.OutlinePhase(), 0);
    canvas.Image()->SetRegion(QRegion(1, 1, 3, 3));
    QPainter *dc = canvas.Image()->GetDC();
    ASSERT_NE(dc, nullptr);
    // While the picture's painter is held through GetDC, a tick also leaves the phase alone.
    canvas.OutlineBitmapRgn(false);
    EXPECT_EQ(canvas.OutlinePhase(), 0);
    canvas.Image()->ReleaseDC(dc);
    canvas.OutlineBitmapRgn(false);
    // Once ReleaseDC returns the painter, the same call advances the phase from 0 to 1.
    EXPECT_EQ(canvas.OutlinePhase(), 1);
}

// A drawing hook that paints another view must not start that view's paint inside this one; the other
// view paints once this paint is over.
TEST(CanvasGallery, APaintNeverStartsInsideAnotherViewsPaint)
{
    TLmLayerImage first;
    TLmLayerImage second;
    MakeYarnCanvas(first, 20, 20);
    MakeYarnCanvas(second, 20, 20);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QApplication::processEvents();

    QSignalSpy secondPainted(&second, &TLmImage::OnPaint);
    // Starting at −1 proves the hook actually ran, because the count it stores cannot be negative.
    int paintsInside = -1;
    QObject::connect(&first, &TLmImage::OnPaintRange, &first, [&](QPainter *) {
        QImage elsewhere(second.size(), QImage::Format_RGB32);
        // render() asks the second view to paint while the first view's paint is still in
        // progress.
        second.render(&elsewhere);
        paintsInside = int(secondPainted.count());
    });
    Paint(first);
    EXPECT_EQ(paintsInside, 0);
    // After the first paint ends, the guard reports that no paint is under way.
    EXPECT_FALSE(LmPaintGuard::Painting());
    // The second view's paint only arrives later, through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondPainted.count() > 0; }, 2000));
}

TEST(CanvasGallery, MouseSignalsHandOverPictureCoordinatesWhenAsked)
{
    TLmLayerImage canvas;
    canvas.resize(100, 100);
    MakeYarnCanvas(canvas, 200, 200);
    ASSERT_TRUE(canvas.SetZoom(4, 1, QPoint(0, 0)));
    canvas.SetPosition(8, 4);
    QSignalSpy down(&canvas, &TLmImage::OnMouseDown);
    QSignalSpy up(&canvas, &TLmImage::OnMouseUp);
    QSignalSpy clicked(&canvas, &TLmImage::OnClick);

    MouseAt(canvas, QEvent::MouseButtonPress, QPoint(13, 9));
    MouseAt(canvas, QEvent::MouseButtonRelease, QPoint(13, 9));
    ASSERT_EQ(down.count(), 1);
    // Argument 2 of OnMouseDown is the position. Without transfer it is the control point as sent.
    EXPECT_EQ(down.at(0).at(2).toPoint(), QPoint(13, 9));
    EXPECT_EQ(clicked.count(), 1);

    canvas.SetCoordinationTransfer(true);
    MouseAt(canvas, QEvent::MouseButtonPress, QPoint(13, 9));
    MouseAt(canvas, QEvent::MouseButtonRelease, QPoint(13, 9));
    // With transfer on, the point becomes a picture point: position (8, 4) plus (13 / 4, 9 / 4) =
    // (3, 2), giving (11, 6).
    EXPECT_EQ(down.at(1).at(2).toPoint(), QPoint(8 + 3, 4 + 2));
    EXPECT_EQ(up.at(1).at(2).toPoint(), QPoint(11, 6));

    // A wheel notch down scrolls a tenth of the 25 visible rows; with Shift, columns.
    QWheelEvent down1(QPointF(5, 5), canvas.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &down1);
    // 100 control rows at 4 : 1 show 25 picture rows. A tenth of that, 2.5, moves the view by 2
    // rows: 4 → 6.
    EXPECT_EQ(canvas.Position(), QPoint(8, 6));
    QWheelEvent sideways(QPointF(5, 5), canvas.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &sideways);
    // With Shift a notch up scrolls columns instead, by the same 2: 8 → 6.
    EXPECT_EQ(canvas.Position(), QPoint(6, 6));
}

TEST(CanvasGallery, ZoomsAndLayerIndexesOutOfRangeAreIgnored)
{
    TLmLayerImage canvas;
    canvas.resize(100, 100);
    MakeYarnCanvas(canvas, 200, 200);
    ASSERT_TRUE(canvas.SetZoom(2, 1, QPoint(0, 0)));
    canvas.SetPosition(30, 40);
    // 200 picture pixels minus the 100 / 2 = 50 visible ones leaves a maximum position of 150 on
    // each axis.
    EXPECT_EQ(canvas.MaxPosition(), QPoint(150, 150));
    QSignalSpy moved(&canvas, &TLmImage::OnPositionChange);
    for (auto [zi, zo] : {std::pair {0, 1}, {1, 0}, {-3, 1}, {kMaxZoomFactor + 1, 1}, {1, 100000}}) {
        // Each rejected zoom leaves the earlier 2 : 1 in place.
        EXPECT_FALSE(canvas.SetZoom(zi, zo)) << zi << ":" << zo;
        EXPECT_EQ(canvas.GetZoomIn(), 2);
        EXPECT_EQ(canvas.GetZoomOut(), 1);
    }
    canvas.SetGridGapX(0);
    canvas.SetGridGapY(-2);
    // Grid gaps of zero or below fall back to 1.0.
    EXPECT_EQ(canvas.GridGapX(), 1.0);
    EXPECT_EQ(canvas.GridGapY(), 1.0);
    for (const int index : {-1, 2, 99, 100})
        canvas.SetIndex(index);
    // With only layers 0 and 1, every index tried is out of range, so layer 0 stays active.
    EXPECT_EQ(canvas.Index(), 0);
    EXPECT_EQ(canvas.Layer(100), nullptr);
    EXPECT_EQ(canvas.Position(), QPoint(30, 40));
    // None of the calls above moved the view, so no position change was reported.
    EXPECT_EQ(moved.count(), 0);
    // Scrolling to where it already is reports nothing either.
    canvas.SetPosition(30, 40);
    EXPECT_EQ(moved.count(), 0);
    canvas.SetPositionX(31);
    EXPECT_EQ(moved.count(), 1);
    // A layer this large is refused, and the layer count stays at 2.
    EXPECT_FALSE(canvas.AddLayer(QStringLiteral("huge"), 100000, 100000, 24, 0));
    EXPECT_EQ(canvas.LayerCount(), 2);
}

TEST(CanvasGallery, SelectImageFollowsItsParentAndDrawsItsCross)
{
    TLmLayerImage parent;
    parent.resize(120, 60);
    MakeYarnCanvas(parent, 60, 30);
    TLmSelectImage strip;
    strip.resize(120, 60);
    FillCoordinates(*strip.Image(), 60, 30);
    strip.SetColorEnable(true);
    strip.SetColor(QColor(1, 2, 3));
    strip.SetParentImage(&parent);
    ASSERT_TRUE(parent.SetZoom(3, 1, QPoint(0, 0)));
    // The strip takes its zoom from the parent it follows.
    EXPECT_EQ(strip.GetZoomIn(), 3);
    EXPECT_FALSE(strip.SetZoom(5, 1)); // the parent decides
    // A parent that follows this view back is refused.
    parent.SetParentImage(&strip);
    // Making the parent follow its own follower is refused, so the parent is left with none.
    EXPECT_EQ(parent.ParentImage(), nullptr);

    strip.SetPosition(10, 0);
    strip.SetCrossLineEnabled(true);
    strip.SetCrossLineVisible(true);
    // The cross position is given as (15, 4) and reads back as the control point (15, 12).
    strip.SetCrossPos(QPoint(15, 4)); // control (15, 12)
    EXPECT_EQ(strip.CrossPos(), QPoint(15, 12));
    const QImage shot = Paint(strip);
    // With the view at x = 10 and 3 : 1, control (4, 4) maps to picture (10 + 1, 1).
    const QRgb plain = Rgb(strip.Image()->PixelAt(10 + 1, 1));
    EXPECT_EQ(QRgb(shot.pixel(4, 4)), plain);
    // Cross pixels are drawn by inverting the picture colour (XOR with white). Control (15, 4)
    // lies on the vertical line and maps to picture (10 + 5, 1).
    EXPECT_EQ(QRgb(shot.pixel(15, 4)), Rgb(strip.Image()->PixelAt(15, 1)) ^ 0x00FFFFFFu);
    // Control (4, 12) lies on the horizontal line and maps to picture (11, 4).
    EXPECT_EQ(QRgb(shot.pixel(4, 12)), Rgb(strip.Image()->PixelAt(11, 4)) ^ 0x00FFFFFFu);
    EXPECT_EQ(QRgb(shot.pixel(15, 12)), Rgb(strip.Image()->PixelAt(15, 4)) ^ 0x00FFFFFFu);
    // 40 columns and 20 rows at 3 : 1 fill the whole strip.
    EXPECT_EQ(QRgb(shot.pixel(4, 59)), Rgb(strip.Image()->PixelAt(11, 19)));

    // The picture changing size moves the view back into it.
    QSignalSpy moved(&strip, &TLmImage::OnPositionChange);
    // After the canvas shrinks to 12 columns, position 10 no longer fits, so the view has to move
    // back.
    ASSERT_TRUE(strip.Image()->ResizeCanvas(12, 30, 0));
    strip.SetParentImage(nullptr);
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(strip.PositionX(), 0);
    const QImage small = Paint(strip);
    // Only 12 × 3 = 36 control columns show the picture. x = 100 is beyond them and shows the
    // enabled strip colour.
    EXPECT_EQ(QRgb(small.pixel(100, 10)), qRgb(1, 2, 3));
}

TEST(CanvasGallery, DrawingSheetShowsOverThePictureUntilCleared)
{
    TLmLayerImage canvas;
    canvas.resize(60, 60);
    MakeYarnCanvas(canvas, 60, 60);
    QPainter *sheet = canvas.GetCanvas();
    ASSERT_NE(sheet, nullptr);
    // The drawing sheet is handed out once; a second request while it is held returns null.
    EXPECT_EQ(canvas.GetCanvas(), nullptr);
    sheet->setPen(QColor(0, 0, 255));
    sheet->drawLine(0, 30, 59, 30);
    canvas.ReleaseCanvas();
    EXPECT_EQ(QRgb(Paint(canvas).pixel(20, 30)), qRgb(0, 0, 255));
    canvas.ClearCanvas();
    // After ClearCanvas, the line is gone and the picture shows again.
    EXPECT_EQ(QRgb(Paint(canvas).pixel(20, 30)), Rgb(canvas.Image()->PixelAt(20, 30)));
}

TEST(CanvasGallery, ScissorsChipIsFilledWithItsColourInsideItsTeeth)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    window.setPalette(palette);
    window.resize(200, 100);
    auto *chip = new TLmShape(&window);
    // A new chip defaults to 65 × 65.
    EXPECT_EQ(chip->size(), QSize(65, 65));
    chip->SetShape(TLmShapeType::lmstScissors);
    chip->SetBrush(QBrush(QColor(200, 30, 40)));
    auto *circle = new TLmShape(&window);
    circle->setGeometry(80, 0, 100, 40);
    circle->SetShape(TLmShapeType::lmstCircle);
    circle->SetBrush(QBrush(QColor(20, 30, 240)));

    const QImage shot = Paint(window);
    EXPECT_EQ(QRgb(shot.pixel(32, 32)), qRgb(200, 30, 40)); // inside
    // The scissors outline cuts the corners, so the window's green background shows at (0, 0).
    EXPECT_EQ(QRgb(shot.pixel(0, 0)), qRgb(0, 200, 0)); // a cut corner shows the window
    EXPECT_EQ(QRgb(shot.pixel(0, 6)), qRgb(0, 0, 0)); // an outer tooth point on the outline
    EXPECT_EQ(QRgb(shot.pixel(1, 4)), qRgb(0, 200, 0)); // between two teeth
    // The circle is 40 across, centred: 30 .. 69 of the 100 × 40 control.
    EXPECT_EQ(QRgb(shot.pixel(80 + 50, 20)), qRgb(20, 30, 240));
    // Control x = 25 lies left of the circle's span of 30 .. 69, so the background shows.
    EXPECT_EQ(QRgb(shot.pixel(80 + 25, 20)), qRgb(0, 200, 0));
    // Row 19 or row 20 is accepted, because where the outline falls at the circle's left edge
    // depends on rounding.
    EXPECT_TRUE(QRgb(shot.pixel(80 + 30, 19)) == qRgb(0, 0, 0) || QRgb(shot.pixel(80 + 30, 20)) == qRgb(0, 0, 0));

    chip->SetSciSize(3);
    chip->SetSciSize(15);
    // Setting 15 leaves the size at 3.
    EXPECT_EQ(chip->SciSize(), 3);
    chip->SetSciSize(6);
    chip->SetSciSize(3);
    // Going from 6 down to 3 leaves the size at 6.
    EXPECT_EQ(chip->SciSize(), 6);
}

TEST(CanvasGallery, ChipsTakeWhatTheirHandlersAcceptAndShowTheirHints)
{
    TLmShape chip;
    chip.SetBrush(QBrush(QColor(1, 2, 3)));
    QMimeData data;
    data.setColorData(QColor(200, 100, 50));
    QColor dropped;
    QObject::connect(&chip, &TLmGraphicControl::OnDragOver, &chip, [](QDragMoveEvent *event) {
        // The enter event is accepted only because this OnDragOver handler accepts colour data.
        if (event->mimeData()->hasColor())
            event->acceptProposedAction();
    });
    QObject::connect(&chip, &TLmGraphicControl::OnDragDrop, &chip,
                     [&](QDropEvent *event) { dropped = qvariant_cast<QColor>(event->mimeData()->colorData()); });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chip, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("not a colour"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chip, &refused);
    // Text data gets no acceptance from the handler, so the enter event stays refused.
    EXPECT_FALSE(refused.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chip, &drop);
    // The drop reaches the OnDragDrop handler, which reads the colour out of the mime data.
    EXPECT_EQ(dropped, QColor(200, 100, 50));

    chip.SetHint(QStringLiteral("PANTONE"));
    EXPECT_EQ(chip.toolTip(), QStringLiteral("PANTONE"));
    chip.SetShowHint(false);
    // Turning the hint off also clears ParentShowHint and empties the tooltip. Turning it back on
    // restores the stored hint text.
    EXPECT_FALSE(chip.ParentShowHint());
    EXPECT_TRUE(chip.toolTip().isEmpty());
    chip.SetShowHint(true);
    EXPECT_EQ(chip.toolTip(), QStringLiteral("PANTONE"));
}

// The ink of the texts: pixels of the given colour inside the chip's border.
int Ink(const QImage &shot, QRgb colour, int fromX = 1, int toX = 48)
{
    int count = 0;
    // The first and last rows are skipped, and the default columns 1 .. 48 stay inside a 50-wide
    // chip's border.
    for (int y = 1; y < shot.height() - 1; ++y) {
        for (int x = fromX; x <= toX; ++x)
            count += QRgb(shot.pixel(x, y)) == colour;
    }
    return count;
}

TEST(CanvasGallery, TextChipWritesBlackOnLightAndWhiteOnDark)
{
    TKShape chip;
    EXPECT_EQ(chip.size(), QSize(50, 20));
    QFont font = chip.Font();
    font.setPixelSize(11);
    // Without antialiasing, glyph pixels come out in exactly the text colour, so Ink can count
    // them exactly.
    font.setStyleStrategy(QFont::NoAntialias);
    chip.SetFont(font);
    ASSERT_TRUE(chip.SetText(QStringLiteral("12")));
    ASSERT_TRUE(chip.SetText1(QStringLiteral("7")));
    // The second text starts at x = 30, so columns 30 .. 48 hold only its ink.
    ASSERT_TRUE(chip.SetTextX1(30));

    chip.SetBrush(QBrush(QColor(20, 20, 90)));
    // A brush summing to 20 + 20 + 90 = 130 is dark, so the text turns white.
    EXPECT_EQ(chip.TextColor(), QColor(255, 255, 255));
    QImage shot = Paint(chip);
    EXPECT_GT(Ink(shot, qRgb(255, 255, 255), 1, 20), 0);
    EXPECT_GT(Ink(shot, qRgb(255, 255, 255), 30, 48), 0);
    EXPECT_EQ(Ink(shot, qRgb(0, 0, 0)), 0);

    chip.SetBrush(QBrush(QColor(128, 128, 128))); // sum 384: light
    EXPECT_EQ(chip.TextColor(), QColor(0, 0, 0));
    shot = Paint(chip);
    EXPECT_GT(Ink(shot, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(Ink(shot, qRgb(255, 255, 255)), 0);
}

TEST(CanvasGallery, TextChipKeepsItsTextsInside)
{
    TKShape chip;
    QFont font = chip.Font();
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    chip.SetFont(font);
    chip.SetBrush(QBrush(QColor(250, 250, 250)));
    ASSERT_TRUE(chip.SetText(QStringLiteral("88")));
    EXPECT_FALSE(chip.SetText(QStringLiteral("a text far wider than the chip")));
    // The rejected text leaves the earlier one in place.
    EXPECT_EQ(chip.Text(), QStringLiteral("88"));
    EXPECT_FALSE(chip.SetTextX(0));
    EXPECT_FALSE(chip.SetTextX(49));
    EXPECT_FALSE(chip.SetTextY(19));
    // The rejected x positions 0 and 49 and y position 19 leave the default x of 1 unchanged.
    EXPECT_EQ(chip.TextX(), 1);

    // Near the right edge a text moves left so that it ends a pixel before the edge.
    ASSERT_TRUE(chip.SetTextX(45));
    const QImage shot = Paint(chip);
    const int advance = QFontMetrics(font).horizontalAdvance(QStringLiteral("88"));
    // The text is pushed left so that it ends at x = 48, a pixel before the 49 edge. Its ink
    // therefore starts around 50 − advance − 1.
    EXPECT_GT(Ink(shot, qRgb(0, 0, 0), 50 - advance - 1, 44), 0);
}

} // namespace
} // namespace wc
