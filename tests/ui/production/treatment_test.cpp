/*
 * Tests the treatment tool window as the main window drives it: its menu command and side-panel
 * button show and hide it, its method radio buttons write the design's treatment record, and its
 * course grid edits the marks of the current bar. Each test calls StartWith first, which can write
 * an environment file before start-up so the shell reads it, and which sets the window pointer the
 * other helpers use. Marks live in Treatment().courseMarks, one entry per course, and the inner
 * index is the bar (0 for "Layer 1", 1 for "Layer 2"). The last test runs the simulation twice
 * from the same seed to show that shearing changes the picture.
 */
#include "production/treatment_f.h"

#include "simulation/simulation_f.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace wc::test {
namespace {

class TreatmentTest : public ShellTest
{
protected:
    // The environment is written only when non-empty, so the default argument keeps the fixture's
    // own file; window stays null until this runs, so every other helper needs it first.
    void StartWith(const QByteArray &environment = {})
    {
        if (!environment.isEmpty())
            WriteEnvironment(environment);
        Start();
        window = context->Windows().treatment;
        ASSERT_NE(window, nullptr);
        main->show();
    }

    template<class T>
    T *Child(const char *name) const
    {
        // Looks the child up by object name inside the treatment window only; a missing name gives
        // null and is not checked here.
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QToolButton *PanelButton(const char *name) const
    {
        // The side-panel buttons belong to the main window's pnSide panel, not to the treatment
        // window.
        return Find<QWidget>("pnSide")->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // The course grid: one row per course, column 0 the lapping text, column 1 the check box.
    QAbstractItemModel *Grid() const { return Child<QTableView>("sgCourseMarks")->model(); }
    bool Checked(int course) const
    {
        // Anything other than fully checked, partial included, counts as unchecked.
        return Grid()->data(Grid()->index(course, 1), Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // What clicking a course's check box does.
    void Click(int course)
    {
        // Fails early if column 1 is not user-checkable, since the toggle below would then not
        // match a real click.
        const QModelIndex index = Grid()->index(course, 1);
        ASSERT_TRUE(Grid()->flags(index) & Qt::ItemIsUserCheckable);
        Grid()->setData(index, Checked(course) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    // A reference into the open design, so each test sees the window's edits at once.
    TTreatment &Treatment() { return main->Design().treatment; }

    TTreatment_F *window = nullptr;
};

TEST_F(TreatmentTest, TreatmentCommandShowsAndHidesTheWindow)
{
    StartWith();
    EXPECT_EQ(window->windowTitle(), "Treatment Setting");
    EXPECT_FALSE(window->isVisible());
    QAction *item = Find<QAction>("mTreatment");
    ASSERT_TRUE(item && PanelButton("sbTreatment"));
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(window->isVisible());
    // The Window menu's signal is emitted directly, so the command's checked state is refreshed
    // without opening the menu.
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_TRUE(item->isChecked());
    PanelButton("sbTreatment")->click();
    EXPECT_FALSE(window->isVisible());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    // A minimised window must come back restored, not only visible.
    window->showMinimized();
    item->trigger();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    // The method's captions come from the language file.
    EXPECT_EQ(Child<QGroupBox>("rgTreatmentMethod")->title(), "Treatment Method");
    EXPECT_EQ(Child<QRadioButton>("rbRaising")->text(), "Loop Raising");
}

TEST_F(TreatmentTest, MethodAndMarksOfTheCurrentBar)
{
    StartWith();
    window->show();
    EXPECT_TRUE(Child<QRadioButton>("rbNone")->isChecked());
    Child<QRadioButton>("rbShearing")->click();
    // Shearing is stored as method 1.
    EXPECT_EQ(Treatment().method, 1);

    // One row per course of the current bar, with its lapping.
    ASSERT_EQ(Grid()->rowCount(), main->Data().courses);
    EXPECT_EQ(Treatment().courseMarks.size(), size_t(main->Data().courses));
    const ChainLink &first = main->Document().bars[0].chain[0];
    // The first row shows the first chain link of bar 0 as "from-to".
    EXPECT_EQ(Grid()->data(Grid()->index(0, 0)).toString(), QStringLiteral("%1-%2").arg(first.from).arg(first.to));
    EXPECT_EQ(Child<QLabel>("lbCurrentBar")->text(), "Layer 1");

    Click(2);
    EXPECT_TRUE(Treatment().courseMarks[2][0]);
    EXPECT_FALSE(Treatment().courseMarks[2][1]);
    // Another bar shows its own marks.
    main->SelectBar(2, BarLabelMode::Layer);
    EXPECT_EQ(Child<QLabel>("lbCurrentBar")->text(), "Layer 2");
    EXPECT_FALSE(Checked(2));
    Click(5);
    EXPECT_TRUE(Treatment().courseMarks[5][1]);
    EXPECT_FALSE(Treatment().courseMarks[5][0]);
    main->SelectBar(1, BarLabelMode::Layer);
    EXPECT_TRUE(Checked(2));
    Click(2);
    EXPECT_FALSE(Treatment().courseMarks[2][0]);
}

TEST_F(TreatmentTest, MarksFollowTheCourseCountAndNewResets)
{
    StartWith();
    window->show();
    Child<QRadioButton>("rbRaising")->click();
    Click(3);
    // Growing the course count keeps existing marks, and the new courses get default, empty marks.
    Enter(Find("edCourse"), "20");
    EXPECT_EQ(Grid()->rowCount(), 20);
    ASSERT_EQ(Treatment().courseMarks.size(), 20u);
    EXPECT_TRUE(Treatment().courseMarks[3][0]);
    EXPECT_EQ(Treatment().courseMarks[19], TreatmentMarks {});
    // Shrinking the count cuts the list down to the new length.
    Enter(Find("edCourse"), "3");
    EXPECT_EQ(Treatment().courseMarks.size(), 3u);

    // Hidden, the window still keeps the list as long as the chain.
    window->hide();
    Enter(Find("edCourse"), "8");
    EXPECT_EQ(Treatment().courseMarks.size(), 8u);

    main->NewDesign();
    EXPECT_EQ(Treatment().method, 0);
    window->show();
    EXPECT_TRUE(Child<QRadioButton>("rbNone")->isChecked());
    for (int c = 0; c < Grid()->rowCount(); ++c)
        EXPECT_FALSE(Checked(c));
}

TEST_F(TreatmentTest, GuideBarNumberingLabelsTheBarFromTheLast)
{
    // LayerMode=1 switches the bar labels to guide-bar numbering.
    StartWith("[Environment]\nLayerMode=1\n");
    window->show();
    // Bar 1 of two is "GB 2".
    EXPECT_EQ(Child<QLabel>("lbCurrentBar")->text(), "GB 2");
}

TEST_F(TreatmentTest, ShearingChangesTheSimulatedPictureOfTheMarkedCourses)
{
    StartWith();
    TSimulationForm *simulation = context->Windows().simulation;
    simulation->SubWindow()->showNormal();
    QApplication::processEvents();
    // The same random numbers for both runs: only the finishing differs.
    context->Rng().Seed(4);
    ASSERT_TRUE(simulation->RunSimulation());
    const QImage plain = simulation->Picture();
    window->show();
    Child<QRadioButton>("rbShearing")->click();
    // For each of the two bars: make it current, reload the grid for it, then mark every course.
    for (int bar = 0; bar < 2; ++bar) {
        main->SetCurrentBar(bar);
        window->Refresh();
        for (int c = 0; c < Grid()->rowCount(); ++c)
            Click(c);
    }
    context->Rng().Seed(4);
    ASSERT_TRUE(simulation->RunSimulation());
    EXPECT_EQ(simulation->Picture().size(), plain.size());
    EXPECT_NE(simulation->Picture(), plain);
    // Neither run may have raised a message.
    EXPECT_TRUE(messages->shown.empty());
}

} // namespace
} // namespace wc::test
