// Speed of the simulation window's view: painting the visible part of a 10000 x 10000 simulated picture
// into a window-sized screen buffer (milliseconds per paint, screen pixels per second), at the top left
// and scrolled to the far corner; and the re-texture of the finishing on a large repeat.

#include "production/treatment.h"
#include "shell/random.h"
#include "design/examples.h"
#include "simulation/pictureview.h"
#include "simulation/simulation.h"
#include "simulation/simulationsettings.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QImage &HugePicture()
{
    static const QImage picture = [] {
        QImage image(10000, 10000, QImage::Format_BGR888);
        for (int y = 0; y < image.height(); ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < image.width() * 3; ++x)
                row[x] = static_cast<uchar>(x ^ y);
        }
        return image;
    }();
    return picture;
}

void PaintView(benchmark::State &state, QPoint offset)
{
    const QImage &picture = HugePicture();
    const QSize view(1600, 900);
    // What a window's backing store is on the desktop.
    QImage screen(view, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        wc::PaintVisiblePart(painter, picture, offset, view);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["screen_pixels/s"]
        = benchmark::Counter(double(view.width()) * view.height(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ViewPaintTopLeft(benchmark::State &state)
{
    PaintView(state, QPoint(0, 0));
}
BENCHMARK(BM_ViewPaintTopLeft)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewPaintScrolledToCorner(benchmark::State &state)
{
    PaintView(state, QPoint(10000 - 1600, 10000 - 900));
}
BENCHMARK(BM_ViewPaintScrolledToCorner)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sheared 3-bar design of 240 needles x 480 courses at zoom 4: the whole run with its finishing.
void BM_SimulateShearedLarge(benchmark::State &state)
{
    const wc::ExampleDesign design = wc::MakeSizedDesign(3, 240, 480);
    wc::SimulationSettings settings;
    settings.UpdatePixelSizes();
    wc::TTreatment treatment;
    treatment.method = static_cast<int32_t>(wc::TreatmentMethod::Shearing);
    treatment.FitTo(480);
    for (size_t c = 0; c < treatment.courseMarks.size(); c += 2)
        treatment.courseMarks[c].fill(true);
    int64_t pixels = 0;
    for (auto _ : state) {
        wc::Random random(1);
        const wc::SimulationRun run = wc::RunSimulation(design.document, design.mainData, design.guideBars,
                                                        settings, random, {}, wc::TreatmentHooks(treatment, false));
        if (run.status != wc::SimulationStatus::Ok)
            state.SkipWithError("simulation failed");
        pixels = int64_t(run.tileWidth) * run.tileHeight;
    }
    state.counters["tile_pixels/s"]
        = benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SimulateShearedLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
