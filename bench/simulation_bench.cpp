// Speed of the fabric simulation: the whole run on a typical and on a large design (with and without
// randomness, and its memory: the peak of the process, what a finished run keeps beyond its picture),
// the relaxation alone (node visits per second) and the renderer alone (picture pixels per second).

#include "design/examples.h"
#include "shell/random.h"
#include "simulation/simulation.h"
#include "simulation/tricot.h"
#include "simulation/yarnmap.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace {

// The settings record's defaults: 28 wales per inch, 20 courses per centimetre, zoom 4.
wc::SimulationSettings Zoom4()
{
    wc::SimulationSettings s;
    s.SetZoom(4);
    s.UpdatePixelSizes();
    return s;
}

// The largest memory the process has held so far (a figure for the whole program: run one benchmark
// per process, with --benchmark_filter, to read it for that benchmark alone).
double PeakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The memory the process holds now.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Simulate(benchmark::State &state, int32_t bars, int32_t needles, int32_t courses,
              const wc::SimulationSettings &settings)
{
    const wc::ExampleDesign design = wc::MakeSizedDesign(bars, needles, courses);
    int64_t pixels = 0;
    double kept = 0;
    for (auto _ : state) {
        wc::Random random(1);
        const double before = ResidentMegabytes();
        const wc::SimulationRun run
            = wc::RunSimulation(design.document, design.mainData, design.guideBars, settings, random);
        if (run.status != wc::SimulationStatus::Ok)
            state.SkipWithError("simulation failed");
        pixels = int64_t(run.picture.width()) * run.picture.height();
        // What the finished run leaves the process holding beyond its picture.
        kept = ResidentMegabytes() - before - double(run.picture.sizeInBytes()) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(run.picture.constBits());
    }
    state.counters["pixels"] = double(pixels);
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["kept_MB"] = kept;
    // What the simulation window expects the run to take, to compare with the time measured.
    state.counters["estimate_s"]
        = wc::EstimateSimulationSeconds(wc::PlanSimulation(design.document, design.mainData, settings), settings);
}

void Simulate(benchmark::State &state, int32_t bars, int32_t needles, int32_t courses)
{
    Simulate(state, bars, needles, courses, Zoom4());
}

// 2-bar locknit, 12 complete needles, 16 courses, one tile.
void BM_SimulateTypical(benchmark::State &state)
{
    Simulate(state, 2, 12, 16);
}
BENCHMARK(BM_SimulateTypical)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// 3 bars, 240 complete needles, 480 courses, one tile.
void BM_SimulateLarge(benchmark::State &state)
{
    Simulate(state, 3, 240, 480);
}
BENCHMARK(BM_SimulateLarge)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

// The same with randomness: eight tiles, one picked at random for every cell of a 2 x 2 picture.
void BM_SimulateLargeRandom(benchmark::State &state)
{
    wc::SimulationSettings settings = Zoom4();
    settings.randomness = 1;
    settings.horizontalRepeats = settings.verticalRepeats = 2;
    Simulate(state, 3, 240, 480, settings);
}
BENCHMARK(BM_SimulateLargeRandom)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The large design seen from the back at a high zoom (argument: the zoom). At zoom 16 its tile alone
// (14281 x 15744 pixels, 674 MB) is beyond the largest picture a run makes: the run is refused before
// it allocates anything, and the benchmark says so.
void BM_SimulateLargeBackZoomed(benchmark::State &state)
{
    wc::SimulationSettings settings;
    settings.SetZoom(static_cast<int32_t>(state.range(0)));
    settings.UpdatePixelSizes();
    settings.backView = 1;
    const wc::ExampleDesign design = wc::MakeSizedDesign(3, 240, 480);
    for (auto _ : state) {
        wc::Random random(1);
        const double before = ResidentMegabytes();
        const wc::SimulationRun run
            = wc::RunSimulation(design.document, design.mainData, design.guideBars, settings, random);
        state.counters["refused"] = run.status == wc::SimulationStatus::Ok ? 0 : 1;
        state.counters["picture_MB"] = double(run.picture.sizeInBytes()) / (1024.0 * 1024.0);
        state.counters["kept_MB"]
            = ResidentMegabytes() - before - double(run.picture.sizeInBytes()) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(run.picture.constBits());
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SimulateLargeBackZoomed)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

wc::Tricot BuiltGrid(const wc::ExampleDesign &design, const wc::SimulationSettings &settings)
{
    wc::Tricot grid(design.document.completeNeedles, design.mainData.courses, settings.pw, settings.pc);
    grid.Build(design.document, design.guideBars.brightnessByRunIn);
    return grid;
}

// The relaxation of the 3-bar design on a grid of needles x courses (the build not counted).
void Relax(benchmark::State &state, int32_t needles, int32_t courses, bool relaxY)
{
    const wc::ExampleDesign design = wc::MakeSizedDesign(3, needles, courses);
    const wc::SimulationSettings settings = Zoom4();
    int64_t visits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wc::Tricot grid = BuiltGrid(design, settings);
        state.ResumeTiming();
        grid.Relax(true, relaxY, {}, design.guideBars.noTension);
        visits = grid.RelaxVisits();
        benchmark::DoNotOptimize(grid.nodes.data());
    }
    state.counters["node_visits/s"]
        = benchmark::Counter(double(visits), benchmark::Counter::kIsIterationInvariantRate);
}

// The large grid, x only (argument 0) or x and y (1).
void BM_RelaxLarge(benchmark::State &state)
{
    Relax(state, 240, 480, state.range(0) != 0);
}
BENCHMARK(BM_RelaxLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Grids of other sizes (needles, courses), x only: the smaller ones keep their forces in the cache.
void BM_RelaxSized(benchmark::State &state)
{
    Relax(state, int32_t(state.range(0)), int32_t(state.range(1)), false);
}
BENCHMARK(BM_RelaxSized)
    ->Args({24, 48})
    ->Args({60, 120})
    ->Args({240, 480})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_BuildLarge(benchmark::State &state)
{
    const wc::ExampleDesign design = wc::MakeSizedDesign(3, 240, 480);
    const wc::SimulationSettings settings = Zoom4();
    for (auto _ : state) {
        wc::Tricot grid = BuiltGrid(design, settings);
        benchmark::DoNotOptimize(grid.nodes.data());
    }
}
BENCHMARK(BM_BuildLarge)->Unit(benchmark::kMillisecond);

// Turning the relaxed grid into strokes (scatter, leg vectors, loops and segments).
void BM_StrokesLarge(benchmark::State &state)
{
    const wc::ExampleDesign design = wc::MakeSizedDesign(3, 240, 480);
    const wc::SimulationSettings settings = Zoom4();
    wc::Tricot relaxed = BuiltGrid(design, settings);
    relaxed.Relax(true, false, {}, design.guideBars.noTension);
    int64_t strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wc::Tricot grid = relaxed;
        state.ResumeTiming();
        wc::Random random(1);
        wc::Yarnmap map(int32_t(240 * settings.pw), int32_t(480 * settings.pc), settings.fuzz, settings.zoom, false,
                        false, settings.background);
        map.TakeGrid(grid, design.document.yarns, random);
        strokes = map.StrokeTotal();
    }
    state.counters["strokes/s"]
        = benchmark::Counter(double(strokes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StrokesLarge)->Unit(benchmark::kMillisecond);

// Strokes and drawing of one tile (or of the eight random tiles) of the large design.
void BM_DrawLarge(benchmark::State &state)
{
    const wc::ExampleDesign design = wc::MakeSizedDesign(3, 240, 480);
    const wc::SimulationSettings settings = Zoom4();
    const bool randomness = state.range(0) != 0;
    wc::Tricot relaxed = BuiltGrid(design, settings);
    relaxed.Relax(true, false, {}, design.guideBars.noTension);
    const int32_t tw = int32_t(240 * settings.pw), th = int32_t(480 * settings.pc);
    int64_t strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wc::Tricot grid = relaxed;
        QImage picture(tw, th, QImage::Format_BGR888);
        state.ResumeTiming();
        wc::Random random(1);
        wc::Yarnmap map(tw, th, settings.fuzz, settings.zoom, false, false, settings.background);
        map.TakeGrid(grid, design.document.yarns, random);
        map.Draw(picture, randomness, random);
        strokes = map.StrokeTotal();
        benchmark::DoNotOptimize(picture.constBits());
    }
    const double pixels = double(tw) * th * (randomness ? 8 : 1);
    state.counters["strokes"] = double(strokes);
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
