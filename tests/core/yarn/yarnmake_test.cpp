// The yarn-image generator: geometry, ply strips, grooves, plying, hair, the stored images, and the
// inputs that must neither divide by zero nor loop forever.
#include "yarn/yarnexamples.h"
#include "yarn/yarnmake.h"
#include "yarn/yarnstrips.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace wc {
namespace {

using namespace CountUnit;

TInfor Ply(uint8_t unit, uint8_t type, int32_t count, int32_t tpi, std::vector<RGBQuad> colors,
           std::vector<int16_t> values = {})
{
    TInfor ply;
    ply.unit = unit;
    ply.yarnType = type;
    ply.count = count;
    ply.SetTwistByTpi(tpi);
    ply.colorCount = int32_t(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        ply.colors[i] = colors[i];
    for (size_t i = 0; i < values.size(); ++i)
        ply.segments.push_back(TSegment {int16_t(i), values[i]});
    ply.segmentCount = int32_t(ply.segments.size());
    return ply;
}

TYarnData YarnOf(uint8_t unit, int32_t totalCount, int32_t tpi, int16_t length, std::vector<TInfor> plies)
{
    TYarnData yarn;
    yarn.unit = unit;
    yarn.totalCount = totalCount;
    yarn.SetTwistByTpi(tpi);
    yarn.length = length;
    yarn.plies = std::move(plies);
    yarn.plyCount = uint8_t(yarn.plies.size());
    return yarn;
}

const RGBQuad kRed = RGBQuad::FromRGB(200, 40, 40);
const RGBQuad kBlue = RGBQuad::FromRGB(40, 60, 190);

RGBQuad PixelAt(const QImage &image, int x, int y)
{
    const uchar *p = image.constScanLine(y) + 3 * x;
    return RGBQuad {p[0], p[1], p[2], 0};
}

TEST(YarnGeometry, ExamplesOfEveryScale)
{
    struct Case
    {
        uint8_t unit;
        int32_t count;
        double diameter; // c, dots
        int32_t thickness; // T
        double plyScale; // s before the zoom is chosen
        int32_t zoomIn, zoomOut; // zoom of the part image
        double scale; // s the image is drawn at
        int64_t widthOfOneInch; // W for a length of 160 dots
    };
    const Case cases[] = {
        // 16 Tex: below one dot; the ideal zoom 1.52 is below 2, so the zoom is trunc(16 c) / 10.
        {Tex, 16, 0.94910, 10, 10.5363, 15, 10, 10.5363, 1686},
        // 300 Denier: zoom 16 / 7.30 = 2.19 gives the whole zoom 2, drawn at s = 8.
        {Denier, 300, 1.36989, 10, 7.29985, 2, 1, 8.0, 1280},
        // 30 Cotton: 1.08 dots, zoom 17 / 10.
        {Cotton, 30, 1.08395, 10, 9.22548, 17, 10, 9.22548, 1476},
        // 5000 Tex: thick enough to be drawn at its size; zoom 16.
        {Tex, 5000, 16.77776, 16, 1.0, 16, 1, 1.0, 160},
        // 2/48 worsted (24 in the yarn's unit): 1.53 dots.
        {Worsted, 24, 1.53333, 10, 6.52177, 2, 1, 8.0, 1280},
    };
    for (const Case &c : cases) {
        TYarnData yarn = YarnOf(c.unit, c.count, 5, 160, {Ply(c.unit, YarnNormal, c.count, 5, {kRed})});
        const YarnGeometry g = ComputeYarnGeometry(yarn);
        ASSERT_TRUE(g.hasCount);
        EXPECT_NEAR(g.diameterDots, c.diameter, 1e-4) << c.count;
        EXPECT_NEAR(g.diameterMm, c.diameter * 25.4 / 160, 1e-4);
        EXPECT_EQ(g.thickness, c.thickness) << c.count;
        EXPECT_NEAR(g.plyScale, c.plyScale, 1e-3) << c.count;
        EXPECT_EQ(g.zoomIn, c.zoomIn) << c.count;
        EXPECT_EQ(g.zoomOut, c.zoomOut) << c.count;
        EXPECT_NEAR(g.scale, c.scale, 1e-3) << c.count;
        EXPECT_EQ(g.width, c.widthOfOneInch) << c.count;
        EXPECT_EQ(g.plying, Plying::Single);
    }
    // The 16 Tex ideal zoom of the example: 16 x 0.949 / 10.
    TYarnData tex16 = YarnOf(Tex, 16, 5, 160, {Ply(Tex, YarnNormal, 16, 5, {kRed})});
    EXPECT_NEAR(ComputeYarnGeometry(tex16).zoom, 1.52, 0.005);
}

TEST(YarnGeometry, PliesPitchesRepeatAndPlying)
{
    // 2 x 150 Denier in a 300 Denier yarn: each ply 0.969 dots, t = trunc(7.30 x 0.969) = 7.
    TYarnData yarn = YarnOf(Denier, 300, 5, 160,
                            {Ply(Denier, YarnNormal, 150, 8, {kRed}), Ply(Tex, YarnNormal, 17, 4, {kBlue})});
    YarnGeometry g = ComputeYarnGeometry(yarn);
    EXPECT_EQ(g.plyCounts, (std::vector<int32_t> {150, 153})); // 17 Tex is 153 Denier
    EXPECT_EQ(g.plyThickness, (std::vector<int32_t> {7, 7}));
    // Pitches at s = 7.30: trunc(1168 / 5 + 0.5) = 234, trunc(1168 / 8 + 0.5) = 146, trunc(1168 / 4 + 0.5) = 292.
    EXPECT_EQ(g.yarnPitch, 234);
    EXPECT_EQ(g.plyPitch, (std::vector<int32_t> {146, 292}));
    EXPECT_EQ(g.repeatLength, PitchRepeat({234, 146, 292}));
    EXPECT_EQ(g.plying, Plying::Beads); // T = 10 <= D = 14

    yarn.SetTwistByTpi(0);
    g = ComputeYarnGeometry(yarn);
    EXPECT_EQ(g.plying, Plying::SideBySide);
    EXPECT_EQ(g.yarnPitch, 0);
    EXPECT_EQ(g.repeatLength, 0); // a zero pitch

    // Thin plies in a thick yarn lie diagonally: 2 x 100 Denier in 2000 Denier.
    TYarnData thin = YarnOf(Denier, 2000, 4, 160,
                            {Ply(Denier, YarnNormal, 100, 5, {kRed}), Ply(Denier, YarnNormal, 100, 5, {kBlue})});
    EXPECT_EQ(ComputeYarnGeometry(thin).plying, Plying::Diagonal);

    EXPECT_EQ(PitchRepeat({4, 6, 10}), 60);
    EXPECT_EQ(PitchRepeat({}), 0);
    EXPECT_EQ(PitchRepeat({65536, 65537, 65539}), 2147483647); // saturated
}

TEST(YarnGeometry, SideBySideHeightsAddUpToTheThickness)
{
    struct Case
    {
        std::vector<int32_t> plies;
        int32_t thickness;
        std::vector<int32_t> heights;
    };
    const Case cases[] = {
        {{5, 5}, 11, {6, 5}}, // 5.5 and 5.5 round to 6 and 6: the last gives one back
        {{8, 8}, 11, {6, 5}}, {{1, 1, 1, 1}, 10, {3, 3, 3, 1}},  {{2, 1}, 10, {7, 3}},
        {{1, 3}, 12, {3, 9}}, {{20, 1, 1, 1}, 10, {7, 1, 1, 1}}, // every strip keeps a row; the last cannot give up
                                                                 // more
    };
    for (const Case &c : cases)
        EXPECT_EQ(SideBySideHeights(c.plies, c.thickness), c.heights) << c.thickness;
    // Three equal plies in 10 rows round down to 3 each; one of them takes the missing row.
    const std::vector<int32_t> short3 = SideBySideHeights({1, 1, 1}, 10);
    EXPECT_EQ(short3[0] + short3[1] + short3[2], 10);
    EXPECT_EQ(std::set<int32_t>(short3.begin(), short3.end()), (std::set<int32_t> {3, 4}));
}

TEST(YarnGeometry, ZeroCountsAndTwistsAreGuarded)
{
    // No total count: no diameter to scale by, and Make refuses.
    TYarnData none = YarnOf(Tex, 0, 5, 160, {Ply(Tex, YarnNormal, 5, 5, {kRed})});
    EXPECT_FALSE(ComputeYarnGeometry(none).hasCount);
    Random random(1);
    YarnImages images;
    EXPECT_EQ(MakeYarnImages(none, random, &images), YarnMakeStatus::NoCount);
    EXPECT_TRUE(images.full.isNull());

    // A ply without count is one pixel thick; a ply without twist has pitch 0 and no grooves.
    TYarnData yarn
        = YarnOf(Tex, 40, 3, 160, {Ply(Tex, YarnNormal, 0, 0, {kRed}), Ply(Tex, YarnNormal, 20, 5, {kBlue})});
    const YarnGeometry g = ComputeYarnGeometry(yarn);
    EXPECT_EQ(g.plyThickness[0], 1);
    EXPECT_EQ(g.plyPitch[0], 0);
    EXPECT_EQ(g.repeatLength, 0);
    EXPECT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok); // beads with a first pitch of 0

    EXPECT_EQ(GroovePitch(8.0, GrooveTwist {160, 0}, true), 0);
    EXPECT_EQ(GroovePitch(8.0, GrooveTwist {160, 5}, true), 255);
    EXPECT_EQ(GroovePitch(1.0, GrooveTwist {160, 90}, true), 10); // "Normal" at least 10
    EXPECT_EQ(GroovePitch(1.0, GrooveTwist {160, 500}, false), 1); // never 0: the grooves must advance
    EXPECT_EQ(BeadSegments({1, 1000}, 10), (std::vector<int32_t> {1, 10}));
    EXPECT_EQ(BeadCap(16), 2);
    EXPECT_EQ(BeadCap(5), 1);
    EXPECT_EQ(BeadCap(3), 0);

    // A repeat of no length.
    TYarnData empty = YarnOf(Tex, 40, 3, 0, {Ply(Tex, YarnNormal, 40, 5, {kRed})});
    EXPECT_EQ(MakeYarnImages(empty, random, &images), YarnMakeStatus::NoLength);
}

TEST(YarnGeometry, TwistSourceOfTheGrooves)
{
    TYarnData yarn = YarnOf(Tex, 40, 0, 160, {Ply(Tex, YarnNormal, 40, 7, {kRed})});
    yarn.SetTwistByTpm(20); // 20 TPM: no whole turn per inch, so the TPI is 0
    ASSERT_EQ(yarn.TpiMagnitude(), 0);
    GrooveTwist single = StripGrooveTwist(yarn, yarn.plies[0], true);
    EXPECT_EQ(single.twist, 20);
    EXPECT_DOUBLE_EQ(single.dotsPerUnit, kDotsPerMetre);
    // trunc((6299.21 x 2 - 1) / 20) = 629
    EXPECT_EQ(GroovePitch(2.0, single, true), 629);
    GrooveTwist ply = StripGrooveTwist(yarn, yarn.plies[0], false);
    EXPECT_EQ(ply.twist, 7);
    EXPECT_DOUBLE_EQ(ply.dotsPerUnit, 160.0);
    yarn.SetTwistByTpi(6);
    EXPECT_EQ(StripGrooveTwist(yarn, yarn.plies[0], false).twist, 6);
}

TEST(PlyStrips, MelangeSlotsAndShares)
{
    struct Case
    {
        std::vector<int16_t> values;
        int colors;
        std::vector<std::pair<int, int>> slotRuns; // (first slot, colour index)
    };
    const Case cases[] = {
        {{70, 30}, 2, {{0, 0}, {69, 0}, {70, 1}, {99, 1}}},
        {{30, 30}, 2, {{29, 0}, {30, 1}, {99, 1}}}, // slots beyond the shares take the last colour
        {{80, 40}, 2, {{79, 0}, {80, 1}, {99, 1}}}, // shares beyond 100 are cut
        {{50, 20, 0}, 3, {{49, 0}, {50, 1}, {69, 1}, {70, 2}}},
        {{}, 3, {{0, 2}, {99, 2}}}, // no shares at all
    };
    for (const Case &c : cases) {
        std::vector<RGBQuad> colors(size_t(c.colors), kRed);
        const auto slots = MelangeSlots(Ply(Tex, YarnMelange, 20, 5, colors, c.values));
        for (const auto &[slot, color] : c.slotRuns)
            EXPECT_EQ(slots[size_t(slot)], color) << "slot " << slot;
    }

    // About 70 % of a 70/30 strip is red.
    TInfor melange = Ply(Tex, YarnMelange, 20, 5, {kRed, kBlue}, {70, 30});
    Random random(7);
    PlyStrip strip;
    ASSERT_TRUE(DrawPlyStrip(melange, 2, 1.0, 2000, 10, random, &strip));
    const auto red = std::count(strip.pixels.begin(), strip.pixels.end(), uint8_t(0));
    EXPECT_NEAR(double(red) / double(strip.pixels.size()), 0.70, 0.02);
    // A yarn of a single colour is that colour throughout.
    TInfor one = Ply(Tex, YarnMelange, 20, 5, {kRed, kBlue}, {70, 30});
    ASSERT_TRUE(DrawPlyStrip(one, 1, 1.0, 500, 4, random, &strip));
    EXPECT_EQ(std::count(strip.pixels.begin(), strip.pixels.end(), uint8_t(0)), 2000);
}

TEST(PlyStrips, RainbowBoundaries)
{
    // Two colours of one inch each at s = 1: the colour changes at pixels 159, 319, 479, ...
    TInfor rainbow = Ply(Tex, YarnRainbow, 20, 5, {kRed, kBlue}, {160, 160});
    const std::vector<int64_t> boundaries = RainbowBoundaries(rainbow, 1.0);
    EXPECT_EQ(boundaries, (std::vector<int64_t> {160, 320}));
    std::vector<uint8_t> row(700);
    RainbowRow(boundaries, 2, 700, row.data());
    std::vector<int> changes;
    for (int x = 1; x < 700; ++x)
        if (row[size_t(x)] != row[size_t(x - 1)])
            changes.push_back(x);
    EXPECT_EQ(changes, (std::vector<int> {159, 319, 479, 639}));
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[200], 1);

    // Boundaries are cumulative and scaled: trunc(0 + 20 x 2.5) = 50, trunc(50 + 30 x 2.5) = 125.
    EXPECT_EQ(RainbowBoundaries(Ply(Tex, YarnRainbow, 20, 5, {kRed, kBlue}, {20, 30}), 2.5),
              (std::vector<int64_t> {50, 125}));

    // No boundary: the first colour throughout. A stretch of no length is stepped over.
    RainbowRow({0, 0}, 2, 700, row.data());
    EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](uint8_t i) { return i == 0; }));
    RainbowRow({160, 160, 320}, 3, 700, row.data());
    EXPECT_EQ(std::count(row.begin(), row.end(), uint8_t(1)), 0);
    EXPECT_GT(std::count(row.begin(), row.end(), uint8_t(2)), 0);

    // A Z-twisted ply fills its rows from the right.
    TInfor z = rainbow;
    z.twistDir = 1;
    Random random(1);
    PlyStrip strip;
    ASSERT_TRUE(DrawPlyStrip(z, 2, 1.0, 400, 3, random, &strip));
    EXPECT_EQ(strip.At(399, 0), 0);
    EXPECT_EQ(strip.At(399 - 159, 2), 1);
    EXPECT_EQ(strip.At(399 - 158, 2), 0);
}

TEST(PlyStrips, WhiteAndBlackMoveOffTheMarks)
{
    EXPECT_EQ(StripColor(RGBQuad::FromRGB(255, 255, 255)), RGBQuad::FromRGB(254, 254, 254));
    EXPECT_EQ(StripColor(RGBQuad::FromRGB(0, 0, 0)), RGBQuad::FromRGB(1, 1, 1));
    EXPECT_EQ(StripColor(RGBQuad::FromRGB(255, 0, 0)), RGBQuad::FromRGB(255, 0, 0));
}

TEST(YarnMake, GroovesFollowTheTwist)
{
    // One "Normal" ply: rows are shaded as a tube; without twist every row is one colour.
    TYarnData yarn = YarnOf(Tex, 5000, 0, 160, {Ply(Tex, YarnNormal, 5000, 0, {kRed})});
    yarn.SetTwistByTpm(0);
    Random random(1);
    YarnImages images;
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    const int top = BodyTop(images.geometry.thickness);
    for (int y = top; y < top + images.geometry.thickness; ++y)
        for (int x = 1; x < images.full.width(); ++x)
            ASSERT_EQ(PixelAt(images.full, x, y), PixelAt(images.full, 0, y)) << x << "," << y;
    EXPECT_NE(PixelAt(images.full, 0, top), PixelAt(images.full, 0, top + 5)); // the tube's shading

    // With 8 TPI (pitch trunc(159 / 8) = 19), the first groove of row 0 lies at 19 div 4 + 19 = 23 for S
    // twist and darkens columns 23 - 9 .. 23 - 2.
    yarn.SetTwistByTpi(8);
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    EXPECT_EQ(FirstGroove(19, 16, 0, false), 23);
    EXPECT_EQ(FirstGroove(19, 16, 0, true), 5);
    EXPECT_EQ(FirstGroove(19, 16, 3, true), 4 + 3 + 1); // (19 div 16) x 3 further
    EXPECT_EQ(FirstGroove(10, 10, 5, false), 12); // pitch 10: no offset
    const RGBQuad plain = PixelAt(images.full, 2, top);
    EXPECT_EQ(PixelAt(images.full, 13, top), plain);
    EXPECT_NE(PixelAt(images.full, 18, top), plain);
    EXPECT_EQ(PixelAt(images.full, 22, top), plain); // groove - 1 is not darkened
}

TEST(YarnMake, EveryPlyingFillsTheBodyAndLeavesTheBandWhite)
{
    const std::vector<TInfor> four
        = {Ply(Denier, YarnNormal, 75, 5, {kRed}), Ply(Denier, YarnMelange, 75, 5, {kRed, kBlue}, {60, 40}),
           Ply(Denier, YarnRainbow, 75, 5, {kBlue, kRed}, {30, 30}),
           Ply(Denier, YarnNormal, 75, 5, {RGBQuad::FromRGB(255, 255, 255)})};
    struct Case
    {
        int32_t totalCount;
        int32_t tpi;
        std::vector<TInfor> plies;
        Plying plying;
    };
    const Case cases[] = {
        {300, 0, four, Plying::SideBySide},
        {300, 6, four, Plying::Beads},
        {4000, 6, four, Plying::Diagonal},
        {75, 6, {four[1]}, Plying::Single},
    };
    for (const Case &c : cases) {
        TYarnData yarn = YarnOf(Denier, c.totalCount, c.tpi, 320, c.plies);
        Random random(3);
        YarnImages images;
        ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
        const YarnGeometry &g = images.geometry;
        EXPECT_EQ(g.plying, c.plying);
        ASSERT_EQ(images.full.size(), QSize(int(g.width), 100));
        const int top = BodyTop(g.thickness);
        int64_t painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < images.full.width(); ++x) {
                const bool isWhite = PixelAt(images.full, x, y) == RGBQuad::FromRGB(255, 255, 255);
                if (y < top || y >= top + g.thickness) {
                    ASSERT_TRUE(isWhite) << x << "," << y;
                }
                painted += !isWhite;
            }
        // The body is painted but for the rounded ends in its first and last rows.
        EXPECT_GE(painted, int64_t(g.thickness - 2) * g.width) << int(c.plying);
        EXPECT_EQ(images.band.size(), images.full.size());
        EXPECT_EQ(images.fancy.Width(), images.full.width());
    }
}

TEST(YarnMake, HairStaysInTheBandAndFollowsItsSettings)
{
    TYarnData yarn = YarnOf(Denier, 300, 5, 320, {Ply(Denier, YarnNormal, 300, 5, {kRed})});
    yarn.hairEffect = 1;
    auto outside = [](const YarnImages &images) {
        const int top = BodyTop(images.geometry.thickness);
        int64_t n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < images.full.width(); ++x)
                if ((y < top || y >= top + images.geometry.thickness)
                    && PixelAt(images.full, x, y) != RGBQuad::FromRGB(255, 255, 255))
                    ++n;
        return n;
    };
    Random random(5);
    YarnImages images;
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    const int64_t normal = outside(images);
    EXPECT_GT(normal, 0);
    yarn.hairDensity = 80;
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    EXPECT_GT(outside(images), normal);
    for (auto [density, length] : {std::pair {0, 50}, std::pair {20, 0}}) {
        yarn.hairDensity = density;
        yarn.hairLength = length;
        ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
        EXPECT_EQ(outside(images), 0) << density << " " << length;
    }
}

TEST(YarnMake, SameSeedSameImage)
{
    TYarnData yarn = YarnOf(Denier, 300, 6, 480,
                            {Ply(Denier, YarnMelange, 150, 5, {kRed, kBlue}, {50, 50}),
                             Ply(Denier, YarnMelange, 150, 5, {kBlue, RGBQuad::FromRGB(240, 220, 30)}, {30, 70})});
    yarn.hairEffect = 1;
    auto make = [&](uint64_t seed) {
        Random random(seed);
        YarnImages images;
        EXPECT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
        return images.full;
    };
    const QImage a = make(11);
    EXPECT_EQ(make(11), a);
    EXPECT_NE(make(12), a);
}

TEST(YarnMake, LargeImagesAreRefusedBeforeAllocating)
{
    // 32767 Cotton is 0.033 dots thick: drawn 305 times larger, 32767 dots become about 10 million pixels,
    // whose 300 bytes a column exceed what a picture can hold.
    TYarnData yarn = YarnOf(Cotton, 32767, 5, 32767, {Ply(Cotton, YarnNormal, 32767, 5, {kRed})});
    const YarnGeometry g = ComputeYarnGeometry(yarn);
    EXPECT_GT(g.width * 300, TLumoraBitmap::kMaxBytes);
    EXPECT_EQ(CheckYarnMake(g), YarnMakeStatus::TooLarge);
    Random random(1);
    YarnImages images;
    EXPECT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::TooLarge);
    EXPECT_TRUE(images.band.isNull());
    EXPECT_EQ(YarnMakeStatusCode(YarnMakeStatus::TooLarge), Status::NoMemory);

    // The longest repeat of a 300 Denier yarn (drawn 8 times larger) is made; a 16 Tex yarn of that length
    // (10.5 times larger) would be wider than a picture can be.
    yarn = YarnOf(Denier, 300, 5, 32767, {Ply(Denier, YarnNormal, 300, 5, {kRed})});
    EXPECT_EQ(ComputeYarnGeometry(yarn).width, 262136);
    EXPECT_EQ(CheckYarnMake(ComputeYarnGeometry(yarn)), YarnMakeStatus::Ok);
    EXPECT_LT(EstimateYarnMakeBytes(ComputeYarnGeometry(yarn)), kMaxYarnMakeBytes);
    yarn = YarnOf(Tex, 16, 5, 32767, {Ply(Tex, YarnNormal, 16, 5, {kRed})});
    EXPECT_EQ(CheckYarnMake(ComputeYarnGeometry(yarn)), YarnMakeStatus::TooLarge);
}

TEST(YarnMake, PreviewOfTheBandScaledByFiveOverS)
{
    // s = 8 (300 Denier): the band is shown at 5 / 8, 62.5 rows high, from row 18.75.
    TYarnData yarn = YarnOf(Denier, 300, 5, 160, {Ply(Denier, YarnNormal, 300, 5, {kRed})});
    Random random(1);
    YarnImages images;
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    const QByteArray preview = YarnPreview(images.full, images.geometry.scale);
    ASSERT_EQ(preview.size(), 30000);
    auto at = [&](int x, int y) {
        const auto *p = reinterpret_cast<const uchar *>(preview.constData()) + (y * 100 + x) * 3;
        return RGBQuad {p[0], p[1], p[2], 0};
    };
    const RGBQuad white = RGBQuad::FromRGB(255, 255, 255);
    EXPECT_EQ(at(10, 10), white);
    EXPECT_NE(at(10, 50), white); // the body, 10 rows scaled to about 6 around the middle
    EXPECT_EQ(at(10, 44), white);

    // At s = 1 the band is five times larger: rows 40 .. 60 fill the preview; an image narrower than
    // 100 columns / 5 leaves the rest white and is never read past its end.
    QImage narrow(7, 100, QImage::Format_BGR888);
    narrow.fill(QColor(10, 20, 30));
    const QByteArray wide = YarnPreview(narrow, 1.0);
    const auto *p = reinterpret_cast<const uchar *>(wide.constData());
    EXPECT_EQ(p[(50 * 100 + 34) * 3], 30); // column 34 is source column 6
    EXPECT_EQ(p[(50 * 100 + 35) * 3], 255); // column 35 would be source column 7
}

TEST(YarnMake, FullViewShowsOnePixelADot)
{
    // A yarn drawn 2 times larger: every column its own colour, a fancy pixel at (10, 50).
    QImage base(40, 100, QImage::Format_BGR888);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 100; ++y)
            base.setPixelColor(x, y, QColor(x, y, 0));
    FancyLayer fancy = NewFancyLayer(40);
    Random random(1);
    FancyPen pen;
    pen.color = RGBQuad::FromRGB(1, 2, 3);
    pen.width = 1;
    PaintDisc(fancy, 10, 50, pen, false, random);
    QImage out(8, 100, QImage::Format_BGR888);
    DrawFullView(base, fancy, 2.0, 3, out);
    EXPECT_EQ(out.pixelColor(0, 50), QColor(6, 50, 0)); // column (0 + 3) x 2, row 50
    EXPECT_EQ(out.pixelColor(2, 50), QColor(1, 2, 3)); // column 10: the fancy layer
    EXPECT_EQ(out.pixelColor(0, 60), QColor(6, 70, 0)); // row (60 - 50) x 2 + 50
    EXPECT_EQ(out.pixelColor(0, 10), QColor(Qt::white)); // row -30: outside
    EXPECT_EQ(out.pixelColor(7, 50), QColor(20, 50, 0)); // 7 + 3 = 10 dots: column 20
    DrawFullView(base, fancy, 2.0, 30, out); // beyond the end: white
    EXPECT_EQ(out.pixelColor(0, 50), QColor(Qt::white));
}

TEST(YarnMake, MadeYarnRoundTripsThroughItsFile)
{
    QTemporaryDir dir;
    for (const std::string &name : YarnExampleNames()) {
        std::optional<TYarnData> made = MakeYarnExample(name);
        ASSERT_TRUE(made) << name;
        const QString path = dir.filePath(QString::fromStdString(name) + QStringLiteral(".yan"));
        ASSERT_EQ(made->Save(path), Status::Ok);
        TYarnData loaded;
        ASSERT_EQ(loaded.Load(path), Status::Ok);
        EXPECT_EQ(loaded.plies, made->plies) << name;
        EXPECT_EQ(loaded.preview, made->preview) << name;
        EXPECT_EQ(loaded.length, made->length);
        EXPECT_EQ(loaded.thickness, made->thickness);
        EXPECT_EQ(loaded.bandHeight, made->bandHeight);
        EXPECT_EQ(loaded.imageWidth, made->imageWidth);
        EXPECT_EQ(loaded.dyed, made->dyed);
        EXPECT_EQ(loaded.ToFileBytes(), made->ToFileBytes()) << name;
        if (loaded.dyed) {
            EXPECT_EQ(loaded.preview.size(), qsizetype(loaded.length) * 300);
            EXPECT_EQ(DyedYarnImage(loaded).size(), QSize(loaded.length, 100));
            continue;
        }
        // The loaded yarn makes the same image with the same seed.
        Random a(4), b(4);
        YarnImages first, second;
        ASSERT_EQ(MakeYarnImages(*made, a, &first), YarnMakeStatus::Ok);
        ASSERT_EQ(MakeYarnImages(loaded, b, &second), YarnMakeStatus::Ok);
        EXPECT_EQ(first.full, second.full) << name;
    }
}

TEST(YarnMake, DyedPictureIsClippedToWhatTheFileHolds)
{
    TYarnData yarn;
    yarn.dyed = 1;
    yarn.length = 50;
    yarn.preview = QByteArray(50 * 3 * 40, char(10)); // 40 rows only: centred
    const QImage picture = DyedYarnImage(yarn);
    ASSERT_EQ(picture.size(), QSize(50, 100));
    EXPECT_EQ(PixelAt(picture, 0, 29), RGBQuad::FromRGB(255, 255, 255));
    EXPECT_EQ(PixelAt(picture, 0, 30), RGBQuad::FromRGB(10, 10, 10));
    EXPECT_EQ(PixelAt(picture, 49, 69), RGBQuad::FromRGB(10, 10, 10));
    EXPECT_EQ(PixelAt(picture, 0, 70), RGBQuad::FromRGB(255, 255, 255));
    yarn.preview.truncate(10); // not even a row
    EXPECT_EQ(PixelAt(DyedYarnImage(yarn), 0, 50), RGBQuad::FromRGB(255, 255, 255));
}

} // namespace
} // namespace wc
