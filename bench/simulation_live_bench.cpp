// Speed of the live simulation as a designer meets it: from a change of the design, made as the chart
// makes it, to the new picture in the simulation window. The whole program runs offscreen: the main
// window, the simulation window with "Live" on, its worker thread and the view. The pause after an edit
// is set to 0, so what is timed is the work behind the picture, not the wait for the next edit.

#include "design/designfile.h"
#include "design/designnormalise.h"
#include "design/examples.h"
#include "shell/appcontext.h"
#include "shell/main_f.h"
#include "simulation/simulation_f.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The program with its windows, started once for every benchmark of the run (by main, after the
// application object).
struct Program
{
    Program()
    {
        wc::AppContext::Places places;
        places.settingsFolder = folder.filePath(QStringLiteral("config"));
        places.dataSources = {QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)};
        context = std::make_unique<wc::AppContext>(places);
        context->CreateWindows();
        main = context->Main();
        form = context->Windows().simulation;
        main->resize(1400, 900);
        main->show();
        form->SubWindow()->showNormal();
        form->SetLive(true);
        form->SetLivePause(0);
    }

    QTemporaryDir folder;
    std::unique_ptr<wc::AppContext> context;
    wc::TMain *main = nullptr;
    wc::TSimulationForm *form = nullptr;
};

Program *g_program = nullptr;

void UseSizedDesign(wc::TMain &main, int32_t bars, int32_t needles, int32_t courses)
{
    wc::ExampleDesign made = wc::MakeSizedDesign(bars, needles, courses);
    wc::DesignData design;
    design.Reset(wc::MachineDefaults {});
    design.mainData = made.mainData;
    design.document = std::move(made.document);
    design.guideBars = made.guideBars;
    design.simulation = made.settings;
    wc::NormaliseDesign(design);
    main.ReplaceDesign(std::move(design));
}

// Runs the event loop until the live run started after `started` runs has ended and its picture is
// shown; false when none came within the time.
bool WaitForLivePicture(Program &p, int started, qint64 pictureBefore)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (p.form->LiveRunsStarted() > started && !p.form->LiveRunning()
            && p.main->Design().picture.cacheKey() != pictureBefore)
            return true;
    }
    return false;
}

void EditToPicture(benchmark::State &state, int32_t bars, int32_t needles, int32_t courses)
{
    Program &p = *g_program;
    // The benchmark library calls this more than once: the design is put in place the first time.
    const wc::TexLayer &document = p.main->Document();
    if (document.completeNeedles != needles || p.main->Data().courses != courses || p.main->Data().bars != bars) {
        UseSizedDesign(*p.main, bars, needles, courses);
        p.main->DesignEdited();
    }
    if (p.main->Design().picture.isNull() && !WaitForLivePicture(p, 0, 0)) {
        const std::string why = "the live simulation showed no picture (status: \""
            + p.form->StatusLine().toStdString() + "\", live " + std::to_string(p.form->Live()) + ", runs "
            + std::to_string(p.form->LiveRunsStarted()) + ", running " + std::to_string(p.form->LiveRunning())
            + ", picture " + std::to_string(p.main->Design().picture.cacheKey()) + ")";
        state.SkipWithError(why.c_str());
        return;
    }
    static const int32_t from = p.main->Document().bars[0].chain[0].from;
    static int32_t edits = 0;
    for (auto _ : state) {
        const int started = p.form->LiveRunsStarted();
        const qint64 picture = p.main->Design().picture.cacheKey();
        // Two lappings in turn, so that every edit changes the design.
        p.main->Document().bars[0].chain[0].from = from + (++edits % 2);
        p.main->DesignEdited();
        if (!WaitForLivePicture(p, started, picture)) {
            state.SkipWithError("an edit gave no new picture");
            return;
        }
    }
    const QImage &shown = p.main->Design().picture;
    state.counters["picture_pixels"] = double(shown.width()) * shown.height();
}

// 2-bar locknit, 12 complete needles, 16 courses, zoom 4: the typical design.
void BM_LiveEditTypical(benchmark::State &state)
{
    EditToPicture(state, 2, 12, 16);
}
BENCHMARK(BM_LiveEditTypical)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own settings and data folder live in a temporary folder, not the user's.
    QTemporaryDir home;
    qputenv("HOME", home.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toUtf8());
    qunsetenv("WARPCRAFT_DATA_SOURCE");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        Program program;
        g_program = &program;
        benchmark::RunSpecifiedBenchmarks();
        g_program = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
