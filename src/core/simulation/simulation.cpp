#include "simulation/simulation.h"

#include "lapping/guidebar.h"
#include "shell/random.h"
#include "simulation/simulationsettings.h"
#include "simulation/tricot.h"
#include "simulation/yarnmap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace wc {

std::optional<int32_t> SimulationWales(const TexLayer &document)
{
    if (document.completeNeedlesAuto == 1)
        return document.AutomaticCompleteNeedles();
    return document.completeNeedles;
}

void StoreImageYarnDiameters(std::vector<Yarn> &yarns)
{
    for (Yarn &yarn : yarns)
        if (DrawsWithImage(yarn))
            yarn.designDiameter = ImageYarnDesignDiameter(yarn);
}

namespace {

int32_t TileSize(int32_t count, double pixels)
{
    const double size = std::trunc(count * pixels);
    return size >= 1 && size <= 1e9 ? static_cast<int32_t>(size) : 0;
}

bool Positive(double v)
{
    return std::isfinite(v) && v > 0;
}

// The settings and machine basics a picture can be made from; Ok or the first fault.
SimulationStatus CheckSettings(const MainData &mainData, const SimulationSettings &settings)
{
    if (mainData.gauge <= 0 || !Positive(mainData.width))
        return SimulationStatus::NoMachine;
    if (!Positive(settings.wpi) || !Positive(settings.cpc))
        return SimulationStatus::NoFabric;
    if (settings.zoom < 1)
        return SimulationStatus::NoZoom;
    if (!Positive(settings.pw) || !Positive(settings.pc))
        return SimulationStatus::NoFabric;
    return SimulationStatus::Ok;
}

int64_t ImageBytes(int64_t width, int64_t height)
{
    return ((width * 3 + 3) / 4 * 4) * height; // rows of whole 32-bit words
}

// Memory of the run beyond the grid: strokes, the picture, the tiles drawn apart from it (the eight
// tiles of randomness with an image yarn; a single tile is drawn into the picture itself) and the copy
// of a tile the shading effects and the finishing work on, with their cells.
int64_t DrawingBytes(const SimulationPlan &plan)
{
    const int64_t tile = ImageBytes(plan.tileWidth, plan.tileHeight);
    const int64_t nodes = int64_t(plan.wales) * plan.courses;
    return Yarnmap::StrokeBytes(plan.census) + ImageBytes(plan.pictureSize.width(), plan.pictureSize.height())
        + tile * (plan.tilesDrawn > 1 ? plan.tilesDrawn : 0) + tile + nodes * 128;
}

} // namespace

SimulationPlan PlanSimulation(const TexLayer &document, const MainData &mainData,
                              const SimulationSettings &settings, const MemoryProbe &memory)
{
    SimulationPlan plan;
    const std::optional<int32_t> wales = SimulationWales(document);
    if (!wales) {
        plan.status = SimulationStatus::PictureFailed;
        return plan;
    }
    plan.wales = *wales;
    plan.courses = mainData.courses;
    if (plan.wales <= 0 || plan.courses <= 0) {
        plan.status = SimulationStatus::EmptyRepeat;
        return plan;
    }
    plan.status = CheckSettings(mainData, settings);
    if (plan.status != SimulationStatus::Ok)
        return plan;

    // The picture first: a design too large for it stops the run before any computation.
    if (std::trunc(plan.wales * settings.pw) < 1 || std::trunc(plan.courses * settings.pc) < 1) {
        plan.status = SimulationStatus::PictureEmpty;
        return plan;
    }
    plan.tileWidth = TileSize(plan.wales, settings.pw);
    plan.tileHeight = TileSize(plan.courses, settings.pc);
    const int64_t tileBytes = int64_t(plan.tileWidth) * plan.tileHeight * 3;
    const int32_t across = std::max(settings.horizontalRepeats, 1);
    const int32_t down = std::max(settings.verticalRepeats, 1);
    const int64_t repeats = int64_t(across) * down;
    // With randomness the eight tiles differ only where a yarn is drawn with its image; without such
    // a yarn one tile, drawn into the picture, serves every cell.
    const bool textured = std::any_of(document.yarns.begin(), document.yarns.end(),
                                      [](const Yarn &yarn) { return DrawsWithImage(yarn); });
    plan.tilesDrawn = settings.randomness && textured ? 8 : 1;
    if (plan.tileWidth < 1 || plan.tileHeight < 1 || !Tricot::ValidSize(plan.wales, plan.courses)
        || tileBytes > kMaxSimulationPictureBytes || repeats > kMaxSimulationPictureBytes / tileBytes
        || tileBytes * plan.tilesDrawn > kMaxSimulationPictureBytes || int64_t(plan.tileWidth) * across > INT32_MAX
        || int64_t(plan.tileHeight) * down > INT32_MAX) {
        plan.status = SimulationStatus::PictureFailed;
        return plan;
    }
    plan.pictureSize = QSize(plan.tileWidth * across, plan.tileHeight * down);

    // What the lapping attaches to the grid: overlaps far wider than the repeat would keep the
    // relaxation busy for minutes.
    plan.census = CountBuild(document, plan.wales, plan.courses);
    const int64_t nodes = int64_t(plan.wales) * plan.courses;
    if (plan.census.Records() > kRecordsAlwaysAllowed && plan.census.Records() > kMaxRecordsPerNode * nodes) {
        plan.status = SimulationStatus::TooWide;
        plan.fault = plan.census.widest;
        return plan;
    }

    plan.memoryNeeded = Tricot::MemoryBytes(plan.wales, plan.courses, plan.census, settings.optimise != 0)
        + DrawingBytes(plan) + kMemoryReserve;
    if (MayNotFit(plan.memoryNeeded, memory) && plan.memoryNeeded > MemoryRoom(memory))
        plan.status = SimulationStatus::PictureFailed;
    return plan;
}

double EstimateSimulationSeconds(const SimulationPlan &plan, const SimulationSettings & /*settings*/)
{
    // Rates of the benchmark designs (Release build, two cores, wall time): setting up a run; the
    // build, the relaxation and the strokes per record; the drawing per pixel of a tile drawn (on both
    // cores); the copies, shading, finishing and fresh memory per picture pixel. The 3-bar design of
    // 240 x 480 at zoom 4 comes to about 1.3 s, the 2-bar design of 12 x 16 to about 3 ms.
    constexpr double kSecondsPerRun = 1.0e-3;
    constexpr double kSecondsPerRecord = 7.0e-7;
    constexpr double kSecondsPerTilePixel = 5.5e-8;
    constexpr double kSecondsPerPicturePixel = 5.0e-9;
    if (plan.status != SimulationStatus::Ok)
        return 0;
    const double tiles = plan.tilesDrawn;
    const double tilePixels = double(plan.tileWidth) * plan.tileHeight;
    const double picturePixels = double(plan.pictureSize.width()) * plan.pictureSize.height();
    return kSecondsPerRun + kSecondsPerRecord * double(plan.census.Records())
        + kSecondsPerTilePixel * tilePixels * tiles + kSecondsPerPicturePixel * picturePixels;
}

namespace {

// Working memory beyond which a finished run hands what it freed back to the system at once.
constexpr int64_t kReturnMemoryAbove = int64_t(32) << 20;

// More than the drawing of `strokes` strokes can visit (see Yarnmap::DrawingWork): each stroke taken as
// long as the farthest segment the lapping has, as wide as the widest yarn, in as many periodic copies
// as a stroke that long can have.
double DrawingBound(const SimulationPlan &plan, const SimulationSettings &settings, const std::vector<Yarn> &yarns,
                    int64_t strokes)
{
    double width = 1;
    for (const Yarn &yarn : yarns)
        width = std::max(width, YarnStrokeWidth(yarn, settings.zoom));
    const double scatter = 2 * std::clamp(settings.fuzz, 0, 99) * settings.zoom * 12.3 * 0.01;
    const double longest = (plan.census.reachAcross + 2) * settings.pw + (plan.census.reachUp + 2) * settings.pc
        + 4 * width + 2 * scatter;
    const double copies = (std::ceil(longest / plan.tileWidth) + 2) * (std::ceil(longest / plan.tileHeight) + 2);
    const double bound = double(strokes) * ((longest + width + 2) * (width + 3) + copies * 16);
    return std::isfinite(bound) ? bound : std::numeric_limits<double>::max();
}

SimulationRun Run(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                  const SimulationSettings &settings, Random &random, const SimulationCallbacks &callbacks,
                  const SimulationHooks &hooks, const MemoryProbe &memory)
{
    SimulationRun run;
    const SimulationPlan plan = PlanSimulation(document, mainData, settings, memory);
    run.status = plan.status;
    run.wales = plan.wales;
    run.courses = plan.courses;
    run.tileWidth = plan.tileWidth;
    run.tileHeight = plan.tileHeight;
    run.fault = plan.fault;
    run.memoryNeeded = plan.memoryNeeded;
    if (run.status != SimulationStatus::Ok)
        return run;
    run.picture = QImage(plan.pictureSize, QImage::Format_BGR888);
    if (run.picture.isNull()) {
        run.status = SimulationStatus::PictureFailed;
        return run;
    }

    auto step = [&](SimulationStep s) {
        if (callbacks.stepStarted)
            callbacks.stepStarted(s);
    };
    auto stopped = [&run](SimulationStatus status) {
        run.status = status;
        run.picture = QImage();
        return run;
    };

    Tricot grid(run.wales, run.courses, settings.pw, settings.pc);
    Yarnmap yarnmap(run.tileWidth, run.tileHeight, settings.fuzz, settings.zoom, settings.backView != 0,
                    settings.colourOnColour != 0, settings.background);

    step(SimulationStep::Build);
    if (!grid.Build(document, guideBars.brightnessByRunIn, callbacks.progress))
        return stopped(SimulationStatus::Cancelled);
    if (hooks.cutLinks)
        hooks.cutLinks(grid);

    step(SimulationStep::Relax);
    if (!grid.Relax(settings.optimise != 0, settings.effect != static_cast<int32_t>(SpandexEffect::None),
                    callbacks.progress, guideBars.noTension))
        return stopped(SimulationStatus::Cancelled);
    yarnmap.TakeGrid(grid, document.yarns, random);

    // Lapping that reaches far beyond the repeat, or piles loop upon loop, draws yarn over the tile
    // thousands of times. The strokes are measured one by one only when a bound from the lapping's reach
    // does not already show that the drawing stays within the limits.
    const int64_t tiles = plan.tilesDrawn;
    const double tilePixels = double(run.tileWidth) * run.tileHeight;
    const double allowed = std::max(double(kDrawingAlwaysAllowed) / tiles, double(kMaxDrawingCover) * tilePixels);
    if (DrawingBound(plan, settings, document.yarns, yarnmap.StrokeTotal()) > allowed) {
        const Yarnmap::Work work = yarnmap.DrawingWork();
        if (double(work.total) > allowed) {
            run.fault = BarCourse {work.heaviest.bar, work.heaviest.course,
                                   static_cast<int64_t>(double(work.total) / tilePixels)};
            return stopped(SimulationStatus::TooMuchDrawing);
        }
    }

    step(SimulationStep::Draw);
    if (!yarnmap.Draw(run.picture, settings.randomness != 0, random, callbacks.progress))
        return stopped(SimulationStatus::Cancelled);
    yarnmap.ReleaseStrokes(); // the shading and the finishing work on the picture and the grid

    step(SimulationStep::Spandex);
    if (!yarnmap.ApplySpandex(run.picture, settings.effect, settings.invert != 0, settings.intensity, random,
                              callbacks.progress))
        return stopped(SimulationStatus::Cancelled);

    step(SimulationStep::Brightness);
    if (!yarnmap.ApplyRunInBrightness(run.picture, guideBars.brightnessByRunIn, random, callbacks.progress))
        return stopped(SimulationStatus::Cancelled);

    step(SimulationStep::Finishing);
    if (hooks.retexture && !hooks.retexture(run.picture, run.tileWidth, run.tileHeight, random, callbacks.progress))
        return stopped(SimulationStatus::Cancelled);
    return run;
}

} // namespace

SimulationRun RunSimulation(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                            const SimulationSettings &settings, Random &random,
                            const SimulationCallbacks &callbacks, const SimulationHooks &hooks,
                            const MemoryProbe &memory)
{
    try {
        SimulationRun run = Run(document, mainData, guideBars, settings, random, callbacks, hooks, memory);
        // The grid, the strokes and the tiles are gone: only the picture stays with the caller. The
        // system gets large working memory back at once; a small run's few megabytes are left to be
        // used again by the next run (handing them back costs the live simulation more than they are
        // worth).
        if (run.memoryNeeded - kMemoryReserve >= kReturnMemoryAbove)
            ReturnFreedMemory();
        return run;
    } catch (const std::bad_alloc &) {
        // Everything the run allocated has been freed on the way out: the caller is left as it was.
        SimulationRun failed;
        failed.status = SimulationStatus::PictureFailed;
        failed.wales = SimulationWales(document).value_or(0);
        failed.courses = mainData.courses;
        return failed;
    }
}

} // namespace wc
