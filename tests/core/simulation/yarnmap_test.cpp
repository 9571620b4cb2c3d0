// Strokes and their rasterising.
#include "simulation/yarnmap.h"

#include "fixtures.h"
#include "shell/random.h"
#include "simulation/tricot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

using test::Bgr;
using test::PixelAt;

QImage BlackTile(int w, int h)
{
    QImage tile(w, h, QImage::Format_BGR888);
    tile.fill(Qt::black);
    return tile;
}

YarnStyle RedStyle()
{
    YarnStyle style;
    style.red = 200;
    return style;
}

TEST(Yarnmap, StrokeWidthFromCountFilamentsOrTheYarnDesign)
{
    Yarn yarn;
    yarn.count = 40;
    yarn.filaments = 20;
    const double k = 3 * std::log(20.0) + 2;
    const double d = 2 * std::sqrt(40 * k / (1.38 * 3.14 * 9000 * 100));
    EXPECT_DOUBLE_EQ(YarnStrokeWidth(yarn, 4), d * 41 * 4);
    // Filaments of 0 or fewer (and a single filament) give k = 2, never a failure.
    for (int32_t filaments : {1, 0, -5}) {
        yarn.filaments = filaments;
        EXPECT_DOUBLE_EQ(YarnStrokeWidth(yarn, 1), 2 * std::sqrt(40 * 2.0 / (1.38 * 3.14 * 9000 * 100)) * 41);
    }

    // A yarn with an image: the yarn-design diameter (16 tex: 4 x 160 / 674.33 dots) in the picture scale.
    Yarn textured;
    textured.count = 16;
    textured.designUnit = 0x00;
    textured.designDpi = 160;
    textured.hasImage = 1;
    textured.image.assign(300 * 4, 100);
    EXPECT_NEAR(ImageYarnDesignDiameter(textured), 4 * 160 / 674.33 * 25.4 / 160, 1e-12);
    EXPECT_NEAR(YarnStrokeWidth(textured, 2), ImageYarnDesignDiameter(textured) * 41 * 2, 1e-12);
    textured.designUnit = 0x81; // worsted
    EXPECT_NEAR(ImageYarnDesignDiameter(textured), 160 / (4 * 21.3) * 25.4 / 160, 1e-12);

    // An image narrower than one pixel is not an image: the yarn is drawn plain.
    textured.image.assign(299, 100);
    EXPECT_FALSE(DrawsWithImage(textured));
    textured.filaments = 20;
    textured.count = 40;
    EXPECT_DOUBLE_EQ(YarnStrokeWidth(textured, 4), d * 41 * 4);
}

TEST(Yarnmap, ThinStrokesAreDrawnAtTheFourthRootOfTheirWidth)
{
    // Colour-on-colour over black: the centre pixel gets alpha x 200 with
    // alpha = 0.5 + ((1 - shadeB) sqrt(e) - 0.5), e = min(1, w / 2).
    auto centre = [](double e) { return static_cast<int>((0.5 + ((1 - 0.3) * std::sqrt(e) - 0.5)) * 200); };
    const struct
    {
        double width;
        int centre;
    } cases[] = {
        {0.0625, centre(0.25)}, // drawn 0.5 wide
        {1.0, centre(0.5)},
        {3.0, centre(1.0)},
    };
    for (const auto &c : cases) {
        QImage tile = BlackTile(20, 11);
        DrawStroke(tile, 2, 5, 15, 5, c.width, RedStyle(), true);
        EXPECT_EQ(PixelAt(tile, 8, 5).r, c.centre) << "width " << c.width;
        EXPECT_EQ(PixelAt(tile, 8, 5).g, 0);
        // Rows within half the width are drawn.
        const bool wide = c.width >= 3;
        EXPECT_EQ(PixelAt(tile, 8, 4).r != 0, wide) << "width " << c.width;
        EXPECT_EQ(PixelAt(tile, 8, 3).r, 0);
        EXPECT_EQ(PixelAt(tile, 1, 5).r, 0); // before the start
        EXPECT_EQ(PixelAt(tile, 16, 5).r, 0); // after the end
    }
    QImage untouched = BlackTile(8, 8);
    DrawStroke(untouched, 3, 3, 3, 3, 4, RedStyle(), true); // zero length
    EXPECT_EQ(untouched, BlackTile(8, 8));
    DrawStroke(untouched, -50, -50, 200, 300, 2, RedStyle(), true); // far outside, clipped
}

// Every pixel whose position lies on the stroke (within its length and half its drawn width) is
// painted, and no other, whatever the stroke's direction: also strokes nearly along an axis, where
// the columns worth testing in a row are hardest to narrow down.
TEST(Yarnmap, StrokeCoversExactlyThePixelsOnIt)
{
    YarnStyle white;
    white.red = white.green = white.blue = 255;
    white.shadeB = 0; // no pixel on the stroke stays black
    Random random(7);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * random.Below(1 << 20) / double(1 << 20); };
    for (int32_t n = 0; n < 3000; ++n) {
        const double ax = uniform(-6, 46), ay = uniform(-6, 38);
        double bx = ax + uniform(-20, 20), by = ay + uniform(-20, 20);
        switch (n % 5) {
        case 0:
            bx = ax + uniform(-1e-4, 1e-4);
            break; // nearly vertical
        case 1:
            by = ay + uniform(-1e-4, 1e-4);
            break; // nearly horizontal
        case 2:
            bx = ax + 1e-9 * (by - ay);
            break;
        default:
            break;
        }
        const double width = n % 7 == 0 ? uniform(0.3, 1) : uniform(1, 9);
        QImage tile = BlackTile(40, 32);
        DrawStroke(tile, ax, ay, bx, by, width, white, true);

        const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
        const double tx = dx / length, ty = dy / length, nx = -ty, ny = tx;
        const double half = (width < 1 ? std::sqrt(std::sqrt(width)) : width) / 2;
        int32_t differences = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const double rx = x - ax, ry = y - ay;
                const double a = rx * tx + ry * ty, b = rx * nx + ry * ny;
                const bool on = !(a < 0 || a > length || std::abs(b) > half);
                const Bgr pixel = PixelAt(tile, x, y);
                differences += on != (pixel.r != 0 || pixel.g != 0 || pixel.b != 0);
            }
        ASSERT_EQ(differences, 0) << "stroke " << n << " from (" << ax << ", " << ay << ") to (" << bx << ", " << by
                                  << "), width " << width;
    }
}

TEST(Yarnmap, LightAcrossPlainYarnsUnlessColourOnColour)
{
    QImage lit = BlackTile(20, 11), flat = BlackTile(20, 11);
    YarnStyle style = RedStyle();
    style.shadeA = 0.5;
    DrawStroke(lit, 2, 5, 15, 5, 6, style, false);
    DrawStroke(flat, 2, 5, 15, 5, 6, style, true);
    // Centre: d = 0, the light adds 96 x shadeA = 48 to every channel.
    EXPECT_EQ(PixelAt(lit, 8, 5).g, 48);
    EXPECT_EQ(PixelAt(flat, 8, 5).g, 0);
    EXPECT_GT(PixelAt(lit, 8, 5).r, PixelAt(flat, 8, 5).r);
}

TEST(Yarnmap, NearWhiteImagePixelsLeaveTheBackgroundVisible)
{
    const struct
    {
        Bgr image;
        bool drawn;
    } cases[] = {
        {{255, 255, 255}, false}, {{235, 250, 240}, false}, {{250, 236, 235}, false},
        {{234, 250, 250}, true},  {{10, 20, 30}, true},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> image;
        for (int i = 0; i < 100 * 3; ++i) // 3 pixels wide, one colour
            image.insert(image.end(), {uint8_t(c.image.b), uint8_t(c.image.g), uint8_t(c.image.r)});
        YarnStyle style;
        style.image = image.data();
        style.imageWidth = 3;
        QImage tile = BlackTile(20, 11);
        DrawStroke(tile, 2, 5, 15, 5, 6, style, false, 1);
        const Bgr expected = c.drawn ? c.image : Bgr {0, 0, 0};
        EXPECT_EQ(PixelAt(tile, 8, 5), expected) << c.image.b << " " << c.image.g << " " << c.image.r;
    }
}

TEST(Yarnmap, ImageIsWrappedAlongTheStrokeFromTheTextureOffset)
{
    // Image of 4 columns with distinct blue values; rows all alike.
    std::vector<uint8_t> image;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 4; ++column)
            image.insert(image.end(), {uint8_t(10 * (column + 1)), 0, 0});
    YarnStyle style;
    style.image = image.data();
    style.imageWidth = 4;
    // Width 100: one image column per pixel along the stroke.
    QImage tile = BlackTile(40, 101);
    DrawStroke(tile, 0, 50, 30, 50, 100, style, false, 2);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(PixelAt(tile, x, 50).b, 10 * (((x % 4) + 2) % 4 + 1)) << "x " << x;
}

// A grid with one laid-in segment of bar `bar` from (x, 0) to (x, 10), drawn without leg vectors.
struct OneSegment
{
    Tricot grid {4, 2, 10, 10};
    std::vector<Yarn> yarns;

    explicit OneSegment(std::vector<Yarn> ys) : yarns(std::move(ys))
    {
        for (int32_t r = 0; r < 2; ++r) {
            Octopus &n = grid.Node(0, r);
            n.active = 1;
            n.y = r * 10;
        }
    }
    void Add(int32_t bar, int32_t yarn)
    {
        grid.Node(0, 0).laidIn.push_back(
            LaidInRecord {bar, &yarns[static_cast<size_t>(yarn)], 0, 1, kLinkPlain, 0, 0, 100, 0});
    }
};

Yarn SolidImageYarn(uint8_t b, uint8_t g, uint8_t r)
{
    Yarn yarn;
    yarn.hasImage = 1;
    yarn.designDpi = 160;
    yarn.count = 40;
    for (int i = 0; i < 100; ++i)
        yarn.image.insert(yarn.image.end(), {b, g, r});
    return yarn;
}

QImage DrawOne(OneSegment &s, bool back, int32_t zoom = 1)
{
    Yarnmap map(40, 20, 0, zoom, back, true, 0);
    Random random(5);
    map.TakeGrid(s.grid, s.yarns, random);
    QImage picture(40, 20, QImage::Format_BGR888);
    EXPECT_TRUE(map.Draw(picture, false, random));
    return picture;
}

TEST(Yarnmap, FaceIsMirroredToTheRightmostColumnBackKeepsTheLeft)
{
    Yarn thin;
    thin.count = 10;
    thin.filaments = 1;
    thin.color = 0x0000FF; // red
    OneSegment s({thin});
    s.Add(0, 0);
    const QImage face = DrawOne(s, false);
    const QImage back = DrawOne(s, true);
    const int row = 20 - 1 - 5; // y = 5, counted from the bottom
    EXPECT_GT(PixelAt(face, 39, row).r, 0);
    EXPECT_EQ(PixelAt(face, 0, row).r, 0);
    EXPECT_GT(PixelAt(back, 0, row).r, 0);
    EXPECT_EQ(PixelAt(back, 39, row).r, 0);
    EXPECT_EQ(PixelAt(face, 39, 20 - 1 - 15).r, 0) << "grid row 1 and above hold nothing";
}

TEST(Yarnmap, BackgroundAndTilesFillThePicture)
{
    OneSegment s({Yarn {}});
    Yarnmap map(40, 20, 0, 1, false, false, 0x302010); // blue 0x30, green 0x20, red 0x10
    Random random(5);
    map.TakeGrid(s.grid, s.yarns, random);
    QImage picture(80, 60, QImage::Format_BGR888);
    ASSERT_TRUE(map.Draw(picture, true, random));
    for (const QPoint p : {QPoint(0, 0), QPoint(79, 59), QPoint(41, 25)})
        EXPECT_EQ(PixelAt(picture, p.x(), p.y()), (Bgr {0x30, 0x20, 0x10}));
    QImage wrongFormat(80, 60, QImage::Format_RGB32);
    EXPECT_FALSE(map.Draw(wrongFormat, false, random));
}

TEST(Yarnmap, BandsOfRowsDrawWhatTheWholeTileDraws)
{
    // Three bars, one with a wide lapping and one drawn with a patterned image, on a tile of several
    // hundred rows: drawn in bands of 3 rows on every core, each pixel still sees the strokes (and their
    // periodic copies across the edges) in the same order, and the image yarn its same random columns.
    test::SmallDesign d({{{1, 0}, {1, 2}}, {{2, 3}, {1, 0}}, {{0, 4}, {4, 0}}}, 24, 10);
    Yarn &patterned = d.document.yarns[1];
    patterned.hasImage = 1;
    patterned.designDpi = 160;
    patterned.count = 150;
    for (int i = 0; i < 100 * 7; ++i)
        patterned.image.insert(patterned.image.end(), {uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 5)});
    const double pw = 14.877, pc = 8.2;
    Tricot relaxed(10, 24, pw, pc);
    ASSERT_TRUE(relaxed.Build(d.document, test::kNoFlags));
    ASSERT_TRUE(relaxed.Relax(true, false, {}, test::kNoFlags));
    const int32_t tw = int32_t(10 * pw), th = int32_t(24 * pc);

    for (const bool back : {false, true})
        for (const bool randomness : {false, true}) {
            auto draw = [&](int32_t bandRows, uint64_t *next) {
                Tricot grid = relaxed;
                Yarnmap map(tw, th, 10, 4, back, false, 0x102030);
                map.SetBandRows(bandRows);
                Random random(7);
                map.TakeGrid(grid, d.document.yarns, random);
                QImage picture(2 * tw, 2 * th, QImage::Format_BGR888);
                EXPECT_TRUE(map.Draw(picture, randomness, random));
                *next = random.NextSeed();
                return picture;
            };
            uint64_t wholeNext = 0, bandsNext = 0;
            const QImage whole = draw(0, &wholeNext);
            const QImage bands = draw(3, &bandsNext);
            EXPECT_TRUE(whole == bands) << "back " << back << ", randomness " << randomness;
            EXPECT_EQ(wholeNext, bandsNext) << "the generator is left in the same state";
        }
}

TEST(Yarnmap, FacePaintsBarZeroFirstBackTheReverse)
{
    OneSegment s({SolidImageYarn(0, 0, 255), SolidImageYarn(255, 0, 0)});
    s.Add(0, 0); // red, bar 0
    s.Add(1, 1); // blue, bar 1
    const QImage face = DrawOne(s, false, 4);
    const QImage back = DrawOne(s, true, 4);
    EXPECT_EQ(PixelAt(face, 39, 14), (Bgr {255, 0, 0})); // bar 1 over bar 0
    EXPECT_EQ(PixelAt(back, 0, 14), (Bgr {0, 0, 255})); // bar 0 over bar 1
}

TEST(Yarnmap, SegmentsAndLoopsFillTheFiveLists)
{
    // Pillar on bar 0 and a float of the first bar: every list in use.
    test::SmallDesign d({{{1, 0}, {0, 1}, {1, 0}, {1, 1}}}, 4, 1);
    Tricot grid(1, 4, 10, 10);
    ASSERT_TRUE(grid.Build(d.document, test::kNoFlags));
    ASSERT_TRUE(grid.Relax(true, true, {}, test::kNoFlags));
    Yarnmap map(10, 40, 0, 4, false, false, 0);
    Random random(1);
    map.TakeGrid(grid, d.document.yarns, random);
    // Course 2 floats over the laid-in course 3 (whose node stays empty), so only the loops of courses
    // 0 and 1 are drawn: 2 x 8 strokes (2 S, 2 P, 4 L). Links: 0 -> 1, 1 -> 2 plain, 2 -> 4 float.
    EXPECT_EQ(map.Strokes(kListL, 0).size(), 8u);
    EXPECT_EQ(map.Strokes(kListS, 0).size(), 4u + 3u);
    EXPECT_EQ(map.Strokes(kListP, 0).size(), 4u + 2u * 2 + 1u);
    EXPECT_EQ(map.Strokes(kListF, 0).size(), 1u);
    EXPECT_EQ(map.Strokes(kListM, 0).size(), 0u);
    EXPECT_EQ(map.StrokeTotal(), 8 + 7 + 9 + 1);
    // A segment is split at a tenth and nine tenths of its length.
    const Stroke &middle = map.Strokes(kListF, 0)[0];
    const double length = std::hypot(middle.bx - middle.ax, middle.by - middle.ay);
    EXPECT_GT(length, 0);
    for (const Stroke &s : map.Strokes(kListS, 0))
        if (std::abs(s.bx - middle.ax) < 1e-9 && std::abs(s.by - middle.ay) < 1e-9) {
            EXPECT_NEAR(std::hypot(s.bx - s.ax, s.by - s.ay), length / 8, 1e-9);
        }
}

TEST(Yarnmap, GuideMarksKeepTheYarnButHideIt)
{
    test::SmallDesign d({{{1, 0}, {0, 1}}}, 2, 2);
    d.Bar(0).threading = {{0, 1, true, true}, {0, 1, true, false}};
    Tricot grid(2, 2, 10, 10);
    ASSERT_TRUE(grid.Build(d.document, test::kNoFlags));
    ASSERT_TRUE(grid.Relax(true, true, {}, test::kNoFlags));
    Yarnmap map(20, 20, 0, 1, false, false, 0);
    Random random(1);
    map.TakeGrid(grid, d.document.yarns, random);
    // Only wale 1 is drawn: 2 loops (8 strokes each) and 2 links (3 strokes each).
    EXPECT_EQ(map.StrokeTotal(), 2 * 8 + 2 * 3);
}

TEST(Yarnmap, FuzzZeroKeepsTheLegVectorsOfTheRelaxedGrid)
{
    const test::SmallDesign d({{{1, 0}, {1, 2}}, {{2, 3}, {1, 0}}}, 4, 6);
    auto relaxed = [&] {
        Tricot grid(6, 4, 9.5, 8.2);
        EXPECT_TRUE(grid.Build(d.document, test::kNoFlags));
        EXPECT_TRUE(grid.Relax(true, true, {}, test::kNoFlags));
        return grid;
    };
    Tricot expected = relaxed();
    expected.SetLegVectors();
    Tricot taken = relaxed();
    Yarnmap calm(57, 32, 0, 4, false, false, 0);
    Random random(3);
    calm.TakeGrid(taken, d.document.yarns, random);
    for (size_t i = 0; i < taken.nodes.size(); ++i) {
        EXPECT_EQ(taken.nodes[i].legX, expected.nodes[i].legX);
        EXPECT_EQ(taken.nodes[i].legY, expected.nodes[i].legY);
        EXPECT_EQ(taken.nodes[i].x, expected.nodes[i].x);
    }

    // With fuzz the loops are scattered, the same way for the same seed.
    Tricot a = relaxed(), b = relaxed();
    Yarnmap fuzzy(57, 32, 250, 4, false, false, 0); // clamped to 99
    EXPECT_EQ(fuzzy.Fuzz(), 99);
    Random ra(9), rb(9);
    fuzzy.TakeGrid(a, d.document.yarns, ra);
    fuzzy.TakeGrid(b, d.document.yarns, rb);
    double moved = 0;
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        EXPECT_EQ(a.nodes[i].x, b.nodes[i].x);
        moved += std::abs(a.nodes[i].x - expected.nodes[i].x);
        // Within half the spread: 99 x 4 x 12.3 / 2 hundredths of a pixel.
        EXPECT_LE(std::abs(a.nodes[i].x - expected.nodes[i].x), 99 * 4 * 12.3 * 0.5 * 0.01 + 1e-9);
    }
    EXPECT_GT(moved, 1);
}

} // namespace
} // namespace wc
