// The fancy layer: its stored form, recolouring, the pen, colour picking, move and copy, and undo.
#include "yarn/yarnfancy.h"
#include "yarn/yarnmake.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

const RGBQuad kWhite = RGBQuad::FromRGB(255, 255, 255);

RGBQuad At(const FancyLayer &layer, int x, int y)
{
    const uchar *p = layer.image.constScanLine(y) + 3 * x;
    return RGBQuad {p[0], p[1], p[2], 0};
}

TInfor PlyOf(std::vector<RGBQuad> colors)
{
    TInfor ply;
    ply.colorCount = int32_t(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        ply.colors[i] = colors[i];
    return ply;
}

TEST(FancyLayer, StoredFormRoundTrip)
{
    FancyLayer layer = NewFancyLayer(30);
    ASSERT_FALSE(layer.IsNull());
    EXPECT_FALSE(layer.Painted(0, 0));
    Random random(1);
    FancyPen pen;
    pen.color = RGBQuad::FromRGB(10, 200, 30);
    pen.width = 1;
    PaintDisc(layer, 4, 7, pen, false, random);
    pen.color = kWhite; // a white pen paints white: stored as background
    PaintDisc(layer, 5, 7, pen, false, random);
    EXPECT_TRUE(layer.Painted(5, 7));
    pen.color = RGBQuad::FromRGB(0, 0, 0); // black stays painted, a step lighter
    PaintDisc(layer, 6, 7, pen, false, random);

    const QByteArray stored = StoredFancyImage(layer);
    ASSERT_EQ(stored.size(), 30 * 100 * 3);
    const int at = (7 * 30 + 4) * 3;
    EXPECT_EQ(uchar(stored[at]), 30); // blue, green, red
    EXPECT_EQ(uchar(stored[at + 2]), 10);
    EXPECT_EQ(stored[at + 3], 0); // the white pixel
    EXPECT_EQ(stored[0], 0);

    const FancyLayer read = FancyLayerFromStored(stored, 30);
    EXPECT_EQ(At(read, 4, 7), RGBQuad::FromRGB(10, 200, 30));
    EXPECT_TRUE(read.Painted(4, 7));
    EXPECT_FALSE(read.Painted(5, 7));
    EXPECT_EQ(At(read, 5, 7), kWhite);
    EXPECT_TRUE(read.Painted(6, 7));
    EXPECT_EQ(At(read, 6, 7), RGBQuad::FromRGB(1, 1, 1));

    // Short data: what is missing stays transparent; a width the data cannot hold is not believed.
    const FancyLayer part = FancyLayerFromStored(stored.left(30 * 3 * 8), 30);
    EXPECT_TRUE(part.Painted(4, 7));
    EXPECT_FALSE(part.Painted(4, 8));
    EXPECT_EQ(FancyLayerFromStored(stored, 2000000000).Width(), 3000); // one row of the data
    EXPECT_EQ(FancyLayerFromStored(QByteArray(), 30).Width(), 1);

    // Resizing keeps the left part.
    const FancyLayer wider = ResizedFancyLayer(read, 50);
    EXPECT_EQ(wider.Width(), 50);
    EXPECT_TRUE(wider.Painted(4, 7));
    EXPECT_FALSE(wider.Painted(40, 7));
    EXPECT_EQ(ResizedFancyLayer(read, 3).Width(), 3);
}

TEST(FancyLayer, RecolouredToTheCurrentPlyColours)
{
    const RGBQuad red = RGBQuad::FromRGB(200, 50, 50);
    const RGBQuad blue = RGBQuad::FromRGB(40, 60, 180);
    const std::vector<TInfor> plies = {PlyOf({red}), PlyOf({blue})};
    const RGBQuad darkBlue = DarkerColor(blue);
    struct Case
    {
        RGBQuad painted, becomes;
    };
    const Case cases[] = {
        {RGBQuad::FromRGB(201, 49, 51), red}, // within 1 per channel
        {RGBQuad::FromRGB(41, 60, 180), blue},
        {RGBQuad::FromRGB(darkBlue.red + 1, darkBlue.green, darkBlue.blue - 1), darkBlue},
        {RGBQuad::FromRGB(90, 200, 90), red}, // no match: the first colour of the first ply
        {RGBQuad::FromRGB(203, 50, 50), red},
    };
    FancyLayer layer = NewFancyLayer(10);
    Random random(1);
    FancyPen pen;
    pen.width = 1;
    for (size_t i = 0; i < std::size(cases); ++i) {
        pen.color = cases[i].painted;
        PaintDisc(layer, int(i), 0, pen, false, random);
    }
    pen.color = kWhite;
    PaintDisc(layer, 9, 0, pen, false, random);
    RecolourFancyLayer(layer, plies);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(At(layer, int(i), 0), cases[i].becomes) << i;
    EXPECT_EQ(At(layer, 9, 0), kWhite); // white stays
    EXPECT_EQ(At(layer, 9, 9), kWhite); // unpainted stays

    // The darker colour: lightness - 0.1.
    EXPECT_EQ(DarkerColor(RGBQuad::FromRGB(255, 0, 0)), RGBQuad::FromRGB(204, 0, 0));
}

TEST(FancyLayer, PickingFindsTheUnshadedPlyColour)
{
    const RGBQuad red = RGBQuad::FromRGB(200, 50, 50);
    const std::vector<TInfor> plies = {PlyOf({RGBQuad::FromRGB(40, 60, 180)}), PlyOf({red})};
    // A shaded red: same hue, lower lightness.
    double h = 0, l = 0, s = 0;
    RGB2HLS(200, 50, 50, h, l, s);
    RGBQuad shaded;
    HLS2RGB(h, l - 0.2, s, shaded.red, shaded.green, shaded.blue);
    ASSERT_NE(shaded, red);
    EXPECT_EQ(PickPlyColor(shaded, plies), red);
    EXPECT_FALSE(PickPlyColor(RGBQuad::FromRGB(30, 200, 30), plies).has_value());

    // The 3 x 3 patch of a dyed yarn: white and outside pixels take the picked colour.
    QImage picture(4, 4, QImage::Format_BGR888);
    picture.fill(Qt::white);
    picture.setPixelColor(0, 0, QColor(1, 2, 3));
    picture.setPixelColor(1, 0, QColor(4, 5, 6));
    picture.setPixelColor(1, 1, QColor(7, 8, 9));
    const auto patch = ColorPatch(picture, 1, 1);
    EXPECT_EQ(patch[0], RGBQuad::FromRGB(1, 2, 3)); // above-left
    EXPECT_EQ(patch[1], RGBQuad::FromRGB(4, 5, 6)); // above
    EXPECT_EQ(patch[4], RGBQuad::FromRGB(7, 8, 9)); // the picked pixel
    EXPECT_EQ(patch[8], RGBQuad::FromRGB(7, 8, 9)); // white below-right
    const auto corner = ColorPatch(picture, 0, 0);
    EXPECT_EQ(corner[0], RGBQuad::FromRGB(1, 2, 3)); // outside
}

TEST(FancyLayer, PenDiscsAndLines)
{
    EXPECT_EQ(PenDisc(3, 4, 1), (std::vector<QPoint> {QPoint(3, 4)}));
    EXPECT_EQ(PenDisc(3, 4, 2).size(), 5u); // radius 1: the pixel and its four neighbours
    EXPECT_EQ(PenDisc(0, 0, 4).size(), 13u);

    FancyLayer layer = NewFancyLayer(20);
    Random random(1);
    FancyPen pen;
    pen.color = RGBQuad::FromRGB(9, 9, 9);
    pen.width = 1;
    PaintLine(layer, QPoint(2, 2), QPoint(12, 7), pen, false, random);
    EXPECT_TRUE(layer.Painted(2, 2));
    EXPECT_TRUE(layer.Painted(12, 7));
    EXPECT_TRUE(layer.Painted(7, 4) || layer.Painted(7, 5));
    PaintDisc(layer, 19, 99, FancyPen {pen.color, 5, false, {}}, false, random); // clipped at the corner
    PaintLine(layer, QPoint(2, 2), QPoint(12, 7), pen, true, random); // the eraser restores background
    EXPECT_FALSE(layer.Painted(2, 2));
    EXPECT_EQ(At(layer, 12, 7), kWhite);

    // A dyed pen paints each pixel with the first or the second colour of the patch.
    FancyPen dyed;
    dyed.dyed = true;
    dyed.color = RGBQuad::FromRGB(1, 1, 1);
    dyed.width = 8;
    dyed.patch.fill(RGBQuad::FromRGB(50, 50, 50));
    dyed.patch[0] = RGBQuad::FromRGB(10, 0, 0);
    dyed.patch[1] = RGBQuad::FromRGB(0, 10, 0);
    PaintDisc(layer, 10, 50, dyed, false, random);
    int first = 0, second = 0;
    for (const QPoint &p : PenDisc(10, 50, 8)) {
        first += At(layer, p.x(), p.y()) == dyed.patch[0];
        second += At(layer, p.x(), p.y()) == dyed.patch[1];
    }
    EXPECT_EQ(first + second, int(PenDisc(10, 50, 8).size()));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

TEST(FancyLayer, MoveAndCopyBlocks)
{
    FancyLayer layer = NewFancyLayer(40);
    Random random(1);
    FancyPen pen;
    pen.color = RGBQuad::FromRGB(100, 0, 0);
    pen.width = 1;
    PaintDisc(layer, 5, 5, pen, false, random);
    PaintDisc(layer, 6, 5, pen, false, random);

    const FancyBlock block = LiftFancyBlock(layer, QRect(QPoint(4, 4), QPoint(7, 6)));
    ASSERT_FALSE(block.IsNull());
    EXPECT_EQ(block.image.size(), QSize(4, 3));
    // Centred on the mouse, ending at least one pixel before the right and bottom edges.
    EXPECT_EQ(FancyBlockPlace(layer, block, QPoint(20, 50)), QPoint(18, 49));
    EXPECT_EQ(FancyBlockPlace(layer, block, QPoint(39, 99)), QPoint(35, 96));
    EXPECT_EQ(FancyBlockPlace(layer, block, QPoint(0, 0)), QPoint(0, 0));

    FancyLayer copy;
    ASSERT_TRUE(copy.CopyFrom(layer));
    PlaceFancyBlock(copy, block, QPoint(20, 20), false);
    EXPECT_TRUE(copy.Painted(5, 5)); // Copy keeps the source
    EXPECT_TRUE(copy.Painted(21, 21));
    EXPECT_TRUE(copy.Painted(22, 21));
    EXPECT_FALSE(copy.Painted(20, 20)); // transparent pixels of the block change nothing

    PlaceFancyBlock(layer, block, QPoint(20, 20), true);
    EXPECT_FALSE(layer.Painted(5, 5)); // Move clears the source first
    EXPECT_EQ(At(layer, 5, 5), kWhite);
    EXPECT_EQ(At(layer, 21, 21), RGBQuad::FromRGB(100, 0, 0));
}

TEST(FancyLayer, UndoAlternatesWithRedo)
{
    FancyLayer layer = NewFancyLayer(20);
    Random random(1);
    TSimpleUndo undo;
    QRegion selection(QRect(1, 1, 3, 3));
    EXPECT_FALSE(undo.Undo(layer, &selection)); // nothing kept yet
    ASSERT_TRUE(undo.StartEdit(layer, selection));
    FancyPen pen;
    pen.color = RGBQuad::FromRGB(1, 2, 3);
    PaintDisc(layer, 10, 10, pen, false, random);
    selection = QRegion();

    ASSERT_TRUE(undo.Undo(layer, &selection));
    EXPECT_FALSE(layer.Painted(10, 10));
    EXPECT_EQ(selection, QRegion(QRect(1, 1, 3, 3)));
    EXPECT_TRUE(undo.NextIsRedo());
    ASSERT_TRUE(undo.Undo(layer, &selection)); // again: redo
    EXPECT_TRUE(layer.Painted(10, 10));
    EXPECT_EQ(selection, QRegion());
    EXPECT_FALSE(undo.NextIsRedo());
    ASSERT_TRUE(undo.Undo(layer, &selection));
    EXPECT_FALSE(layer.Painted(10, 10));

    // A new edit forgets the old one.
    ASSERT_TRUE(undo.StartEdit(layer, QRegion()));
    PaintDisc(layer, 3, 3, pen, false, random);
    ASSERT_TRUE(undo.Undo(layer, nullptr));
    EXPECT_FALSE(layer.Painted(3, 3));
    EXPECT_FALSE(layer.Painted(10, 10));
}

TEST(FancyLayer, KeptAcrossMakeAndComposedOverTheBand)
{
    TYarnData yarn;
    yarn.unit = CountUnit::Denier;
    yarn.totalCount = 300;
    yarn.length = 100;
    yarn.plies = {PlyOf({RGBQuad::FromRGB(200, 50, 50)})};
    yarn.plies[0].unit = CountUnit::Denier;
    yarn.plies[0].count = 300;
    yarn.plyCount = 1;
    Random random(1);
    YarnImages images;
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    FancyPen pen;
    pen.color = RGBQuad::FromRGB(0, 0, 250);
    pen.width = 1;
    PaintDisc(images.fancy, 3, 10, pen, false, random);
    const FancyLayer kept = images.fancy;

    yarn.length = 200; // a longer repeat: the layer follows at its left
    ASSERT_EQ(MakeYarnImages(yarn, random, &images, &kept), YarnMakeStatus::Ok);
    EXPECT_EQ(images.fancy.Width(), images.full.width());
    EXPECT_TRUE(images.fancy.Painted(3, 10));
    EXPECT_EQ(images.full.pixelColor(3, 10), QColor(0, 0, 250));
    EXPECT_EQ(images.band.pixelColor(3, 10), QColor(Qt::white));
    ASSERT_EQ(MakeYarnImages(yarn, random, &images), YarnMakeStatus::Ok);
    EXPECT_FALSE(images.fancy.Painted(3, 10)); // none handed in: a new transparent layer
}

} // namespace
} // namespace wc
