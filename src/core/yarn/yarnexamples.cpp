/*
 * Builds the built-in yarn designs from fixed parameters. Ply and YarnOf fill the ply and yarn
 * records. Made renders their images through MakeYarnImages with a Random seeded by kExampleSeed
 * and stores them in the record. MakeYarnExample chooses the recipe by name. The dyed example
 * takes another path: its picture comes from DyedExamplePicture, drawn with its own Random of the
 * same seed, and is stored with StoreDyedYarnPicture instead of being made. Each call starts a
 * fresh Random, so one name gives the same images every time.
 */
#include "yarn/yarnexamples.h"

#include "shell/random.h"
#include "yarn/yarnmake.h"

#include <QPainter>

namespace wc {

namespace {

// The seed every example is made with.
constexpr uint64_t kExampleSeed = 20;

TInfor Ply(uint8_t unit, uint8_t type, int32_t count, int32_t tpi, uint8_t twistDir, std::vector<RGBQuad> colors,
           std::vector<int16_t> values = {})
{
    TInfor ply;
    ply.unit = unit;
    ply.yarnType = type;
    ply.count = count;
    ply.SetTwistByTpi(tpi);
    ply.twistDir = twistDir;
    ply.colorCount = int32_t(colors.size());
    for (size_t i = 0; i < colors.size() && i < ply.colors.size(); ++i)
        ply.colors[i] = colors[i];
    // Each value becomes a segment whose index is its position. Example: {70, 30} gives segments
    // (0, 70) and (1, 30).
    for (size_t i = 0; i < values.size(); ++i)
        ply.segments.push_back(TSegment {int16_t(i), values[i]});
    ply.segmentCount = int32_t(ply.segments.size());
    return ply;
}

TYarnData YarnOf(uint8_t unit, int32_t totalCount, int32_t tpi, uint8_t twistDir, double inches,
                 std::vector<TInfor> plies)
{
    TYarnData yarn;
    yarn.unit = unit;
    yarn.totalCount = totalCount;
    yarn.SetTwistByTpi(tpi);
    yarn.twistDir = twistDir;
    // The length is kept in dots and truncated to int16. Example: 2.0 inches becomes 2 ×
    // kYarnDotsPerInch dots.
    yarn.length = static_cast<int16_t>(inches * kYarnDotsPerInch);
    yarn.plies = std::move(plies);
    yarn.plyCount = uint8_t(yarn.plies.size());
    // colorTotal adds up the colour counts of every ply.
    for (const TInfor &ply : yarn.plies)
        yarn.colorTotal += ply.colorCount;
    return yarn;
}

// Makes the example's images and keeps them in the record, as a save from the yarn design window would.
std::optional<TYarnData> Made(TYarnData yarn)
{
    // A new generator for each example keeps its images independent of any earlier call.
    Random random(kExampleSeed);
    YarnImages images;
    // A failed make gives nothing rather than a yarn without images.
    if (MakeYarnImages(yarn, random, &images) != YarnMakeStatus::Ok)
        return std::nullopt;
    StoreYarnImages(yarn, images, false);
    return yarn;
}

RGBQuad Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return RGBQuad::FromRGB(r, g, b);
}

} // namespace

std::vector<std::string> YarnExampleNames()
{
    return {"plain", "melange", "rainbow", "dyed"};
}

QImage DyedExamplePicture(int width)
{
    // The picture starts white, the background of yarn images, so only the drawn body and flecks
    // count as yarn.
    QImage picture(width, kYarnBandRows, QImage::Format_BGR888);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    Random random(kExampleSeed);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    // A slub yarn: a body of varying thickness with flecks of three colours.
    painter.setBrush(QColor(70, 110, 170));
    // The body is drawn in 4-pixel columns centred on row 50, each 2 × half rows tall. Half is 8
    // plus a random draw, and gains 4 more in every third 40-pixel stretch; x = 0 lies in stretch
    // 0, so it gets the extra 4.
    for (int x = 0; x < width; x += 4) {
        const int half = 8 + random.Below(5) + (x / 40 % 3 == 0 ? 4 : 0);
        painter.drawRect(x, 50 - half, 4, 2 * half);
    }
    const QColor flecks[] = {QColor(230, 190, 60), QColor(200, 60, 50), QColor(240, 240, 230)};
    // There is one fleck for every 6 pixels of width. Its colour, position and size come from
    // random.Below draws taken in a fixed order, so one width always gives the same picture.
    for (int i = 0; i < width / 6; ++i) {
        painter.setBrush(flecks[random.Below(3)]);
        painter.drawEllipse(QPoint(random.Below(width), 42 + random.Below(17)), 2 + random.Below(3), 2);
    }
    // The painter is ended before the picture is returned, so all drawing has reached it.
    painter.end();
    return picture;
}

std::optional<TYarnData> MakeYarnExample(std::string_view name)
{
    using namespace CountUnit;
    if (name == "plain")
        return Made(YarnOf(Denier, 150, 5, 0, 2.0, {Ply(Denier, YarnNormal, 150, 12, 0, {Rgb(190, 60, 50)})}));
    if (name == "melange")
        return Made(YarnOf(Denier, 150, 8, 1, 2.0,
                           {Ply(Denier, YarnMelange, 75, 12, 0, {Rgb(30, 50, 120), Rgb(235, 235, 225)}, {70, 30}),
                            Ply(Denier, YarnMelange, 75, 12, 0, {Rgb(120, 120, 120), Rgb(20, 20, 20)}, {50, 50})}));
    if (name == "rainbow") {
        TYarnData yarn = YarnOf(
            Denier, 1000, 4, 0, 0.5,
            {Ply(Denier, YarnRainbow, 1000, 4, 0,
                 {Rgb(220, 40, 40), Rgb(240, 200, 40), Rgb(40, 160, 80), Rgb(40, 90, 200)}, {20, 20, 20, 20})});
        // The hair settings are filled in before Made, so the made images include hair.
        yarn.hairEffect = 1;
        yarn.hairDensity = 40;
        yarn.hairLength = 40;
        return Made(std::move(yarn));
    }
    if (name == "dyed") {
        // The dyed yarn is given no length and never passes through Made; its painted picture is
        // stored directly.
        TYarnData yarn = YarnOf(Tex, 1, 0, 0, 0, {Ply(Tex, YarnNormal, 1, 5, 0, {Rgb(70, 110, 170)})});
        StoreDyedYarnPicture(yarn, DyedExamplePicture(800), 24);
        return yarn;
    }
    // An unknown name gives nothing.
    return std::nullopt;
}

} // namespace wc
