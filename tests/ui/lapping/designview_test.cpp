#include "lapping/designviewform.h"

#include "imaging/lmruler2d.h"
#include "lapping/chartdraw.h"
#include "lapping/design.h"
#include "lapping/viewer.h"
#include "simulation/simulation_f.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

namespace wc::test {
namespace {

class ViewTest : public ShellTest
{
protected:
    void StartShown(const QByteArray &environment = {})
    {
        if (!environment.isEmpty())
            WriteEnvironment(environment);
        Start();
        chart = context->Windows().design;
        view = context->Windows().designView;
        viewer = context->Windows().viewer;
        ASSERT_TRUE(chart && view && viewer);
        main->resize(1400, 900);
        main->show();
        chart->SubWindow()->showNormal();
        QApplication::processEvents();
    }

    template<class T>
    static T *Child(QWidget *form, const char *name)
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    TexLayer &Doc() { return main->Document(); }

    // The press, move and release of a left-button drag on a widget.
    static void Drag(QWidget *on, QPoint from, QPoint to)
    {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), on->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(on, &move);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }

    TDesignForm *chart = nullptr;
    TDesignView_F *view = nullptr;
    TViewer_F *viewer = nullptr;
};

TEST_F(ViewTest, EnlargeShowsTheChartWholeAndDrawsOnlyWhatIsVisible)
{
    StartShown();
    auto *enlarge = Child<QToolButton>(chart, "sbEnlarge");
    ASSERT_NE(enlarge, nullptr);
    EXPECT_TRUE(enlarge->isEnabled());
    enlarge->click();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->Loaded());
    EXPECT_EQ(view->windowTitle(), "Design View");
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const char *name : {"DesignViewRulerX", "DesignViewRulerY", "scHori", "ChartVScrollBar", "focusEater"})
        EXPECT_NE(Child<QWidget>(view, name), nullptr) << name;

    // The default design: 12 needles (2-3 / 1-0 lapping over 0..3) at the chart's cell of 20 pixels.
    const DesignViewLayout &l = view->Layout();
    EXPECT_EQ(l.cellWidth, chart->CellWidth());
    EXPECT_EQ(l.contentWidth, 20 * DesignViewNeedles(Doc()));
    EXPECT_EQ(l.contentHeightRaw, 20 * 16);
    EXPECT_EQ(l.vFactor, 3);
    EXPECT_EQ(view->size(), l.client);
    // Only the visible part is a picture, whatever the scrollable extent.
    EXPECT_EQ(view->Picture().size(), l.PictureSize());
    EXPECT_LE(view->Picture().width(), l.viewWidth);
    auto *vertical = Child<QScrollBar>(view, "ChartVScrollBar");
    EXPECT_EQ(vertical->maximum(), l.vMax);
    EXPECT_EQ(vertical->value(), l.vMax); // starts at the bottom right
    EXPECT_EQ(vertical->isEnabled(), l.vEnabled);

    // At the bottom right the view shows what the chart shows: point paper and lapping alike.
    ChartImageSettings settings;
    settings.zoom = chart->Zoom();
    settings.maxNeedles = main->ChartMaxNeedles();
    settings.courses = main->Data().courses;
    settings.cellPicture = QImage(context->DataFile("cell.bmp"));
    const QImage whole = ChartFullImage(Doc(), settings);
    ASSERT_FALSE(whole.isNull());
    const QImage &shown = view->Picture();
    // The top course of the chart joins a course above it in the view: compare below it.
    const int w = std::min(shown.width(), whole.width());
    const int h = std::min(shown.height(), whole.height() - l.cellHeight);
    EXPECT_EQ(shown.copy(shown.width() - w, shown.height() - h, w, h),
              whole.copy(whole.width() - w, whole.height() - h, w, h));

    // The rulers count needles and courses from the bottom right, the course numbers in mid-row.
    EXPECT_EQ(Child<TLmRuler2D>(view, "DesignViewRulerX")->StartX(), 0);
    EXPECT_EQ(Child<TLmRuler2D>(view, "DesignViewRulerY")->StartY(), 10);
    EXPECT_EQ(Child<TLmRuler2D>(view, "DesignViewRulerX")->DPI(), 20);

    // An edit on the chart shows in the view.
    const QImage before = view->Picture();
    Doc().bars[0].chain[0] = {0, 1, 0};
    main->RefreshAllWindows();
    EXPECT_NE(view->Picture(), before);

    enlarge->click();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ViewTest, AHugeNeedleRangeStillDrawsOnlyTheView)
{
    StartShown();
    // One course lapped over five million needle spaces: 100 million pixels of extent at cell 20.
    Doc().bars[0].chain[3] = {5000000, 0, 0};
    view->Toggle();
    const DesignViewLayout &l = view->Layout();
    EXPECT_GT(l.extentWidth, int64_t(100000000));
    EXPECT_TRUE(l.hEnabled);
    EXPECT_EQ(view->Picture().size(), l.PictureSize());
    // Scrolled to the far left end the picture is still the size of the view, drawn at once.
    Child<QScrollBar>(view, "scHori")->setValue(0);
    EXPECT_EQ(view->View().scrollX, l.hMax);
    EXPECT_EQ(view->Picture().size(), l.PictureSize());
    EXPECT_EQ(Child<TLmRuler2D>(view, "DesignViewRulerX")->StartX(), l.hMax);
}

TEST_F(ViewTest, ZoomItemShowsTheViewAtThatZoomAndLeavesTheChartAsItWas)
{
    StartShown();
    ASSERT_EQ(chart->Zoom(), 4);
    view->Toggle();
    EXPECT_TRUE(Child<QAction>(view, "pmdmZoom4")->isChecked());
    Child<QAction>(view, "pmdmZoom2")->trigger();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->Layout().cellWidth, 10);
    EXPECT_EQ(Child<TLmRuler2D>(view, "DesignViewRulerX")->DPI(), 10);
    EXPECT_TRUE(Child<QAction>(view, "pmdmZoom2")->isChecked());
    EXPECT_FALSE(Child<QAction>(view, "pmdmZoom4")->isChecked());
    // The chart is back at "X 1" with its own point paper.
    EXPECT_EQ(chart->Zoom(), 4);
    EXPECT_EQ(chart->CellWidth(), 20);
    EXPECT_EQ(chart->Background().Width(), 20 * main->ChartMaxNeedles());

    // A chart at a zoom the view does not offer checks no item.
    chart->SetZoom(16);
    view->Toggle();
    view->Toggle();
    for (const char *name : {"pmdmZoom1", "pmdmZoom2", "pmdmZoom4"})
        EXPECT_FALSE(Child<QAction>(view, name)->isChecked()) << name;
    EXPECT_EQ(view->Layout().cellWidth, 80);
}

TEST_F(ViewTest, DragArrowKeysAndDoubleClickOnTheView)
{
    StartShown();
    // 200 courses at "X 1/4": 1000 pixels, twice that to scroll over. The 15 needles (75 pixels, eight
    // times over) fit the width of the screen.
    Enter(Find("edCourse"), "200");
    ASSERT_EQ(Doc().FirstBarLinkCount(), 200);
    view->Toggle();
    Child<QAction>(view, "pmdmZoom1")->trigger();
    const DesignViewLayout &l = view->Layout();
    ASSERT_EQ(l.cellHeight, 5);
    EXPECT_EQ(l.hFactor, 8);
    EXPECT_EQ(l.vFactor, 2);
    ASSERT_TRUE(l.vEnabled);
    ASSERT_FALSE(l.hEnabled);
    auto *horizontal = Child<QScrollBar>(view, "scHori");
    auto *vertical = Child<QScrollBar>(view, "ChartVScrollBar");
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_TRUE(vertical->isEnabled());
    QWidget *picture = Child<QWidget>(view, "DesignViewImage");
    ASSERT_TRUE(picture);

    // Dragging the picture down by 7 pixels scrolls 7 pixels towards the top; sideways nothing moves.
    const int v = vertical->value();
    Drag(picture, QPoint(50, 50), QPoint(30, 57));
    EXPECT_EQ(vertical->value(), v - 7);
    EXPECT_EQ(horizontal->value(), horizontal->maximum());
    EXPECT_EQ(view->View().scrollY, l.vMax - (v - 7));
    EXPECT_EQ(Child<TLmRuler2D>(view, "DesignViewRulerY")->StartY(), 2 + l.vMax - (v - 7));
    // Arrow keys in the hidden box move an enabled bar by one.
    QWidget *keys = Child<QWidget>(view, "focusEater");
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(vertical->value(), v - 6);
    QTest::keyClick(keys, Qt::Key_Up);
    EXPECT_EQ(vertical->value(), v - 7);
    QTest::keyClick(keys, Qt::Key_Left);
    EXPECT_EQ(horizontal->value(), horizontal->maximum());

    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ViewTest, CopyAndSaveTheShownPicture)
{
    StartShown();
    view->Toggle();
    view->CopyCommand();
    EXPECT_EQ(QApplication::clipboard()->image().size(), view->Picture().size());
    QTemporaryDir dir;
    const QString path = dir.filePath("view.bmp");
    ASSERT_TRUE(view->SavePicture(path, false));
    EXPECT_EQ(QImage(path).size(), view->Picture().size());
    ASSERT_TRUE(view->SavePicture(dir.filePath("view.jpg"), true));
    EXPECT_EQ(QImage(dir.filePath("view.jpg")).size(), view->Picture().size());
}

TEST_F(ViewTest, ViewerScrollsInPercentAndNeverDividesByZero)
{
    StartShown();
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // A client of 316 x 216: 300 x 200 pixels show, 300 and 200 overflow.
    viewer->ShowPicture(picture, QSize(316, 216));
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "Viewer");
    EXPECT_EQ(viewer->size(), QSize(316, 216));
    auto *horizontal = Child<QScrollBar>(viewer, "scHori");
    auto *vertical = Child<QScrollBar>(viewer, "scVert");
    EXPECT_NE(Child<QWidget>(viewer, "pnCorner"), nullptr);
    EXPECT_TRUE(horizontal->isEnabled());
    EXPECT_EQ(horizontal->maximum(), 100);
    horizontal->setValue(50);
    vertical->setValue(100);
    EXPECT_EQ(viewer->PictureEdges(), QPoint(-150, -200));

    // A drag moves the picture at the release: 60 pixels left is 20 % more of 300.
    QWidget *image = Child<QWidget>(viewer, "Image");
    Drag(image, QPoint(200, 100), QPoint(140, 100));
    EXPECT_EQ(horizontal->value(), 70);
    EXPECT_EQ(vertical->value(), 100);
    QTest::keyClick(Child<QWidget>(viewer, "focusEater"), Qt::Key_Left);
    EXPECT_EQ(horizontal->value(), 69);

    // A picture that fills its area exactly: the bars are disabled and a drag changes nothing.
    QImage exact(300, 200, QImage::Format_RGB32);
    exact.fill(Qt::blue);
    viewer->ShowPicture(exact, QSize(316, 216));
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_FALSE(vertical->isEnabled());
    Drag(image, QPoint(200, 100), QPoint(100, 50));
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(viewer->PictureEdges(), QPoint(0, 0));

    viewer->CopyCommand();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(300, 200));
    QTemporaryDir dir;
    ASSERT_TRUE(viewer->SavePicture(dir.filePath("v.bmp"), false));
    EXPECT_EQ(QImage(dir.filePath("v.bmp")).pixelColor(5, 5), QColor(Qt::blue));

    QTest::mouseDClick(image, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(viewer->isVisible());
}

TEST_F(ViewTest, SimulationWholeViewerRepeatsThePicture)
{
    StartShown();
    QImage picture(70, 40, QImage::Format_BGR888);
    picture.fill(Qt::yellow);
    picture.setPixelColor(0, 0, Qt::red);
    main->Design().picture = picture;
    auto *form = context->Windows().simulation;
    form->UpdatePopupItems();
    QAction *item = form->findChild<QAction *>("pmWholeViewer");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Picture().size(), QSize(1800, 1500));
    EXPECT_EQ(viewer->Picture().pixelColor(70, 40), QColor(Qt::red));
    EXPECT_EQ(viewer->Picture().pixelColor(71, 40), QColor(Qt::yellow));
    EXPECT_TRUE(messages->shown.empty());

    // A picture larger than the viewer's is cut, after a message.
    main->Design().picture = QImage(1900, 20, QImage::Format_BGR888);
    item->trigger();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, context->MessageTexts().Get(77));
    EXPECT_EQ(viewer->Picture().size(), QSize(1800, 1500));

    main->Design().picture = QImage();
    form->UpdatePopupItems();
    EXPECT_FALSE(item->isEnabled());
}

} // namespace
} // namespace wc::test
