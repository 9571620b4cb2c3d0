/*
 * Checks live simulation in the shown simulation window. With live on, an edited design starts one
 * background run after a pause, and an edit during a run cancels it and starts a new one. No run
 * starts when the design is too large, when live is off or when the window is hidden. The fixture
 * starts the shell with live on, puts in built-in designs of chosen sizes and waits for runs to
 * end between steps.
 */
#include "design/designnormalise.h"
#include "design/examples.h"
#include "shell/inifile.h"
#include "simulation/simulation_f.h"
#include "ui/shell/shellfixture.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace wc::test {
namespace {

class LiveSimulationTest : public ShellTest
{
protected:
    // The flag is set before Start() builds the shell. The simulation window is shown normal
    // inside a 1400 x 900 main window, and events are processed so it is laid out before any run
    // is counted.
    void StartLive()
    {
        liveSimulation = true;
        Start();
        form = context->Windows().simulation;
        ASSERT_NE(form, nullptr);
        main->resize(1400, 900);
        main->show();
        form->SubWindow()->showNormal();
        QApplication::processEvents();
    }

    // Puts a built-in design of the given size in place of the open one.
    void UseSizedDesign(int32_t bars, int32_t needles, int32_t courses)
    {
        // MakeSizedDesign supplies the parts. They are copied into a DesignData first reset to
        // machine defaults, so every field not copied keeps its default.
        ExampleDesign made = MakeSizedDesign(bars, needles, courses);
        DesignData design;
        design.Reset(MachineDefaults {});
        design.mainData = made.mainData;
        design.document = std::move(made.document);
        design.guideBars = made.guideBars;
        design.simulation = made.settings;
        // NormaliseDesign runs on the assembled data before ReplaceDesign takes it over by move.
        NormaliseDesign(design);
        main->ReplaceDesign(std::move(design));
    }

    // Lets the pause pass and every live run end.
    void Settle()
    {
        // The first wait covers the pause before a run can start. qWaitFor then allows up to 20 s
        // for the run to end. The last wait catches a run that the pause set off late, and the
        // assertion confirms that none did.
        QTest::qWait(3 * TSimulationForm::kLivePauseMs);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->LiveRunning(); }, 20000));
        QTest::qWait(3 * TSimulationForm::kLivePauseMs);
        ASSERT_FALSE(form->LiveRunning());
    }

    // A change of the first bar's lapping, as the chart makes it.
    void EditLapping(int32_t position)
    {
        main->Document().bars[0].chain[0].from = position;
        // The plain write to the chain is not announced by itself; DesignEdited is the notice that
        // the live simulation reacts to.
        main->DesignEdited();
    }

    TSimulationForm *form = nullptr;
};

TEST_F(LiveSimulationTest, AnEditRunsOnceAndShowsWhatTheButtonShows)
{
    StartLive();
    ASSERT_TRUE(form->Live());
    Settle();
    const int before = form->LiveRunsStarted();
    ASSERT_GE(before, 1) << "showing the window simulates the design it shows";
    QScrollBar *across = form->findChild<QScrollBar *>(QStringLiteral("HorzScrollBar"));
    // Half the scroll range, so the check after the run shows that the position survives the new
    // picture.
    const int scrolled = across->maximum() / 2;
    across->setValue(scrolled);

    // One more than the current position is always a real change, so exactly one run must follow.
    EditLapping(main->Document().bars[0].chain[0].from + 1);
    Settle();
    EXPECT_EQ(form->LiveRunsStarted(), before + 1);
    EXPECT_EQ(form->LiveRunsCancelled(), 0);
    EXPECT_EQ(across->value(), scrolled);
    const QImage live = main->Design().picture;
    ASSERT_FALSE(live.isNull());

    // Nothing changed: no further run.
    main->RefreshAllWindows();
    Settle();
    EXPECT_EQ(form->LiveRunsStarted(), before + 1);

    // A button run on the same design gives the same picture, which shows that the live run used
    // the edited design.
    ASSERT_TRUE(form->RunSimulation());
    EXPECT_EQ(main->Design().picture, live);
}

TEST_F(LiveSimulationTest, AChangeDuringARunCancelsItAndStartsOver)
{
    StartLive();
    Settle();
    // Large enough that a run lasts a while, small enough to be run live.
    UseSizedDesign(2, 48, 96);
    Settle();
    const int before = form->LiveRunsStarted();
    const int cancelled = form->LiveRunsCancelled();

    EditLapping(2);
    // Wait until the first edit's run is under way, so that the second edit lands inside it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->LiveRunning(); }, 5000));
    EditLapping(3);
    // The cancel is counted at once, before any settling.
    EXPECT_EQ(form->LiveRunsCancelled(), cancelled + 1);
    Settle();
    // Two starts: the cancelled run and the run for the last edit.
    EXPECT_EQ(form->LiveRunsStarted(), before + 2);
    const QImage live = main->Design().picture;
    ASSERT_TRUE(form->RunSimulation());
    EXPECT_EQ(main->Design().picture, live) << "the picture shown is the last edit's";
}

TEST_F(LiveSimulationTest, ALongRunWaitsForTheButtonAndLiveOffRunsNothing)
{
    StartLive();
    Settle();
    int before = form->LiveRunsStarted();
    // With 3 bars, 240 needles and 480 courses no live run starts, and the status line asks for
    // the button instead.
    UseSizedDesign(3, 240, 480);
    Settle();
    EXPECT_EQ(form->LiveRunsStarted(), before);
    EXPECT_TRUE(form->StatusLine().contains(QStringLiteral("press Simulation")))
        << form->StatusLine().toStdString();

    // A small design makes live runs possible again before the checkbox is tested.
    UseSizedDesign(2, 12, 16);
    Settle();
    before = form->LiveRunsStarted();
    form->findChild<QCheckBox *>(QStringLiteral("cbLive"))->click();
    EXPECT_FALSE(form->Live());
    // ReadBool's default is true, so reading false means that the unchecked box was written to
    // Main.ini.
    EXPECT_FALSE(IniFile(context->DataFile(QStringLiteral("Main.ini")))
                     .ReadBool(QStringLiteral("Simulation"), QStringLiteral("Live"), true));
    EditLapping(1);
    Settle();
    EXPECT_EQ(form->LiveRunsStarted(), before);

    // A hidden window runs nothing either.
    form->SetLive(true);
    form->SubWindow()->hide();
    EditLapping(2);
    Settle();
    EXPECT_EQ(form->LiveRunsStarted(), before);
}

} // namespace
} // namespace wc::test
