#pragma once

#include "document/texlayer.h"
#include "shell/memorylimit.h"
#include "simulation/progress.h"
#include "simulation/tricot.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

namespace wc {

class Random;
struct GuideBarData;
struct SimulationSettings;

// The steps of a simulation run; the values are the entries of the "Simulation" language section
// that caption the progress window during the step.
enum class SimulationStep : int32_t {
    Build = 12,
    Relax = 13,
    Draw = 14,
    Finishing = 15,
    Spandex = 17,
    Brightness = 19
};

enum class SimulationStatus : int32_t {
    Ok,
    Cancelled, // the progress receiver asked to stop
    EmptyRepeat, // the design has no wale or no course to simulate
    PictureFailed, // the picture, or the work behind it, needs more memory than there is: message 68
    NoMachine, // the gauge or the machine width is not above 0 (or not a number)
    NoFabric, // the finished wales per inch or courses per centimetre are not above 0 (or not a number)
    NoZoom, // the zoom is below 1
    PictureEmpty, // a repeat is less than one pixel wide or high: the picture would be empty
    TooWide, // a course's overlaps attach more loops than the simulation can relax (fault names it)
    TooMuchDrawing, // the strokes would cover the tile so many times over that drawing takes minutes (fault:
                    // the heaviest bar and course, and how many times the tile is covered)
};

// Where the finishing of the design takes part in a run.
struct SimulationHooks
{
    // Before the relaxation: cuts the underlaps the finishing shears off.
    std::function<void(Tricot &grid)> cutLinks;
    // After the drawing and shading: re-textures the picture (tile size given). False when cancelled.
    std::function<bool(QImage &picture, int32_t tileWidth, int32_t tileHeight, Random &random,
                       const ProgressFn &progress)>
        retexture;
};

// The progress window of a run: a caption per step, then the step's percentages. Returning false
// from progress cancels the run.
struct SimulationCallbacks
{
    std::function<void(SimulationStep)> stepStarted;
    ProgressFn progress;
};

struct SimulationRun
{
    SimulationStatus status = SimulationStatus::Ok;
    QImage picture; // 24-bit blue-green-red, horizontalRepeats x verticalRepeats tiles
    int32_t wales = 0;
    int32_t courses = 0;
    int32_t tileWidth = 0; // trunc(wales x pw)
    int32_t tileHeight = 0; // trunc(courses x pc)
    BarCourse fault; // TooWide: loops per guide; TooMuchDrawing: times the strokes cover the tile
    int64_t memoryNeeded = 0; // bytes the run was estimated to need
};

// Largest picture a run makes, in bytes (the eight tiles of the randomness count as well).
inline constexpr int64_t kMaxSimulationPictureBytes = int64_t(512) << 20;

// Limits on the work of one run, whatever the machine. A design stays within them unless its overlaps
// or lapping movements reach far beyond its repeat: more than a mean of kMaxRecordsPerNode records per
// loop position (and more than kRecordsAlwaysAllowed in all), or strokes that cover the repeat tile
// more than kMaxDrawingCover times over (and visit more than kDrawingAlwaysAllowed pixels). Seven bars
// of plain lapping cover the tile about 110 times, with thick yarns about 250.
inline constexpr int64_t kMaxRecordsPerNode = 64;
inline constexpr int64_t kRecordsAlwaysAllowed = int64_t(4) << 20;
inline constexpr int64_t kMaxDrawingCover = 384;
inline constexpr int64_t kDrawingAlwaysAllowed = int64_t(256) << 20;
// Memory kept free for what a run does not count: threads, the system's allocator, the windows.
inline constexpr int64_t kMemoryReserve = int64_t(64) << 20;
// Runs needing no more than this beyond the reserve fit on any machine the program runs on: the
// machine's figures (read from the system, which costs as much as setting up a small run) are asked
// only about larger ones, or when a probe is given.
inline constexpr int64_t kAlwaysFits = int64_t(16) << 20;
inline bool MayNotFit(int64_t bytesNeeded, const MemoryProbe &probe)
{
    return probe || bytesNeeded > kMemoryReserve + kAlwaysFits;
}

// What a run will make and need, worked out from the design before anything large is allocated.
struct SimulationPlan
{
    SimulationStatus status = SimulationStatus::Ok;
    int32_t wales = 0;
    int32_t courses = 0;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    QSize pictureSize; // tile x horizontal repeats, tile x vertical repeats
    BuildCensus census;
    BarCourse fault;
    int64_t memoryNeeded = 0; // bytes
    int32_t tilesDrawn = 1; // 8 with randomness when a yarn is drawn with its image, else 1
};

// Checks the settings and the design and estimates the memory of the run: the loop grid with its
// records, the relaxation, the strokes, the picture and its tiles. A plan whose status is not Ok names
// the fault; PictureFailed when the memory needed is beyond what `memory` says is free.
SimulationPlan PlanSimulation(const TexLayer &document, const MainData &mainData,
                              const SimulationSettings &settings, const MemoryProbe &memory = {});

// Seconds a run of the plan is expected to take on an ordinary machine of two cores: the records the
// build, the relaxation and the strokes go through and the pixels of the tiles drawn, by rates measured
// on the benchmark designs. An estimate to decide whether a run can follow every edit, not a promise.
double EstimateSimulationSeconds(const SimulationPlan &plan, const SimulationSettings &settings);

// Wales of the simulated repeat: the complete-needle count of the threading in "Optimization" mode,
// the typed count in "Manual" mode. Nothing when the threading's count is out of bound.
std::optional<int32_t> SimulationWales(const TexLayer &document);

// Runs the whole simulation of the design with settings whose pixel sizes and repeat counts are
// already applied (SimulationSettings::ApplyMachine, UpdatePixelSizes, repeats): plans it (and stops
// there when the plan is not Ok), builds the loop grid, relaxes it, draws the fabric and applies the
// shading effects and the finishing. The same random generator state gives the same picture. An
// allocation that fails anywhere in the run ends it with PictureFailed; nothing escapes.
SimulationRun RunSimulation(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                            const SimulationSettings &settings, Random &random,
                            const SimulationCallbacks &callbacks = {}, const SimulationHooks &hooks = {},
                            const MemoryProbe &memory = {});

// Stores the yarn-design diameter the drawing uses (recomputed from count, unit and dots per inch)
// into every yarn drawn with its image.
void StoreImageYarnDiameters(std::vector<Yarn> &yarns);

} // namespace wc
