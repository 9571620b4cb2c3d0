// Makes the pictures of the user guide: starts the program's windows offscreen with settings of its
// own, opens a shipped example design, runs its simulation and saves a picture of every window the
// guide shows. The guide's pictures are made by this program only, never edited by hand.
//
//   screenshots OUTPUT_FOLDER SHIPPED_DATA_FOLDER
//
// tools/make_screenshots.sh runs it into docs/images.
#include "lapping/design.h"
#include "lapping/editor.h"
#include "lapping/guidebar_f.h"
#include "production/cost_f.h"
#include "production/metadata_f.h"
#include "production/treatment_f.h"
#include "production/yarncompositiondata_f.h"
#include "shell/about_f.h"
#include "shell/appcontext.h"
#include "shell/environment_f.h"
#include "shell/main_f.h"
#include "shell/messages.h"
#include "simulation/simulation_f.h"
#include "yarn/yarndesign_f.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// Questions get the answer that keeps things as they are; nothing waits for a person.
class QuietMessages : public wc::Messages
{
public:
    int Show(wc::MessageKind, const QString &text, int buttons) override
    {
        QTextStream(stderr) << "screenshots: message: " << text << '\n';
        for (const int button : {wc::ButtonNo, wc::ButtonCancel, wc::ButtonOk, wc::ButtonYes})
            if (buttons & button)
                return button;
        return wc::ButtonNone;
    }
};

// Lets the windows lay themselves out and paint.
void Settle(int milliseconds = 200)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

class Camera
{
public:
    Camera(const QDir &output, wc::TMain &main) : m_output(output), m_main(main) { }

    // Shows the window whole (an MDI child as a normal window in front) and saves its picture.
    bool Take(QWidget *window, const QString &name)
    {
        if (!window)
            return Fail(name, QStringLiteral("the window does not exist"));
        QWidget *frame = window;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            frame = sub;
            sub->showNormal();
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
        }
        window->show();
        frame->raise();
        Settle();
        return Save(frame->grab(), name);
    }

    bool TakeMain(const QString &name)
    {
        m_main.raise();
        Settle();
        return Save(m_main.grab(), name);
    }

    bool Save(const QPixmap &picture, const QString &name)
    {
        const QString path = m_output.filePath(name);
        if (picture.isNull() || !picture.save(path, "PNG"))
            return Fail(name, QStringLiteral("cannot write %1").arg(path));
        QTextStream(stdout) << path << '\n';
        return true;
    }

private:
    bool Fail(const QString &name, const QString &why)
    {
        QTextStream(stderr) << "screenshots: " << name << ": " << why << '\n';
        return false;
    }

    QDir m_output;
    wc::TMain &m_main;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data folder of its own: the user's are never read or changed.
    QTemporaryDir home;
    qputenv("HOME", home.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qunsetenv("WARPCRAFT_DATA_SOURCE");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Warpcraft"));
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: screenshots OUTPUT_FOLDER SHIPPED_DATA_FOLDER\n";
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString shipped = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(output.path())) {
        err << "cannot make " << output.path() << '\n';
        return 1;
    }

    wc::AppContext::Places places = wc::AppContext::Places::FromEnvironment(QString(), shipped);
    places.dataSources = {shipped};
    wc::AppContext context(places, std::make_unique<QuietMessages>());
    context.CreateWindows();
    wc::TMain &main = *context.Main();
    main.resize(1280, 860);
    main.show();
    Settle(500);
    if (!main.OpenDesignFile(QDir(shipped).filePath(QStringLiteral("examples/sharkskin.trc")))) {
        err << "cannot open the example design\n";
        return 1;
    }
    Settle();

    const wc::AppWindows &w = context.Windows();
    // Both bars drawn across their threading, as a designer shows a chart.
    for (const char *name : {"cbRepeatLayer1", "cbRepeatLayer2"})
        if (auto *check = w.design->findChild<QCheckBox *>(QString::fromLatin1(name)); check && !check->isChecked())
            check->click();
    Camera camera(output, main);
    bool ok = camera.TakeMain(QStringLiteral("main-window.png"));
    ok = camera.Take(w.design, QStringLiteral("chart.png")) && ok;
    ok = camera.Take(w.editor, QStringLiteral("lapping-editor.png")) && ok;
    w.editor->hide();
    ok = camera.Take(w.guideBar, QStringLiteral("guide-bar.png")) && ok;
    if (w.simulation) {
        camera.Take(w.simulation, QStringLiteral("simulation.png"));
        if (!w.simulation->RunSimulation())
            err << "screenshots: the simulation did not run\n";
        ok = camera.Take(w.simulation, QStringLiteral("simulation.png")) && ok;
    }
    ok = camera.Take(w.treatment, QStringLiteral("treatment.png")) && ok;
    ok = camera.Take(w.yarnDesign, QStringLiteral("yarn-maker.png")) && ok;
    ok = camera.Take(w.metaData, QStringLiteral("property.png")) && ok;
    w.metaData->hide();
    ok = camera.Take(w.composition, QStringLiteral("composition.png")) && ok;
    w.composition->hide();
    ok = camera.Take(w.cost, QStringLiteral("cost.png")) && ok;
    w.cost->hide();
    ok = camera.Take(w.environment, QStringLiteral("environment.png")) && ok;
    w.environment->hide();
    ok = camera.Take(w.about, QStringLiteral("about.png")) && ok;
    w.about->hide();
    // The whole screen once more, with the windows of a working session: chart, guide bars, simulation.
    for (QWidget *window : std::initializer_list<QWidget *> {w.yarnDesign, w.treatment})
        if (auto *sub = window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr)
            sub->hide();
    ok = camera.TakeMain(QStringLiteral("main-window-simulated.png")) && ok;
    return ok ? 0 : 1;
}
