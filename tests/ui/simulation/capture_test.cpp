#include "simulation/capture.h"

#include "document/undo.h"
#include "lapping/design.h"
#include "lapping/viewer.h"
#include "shell/inifile.h"
#include "simulation/simulation_f.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

namespace wc::test {
namespace {

// A second capture window whose camera list and dialogs the test answers. It never asks the system
// for a camera.
class ScriptedCapture : public TCaptureForm
{
public:
    using TCaptureForm::GrabFinished;
    using TCaptureForm::TCaptureForm;

    QList<QCameraDevice> cameras; // none: there is no camera
    QString openPath;
    QString savePath;
    bool saveJpeg = false;
    std::optional<int> tuning;
    std::optional<QColor> colour;

protected:
    QList<QCameraDevice> Cameras() const override { return cameras; }
    QString AskOpenPath() override { return openPath; }
    QString AskSavePath(bool *jpeg) override
    {
        *jpeg = saveJpeg;
        return savePath;
    }
    std::optional<int> AskTuning(int) override { return tuning; }
    std::optional<QColor> AskColour(const QColor &, QPoint) override { return colour; }
    void ShowPopup(const QPoint &) override { }
};

class CaptureTest : public ShellTest
{
protected:
    void StartShown()
    {
        Start();
        main->resize(1400, 900);
        main->show();
        QApplication::processEvents();
    }

    // A scripted window, large enough to show a 400 x 300 picture whole, with that picture loaded.
    std::unique_ptr<ScriptedCapture> Scripted(bool load = true)
    {
        auto form = std::make_unique<ScriptedCapture>(*context, *main);
        form->SubWindow()->showNormal();
        // After its first placement.
        QApplication::processEvents();
        form->SubWindow()->setGeometry(0, 0, 1000, 700);
        QApplication::processEvents();
        if (load) {
            form->openPath = PictureFile();
            form->LoadCommand();
        }
        return form;
    }

    // A 400 x 300 grey picture file.
    QString PictureFile()
    {
        const QString path = m_files.filePath("fabric.bmp");
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(90, 90, 90));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    template<class T = QLineEdit>
    static T *Child(QWidget *form, const char *name)
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    static QWidget *Picture(QWidget *form) { return Child<QWidget>(form, "Image"); }

    static void Click(QWidget *form, QPoint p, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(Picture(form), Qt::LeftButton, keys, p);
    }
    static void Move(QWidget *form, QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWidget *picture = Picture(form);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), picture->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                         {});
        QApplication::sendEvent(picture, &move);
    }

    QString MainIniValue(const char *key) const
    {
        return IniFile(DataFolder() + "/Main.ini").ReadString("Capture", QString::fromLatin1(key));
    }
    QString Text(int n) const { return context->LoadTexts("Capture").Get(n); }

    QTemporaryDir m_files;
};

TEST_F(CaptureTest, CaptureCommandShowsAndMinimisesTheWindowAndRemembersIt)
{
    StartShown();
    TCaptureForm *capture = context->Windows().capture;
    TSimulationForm *simulation = context->Windows().simulation;
    ASSERT_TRUE(capture && simulation);
    EXPECT_EQ(capture->windowTitle(), "Capture");
    EXPECT_TRUE(main->MdiArea()->subWindowList().contains(capture->SubWindow()));
    QAction *item = Find<QAction>("mCapture");
    QToolButton *button = Find<QToolButton>("sbCapture");
    ASSERT_TRUE(item && button);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    // Every control of the window is there.
    for (const char *name : {"sbCapture", "sbMeasure", "sbGrid", "sbGridMove", "sbPath", "sbSet", "sbUndo", "lbX"})
        EXPECT_NE(Child<QToolButton>(capture, name), nullptr) << name;
    for (const char *name : {"comboObjectType", "comboMagnification", "cbCamera", "cbCameraFormat"})
        EXPECT_NE(Child<QComboBox>(capture, name), nullptr) << name;
    for (const char *name : {"edWale", "edCourse", "edSize"})
        EXPECT_NE(Child(capture, name), nullptr) << name;
    EXPECT_EQ(Child<QComboBox>(capture, "comboObjectType")->itemText(0), "POINT");
    EXPECT_EQ(Child<QComboBox>(capture, "comboMagnification")->currentText(), "100");
    EXPECT_EQ(Child(capture, "edSize")->text(), "5");

    // First placement: the upper left of the client area.
    const QSize client = main->MdiArea()->viewport()->size();
    EXPECT_EQ(capture->SubWindow()->geometry(), QRect(0, 0, (client.width() - 211) / 2, (client.height() - 4) / 2));

    // The chart lies over part of it: the command first brings it to the front, then minimises it.
    // Main.ini remembers; the simulation window takes the full height.
    simulation->Arrange();
    item->trigger();
    EXPECT_FALSE(capture->SubWindow()->isMinimized());
    EXPECT_EQ(main->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), capture->SubWindow());
    item->trigger();
    EXPECT_TRUE(capture->SubWindow()->isMinimized());
    EXPECT_EQ(MainIniValue("Visible"), "0");
    EXPECT_EQ(simulation->SubWindow()->geometry(), QRect(QPoint(0, 0), client));
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    button->click();
    EXPECT_FALSE(capture->SubWindow()->isMinimized());
    EXPECT_EQ(MainIniValue("Visible"), "1");
    EXPECT_EQ(simulation->SubWindow()->geometry().top(), (client.height() - 4) / 2);
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_TRUE(item->isChecked());

    // Closing hides it and remembers that; the command shows it again whole.
    capture->SubWindow()->close();
    EXPECT_TRUE(capture->SubWindow()->isHidden());
    EXPECT_EQ(MainIniValue("Visible"), "0");
    item->trigger();
    EXPECT_TRUE(capture->SubWindow()->isVisible());
    EXPECT_TRUE(capture->isVisible());
    EXPECT_EQ(MainIniValue("Visible"), "1");
}

TEST_F(CaptureTest, ClosedLastTimeStartsMinimised)
{
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(WriteProfileString(DataFolder() + "/Main.ini", "Capture", "Visible", "0"));
    StartShown();
    QApplication::processEvents();
    EXPECT_TRUE(context->Windows().capture->SubWindow()->isMinimized());
}

TEST_F(CaptureTest, NoCameraGivesAMessageAndKeepsTheLoadedPicture)
{
    StartShown();
    auto form = Scripted();
    ASSERT_TRUE(form->HasPicture());
    // The window says so before the camera is asked for.
    auto *noCamera = Child<QLabel>(form.get(), "lbNoCamera");
    ASSERT_NE(noCamera, nullptr);
    EXPECT_TRUE(noCamera->isVisible());
    EXPECT_EQ(noCamera->text(), Text(TCaptureForm::TextNoCamera));
    EXPECT_FALSE(Child<QComboBox>(form.get(), "cbCamera")->isEnabled());
    Click(form.get(), {10, 10});
    auto *capture = Child<QToolButton>(form.get(), "sbCapture");
    capture->click();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, Text(TCaptureForm::TextNoCamera));
    EXPECT_FALSE(capture->isChecked());
    EXPECT_FALSE(form->Live());
    EXPECT_TRUE(form->HasPicture());
    EXPECT_EQ(form->Measures().Objects().size(), 1u);
    EXPECT_EQ(form->Image().size(), QSize(400, 300));
}

TEST_F(CaptureTest, GrabbedFrameBecomesThePicture)
{
    StartShown();
    auto form = Scripted(false);
    EXPECT_FALSE(form->HasPicture());
    form->UpdatePopupItems();
    EXPECT_FALSE(Child<QAction>(form.get(), "pmSaveImage")->isEnabled());
    EXPECT_FALSE(Child<QAction>(form.get(), "pmWholeViewer")->isEnabled());
    EXPECT_TRUE(Child<QAction>(form.get(), "pmLoadImage")->isEnabled());
    EXPECT_FALSE(Child<QMenu>(form.get(), "pmZoom")->isEnabled());

    // A camera that delivered nothing: a message, still no picture.
    form->GrabFinished(QImage());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, Text(TCaptureForm::TextNoFrame));
    EXPECT_FALSE(form->HasPicture());

    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    form->GrabFinished(frame);
    ASSERT_TRUE(form->HasPicture());
    EXPECT_EQ(form->Background().BitsPerPixel(), 24);
    EXPECT_EQ(form->Image().size(), QSize(320, 240));
    EXPECT_TRUE(Child<QAction>(form.get(), "pmSaveImage")->isEnabled());
    EXPECT_TRUE(Child<QAction>(form.get(), "pmWholeViewer")->isEnabled());
    EXPECT_TRUE(Child<QAction>(form.get(), "pmCopy")->isEnabled());
}

TEST_F(CaptureTest, MeasuringInMicrometres)
{
    StartShown();
    auto form = Scripted();
    QLabel *info = Child<QLabel>(form.get(), "lbInfo");
    // Points count themselves.
    Click(form.get(), {5, 5});
    Click(form.get(), {15, 5});
    EXPECT_EQ(info->text(), "2");

    // A line follows the pointer and shows its running length; 100 pixels at 9.375 um per pixel.
    Child<QComboBox>(form.get(), "comboObjectType")->setCurrentIndex(1);
    Click(form.get(), {10, 50});
    Move(form.get(), {110, 50});
    EXPECT_EQ(info->text(), "938 um");
    EXPECT_EQ(form->Image().pixelColor(60, 50), QColor(Qt::red));
    EXPECT_EQ(form->Image().pixelColor(60, 60), QColor(90, 90, 90));
    Click(form.get(), {110, 50});
    Move(form.get(), {200, 200});
    EXPECT_EQ(info->text(), "938 um");

    // Magnification 0 is ignored; 50 doubles the micrometres per pixel.
    form->SetMagnificationText("0");
    EXPECT_EQ(form->Calibration().magnification, 100);
    EXPECT_EQ(Child<QComboBox>(form.get(), "comboMagnification")->currentText(), "100");
    form->SetMagnificationText("50");
    EXPECT_DOUBLE_EQ(form->Calibration().umPerDot, 18.75);
    Click(form.get(), {0, 100});
    Click(form.get(), {100, 100});
    EXPECT_EQ(info->text(), "1875 um");

    // "X" changes the calibration constant; a refused value changes nothing.
    form->tuning = 0;
    Child<QToolButton>(form.get(), "lbX")->click();
    EXPECT_EQ(form->Calibration().tuning, 300000);
    EXPECT_FALSE(messages->shown.empty());
    form->tuning = 600000;
    Child<QToolButton>(form.get(), "lbX")->click();
    EXPECT_DOUBLE_EQ(form->Calibration().umPerDot, 37.5);

    // A triangle: the height over the second side and the area.
    Child<QComboBox>(form.get(), "comboObjectType")->setCurrentIndex(2);
    Click(form.get(), {10, 200});
    Click(form.get(), {0, 220});
    Click(form.get(), {40, 220});
    EXPECT_EQ(info->text(), QString("H = 750 um, S = 562500 um") + QChar(0x00B2));
    EXPECT_EQ(form->Measures().Objects().back().foot, QPoint(10, 220));

    // Undo removes the last object and shows the one before.
    const size_t count = form->Measures().Objects().size();
    Child<QToolButton>(form.get(), "sbUndo")->click();
    EXPECT_EQ(form->Measures().Objects().size(), count - 1);
    EXPECT_EQ(info->text(), "1875 um");
}

TEST_F(CaptureTest, GridAndPathRewriteTheCurrentBar)
{
    StartShown();
    auto form = Scripted();
    // Sizes below 2 become 2, above 1000 become 1000.
    Enter(Child(form.get(), "edWale"), "1");
    EXPECT_EQ(Child(form.get(), "edWale")->text(), "2");
    Enter(Child(form.get(), "edWale"), "5000");
    EXPECT_EQ(Child(form.get(), "edWale")->text(), "1000");
    Enter(Child(form.get(), "edWale"), "5");
    Enter(Child(form.get(), "edCourse"), "4");
    Child<QToolButton>(form.get(), "sbSet")->click();
    Child<QToolButton>(form.get(), "sbGrid")->click();
    EXPECT_EQ(form->CurrentMode(), TCaptureForm::Mode::Grid);
    EXPECT_FALSE(Child<QWidget>(form.get(), "pnMeasure")->isVisible());
    EXPECT_TRUE(Child<QWidget>(form.get(), "pnGrid")->isVisible());
    const CaptureGrid &grid = form->Grid();
    ASSERT_EQ(grid.Wales(), 5);
    ASSERT_EQ(grid.Courses(), 4);
    EXPECT_EQ(grid.At(0, 0), QPoint(20, 20));
    EXPECT_EQ(grid.At(1, 1), QPoint(20 + 360 / 5, 20 + 260 / 4));
    // Dots of radius 5 in the grid colour.
    EXPECT_EQ(form->Image().pixelColor(grid.At(2, 2) + QPoint(3, 0)), QColor(Qt::red));

    // The path tool: the bottom row is course 1 and the right-most column needle space 0.
    Child<QToolButton>(form.get(), "sbPath")->click();
    TexLayer &doc = main->Document();
    ASSERT_EQ(doc.bars[0].chain[0], (ChainLink {2, 3, 2}));
    const QImage chartBefore = context->Windows().design->ChartImage();
    EXPECT_FALSE(main->HasUnsavedChanges());
    Click(form.get(), grid.At(3, 3) + QPoint(2, -1));
    EXPECT_EQ(doc.bars[0].chain[0].from, 2);
    EXPECT_EQ(doc.bars[0].chain[0].to, 1);
    EXPECT_EQ(doc.bars[0].chain[0].exit, 1); // course 2 is 1-0: the yarn leaves at 1
    EXPECT_TRUE(main->Undo().CanUndo());
    EXPECT_TRUE(main->HasUnsavedChanges());
    EXPECT_NE(context->Windows().design->ChartImage(), chartBefore);
    // The path joins course 1 (needle space 1) and course 2 (0) with a wide line.
    const QPoint middle = (grid.At(3, 3) + grid.At(4, 2)) / 2;
    EXPECT_EQ(form->Image().pixelColor(middle), QColor(Qt::red));
    // A second click on the same point turns the overlap round; undo brings back the first.
    Click(form.get(), grid.At(3, 3));
    EXPECT_EQ(doc.bars[0].chain[0].from, 1);
    EXPECT_EQ(doc.bars[0].chain[0].to, 2);
    main->Undo().Undo(doc);
    EXPECT_EQ(doc.bars[0].chain[0].to, 1);

    // The move tool drags the nearest point.
    Child<QToolButton>(form.get(), "sbGridMove")->click();
    QTest::mousePress(Picture(form.get()), Qt::LeftButton, {}, QPoint(24, 22));
    Move(form.get(), {60, 70}, Qt::LeftButton);
    QTest::mouseRelease(Picture(form.get()), Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(grid.At(0, 0), QPoint(60, 70));
    Move(form.get(), {90, 90}, Qt::LeftButton);
    EXPECT_EQ(grid.At(0, 0), QPoint(60, 70));

    // A new size is interpolated between the corners as they are now.
    Enter(Child(form.get(), "edCourse"), "7");
    EXPECT_EQ(grid.Courses(), 7);
    EXPECT_EQ(grid.At(0, 0), QPoint(60, 70));
    // A refused dot size goes back to the size in force.
    Enter(Child(form.get(), "edSize"), "0");
    EXPECT_EQ(Child(form.get(), "edSize")->text(), "5");
}

TEST_F(CaptureTest, CopySaveLoadAndWholeViewer)
{
    StartShown();
    auto form = Scripted();
    Click(form.get(), {30, 30});
    form->CopyCommand();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(400, 300));
    // The saved picture has the drawing on it.
    form->savePath = m_files.filePath("saved.bmp");
    form->SaveCommand();
    QImage saved(form->savePath);
    ASSERT_EQ(saved.size(), QSize(400, 300));
    EXPECT_EQ(saved.pixelColor(30, 30), QColor(Qt::red));
    form->saveJpeg = true;
    form->savePath = m_files.filePath("saved.jpg");
    form->SaveCommand();
    EXPECT_EQ(QImage(form->savePath).size(), QSize(400, 300));

    form->WholeViewerCommand();
    TViewer_F *viewer = context->Windows().viewer;
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Picture().size(), QSize(400, 300));
    EXPECT_EQ(viewer->size(), QSize(416, 316));

    // A file that is no picture: a message, and the picture stays.
    const QString text = m_files.filePath("notes.bmp");
    ASSERT_TRUE(WriteFileAtomically(text, "not a picture"));
    form->openPath = text;
    form->LoadCommand();
    EXPECT_EQ(messages->shown.back().text, context->MessageTexts().Get(26));
    EXPECT_EQ(form->Image().size(), QSize(400, 300));
    EXPECT_EQ(form->Measures().Objects().size(), 1u);
}

TEST_F(CaptureTest, CalibrationComesFromAndGoesToMainIni)
{
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(WriteFileAtomically(DataFolder() + "/Main.ini", "[Capture]\nMAGNIFICATION=0\nTUNING=300000\n"));
    StartShown();
    TCaptureForm *capture = context->Windows().capture;
    EXPECT_EQ(capture->Calibration().magnification, 100);
    EXPECT_DOUBLE_EQ(capture->Calibration().umPerDot, 9.375);
    capture->SetMagnificationText("250");
    context.reset();
    EXPECT_EQ(MainIniValue("MAGNIFICATION"), "250");
    EXPECT_EQ(MainIniValue("UM/DOT"), "3.75");
    EXPECT_EQ(MainIniValue("RES_WIDTH"), "320");
}

} // namespace
} // namespace wc::test
