/*
 * Tests the simulation MDI window through the shell. The tests cover its toggle command, the
 * correction of its setting boxes, runs with their progress steps and cancel, refusals of
 * oversized pictures and designs, and the popup menu. They also cover the binary sections written
 * into design files, copy and save, and the save prompt. The last tests cover new and open, the
 * advanced settings window, placement beside the capture window and the progress dialog's cancel
 * rules. ScriptedSimulation stands in for the colour and file dialogs. The fixture reads settings
 * and the picture from the main window's design data, because that is where the form keeps them.
 */
#include "simulation/simulation_f.h"

#include "design/designfile.h"
#include "shell/binaryio.h"
#include "shell/inifile.h"
#include "shell/progress_f.h"
#include "simulation/simulationadvset_f.h"
#include "simulation/yarnmap.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include <cstring>

namespace wc::test {
namespace {

// A second simulation window whose colour and file dialogs the test answers.
class ScriptedSimulation : public TSimulationForm
{
public:
    using TSimulationForm::TSimulationForm;
    std::optional<QColor> colour;
    QString savePath;
    bool saveJpeg = false;

protected:
    // These overrides return the test's values instead of asking the user. ShowPopup does nothing,
    // so no menu blocks the test.
    std::optional<QColor> AskColour(const QColor &, QPoint) override { return colour; }
    QString AskSavePath(bool *jpeg) override
    {
        *jpeg = saveJpeg;
        return savePath;
    }
    void ShowPopup(const QPoint &) override { }
};

class SimulationTest : public ShellTest
{
protected:
    void StartShown()
    {
        Start();
        form = context->Windows().simulation;
        ASSERT_NE(form, nullptr);
        main->resize(1400, 900);
        main->show();
        form->SubWindow()->showNormal();
        QApplication::processEvents();
    }

    template<class T = QLineEdit>
    T *Child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    // Side panel buttons belong to the main window's pnSide, not to the form, so they are looked
    // up there.
    QToolButton *PanelButton(const char *name) const
    {
        return Find<QWidget>("pnSide")->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // The settings and the picture live in the main window's design data, so the tests read them
    // there rather than from the form.
    SimulationSettings &Settings() { return main->Design().simulation; }
    const QImage &Picture() { return main->Design().picture; }
    QString Message(int n) const { return context->MessageTexts().Get(n); }
    // True when any message shown so far had this text; the order and count of messages are not
    // checked.
    bool Shown(const QString &text) const
    {
        for (const auto &m : messages->shown)
            if (m.text == text)
                return true;
        return false;
    }

    TSimulationForm *form = nullptr;
};

TEST_F(SimulationTest, WindowIsAnMdiChildToggledBySimulationCommand)
{
    StartShown();
    EXPECT_EQ(form->windowTitle(), "Simulation");
    EXPECT_TRUE(main->MdiArea()->subWindowList().contains(form->SubWindow()));
    QAction *item = Find<QAction>("mSimulation");
    ASSERT_TRUE(item && PanelButton("sbSimulation"));
    EXPECT_TRUE(item->isEnabled());
    // The first trigger minimises the shown window. The Window menu's aboutToShow is what
    // refreshes the check mark, so it is sent by hand before each check.
    item->trigger();
    EXPECT_TRUE(form->SubWindow()->isMinimized());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    PanelButton("sbSimulation")->click();
    EXPECT_FALSE(form->SubWindow()->isMinimized());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_TRUE(item->isChecked());
    // Every control of the window is there, with the texts of the language file.
    for (const char *name : {"edSZoom", "edSWidth", "edSCPC", "edFuzz"})
        EXPECT_NE(Child(name), nullptr) << name;
    for (const char *name : {"sbSimulation", "sbAdvanced"})
        EXPECT_NE(Child<QToolButton>(name), nullptr) << name;
    for (const char *name :
         {"cbBack", "spBGColor", "SimulationScrollBox", "SImage", "HorzScrollBar", "VertScrollBar"})
        EXPECT_NE(Child<QWidget>(name), nullptr) << name;
    EXPECT_EQ(Child<QToolButton>("sbAdvanced")->text(), "Advanced Setting");
    EXPECT_EQ(Child("edSZoom")->text(), "4.0");
    EXPECT_EQ(Child("edSWidth")->text(), "54");
    EXPECT_EQ(Child("edSCPC")->text(), "20");
    EXPECT_EQ(Child("edFuzz")->text(), "0");
}

TEST_F(SimulationTest, ApplySettingsCorrectsTheBoxes)
{
    StartShown();
    // Fills all four boxes and applies them, returning ApplySettings' result so that a refused set
    // can be asserted.
    auto apply = [&](const char *zoom, const char *width, const char *cpc, const char *fuzz) {
        Child("edSZoom")->setText(QString::fromLatin1(zoom));
        Child("edSWidth")->setText(QString::fromLatin1(width));
        Child("edSCPC")->setText(QString::fromLatin1(cpc));
        Child("edFuzz")->setText(QString::fromLatin1(fuzz));
        return form->ApplySettings();
    };
    // Empty boxes are corrected: zoom goes back to 4.0, and width and cpc become 1.
    ASSERT_TRUE(apply("", "", "", "0"));
    EXPECT_EQ(Child("edSZoom")->text(), "4.0");
    EXPECT_EQ(Child("edSWidth")->text(), "1");
    EXPECT_EQ(Child("edSCPC")->text(), "1");
    // Out-of-range values are clamped: zoom 0 becomes 1.0, width 0.5 becomes 1 and cpc 150 becomes
    // 100; fuzz 5 is taken as it is.
    ASSERT_TRUE(apply("0", "0.5", "150", "5"));
    EXPECT_EQ(Child("edSZoom")->text(), "1.0");
    EXPECT_EQ(Child("edSWidth")->text(), "1");
    EXPECT_EQ(Child("edSCPC")->text(), "100");
    EXPECT_EQ(Settings().zoom, 1);
    EXPECT_EQ(Settings().fuzz, 5);
    // A zoom above 100 becomes 100 with no tenths.
    ASSERT_TRUE(apply("150", "42", "20", "0"));
    EXPECT_EQ(Child("edSZoom")->text(), "100");
    EXPECT_EQ(Settings().zoom, 100);
    EXPECT_EQ(Settings().tenths, 0);
    // A zoom of 1.5 is split into zoom 1 and tenths 5.
    ASSERT_TRUE(apply("1.5", "42", "20", "0"));
    EXPECT_EQ(Settings().zoom, 1);
    EXPECT_EQ(Settings().tenths, 5);
    EXPECT_DOUBLE_EQ(Settings().fabricWidth, 42);
    // wpi is gauge × machine width / fabric width, the rule MachineBasicsReapplyTheSettings also
    // checks: 28 × 105 / 42 = 70.
    EXPECT_DOUBLE_EQ(Settings().wpi, 28.0 * 105 / 42);
    // pw is 1.5 × 104.14 / 70 ≈ 2.23 with the wpi above.
    EXPECT_DOUBLE_EQ(Settings().pw, 1.5 * 104.14 / Settings().wpi);
    EXPECT_GE(Settings().horizontalRepeats, 1);
    EXPECT_TRUE(messages->shown.empty());

    // A box that cannot be read: the warning, and nothing changes.
    const SimulationSettings before = Settings();
    // Fuzz "x" cannot be read, so the apply fails with a warning, and the earlier copy shows that
    // no setting was partly applied.
    EXPECT_FALSE(apply("2", "42", "20", "x"));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "Please, check the setting menu !");
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(Settings(), before);

    // The zoom box takes digits and "." only.
    Child("edSZoom")->clear();
    // The validator drops a, - and b, which leaves 1.5.
    QTest::keyClicks(Child("edSZoom"), "a1-.5b");
    EXPECT_EQ(Child("edSZoom")->text(), "1.5");
}

TEST_F(SimulationTest, RunThroughTheBoxesShowsTheStepsAndThePicture)
{
    StartShown();
    std::vector<int> steps;
    // Each step is recorded once while it repeats, so steps lists the distinct stages in the order
    // the run reported them.
    QObject::connect(form, &TSimulationForm::runProgress, form, [&](int step, int) {
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
    });
    // Enter in the zoom box applies the settings and runs the simulation.
    Enter(Child("edSZoom"), "2");
    ASSERT_FALSE(Picture().isNull());
    EXPECT_EQ(Picture().format(), QImage::Format_BGR888);
    EXPECT_EQ(steps, (std::vector<int> {12, 13, 14, 17, 19, 15}));
    EXPECT_EQ(Settings().zoom, 2);
    // The picture fills the view: whole repeats, one more than fit.
    const int32_t wales = *SimulationWales(main->Document());
    // One tile is wales × pw wide and courses × pc high, and the picture is made of whole tiles.
    const int tileWidth = static_cast<int>(wales * Settings().pw);
    const int tileHeight = static_cast<int>(main->Data().courses * Settings().pc);
    EXPECT_EQ(Picture().width(), tileWidth * Settings().horizontalRepeats);
    EXPECT_EQ(Picture().height(), tileHeight * Settings().verticalRepeats);
    QWidget *view = Child<QWidget>("SImage");
    EXPECT_GT(Picture().width(), view->width());
    EXPECT_GT(Picture().height(), view->height());
    // The scroll bars reach the far corner of the picture; the view shows the part scrolled to.
    auto *horizontal = Child<QScrollBar>("HorzScrollBar");
    auto *vertical = Child<QScrollBar>("VertScrollBar");
    // The maximum is the picture size less the view size, so the last value shows the far edge of
    // the picture.
    EXPECT_EQ(horizontal->maximum(), Picture().width() - view->width());
    EXPECT_EQ(vertical->maximum(), Picture().height() - view->height());
    horizontal->setValue(horizontal->maximum());
    vertical->setValue(vertical->maximum());
    const QImage shown = view->grab().toImage();
    // Point (5,7) of the grabbed view must equal the picture pixel at the scroll offsets plus
    // (5,7).
    EXPECT_EQ(shown.pixelColor(5, 7), Picture().pixelColor(horizontal->maximum() + 5, vertical->maximum() + 7));
    // The progress window is gone and ready for other work again.
    TProgress_F *progress = context->Windows().progress;
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(progress->Cancellable());
    EXPECT_TRUE(messages->shown.empty());

    // Back view and zoom menu items run as well.
    const QImage face = Picture();
    Child<QCheckBox>("cbBack")->click();
    EXPECT_EQ(Settings().backView, 1);
    EXPECT_NE(Picture(), face);
    // The 1.2 item writes "1.2" to the box and splits it into zoom 1 and tenths 2.
    Child<QAction>("pmZoom1_2")->trigger();
    EXPECT_EQ(Child("edSZoom")->text(), "1.2");
    EXPECT_EQ(Settings().zoom, 1);
    EXPECT_EQ(Settings().tenths, 2);
}

TEST_F(SimulationTest, CancelledRunLeavesThePreviousPicture)
{
    StartShown();
    ASSERT_TRUE(form->RunSimulation());
    const QImage previous = Picture();
    TProgress_F *progress = context->Windows().progress;
    bool pressed = false;
    // The cancel button is pressed from inside the run on its first progress report; later reports
    // are ignored.
    QObject::connect(form, &TSimulationForm::runProgress, form, [&](int, int) {
        if (!pressed) {
            pressed = true;
            EXPECT_TRUE(progress->isVisible());
            ASSERT_NE(progress->CancelButton(), nullptr);
            EXPECT_TRUE(progress->CancelButton()->isVisible());
            progress->CancelButton()->click();
        }
    });
    Enter(Child("edSZoom"), "3");
    EXPECT_TRUE(pressed);
    EXPECT_EQ(Picture(), previous);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(progress->Cancellable());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(SimulationTest, PictureTooLargeIsRefusedWithMessage68)
{
    StartShown();
    const QImage before = Picture();
    // The widest fabric of the narrowest machine: about ten million pixels a wale.
    main->Data().gauge = 1;
    main->Data().width = 1;
    Child("edSWidth")->setText("1000");
    // Zoom 100 on top of this makes the picture too large: message 68 appears and the earlier
    // picture stays.
    Enter(Child("edSZoom"), "100");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, Message(68));
    EXPECT_EQ(Picture(), before);
}

TEST_F(SimulationTest, DesignsBeyondTheLimitsAreRefusedNamingTheFaultAndKeepEverything)
{
    StartShown();
    ASSERT_TRUE(form->RunSimulation());
    const QImage before = Picture();
    // Seven bars of 256-needle overlaps over 200 courses: thousands of loops on every position.
    TexLayer &document = main->Document();
    // Bars are added up to 7, and the data's bar and course counts are set to match the document.
    while (document.BarCount() < 7)
        document.AddBar();
    document.SetCourses(200);
    main->Data().bars = 7;
    main->Data().courses = 200;
    for (Tex &bar : document.bars) {
        // Odd courses lap from 256 to 0 and even courses from 0 to 256, so every course crosses
        // 256 needles.
        for (size_t c = 0; c < bar.chain.size(); ++c)
            bar.chain[c] = c % 2 ? ChainLink {256, 0, 256} : ChainLink {0, 256, 0};
        bar.threading = {{0, 12, true, false}};
    }
    // The copy is kept to show that the refused run leaves every bar's content unchanged.
    const std::vector<Tex> bars = document.bars;
    EXPECT_FALSE(form->RunSimulation());
    ASSERT_EQ(messages->shown.size(), 1u);
    // The message names the place where the fault is found, layer 1, course 1.
    EXPECT_TRUE(messages->shown[0].text.contains(QStringLiteral("Layer 1, course 1")))
        << messages->shown[0].text.toStdString();
    EXPECT_EQ(Picture(), before);
    for (size_t b = 0; b < bars.size(); ++b)
        EXPECT_TRUE(document.bars[b].SameContent(bars[b]));
}

TEST_F(SimulationTest, RandomnessCaptionsTheDrawingAsYarnEffectAndStoresImageYarnDiameters)
{
    StartShown();
    Yarn &yarn = main->Document().yarns[0];
    // An image yarn with design diameter 0, so the run has to work the diameter out and store it.
    yarn.hasImage = 1;
    yarn.designDpi = 160;
    yarn.image.assign(3 * 100 * 4, 90);
    yarn.designDiameter = 0;
    Settings().randomness = 1;
    QStringList titles;
    TProgress_F *progress = context->Windows().progress;
    // Collects each distinct progress title seen during the Draw step.
    QObject::connect(form, &TSimulationForm::runProgress, form, [&](int step, int) {
        if (step == static_cast<int>(SimulationStep::Draw) && !titles.contains(progress->windowTitle()))
            titles << progress->windowTitle();
    });
    ASSERT_TRUE(form->RunSimulation());
    EXPECT_EQ(titles, QStringList {QStringLiteral("Processing Yarn effect")});
    EXPECT_DOUBLE_EQ(main->Document().yarns[0].designDiameter, ImageYarnDesignDiameter(main->Document().yarns[0]));
    EXPECT_GT(main->Document().yarns[0].designDiameter, 0);

    titles.clear();
    Settings().randomness = 0;
    ASSERT_TRUE(form->RunSimulation());
    ASSERT_EQ(titles.size(), 1);
    // With randomness off, the draw step has one title, and it is not the yarn effect caption.
    EXPECT_NE(titles[0], QStringLiteral("Processing Yarn effect"));
}

TEST_F(SimulationTest, PopupMenuChecksTheZoomAndEnablesWhatAPictureAllows)
{
    StartShown();
    // Each zoom and tenths pair is listed with the menu item that must be checked: 1.7 checks 1.5,
    // while 3.0 and 2.5 check none.
    const struct
    {
        int zoom, tenths;
        const char *checked; // nullptr: none
    } cases[]
        = {{1, 0, "pmZoom1"}, {1, 2, "pmZoom1_2"}, {1, 5, "pmZoom1_5"}, {1, 7, "pmZoom1_5"}, {2, 0, "pmZoom2"},
           {4, 0, "pmZoom4"}, {8, 0, "pmZoom8"},   {16, 0, "pmZoom16"}, {3, 0, nullptr},     {2, 5, nullptr}};
    const char *items[] = {"pmZoom1", "pmZoom1_2", "pmZoom1_5", "pmZoom2", "pmZoom4", "pmZoom8", "pmZoom16"};
    for (const auto &c : cases) {
        Settings().zoom = c.zoom;
        Settings().tenths = c.tenths;
        form->UpdatePopupItems();
        // Exactly the named item is checked and every other item is unchecked; with nullptr, all
        // are unchecked.
        for (const char *name : items)
            EXPECT_EQ(Child<QAction>(name)->isChecked(), c.checked && std::strcmp(name, c.checked) == 0)
                << c.zoom << "." << c.tenths << " " << name;
    }
    auto mapping = [&] { return Child<QMenu>("pmMapping")->menuAction(); };
    // Before any run there is no picture, so the picture commands are disabled.
    EXPECT_FALSE(Child<QAction>("pmWholeViewer")->isEnabled());
    EXPECT_FALSE(Child<QAction>("pmCopy")->isEnabled());
    EXPECT_FALSE(Child<QAction>("pmSave")->isEnabled());
    EXPECT_FALSE(mapping()->isEnabled());

    ASSERT_TRUE(form->RunSimulation());
    form->UpdatePopupItems();
    EXPECT_FALSE(Child<QAction>("pmWholeViewer")->isEnabled()); // the image viewer is not built
    EXPECT_TRUE(Child<QAction>("pmCopy")->isEnabled());
    EXPECT_TRUE(Child<QAction>("pmSave")->isEnabled());
    EXPECT_FALSE(mapping()->isEnabled()); // no 3D program set up
    EXPECT_TRUE(Child<QMenu>("pmMapping")->actions().isEmpty());

    // A 3D program in Environment.ini is listed under its name.
    ASSERT_TRUE(
        WriteProfileString(context->EnvironmentIni(), "Environment", "MappingProgram", "/opt/mapping/texmap"));
    // A MappingProgram entry in Environment.ini enables the menu, with one item named by the file
    // name of the path.
    form->UpdatePopupItems();
    EXPECT_TRUE(mapping()->isEnabled());
    ASSERT_EQ(Child<QMenu>("pmMapping")->actions().size(), 1);
    EXPECT_EQ(Child<QMenu>("pmMapping")->actions()[0]->text(), "texmap");
    // It does not exist: message 78, nothing is started.
    Child<QMenu>("pmMapping")->actions()[0]->trigger();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, Message(78));

    // A program that exists is started with the picture on the clipboard.
    if (QFileInfo("/bin/true").isExecutable()) {
        ASSERT_TRUE(WriteProfileString(context->EnvironmentIni(), "Environment", "MappingProgram", "/bin/true"));
        QApplication::clipboard()->clear();
        form->MappingCommand();
        EXPECT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(QApplication::clipboard()->image().size(), Picture().size());
    }
}

TEST_F(SimulationTest, SectionsOfTheWindow)
{
    StartShown();
    Child("edSWidth")->setText("48");
    ASSERT_TRUE(form->RunSimulation());
    const SimulationSettings settings = Settings();
    const QImage picture = Picture();
    BinaryWriter out;
    // The settings section always takes the fixed SectionSize bytes.
    ASSERT_TRUE(form->WriteSettingsSection(out));
    EXPECT_EQ(out.Pos(), SimulationSettings::SectionSize);
    ASSERT_TRUE(form->WriteImageSection(out, DesignFile::Version, 2));

    // NewDesign clears the settings and the picture, so the reads below must bring them back.
    main->NewDesign();
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(form->ReadSettingsSection(in));
    ASSERT_TRUE(form->ReadImageSection(in, DesignFile::Version));
    // AtEnd shows that the two reads used exactly the bytes that were written.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(Child("edSWidth")->text(), "48");
    EXPECT_TRUE(messages->shown.empty());

    // A picture that cannot be stored fails the section (and the save with it): message 69.
    BinaryWriter failed;
    // The same call with 1 instead of 2 as its last argument fails: the writer is marked not Ok
    // and message 69 is shown.
    EXPECT_FALSE(form->WriteImageSection(failed, DesignFile::Version, 1));
    EXPECT_FALSE(failed.Ok());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, Message(69));
    // A truncated section: message 71, the settings from the break on at their defaults.
    BinaryReader truncated(out.Buffer().left(20));
    EXPECT_FALSE(form->ReadSettingsSection(truncated));
    EXPECT_EQ(messages->shown.back().text, Message(71));
    // Zoom is back at its default of 4 because the read stopped within the first 20 bytes.
    EXPECT_EQ(Settings().zoom, 4);
}

TEST_F(SimulationTest, CopySaveAndBackgroundOfThePicture)
{
    StartShown();
    // A second window on the same context and main window, so it shares the design's settings and
    // picture.
    auto scripted = std::make_unique<ScriptedSimulation>(*context, *main);
    scripted->SubWindow()->showNormal();
    QApplication::processEvents();
    scripted->colour = QColor(255, 0, 0);
    // The click asks for a colour; answering red stores the background as 0x0000FF.
    scripted->BackgroundClick(QPoint(10, 10));
    EXPECT_EQ(Settings().background, 0x0000FF);
    ASSERT_FALSE(Picture().isNull());

    scripted->CopyCommand();
    EXPECT_EQ(QApplication::clipboard()->image().size(), Picture().size());

    QTemporaryDir dir;
    scripted->savePath = dir.filePath("fabric.bmp");
    scripted->SaveCommand();
    EXPECT_EQ(QImage(scripted->savePath).size(), Picture().size());
    scripted->savePath = dir.filePath("fabric.jpg");
    scripted->saveJpeg = true;
    scripted->SaveCommand();
    EXPECT_EQ(QImage(scripted->savePath).size(), Picture().size());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(SimulationTest, SaveAsksMessage80AndSimulatesFirstOnOk)
{
    StartShown();
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.trc");
    // Cancel to message 80 still saves the file, but without a run, so the picture stays null.
    messages->answers = {ButtonCancel};
    ASSERT_TRUE(main->SaveDesignFile(kept));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, Message(80));
    EXPECT_EQ(messages->shown[0].buttons, ButtonOk | ButtonCancel);
    EXPECT_TRUE(Picture().isNull());

    const QString simulated = dir.filePath("simulated.trc");
    messages->answers = {ButtonOk};
    // OK runs the simulation before saving, so the file's preview and stored picture match the new
    // picture.
    ASSERT_TRUE(main->SaveDesignFile(simulated));
    ASSERT_FALSE(Picture().isNull());
    QImage preview;
    ASSERT_TRUE(ReadHeaderPreview(simulated, &preview, nullptr, MachineDefaults {}));
    EXPECT_EQ(preview, MakePreview(Picture()));
    // The preview differs from an empty picture's preview, so the equality above is not met by a
    // default preview.
    EXPECT_NE(preview, MakePreview(QImage()));
    DesignData read;
    ASSERT_EQ(OpenDesign(simulated, &read, MachineDefaults {}), OpenStatus::Ok);
    EXPECT_EQ(read.picture, Picture());
}

TEST_F(SimulationTest, NewResetsAndOpenShowsTheStoredPicture)
{
    StartShown();
    Child("edSWidth")->setText("60");
    Enter(Child("edSZoom"), "2");
    ASSERT_FALSE(Picture().isNull());
    const QImage simulated = Picture();
    QTemporaryDir dir;
    const QString path = dir.filePath("design.trc");
    // Cancel skips the run before saving; the picture from the zoom entry is already there and is
    // saved.
    messages->answers = {ButtonCancel};
    ASSERT_TRUE(main->SaveDesignFile(path));

    // New resets the boxes to 4.0 and 54, and the null picture leaves nothing to scroll.
    main->NewDesign();
    EXPECT_TRUE(Picture().isNull());
    EXPECT_EQ(Child("edSZoom")->text(), "4.0");
    EXPECT_EQ(Child("edSWidth")->text(), "54");
    EXPECT_EQ(Child<QScrollBar>("HorzScrollBar")->maximum(), 0);

    // Opening the file brings back the stored picture and the boxes' values, and the picture is
    // again wider than the view.
    ASSERT_TRUE(main->OpenDesignFile(path));
    EXPECT_EQ(Picture(), simulated);
    EXPECT_EQ(Child("edSZoom")->text(), "2.0");
    EXPECT_EQ(Child("edSWidth")->text(), "60");
    EXPECT_GT(Child<QScrollBar>("HorzScrollBar")->maximum(), 0);
}

TEST_F(SimulationTest, MachineBasicsReapplyTheSettings)
{
    StartShown();
    // The gauge is set in the main window's machine basics, and the simulation's wpi follows at
    // once.
    Enter(Find("edMGauge"), "32");
    EXPECT_EQ(main->Data().gauge, 32);
    EXPECT_DOUBLE_EQ(Settings().wpi, 32.0 * main->Data().width / Settings().fabricWidth);
    Enter(Find("edMWidth"), "210");
    EXPECT_DOUBLE_EQ(Settings().wpi, 32.0 * 210 / Settings().fabricWidth);
    // Settings the window cannot read refuse the change of the machine basics' dependants.
    Child("edFuzz")->setText("x");
    Enter(Find("edMWidth"), "100");
    EXPECT_TRUE(Shown("Please, check the setting menu !"));
}

TEST_F(SimulationTest, AdvancedWindowWritesEverySettingAtOnce)
{
    StartShown();
    TSimulationAdvSetForm *advanced = context->Windows().simulationAdv;
    ASSERT_NE(advanced, nullptr);
    EXPECT_FALSE(advanced->isVisible());
    Child<QToolButton>("sbAdvanced")->click();
    EXPECT_TRUE(advanced->isVisible());
    EXPECT_EQ(advanced->windowTitle(), "Advanced Simulation Setting");
    auto child
        = [&](const char *name) { return advanced->findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    // Each control writes its setting straight away; there is no OK step.
    child("cbNoOptimize")->click();
    EXPECT_EQ(Settings().optimise, 0);
    child("rbEffectWave")->click();
    EXPECT_EQ(Settings().effect, 2);
    EXPECT_EQ(child("rbEffectSolid")->text(), "solid");
    advanced->findChild<QSlider *>("tbPower")->setValue(7);
    EXPECT_EQ(Settings().intensity, 7);
    child("cbInvert")->click();
    child("cbColorOnColor")->click();
    child("cbrandomness")->click();
    EXPECT_EQ(Settings().invert, 1);
    EXPECT_EQ(Settings().colourOnColour, 1);
    EXPECT_EQ(Settings().randomness, 1);
    // A run with these settings still makes a picture.
    ASSERT_TRUE(form->RunSimulation());

    // New: the controls show the defaults again.
    main->NewDesign();
    EXPECT_FALSE(child("cbNoOptimize")->isChecked());
    EXPECT_TRUE(child("rbEffectNone")->isChecked());
    // 4 is the slider's value after New.
    EXPECT_EQ(advanced->findChild<QSlider *>("tbPower")->value(), 4);
    EXPECT_FALSE(child("cbrandomness")->isChecked());
    // The same button hides the advanced window again.
    Child<QToolButton>("sbAdvanced")->click();
    EXPECT_FALSE(advanced->isVisible());
}

TEST_F(SimulationTest, PlacementFollowsTheCaptureWindowSetting)
{
    StartShown();
    // The capture window is shown by default: the lower half of the client area, no information panel.
    form->Arrange();
    const QSize client = main->MdiArea()->viewport()->size();
    EXPECT_FALSE(Child<QWidget>("pnInfo")->isVisible());
    // The simulation window starts where the capture window's share of the height, (height − 4) /
    // 2, ends.
    EXPECT_EQ(form->SubWindow()->geometry().top(), (client.height() - 4) / 2);
    EXPECT_EQ(form->SubWindow()->width(), client.width());

    // With Visible=0 in Main.ini the capture window counts as closed: Arrange gives the simulation
    // window the whole client area and shows pnInfo.
    ASSERT_TRUE(WriteProfileString(DataFolder() + "/Main.ini", "Capture", "Visible", "0"));
    form->Arrange();
    EXPECT_TRUE(Child<QWidget>("pnInfo")->isVisible());
    EXPECT_EQ(form->SubWindow()->geometry(), QRect(QPoint(0, 0), client));
}

TEST_F(SimulationTest, ProgressWindowCancelsOnlyWhileCancellable)
{
    Start();
    TProgress_F *progress = context->Windows().progress;
    int requests = 0;
    QObject::connect(progress, &TProgress_F::cancelRequested, progress, [&] { ++requests; });
    {
        // Without the cancellable flag the cancel button is hidden and Escape requests nothing.
        ProgressPercentage shown(*progress, main, "work");
        EXPECT_FALSE(progress->CancelButton()->isVisible());
        QTest::keyClick(progress, Qt::Key_Escape);
        EXPECT_EQ(requests, 0);
    }
    {
        // When cancellable, the dialog is application modal; after Escape and a click, one request
        // has been counted.
        ProgressPercentage shown(*progress, main, "work", true);
        EXPECT_TRUE(progress->CancelButton()->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
        QTest::keyClick(progress, Qt::Key_Escape);
        progress->CancelButton()->click();
        EXPECT_EQ(requests, 1);
        EXPECT_TRUE(shown.CancelRequested());
    }
    // Leaving the scope returns the dialog to non-modal, hidden and not cancellable, with the
    // request cleared.
    EXPECT_FALSE(progress->Cancellable());
    EXPECT_FALSE(progress->CancelRequested());
    EXPECT_EQ(progress->windowModality(), Qt::NonModal);
    EXPECT_FALSE(progress->isVisible());
}

} // namespace
} // namespace wc::test
