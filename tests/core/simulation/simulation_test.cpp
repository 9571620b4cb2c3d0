// Whole simulation runs on small designs with a fixed seed.
#include "simulation/simulation.h"

#include "fixtures.h"
#include "shell/random.h"
#include "design/examples.h"
#include "simulation/simulationsettings.h"
#include "simulation/tricot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

using test::Bgr;
using test::PixelAt;

// Sets wpi to 28 and cpc to 20 without reading any design's machine, so across these tests pixel
// sizes vary only with zoom.
SimulationSettings Settings(double zoom = 4)
{
    SimulationSettings s;
    s.wpi = 28;
    s.cpc = 20;
    s.SetZoom(zoom);
    s.UpdatePixelSizes();
    return s;
}

// Used for example designs and able to pass hooks; the SmallDesign overload below passes no
// callbacks, hooks or memory probe.
SimulationRun Simulate(const ExampleDesign &d, const SimulationSettings &s, uint64_t seed = 7,
                       const SimulationHooks &hooks = {})
{
    Random random(seed);
    return RunSimulation(d.document, d.mainData, d.guideBars, s, random, {}, hooks);
}

SimulationRun Simulate(const test::SmallDesign &d, const SimulationSettings &s, uint64_t seed = 7)
{
    Random random(seed);
    return RunSimulation(d.document, d.mainData, d.guideBars, s, random);
}

TEST(Simulation, PictureIsOneRepeatTileOrAWholeNumberOfThem)
{
    const ExampleDesign locknit = *MakeExample("locknit");
    for (const double zoom : {4.0, 1.5, 1.0}) {
        SimulationSettings s = Settings(zoom);
        const SimulationRun run = Simulate(locknit, s);
        ASSERT_EQ(run.status, SimulationStatus::Ok);
        EXPECT_EQ(run.wales, 12);
        EXPECT_EQ(run.courses, 16);
        // The tile is the repeat's 12 wales times pw, truncated toward zero; the height works the
        // same way from 16 courses and pc.
        EXPECT_EQ(run.tileWidth, static_cast<int32_t>(std::trunc(12 * s.pw)));
        EXPECT_EQ(run.tileHeight, static_cast<int32_t>(std::trunc(16 * s.pc)));
        EXPECT_EQ(run.picture.size(), QSize(run.tileWidth, run.tileHeight));
        EXPECT_EQ(run.picture.format(), QImage::Format_BGR888);

        s.horizontalRepeats = 3;
        s.verticalRepeats = 2;
        const SimulationRun tiled = Simulate(locknit, s);
        ASSERT_EQ(tiled.status, SimulationStatus::Ok);
        EXPECT_EQ(tiled.picture.size(), QSize(3 * run.tileWidth, 2 * run.tileHeight));
        // The tile one step right and one step down in the 3 by 2 picture must equal the
        // single-tile run, so repeats are exact copies.
        EXPECT_EQ(tiled.picture.copy(run.tileWidth, run.tileHeight, run.tileWidth, run.tileHeight), run.picture);
    }
}

TEST(Simulation, SameSeedSamePicture)
{
    ExampleDesign design = *MakeExample("imageyarn");
    SimulationSettings s = Settings();
    s.fuzz = 30;
    s.randomness = 1;
    s.horizontalRepeats = 4;
    s.verticalRepeats = 4;
    // Two runs with seed 11 must match byte for byte; seed 12 must differ, which fuzz and
    // randomness make visible.
    const SimulationRun a = Simulate(design, s, 11), b = Simulate(design, s, 11), c = Simulate(design, s, 12);
    ASSERT_EQ(a.status, SimulationStatus::Ok);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_NE(a.picture, c.picture);
}

TEST(Simulation, YarnColoursAppearWhereTheBarsKnit)
{
    // Pillar stitch threaded one in, one out: only wale 0 carries the (red) yarn.
    test::SmallDesign d({{{1, 0}, {0, 1}}}, 4, 2);
    d.Bar(0).threading = {{0, 1, true, false}, {0, 1, false, false}};
    SimulationSettings s = Settings(8);
    s.colourOnColour = 1;
    const SimulationRun run = Simulate(d, s);
    ASSERT_EQ(run.status, SimulationStatus::Ok);
    const Bgr grey {128, 128, 128};
    const int32_t w = run.tileWidth;
    // Wale x lies at column w - 1 - round(x); for example, with w of 40, wale 0 is column 39.
    const auto column = [&](double x) { return w - 1 - static_cast<int32_t>(std::lround(x)); }; // face: mirrored
    int redInWale0 = 0;
    for (int y = 0; y < run.tileHeight; ++y) {
        const Bgr p = PixelAt(run.picture, column(0), y);
        // A pixel counts as red when red exceeds both green and blue by more than 20.
        redInWale0 += p.r > p.g + 20 && p.r > p.b + 20;
        EXPECT_EQ(PixelAt(run.picture, column(s.pw), y), grey) << "row " << y << ": wale 1 has no yarn";
    }
    // More than half the rows of wale 0 must be red, while wale 1 stays the plain grey background
    // on every row.
    EXPECT_GT(redInWale0, run.tileHeight / 2);
}

TEST(Simulation, FaceAndBackDifferByTheMirrorAndTheOrder)
{
    // One yarn of one solid colour: drawing order makes no difference, so the back is the mirrored face.
    ExampleDesign single = *MakeExample("locknit");
    Yarn solid;
    solid.hasImage = 1;
    solid.designDpi = 160;
    solid.designUnit = 0x01; // denier
    solid.count = 10;
    for (int i = 0; i < 100 * 2; ++i)
        solid.image.insert(solid.image.end(), {30, 90, 200});
    single.document.yarns = {solid};
    // Bar 1's threading now points at index 0, the one yarn left.
    single.document.bars[1].threading = {{0, 1, true, false}};
    SimulationSettings s = Settings();
    const SimulationRun face = Simulate(single, s);
    s.backView = 1;
    const SimulationRun back = Simulate(single, s);
    ASSERT_EQ(face.status, SimulationStatus::Ok);
    // A horizontal mirror of the face must reproduce the back exactly.
    EXPECT_EQ(back.picture, face.picture.mirrored(true, false));

    // Two bars of different colours: the order shows.
    const ExampleDesign two = *MakeExample("locknit");
    SimulationSettings s2 = Settings();
    const SimulationRun face2 = Simulate(two, s2);
    s2.backView = 1;
    const SimulationRun back2 = Simulate(two, s2);
    EXPECT_NE(back2.picture, face2.picture.mirrored(true, false));
    // With two colours the back is neither the face nor its mirror, because drawing order changes
    // which yarn lies on top.
    EXPECT_NE(back2.picture, face2.picture);
}

TEST(Simulation, NoRelaxationKeepsTheGridAndChangesThePicture)
{
    const ExampleDesign sharkskin = *MakeExample("sharkskin");
    SimulationSettings s = Settings();
    const SimulationRun relaxed = Simulate(sharkskin, s);
    // Turning off relaxation must change the picture.
    s.optimise = 0;
    const SimulationRun plain = Simulate(sharkskin, s);
    ASSERT_EQ(plain.status, SimulationStatus::Ok);
    EXPECT_NE(relaxed.picture, plain.picture);
}

TEST(Simulation, EffectsShadeThePicture)
{
    const ExampleDesign powernet = *MakeExample("powernet");
    SimulationSettings s = Settings();
    s.effect = static_cast<int32_t>(SpandexEffect::None);
    const SimulationRun none = Simulate(powernet, s);
    for (const int32_t effect :
         {static_cast<int32_t>(SpandexEffect::Solid), static_cast<int32_t>(SpandexEffect::Wave)}) {
        s.effect = effect;
        const SimulationRun shaded = Simulate(powernet, s);
        ASSERT_EQ(shaded.status, SimulationStatus::Ok);
        EXPECT_NE(shaded.picture, none.picture) << "effect " << effect;
    }

    // Brightness by run-in ratio: only with a flagged bar and a ratio other than 100.
    ExampleDesign locknit = *MakeExample("locknit");
    const SimulationRun base = Simulate(locknit, Settings());
    locknit.guideBars.brightnessByRunIn[0] = true;
    // Flagging bar 0 alone changes nothing while every ratio is still 100.
    EXPECT_EQ(Simulate(locknit, Settings()).picture, base.picture);
    // Every even course of bar 0 gets ratio 92, and this must change the picture.
    for (int32_t c = 0; c < 16; c += 2)
        locknit.document.bars[0].courseStates[size_t(c)].runInRatio = 92;
    EXPECT_NE(Simulate(locknit, Settings()).picture, base.picture);

    // The spandex effect leaves a grid of a single wale alone.
    test::SmallDesign narrow({{{1, 0}, {0, 1}}}, 4, 1);
    // Marks the only yarn as spandex on a single wale; Wave and Solid must then give the same
    // picture.
    narrow.document.yarns[0].material = static_cast<uint8_t>(YarnMaterial::Spandex);
    SimulationSettings plain = Settings();
    plain.effect = static_cast<int32_t>(SpandexEffect::Wave);
    const SimulationRun wave = Simulate(narrow, plain);
    plain.effect = static_cast<int32_t>(SpandexEffect::Solid);
    EXPECT_EQ(Simulate(narrow, plain).picture, wave.picture);
}

TEST(Simulation, FinishingHooksRunBeforeRelaxationAndAfterDrawing)
{
    const ExampleDesign locknit = *MakeExample("locknit");
    std::vector<std::string> calls;
    SimulationHooks hooks;
    // Must see a grid that is built but not yet relaxed: the first node has links but no
    // neighbours.
    hooks.cutLinks = [&](Tricot &grid) {
        calls.push_back("cut");
        EXPECT_FALSE(grid.Node(0, 0).links.empty()) << "built already";
        EXPECT_TRUE(grid.Node(0, 0).neighbours.empty()) << "not relaxed yet";
    };
    // Receives the drawn picture at tile size; filling it white shows that whatever the hook
    // leaves is what the run returns.
    hooks.retexture = [&](QImage &picture, int32_t tw, int32_t th, Random &, const ProgressFn &) {
        calls.push_back("retexture");
        EXPECT_EQ(picture.width(), tw);
        EXPECT_EQ(picture.height(), th);
        picture.fill(Qt::white);
        return true;
    };
    const SimulationRun run = Simulate(locknit, Settings(), 7, hooks);
    EXPECT_EQ(calls, (std::vector<std::string> {"cut", "retexture"}));
    EXPECT_EQ(PixelAt(run.picture, 3, 3), (Bgr {255, 255, 255}));
}

TEST(Simulation, EmptyOrOversizedRepeatsAndCancelling)
{
    ExampleDesign design = *MakeExample("locknit");
    design.document.completeNeedles = 0;
    // A repeat of zero needles, and likewise zero courses, is refused as EmptyRepeat.
    EXPECT_EQ(Simulate(design, Settings()).status, SimulationStatus::EmptyRepeat);
    design = *MakeExample("locknit");
    design.mainData.courses = 0;
    EXPECT_EQ(Simulate(design, Settings()).status, SimulationStatus::EmptyRepeat);

    design = *MakeExample("locknit");
    SimulationSettings endless = Settings();
    endless.horizontalRepeats = endless.verticalRepeats = INT32_MAX;
    // Repeat counts of INT32_MAX make the picture size overflow, and the run reports PictureFailed
    // rather than allocating.
    EXPECT_EQ(Simulate(design, endless).status, SimulationStatus::PictureFailed);
    design.document.completeNeedles = 4000;
    // 4000 needles at zoom 100 also give a picture too large to make.
    EXPECT_EQ(Simulate(design, Settings(100)).status, SimulationStatus::PictureFailed);
    // With completeNeedlesAuto the needle count comes from these threadings, and the run refuses
    // it.
    design.document.completeNeedlesAuto = 1;
    design.document.bars[0].threading = {{0, 65521, true, false}};
    design.document.bars[1].threading = {{0, 65519, true, false}};
    EXPECT_EQ(Simulate(design, Settings()).status, SimulationStatus::PictureFailed) << "needle count out of bound";

    design = *MakeExample("locknit");
    std::vector<SimulationStep> steps;
    Random random(1);
    SimulationCallbacks callbacks;
    callbacks.stepStarted = [&](SimulationStep step) { steps.push_back(step); };
    // Returning false at the first positive percent of the Draw step cancels the run; by then
    // Build and Relax have started, so exactly three steps are recorded.
    callbacks.progress = [&](int32_t percent) { return !(steps.back() == SimulationStep::Draw && percent > 0); };
    const SimulationRun cancelled
        = RunSimulation(design.document, design.mainData, design.guideBars, Settings(), random, callbacks);
    EXPECT_EQ(cancelled.status, SimulationStatus::Cancelled);
    EXPECT_TRUE(cancelled.picture.isNull());
    EXPECT_EQ(steps,
              (std::vector<SimulationStep> {SimulationStep::Build, SimulationStep::Relax, SimulationStep::Draw}));
}

TEST(Simulation, EveryExampleSimulates)
{
    for (const std::string &name : ExampleNames()) {
        // Each example must load, simulate with its own stored settings, and produce a picture.
        const std::optional<ExampleDesign> design = MakeExample(name);
        ASSERT_TRUE(design) << name;
        SimulationSettings s = design->settings;
        s.UpdatePixelSizes();
        const SimulationRun run = Simulate(*design, s);
        EXPECT_EQ(run.status, SimulationStatus::Ok) << name;
        EXPECT_FALSE(run.picture.isNull()) << name;
    }
    // An unknown name gives an empty optional, not a default design.
    EXPECT_FALSE(MakeExample("nonsense"));
}

} // namespace
} // namespace wc
