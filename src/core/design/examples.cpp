/*
 * Builds the example designs in code. Each builder starts from NewDesign, which resets the machine
 * basics to defaults, adds the bars, sets the course count and a manual complete-needle count, and
 * applies the machine to the simulation settings. The builder then assigns the yarn list and each
 * bar's lapping and threading. Laps are from/to pairs repeated over the courses, and colours are
 * packed as 0x00BBGGRR. MakeExample picks a builder by name, and MakeSizedDesign makes a
 * one-to-three-bar design for measuring.
 */
#include "design/examples.h"

#include "document/yarndesignyarn.h"
#include "shell/random.h"
#include "yarn/yarnexamples.h"
#include "yarn/yarnmake.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace wc {

namespace {

using Lapping = std::vector<std::pair<int32_t, int32_t>>;

// 0x00BBGGRR
constexpr int32_t Rgb(int r, int g, int b)
{
    // For example, Rgb(40, 70, 160) packs to 0x00A04628: red in the low byte, blue in the third.
    return r | (g << 8) | (b << 16);
}

Yarn MakeYarn(YarnMaterial material, double count, int32_t filaments, int32_t color)
{
    Yarn yarn;
    yarn.material = static_cast<uint8_t>(material);
    yarn.count = count;
    yarn.filaments = filaments;
    yarn.color = color;
    return yarn;
}

// Repeats the lapping over the course count of the bar.
void SetLapping(Tex &bar, const Lapping &steps)
{
    // Course c takes step c modulo the step count, so `steps` must not be empty. With 16 courses
    // and two steps, the even courses get the first pair and the odd courses the second.
    for (size_t c = 0; c < bar.chain.size(); ++c) {
        const auto &[from, to] = steps[c % steps.size()];
        bar.chain[c] = ChainLink {from, to, 0};
    }
    // Called once, after every link is written, so the bar's exits follow the new chain.
    bar.RecomputeExits();
}

// Threading of runs {yarn, needles, threaded}.
void SetThreading(Tex &bar, std::initializer_list<WaleState> runs)
{
    // Replaces the bar's whole threading. A WaleState is {yarn index, needle count, threaded,
    // mark}.
    bar.threading = runs;
}

ExampleDesign NewDesign(std::string name, std::string title, int32_t bars, int32_t courses, int32_t needles)
{
    ExampleDesign design;
    design.name = std::move(name);
    design.title = std::move(title);
    // The machine basics come from default MachineDefaults; only the bar and course counts are set
    // over them.
    design.mainData.Reset(MachineDefaults {});
    design.mainData.bars = bars;
    design.mainData.courses = courses;
    // The yarn list is emptied here, and every builder assigns its own list afterwards.
    design.document.yarns.clear();
    for (int32_t i = 0; i < bars; ++i)
        design.document.AddBar();
    // SetLapping writes one link per entry of each bar's chain, so the course count is set here
    // after the bars exist.
    design.document.SetCourses(courses);
    // Automatic counting is off, so the given needle count stays in place.
    design.document.completeNeedlesAuto = 0;
    design.document.completeNeedles = needles;
    // Applied after the machine basics are final, so the simulation settings derive from these bar
    // and course counts.
    design.settings.ApplyMachine(design.mainData);
    design.settings.UpdatePixelSizes();
    return design;
}

ExampleDesign Locknit()
{
    ExampleDesign d = NewDesign("locknit", "2-bar locknit", 2, 16, 12);
    d.document.yarns = {MakeYarn(YarnMaterial::Polyester, 40, 20, Rgb(235, 235, 225)),
                        MakeYarn(YarnMaterial::Polyester, 40, 20, Rgb(40, 70, 160))};
    // Bar 0 laps 1-0/1-2 and bar 1 laps 2-3/1-0. Only bar 1 gets a threading: a single threaded
    // run of yarn 1 on one needle.
    SetLapping(d.document.bars[0], {{1, 0}, {1, 2}});
    SetLapping(d.document.bars[1], {{2, 3}, {1, 0}});
    SetThreading(d.document.bars[1], {{1, 1, true, false}});
    return d;
}

ExampleDesign Sharkskin()
{
    ExampleDesign d = NewDesign("sharkskin", "2-bar sharkskin", 2, 16, 12);
    d.document.yarns = {MakeYarn(YarnMaterial::Polyester, 50, 24, Rgb(200, 40, 40)),
                        MakeYarn(YarnMaterial::Polyester, 50, 24, Rgb(240, 240, 240))};
    SetLapping(d.document.bars[0], {{1, 0}, {1, 2}});
    // Bar 1 swings from 1-0 to 4-5 in a two-course repeat over bar 0's 1-0/1-2.
    SetLapping(d.document.bars[1], {{1, 0}, {4, 5}});
    SetThreading(d.document.bars[1], {{1, 1, true, false}});
    return d;
}

ExampleDesign LaidIn()
{
    ExampleDesign d = NewDesign("laidin", "3-bar design with a laid-in middle bar", 3, 16, 12);
    d.document.yarns = {MakeYarn(YarnMaterial::Nylon, 40, 12, Rgb(230, 230, 230)),
                        MakeYarn(YarnMaterial::Polyester, 150, 48, Rgb(30, 120, 60)),
                        MakeYarn(YarnMaterial::Nylon, 40, 12, Rgb(200, 200, 210))};
    SetLapping(d.document.bars[0], {{0, 1}, {1, 0}});
    // In each link the from and to values are equal, so the bar stays at 0 for two courses and at
    // 3 for two. This makes a four-course repeat, played four times over the 16 courses.
    SetLapping(d.document.bars[1], {{0, 0}, {0, 0}, {3, 3}, {3, 3}});
    // The runs alternate one needle threaded with yarn 1 and one needle empty.
    SetThreading(d.document.bars[1], {{1, 1, true, false}, {1, 1, false, false}});
    SetLapping(d.document.bars[2], {{1, 0}, {1, 2}});
    SetThreading(d.document.bars[2], {{2, 1, true, false}});
    return d;
}

ExampleDesign PowerNet()
{
    ExampleDesign d = NewDesign("powernet", "spandex power-net", 2, 12, 12);
    d.document.yarns = {MakeYarn(YarnMaterial::Nylon, 40, 12, Rgb(20, 20, 25)),
                        MakeYarn(YarnMaterial::Spandex, 140, 1, Rgb(225, 225, 215))};
    // A six-course repeat, played twice over the 12 courses. Bar 0 uses yarn 0 threaded one in,
    // one out.
    SetLapping(d.document.bars[0], {{1, 0}, {1, 2}, {1, 0}, {2, 3}, {2, 1}, {2, 3}});
    SetThreading(d.document.bars[0], {{0, 1, true, false}, {0, 1, false, false}});
    SetLapping(d.document.bars[1], {{2, 3}, {1, 0}});
    SetThreading(d.document.bars[1], {{1, 1, true, false}, {1, 1, false, false}});
    // Set after NewDesign has applied the machine, so that step does not overwrite it.
    d.settings.effect = static_cast<int32_t>(SpandexEffect::Solid);
    return d;
}

// A dyed yarn image: a twisted band in two colours on white, 48 pixels per twist repeat.
std::vector<uint8_t> TwistedYarnImage(int32_t width)
{
    // The image holds width × ImageRows pixels of three bytes each, all starting white (255).
    std::vector<uint8_t> image(static_cast<size_t>(width) * Yarn::ImageRows * 3, 255);
    for (int32_t row = 0; row < Yarn::ImageRows; ++row)
        for (int32_t column = 0; column < width; ++column) {
            // Only rows 42 to 57, sixteen rows in all, are painted.
            if (row < 42 || row >= 58)
                continue; // white band around the yarn body: the background shows through
            uint8_t *p = &image[(static_cast<size_t>(row) * width + column) * 3];
            // The stripes are 8 columns wide and move one column for every two rows, so they
            // slant. In row 42 (42 / 2 = 21), columns 0 to 2 are dark, 3 to 10 light and 11 to 18
            // dark.
            const bool dark = ((column + row / 2) / 8) % 2 == 0;
            // Each pixel is stored in blue, green, red byte order.
            p[0] = dark ? 40 : 70; // blue
            p[1] = dark ? 60 : 160; // green
            p[2] = dark ? 170 : 230; // red
        }
    return image;
}

ExampleDesign ImageYarn()
{
    ExampleDesign d = NewDesign("imageyarn", "2-bar locknit with a yarn drawn from its image", 2, 16, 12);
    Yarn textured = MakeYarn(YarnMaterial::Polyester, 50, 24, Rgb(230, 120, 60));
    textured.hasImage = 1;
    textured.designDpi = 160;
    textured.designUnit = 0x01; // denier
    textured.image = TwistedYarnImage(48);
    d.document.yarns = {MakeYarn(YarnMaterial::Polyester, 40, 20, Rgb(245, 245, 240)), std::move(textured)};
    SetLapping(d.document.bars[0], {{1, 0}, {1, 2}});
    SetLapping(d.document.bars[1], {{2, 3}, {1, 0}});
    SetThreading(d.document.bars[1], {{1, 1, true, false}});
    return d;
}

// The built-in rainbow yarn design with hair, taken into the design as the yarn list takes a yarn design
// file: its image made with a fixed seed.
ExampleDesign RainbowYarn()
{
    ExampleDesign d = NewDesign("rainbowyarn", "2-bar locknit with a rainbow yarn from a yarn design", 2, 16, 12);
    Yarn rainbow = MakeYarn(YarnMaterial::Polyester, 1000, 20, Rgb(230, 120, 60));
    // The fixed seed gives the same image on every build. If the example is missing or its images
    // fail, the yarn stays a plain orange polyester.
    if (std::optional<TYarnData> design = MakeYarnExample("rainbow")) {
        Random random(20);
        YarnImages images;
        if (MakeYarnImages(*design, random, &images) == YarnMakeStatus::Ok)
            TakeYarnDesign(rainbow, *design, images.full, "rainbow.yan");
    }
    d.document.yarns = {MakeYarn(YarnMaterial::Polyester, 40, 20, Rgb(245, 245, 240)), std::move(rainbow)};
    SetLapping(d.document.bars[0], {{1, 0}, {1, 2}});
    SetLapping(d.document.bars[1], {{2, 3}, {1, 0}});
    SetThreading(d.document.bars[1], {{1, 1, true, false}});
    return d;
}

} // namespace

std::vector<std::string> ExampleNames()
{
    // These are the same names MakeExample accepts.
    return {"locknit", "sharkskin", "laidin", "powernet", "imageyarn", "rainbowyarn"};
}

std::optional<ExampleDesign> MakeExample(std::string_view name)
{
    // The names must match exactly, case included.
    if (name == "locknit")
        return Locknit();
    if (name == "sharkskin")
        return Sharkskin();
    if (name == "laidin")
        return LaidIn();
    if (name == "powernet")
        return PowerNet();
    if (name == "imageyarn")
        return ImageYarn();
    if (name == "rainbowyarn")
        return RainbowYarn();
    return std::nullopt;
}

ExampleDesign MakeSizedDesign(int32_t bars, int32_t needles, int32_t courses)
{
    // Clamped to 1 to 3 because three laps and three yarns are listed below, so laps[b] and yarn b
    // stay in range.
    bars = std::clamp(bars, 1, 3);
    ExampleDesign d = NewDesign("sized", "measuring design", bars, courses, needles);
    d.document.yarns = {MakeYarn(YarnMaterial::Polyester, 40, 20, Rgb(235, 235, 225)),
                        MakeYarn(YarnMaterial::Polyester, 40, 20, Rgb(40, 70, 160)),
                        MakeYarn(YarnMaterial::Nylon, 30, 10, Rgb(190, 60, 60))};
    static const Lapping laps[] = {{{1, 0}, {1, 2}}, {{2, 3}, {1, 0}}, {{0, 1}, {1, 0}}};
    for (int32_t b = 0; b < bars; ++b) {
        SetLapping(d.document.bars[static_cast<size_t>(b)], laps[b]);
        // Bar b gets yarn b as a single threaded run of one needle.
        SetThreading(d.document.bars[static_cast<size_t>(b)], {{b, 1, true, false}});
    }
    return d;
}

} // namespace wc
