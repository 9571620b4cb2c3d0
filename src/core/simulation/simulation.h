#pragma once

#include "document/texlayer.h"
#include "simulation/progress.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

namespace wc {

class Random;
class Tricot;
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
    PictureFailed, // the picture (or the grid behind it) cannot be made this large: message 68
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
};

// Largest picture a run makes, in bytes (the eight tiles of the randomness count as well).
inline constexpr int64_t kMaxSimulationPictureBytes = int64_t(512) << 20;

// Wales of the simulated repeat: the complete-needle count of the threading in "Optimization" mode,
// the typed count in "Manual" mode. Nothing when the threading's count is out of bound.
std::optional<int32_t> SimulationWales(const TexLayer &document);

// Runs the whole simulation of the design with settings whose pixel sizes and repeat counts are
// already applied (SimulationSettings::ApplyMachine, UpdatePixelSizes, repeats): builds the loop grid,
// relaxes it, draws the fabric and applies the shading effects and the finishing. The same random
// generator state gives the same picture.
SimulationRun RunSimulation(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                            const SimulationSettings &settings, Random &random,
                            const SimulationCallbacks &callbacks = {}, const SimulationHooks &hooks = {});

} // namespace wc
