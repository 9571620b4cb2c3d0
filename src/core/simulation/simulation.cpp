#include "simulation/simulation.h"

#include "lapping/guidebar.h"
#include "shell/random.h"
#include "simulation/simulationsettings.h"
#include "simulation/tricot.h"
#include "simulation/yarnmap.h"

#include <cmath>

namespace wc {

std::optional<int32_t> SimulationWales(const TexLayer &document)
{
    if (document.completeNeedlesAuto == 1)
        return document.AutomaticCompleteNeedles();
    return document.completeNeedles;
}

namespace {

int32_t TileSize(int32_t count, double pixels)
{
    const double size = std::trunc(count * pixels);
    return size >= 1 && size <= 1e9 ? static_cast<int32_t>(size) : 0;
}

} // namespace

SimulationRun RunSimulation(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                            const SimulationSettings &settings, Random &random,
                            const SimulationCallbacks &callbacks, const SimulationHooks &hooks)
{
    SimulationRun run;
    const std::optional<int32_t> wales = SimulationWales(document);
    if (!wales) {
        run.status = SimulationStatus::PictureFailed;
        return run;
    }
    run.wales = *wales;
    run.courses = mainData.courses;
    if (run.wales <= 0 || run.courses <= 0) {
        run.status = SimulationStatus::EmptyRepeat;
        return run;
    }

    // The picture first: a design too large for it stops the run before any computation.
    run.tileWidth = TileSize(run.wales, settings.pw);
    run.tileHeight = TileSize(run.courses, settings.pc);
    const int64_t tileBytes = int64_t(run.tileWidth) * run.tileHeight * 3;
    const int64_t repeats
        = int64_t(std::max(settings.horizontalRepeats, 1)) * std::max(settings.verticalRepeats, 1);
    if (run.tileWidth < 1 || run.tileHeight < 1 || !Tricot::ValidSize(run.wales, run.courses)
        || tileBytes > kMaxSimulationPictureBytes || repeats > kMaxSimulationPictureBytes / tileBytes
        || (settings.randomness && tileBytes * 8 > kMaxSimulationPictureBytes)) {
        run.status = SimulationStatus::PictureFailed;
        return run;
    }
    run.picture = QImage(run.tileWidth * std::max(settings.horizontalRepeats, 1),
                         run.tileHeight * std::max(settings.verticalRepeats, 1), QImage::Format_BGR888);
    if (run.picture.isNull()) {
        run.status = SimulationStatus::PictureFailed;
        return run;
    }

    auto step = [&](SimulationStep s) {
        if (callbacks.stepStarted)
            callbacks.stepStarted(s);
    };
    auto cancelled = [&run] {
        run.status = SimulationStatus::Cancelled;
        run.picture = QImage();
        return run;
    };

    Tricot grid(run.wales, run.courses, settings.pw, settings.pc);
    Yarnmap yarnmap(run.tileWidth, run.tileHeight, settings.fuzz, settings.zoom, settings.backView != 0,
                    settings.colourOnColour != 0, settings.background);

    step(SimulationStep::Build);
    if (!grid.Build(document, guideBars.brightnessByRunIn, callbacks.progress))
        return cancelled();
    if (hooks.cutLinks)
        hooks.cutLinks(grid);

    step(SimulationStep::Relax);
    if (!grid.Relax(settings.optimise != 0, settings.effect != static_cast<int32_t>(SpandexEffect::None),
                    callbacks.progress, guideBars.noTension))
        return cancelled();
    yarnmap.TakeGrid(grid, document.yarns, random);

    step(SimulationStep::Draw);
    if (!yarnmap.Draw(run.picture, settings.randomness != 0, random, callbacks.progress))
        return cancelled();

    step(SimulationStep::Spandex);
    if (!yarnmap.ApplySpandex(run.picture, settings.effect, settings.invert != 0, settings.intensity, random,
                              callbacks.progress))
        return cancelled();

    step(SimulationStep::Brightness);
    if (!yarnmap.ApplyRunInBrightness(run.picture, guideBars.brightnessByRunIn, random, callbacks.progress))
        return cancelled();

    step(SimulationStep::Finishing);
    if (hooks.retexture && !hooks.retexture(run.picture, run.tileWidth, run.tileHeight, random, callbacks.progress))
        return cancelled();
    return run;
}

} // namespace wc
