#include "shell/inifile.h"
#include "shell/stringtable.h"
#include "shellfixture.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

namespace wc::test {
namespace {

class MainTest : public ShellTest
{
};

TEST_F(MainTest, StartsWithTitleMenuPanelAndTheDefaultDesign)
{
    Start();
    EXPECT_EQ(main->windowTitle(), "Warpcraft CAD System 4.1");
    EXPECT_NE(main->MdiArea(), nullptr);
    EXPECT_EQ(main->Data().bars, 2);
    EXPECT_EQ(main->Document().BarCount(), 2);
    EXPECT_EQ(main->Document().bars[0].chain.size(), 16u);
    EXPECT_EQ(main->CurrentBar(), 0);
    EXPECT_EQ(Find("edBar")->text(), "2");
    EXPECT_EQ(Find("edCourse")->text(), "16");
    EXPECT_EQ(Find("edMGauge")->text(), "28");
    EXPECT_EQ(Find("edMCPC")->text(), "20");
    EXPECT_EQ(Find("edMWidth")->text(), "105");
    // Captions come from the English language file.
    EXPECT_EQ(Find<QAction>("mNew")->text(), "&New");
    EXPECT_EQ(Find<QMenu>("mFile")->title(), "&File");
    EXPECT_EQ(Find<QLabel>("lbBar")->text(), "Bars");
    EXPECT_EQ(Find<QToolButton>("sbPrint")->toolTip(), "Print");
    EXPECT_EQ(Find<QLabel>("lbmCPC")->toolTip(), "Cources / Cm");
    // Commands of windows that are not built yet are there, disabled.
    for (const char *name : {"mYarnList", "mCapture", "mPrint", "Upload1"}) {
        QAction *action = Find<QAction>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    EXPECT_TRUE(Find<QAction>("Upload1")->isVisible());
    for (const char *name : {"mNew", "mOpenSave", "mExit", "mEnvironment", "mAbout", "mDesign", "mInOut",
                             "mSimulation", "mTreatment", "mProperty", "mYarn", "mCost", "mYarnMaker"})
        EXPECT_TRUE(Find<QAction>(name)->isEnabled()) << name;
    EXPECT_FALSE(Find<QMenu>("mTool")->menuAction()->isVisible());
    // The side panel's buttons (the simulation window has a run button of the same name).
    QWidget *panel = Find<QWidget>("pnSide");
    for (const char *name : {"sbCapture", "sbPrint"})
        EXPECT_FALSE(panel->findChild<QToolButton *>(name)->isEnabled()) << name;
    for (const char *name : {"sbLoadSave", "sbDesign", "sbGuideBar", "sbSimulation", "sbTreatment"})
        EXPECT_TRUE(panel->findChild<QToolButton *>(name)->isEnabled()) << name;
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(MainTest, MachineDefaultsComeFromEnvironmentIni)
{
    WriteEnvironment("[Main]\nBar=4\nCourse=48\nGauge=32\nCpc=18\nWidth=210\n[Environment]\nTexMaxWidth=300\n");
    Start();
    EXPECT_EQ(main->Document().BarCount(), 4);
    EXPECT_EQ(main->Document().bars[3].chain.size(), 48u);
    EXPECT_EQ(Find("edMGauge")->text(), "32");
    EXPECT_EQ(Find("edMCPC")->text(), "18");
    EXPECT_EQ(Find("edMWidth")->text(), "210");
    EXPECT_EQ(main->ChartMaxNeedles(), 300);
}

TEST_F(MainTest, SidePanelClampsAndRefusesAsTyped)
{
    Start();
    int undoClears = 0;
    main->clearUndoHistory = [&] { ++undoClears; };
    QSignalSpy barsChanged(main, &TMain::barCountChanged);

    Enter(Find("edBar"), "9");
    EXPECT_EQ(main->Data().bars, 7);
    EXPECT_EQ(main->Document().BarCount(), 7);
    EXPECT_EQ(Find("edBar")->text(), "7");
    EXPECT_EQ(main->CurrentBar(), 6);
    EXPECT_EQ(undoClears, 1);
    EXPECT_EQ(barsChanged.count(), 1);

    Enter(Find("edBar"), "0");
    EXPECT_EQ(main->Document().BarCount(), 1);
    EXPECT_EQ(Find("edBar")->text(), "1");
    EXPECT_EQ(main->CurrentBar(), 0);

    Enter(Find("edBar"), "3");
    ASSERT_EQ(main->Document().BarCount(), 3);
    undoClears = 0;
    for (const char *refused : {"-2", "", "2a", " 2", "99999999999999999999x"}) {
        Enter(Find("edBar"), refused);
        EXPECT_EQ(main->Data().bars, 3) << refused;
        EXPECT_EQ(main->Document().BarCount(), 3) << refused;
        EXPECT_EQ(Find("edBar")->text(), refused);
    }
    Enter(Find("edBar"), "99999999999999999999");
    EXPECT_EQ(main->Document().BarCount(), 7);
    Enter(Find("edBar"), "7"); // the same count: nothing to rebuild
    EXPECT_EQ(undoClears, 1);
    EXPECT_TRUE(messages->shown.empty()); // no conversion error box for any of them
}

TEST_F(MainTest, CourseEntryClearsUndoEvenWhenRefused)
{
    Start();
    int undoClears = 0;
    main->clearUndoHistory = [&] { ++undoClears; };
    QSignalSpy coursesChanged(main, &TMain::courseCountChanged);

    Enter(Find("edCourse"), "6000");
    EXPECT_EQ(main->Data().courses, 5000);
    EXPECT_EQ(Find("edCourse")->text(), "5000");
    for (const Tex &bar : main->Document().bars)
        EXPECT_EQ(bar.chain.size(), 5000u);
    EXPECT_EQ(undoClears, 1);

    Enter(Find("edCourse"), "abc");
    EXPECT_EQ(undoClears, 2);
    EXPECT_EQ(main->Data().courses, 5000);
    EXPECT_EQ(Find("edCourse")->text(), "abc");

    Enter(Find("edCourse"), "0");
    EXPECT_EQ(undoClears, 3);
    EXPECT_EQ(main->Data().courses, 5000);
    EXPECT_EQ(Find("edCourse")->text(), "5000");

    Enter(Find("edCourse"), "");
    EXPECT_EQ(undoClears, 3);

    Enter(Find("edCourse"), "24");
    EXPECT_EQ(main->Data().courses, 24);
    EXPECT_EQ(main->Document().bars[1].chain.size(), 24u);
    EXPECT_EQ(coursesChanged.count(), 2);
}

TEST_F(MainTest, GaugeCpcAndWidthFollowTheirRules)
{
    Start();
    const struct
    {
        const char *edit;
        const char *text;
        int gauge;
        double cpc;
        double width;
        const char *shown;
    } cases[] = {
        {"edMCPC", "20.5.1", 28, 20, 105, "20.5.1"},
        {"edMCPC", "20.", 28, 20, 105, "20."},
        {"edMCPC", "18.5", 28, 18.5, 105, "18.5"},
        {"edMCPC", "0", 28, 18.5, 105, "18.5"},
        {"edMCPC", "0.0", 28, 18.5, 105, "18.5"},
        // Outside the machine limits (1 to 100 courses per centimetre, gauge 1 to 100): refused, the
        // edit shows the value in force.
        {"edMCPC", ".5", 28, 18.5, 105, "18.5"},
        {"edMCPC", "100.5", 28, 18.5, 105, "18.5"},
        {"edMCPC", "1", 28, 1, 105, "1"},
        {"edMGauge", "32", 32, 1, 105, "32"},
        {"edMGauge", "0", 32, 1, 105, "32"},
        {"edMGauge", "100000", 32, 1, 105, "32"},
        {"edMGauge", "99999999999999", 32, 1, 105, "32"},
        {"edMGauge", "3.5", 32, 1, 105, "3.5"},
        {"edMWidth", "0.5", 32, 1, 1, "1"},
        {"edMWidth", "", 32, 1, 1, ""},
        {"edMWidth", "130.25", 32, 1, 130.25, "130.25"},
        {"edMWidth", "1.2.3", 32, 1, 130.25, "1.2.3"},
        {"edMWidth", "5000", 32, 1, 1000, "1000"},
    };
    for (const auto &c : cases) {
        Enter(Find(c.edit), c.text);
        EXPECT_EQ(main->Data().gauge, c.gauge) << c.edit << " " << c.text;
        EXPECT_DOUBLE_EQ(main->Data().coursesPerCm, c.cpc) << c.edit << " " << c.text;
        EXPECT_DOUBLE_EQ(main->Data().width, c.width) << c.edit << " " << c.text;
        EXPECT_EQ(Find(c.edit)->text(), c.shown) << c.edit << " " << c.text;
        // Gauge and CPC are always taken together: put the gauge edit back in order.
        Find("edMGauge")->setText(QString::number(main->Data().gauge));
    }
}

TEST_F(MainTest, GaugeWaitsForTheSimulationWindowToAccept)
{
    Start();
    QSignalSpy changed(main, &TMain::machineBasicsChanged);
    bool accept = false;
    main->reapplySimulationSettings = [&] { return accept; };
    Enter(Find("edMGauge"), "40");
    EXPECT_EQ(main->Data().gauge, 40);
    EXPECT_EQ(changed.count(), 0);
    accept = true;
    Enter(Find("edMWidth"), "90");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MainTest, LayerButtonsSelectBarsInOrder)
{
    Start();
    Enter(Find("edBar"), "3");
    QSignalSpy selected(main, &TMain::currentBarChanged);
    auto *panels = Find<QStackedWidget>("pnBarSelect");
    EXPECT_EQ(panels->currentWidget()->objectName(), "pnLayer");
    for (int n = 1; n <= 7; ++n) {
        auto *button = Find<QToolButton>(QStringLiteral("sbL%1").arg(n).toLatin1().constData());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Layer %1").arg(n));
        EXPECT_EQ(button->isEnabled(), n <= 3) << n;
    }
    QTest::mouseClick(Find<QToolButton>("sbL2"), Qt::LeftButton);
    EXPECT_EQ(main->CurrentBar(), 1);
    EXPECT_TRUE(Find<QToolButton>("sbL2")->isChecked());
    EXPECT_FALSE(Find<QToolButton>("sbL3")->isChecked());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_EQ(selected.at(0).at(1).toInt(), 2);
    // Clicking the pressed button keeps it pressed.
    QTest::mouseClick(Find<QToolButton>("sbL2"), Qt::LeftButton);
    EXPECT_TRUE(Find<QToolButton>("sbL2")->isChecked());
    main->SelectBar(5, BarLabelMode::Layer);
    EXPECT_EQ(main->CurrentBar(), 1);
    EXPECT_EQ(selected.count(), 2);
}

TEST_F(MainTest, GuideBarButtonsCountFromTheLastBar)
{
    WriteEnvironment("[Environment]\nLayerMode=1\n[Main]\nBar=3\n");
    Start();
    auto *panels = Find<QStackedWidget>("pnBarSelect");
    EXPECT_EQ(panels->currentWidget()->objectName(), "pnGB");
    EXPECT_EQ(main->BarSelectMode(), BarLabelMode::GuideBar);
    for (int n = 1; n <= 7; ++n) {
        auto *button = Find<QToolButton>(QStringLiteral("cbB%1").arg(n).toLatin1().constData());
        EXPECT_EQ(button->text(), QStringLiteral("GB %1").arg(n));
        EXPECT_EQ(button->isEnabled(), n <= 3) << n;
    }
    // Bar 0 is GB 3.
    EXPECT_TRUE(Find<QToolButton>("cbB3")->isChecked());
    QTest::mouseClick(Find<QToolButton>("cbB1"), Qt::LeftButton);
    EXPECT_EQ(main->CurrentBar(), 2);
    EXPECT_TRUE(Find<QToolButton>("cbB1")->isChecked());
    QSignalSpy selected(main, &TMain::currentBarChanged);
    QTest::mouseClick(Find<QToolButton>("cbB5"), Qt::LeftButton);
    main->SelectBar(5, BarLabelMode::GuideBar);
    EXPECT_EQ(main->CurrentBar(), 2);
    EXPECT_EQ(selected.count(), 0);
    QTest::mouseClick(Find<QToolButton>("cbB3"), Qt::LeftButton);
    EXPECT_EQ(main->CurrentBar(), 0);
}

TEST_F(MainTest, NewAsksAndStartsAFreshDesign)
{
    Start();
    Enter(Find("edBar"), "5");
    Enter(Find("edMWidth"), "77");
    main->SelectBar(3, BarLabelMode::Layer);
    const TexLayer *before = &main->Document();
    int undoClears = 0;
    main->clearUndoHistory = [&] { ++undoClears; };

    messages->answers = {ButtonCancel};
    main->findChild<QAction *>("mNew")->trigger();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages->shown[0].buttons, ButtonYes | ButtonNo | ButtonCancel);
    EXPECT_EQ(messages->shown[0].text, main->Texts().Get(34));
    EXPECT_EQ(&main->Document(), before);
    EXPECT_EQ(main->Data().bars, 5);

    // Environment.ini is read again for the new design.
    WriteEnvironment("[Main]\nBar=3\nCourse=20\n");
    QSignalSpy replaced(main, &TMain::documentReplaced);
    QSignalSpy selected(main, &TMain::currentBarChanged);
    messages->answers = {ButtonNo};
    main->findChild<QAction *>("mNew")->trigger();
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(main->Data().bars, 3);
    EXPECT_EQ(main->Document().BarCount(), 3);
    EXPECT_EQ(main->Document().bars[2].chain.size(), 20u);
    EXPECT_DOUBLE_EQ(main->Data().width, 105);
    EXPECT_EQ(Find("edBar")->text(), "3");
    EXPECT_EQ(Find("edMWidth")->text(), "105");
    EXPECT_EQ(main->CurrentBar(), 0);
    EXPECT_EQ(undoClears, 1);
    // Selecting "Layer 1" after New carries the editor reset once.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_TRUE(selected.at(0).at(3).toBool());
    EXPECT_FALSE(main->TakeEditorReset());
}

TEST_F(MainTest, ShutdownWritesTheMachineBasics)
{
    WriteEnvironment("[Environment]\nLanguage=English\nTexMaxWidth=600\n");
    Start();
    Enter(Find("edBar"), "4");
    Enter(Find("edCourse"), "30");
    Find("edMCPC")->setText("22.8");
    Enter(Find("edMGauge"), "36");
    Enter(Find("edMWidth"), "150.9");
    context.reset();
    const IniFile file(EnvironmentIni());
    EXPECT_EQ(file.ReadString("Environment", "Language"), "English");
    EXPECT_EQ(file.ReadInteger("Main", "Bar", 0), 4);
    EXPECT_EQ(file.ReadInteger("Main", "Course", 0), 30);
    EXPECT_EQ(file.ReadInteger("Main", "Gauge", 0), 36);
    EXPECT_EQ(file.ReadInteger("Main", "Cpc", 0), 22);
    EXPECT_EQ(file.ReadInteger("Main", "Width", 0), 150);
    EXPECT_EQ(file.ReadInteger("Main", "TexMaxWidth2", 0), 600);
}

TEST_F(MainTest, CloseAsksAndCancelKeepsTheProgram)
{
    Start();
    main->show();
    // The design the program starts with holds nothing to lose.
    EXPECT_FALSE(main->HasUnsavedChanges());
    Enter(Find("edCourse"), "20"); // a change to lose
    EXPECT_TRUE(main->HasUnsavedChanges());
    messages->answers = {ButtonCancel};
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, main->Texts().Get(34));
    messages->answers = {ButtonNo};
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainTest, KoreanTextsAndFontAtStart)
{
    WriteEnvironment("[Environment]\nLanguage=Korean\n[Font]\nName=MS Sans Serif\n");
    Start();
    TStringTable korean;
    ASSERT_TRUE(korean.Load(DataFolder(), "Korean", "Main"));
    EXPECT_EQ(Find<QAction>("mNew")->text(), korean.Get(16));
    EXPECT_NE(korean.Get(16), "&New");
    EXPECT_EQ(context->UiFont().family(), context->Fonts().koreanFontName);
    EXPECT_EQ(context->Codepage().Name(), std::string("CP949"));
}

TEST_F(MainTest, ChineseLabelsUseTheChineseFont)
{
    WriteEnvironment("[Environment]\nLanguage=Chinese\n[Font]\nName=DejaVu Serif\n");
    Start();
    EXPECT_EQ(context->UiFont().family(), "DejaVu Serif");
    EXPECT_EQ(Find<QLabel>("lbBar")->font().family(), context->Fonts().chineseFontName);
    EXPECT_EQ(Find<QToolButton>("sbL1")->font().family(), context->Fonts().chineseFontName);
    EXPECT_EQ(Find<QLabel>("Label2")->font().bold(), true);
}

TEST_F(MainTest, RegistryFontNameOverridesEnvironmentIni)
{
    WriteEnvironment("[Font]\nName=DejaVu Serif\n");
    ASSERT_TRUE(RegistrySettings().SetDefaultFontName("DejaVu Sans Mono"));
    Start();
    EXPECT_EQ(context->UiFont().family(), "DejaVu Sans Mono");
    EXPECT_EQ(Find<QLabel>("lbBar")->font().family(), "DejaVu Sans Mono");
}

} // namespace
} // namespace wc::test
