#include "shell/childwindows.h"

#include "lapping/design.h"
#include "lapping/guidebar_f.h"
#include "production/treatment_f.h"
#include "shell/environment_f.h"
#include "shellfixture.h"
#include "simulation/simulation_f.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace wc::test {
namespace {

class ChildWindowsTest : public ShellTest
{
protected:
    void StartShown(QSize size = {1400, 900})
    {
        Start();
        main->resize(size);
        main->show();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void Command(const char *name) { Find<QAction>(name)->trigger(); }
};

TEST_F(ChildWindowsTest, ClosedWindowsComeBackWholeThroughTheirCommands)
{
    StartShown();
    const struct
    {
        const char *command;
        QMdiSubWindow *window;
        const char *control; // a control inside the window that must be shown again
    } cases[] = {
        {"mInOut", context->Windows().guideBar->SubWindow(), "sgThreading"},
        {"mDesign", context->Windows().design->SubWindow(), "edY"},
        {"mSimulation", context->Windows().simulation->SubWindow(), "edSZoom"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        if (!IsOnTop(c.window))
            Command(c.command);
        ASSERT_TRUE(IsOnTop(c.window));
        // The title-bar button.
        c.window->close();
        QApplication::processEvents();
        EXPECT_TRUE(c.window->isHidden());
        EXPECT_TRUE(main->MdiArea()->subWindowList().contains(c.window));

        Command(c.command);
        QApplication::processEvents();
        EXPECT_TRUE(c.window->isVisible());
        ASSERT_NE(c.window->widget(), nullptr);
        EXPECT_TRUE(c.window->widget()->isVisible());
        QWidget *control = c.window->widget()->findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(IsOnTop(c.window));
    }

    // A tool window closed with its title-bar button comes back the same way.
    TTreatment_F *treatment = context->Windows().treatment;
    Command("mTreatment");
    ASSERT_TRUE(treatment->isVisible());
    treatment->close();
    EXPECT_FALSE(treatment->isVisible());
    Command("mTreatment");
    EXPECT_TRUE(treatment->isVisible());
    EXPECT_TRUE(treatment->findChild<QWidget *>(QStringLiteral("rgTreatmentMethod"))->isVisible());

    // The environment window has a button that puts it away.
    Command("mEnvironment");
    TEnvironment *environment = context->Windows().environment;
    ASSERT_TRUE(environment->isVisible());
    QPushButton *close = environment->findChild<QPushButton *>(QStringLiteral("btClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), context->CommonTexts().Get(4));
    close->click();
    EXPECT_FALSE(environment->isVisible());
}

TEST_F(ChildWindowsTest, StartUpLeavesTheChartAndTheSimulationInView)
{
    // Wide enough and too narrow for the chart at the right half beside the side panel.
    for (const QSize size : {QSize(1400, 900), QSize(700, 700)}) {
        SCOPED_TRACE(size.width());
        StartShown(size);
        const QRect chart = context->Windows().design->SubWindow()->geometry();
        const QRect simulation = context->Windows().simulation->SubWindow()->geometry();
        EXPECT_FALSE(chart.contains(simulation)) << chart.width() << " " << simulation.width();
        EXPECT_FALSE(simulation.contains(chart));
        EXPECT_FALSE(chart.isEmpty());
        EXPECT_FALSE(simulation.isEmpty());
        // However large its child windows, the main window fits the screen (the client area scrolls).
        EXPECT_LE(main->minimumSizeHint().width(), main->screen()->availableGeometry().width());
        context.reset();
    }
}

TEST_F(ChildWindowsTest, ToolWindowsOpenBesideTheMainWindowOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1040);
    const QSize tool(440, 760);
    // Room at the right of the main window, then at its left.
    EXPECT_EQ(PlaceBeside(QRect(0, 0, 1200, 800), QRect(10, 60, 980, 700), tool, screen),
              QRect(1200, 60, 440, 760));
    EXPECT_EQ(PlaceBeside(QRect(700, 0, 1200, 800), QRect(710, 60, 980, 700), tool, screen),
              QRect(260, 60, 440, 760));
    // A maximised main window: over its client area at the right edge, below the menu bar, never taller
    // than the client area.
    const QRect placed = PlaceBeside(screen, QRect(0, 50, 1700, 950), tool, screen);
    EXPECT_EQ(placed.topLeft(), QPoint(1700 - 440, 50));
    EXPECT_TRUE(screen.contains(placed));
    // Larger than the screen: made to fit.
    EXPECT_TRUE(screen.contains(PlaceBeside(screen, screen, QSize(3000, 2000), screen)));

    StartShown(QSize(900, 700));
    main->move(0, 0);
    Command("mTreatment");
    TTreatment_F *treatment = context->Windows().treatment;
    ASSERT_TRUE(treatment->isVisible());
    const QRect available = main->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(treatment->frameGeometry()));
    EXPECT_FALSE(treatment->frameGeometry().intersects(main->menuBar()->geometry().translated(main->pos())));
}

} // namespace
} // namespace wc::test
