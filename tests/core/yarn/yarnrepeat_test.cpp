// Yarn repeats tiled over the fancy layer, the repeat window's brush, and the arrangement's recolouring
// of a yarn image by its average colour.
#include "yarn/yarnarrange.h"
#include "yarn/yarnrepeat.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

RGBQuad PixelAt(const QImage &image, int x, int y)
{
    const uchar *p = image.constScanLine(y) + 3 * x;
    return RGBQuad {p[0], p[1], p[2], 0};
}

void SetPixel(FancyLayer &layer, int x, int y, const RGBQuad &c, bool painted = true)
{
    uchar *p = layer.image.scanLine(y) + 3 * x;
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    layer.mask.setPixel(x, y, painted ? 0 : 1);
}

// A stretch whose column i carries red = i at every row, all painted.
FancyLayer CountingStretch(int width)
{
    FancyLayer stretch = NewFancyLayer(width);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(stretch, x, y, RGBQuad::FromRGB(uint8_t(x), 0, 0));
    return stretch;
}

TEST(YarnRepeat, TilingRepeatsTheStretchOverTheWholeLayer)
{
    FancyLayer layer = NewFancyLayer(1000);
    ASSERT_TRUE(TileStretch(layer, CountingStretch(300), false, 40));
    EXPECT_EQ(PixelAt(layer.image, 950, 10).red, 50); // 3 1/3 repeats: column 950 takes column 50
    EXPECT_EQ(PixelAt(layer.image, 250, 99).red, 250);
    EXPECT_EQ(PixelAt(layer.image, 300, 0).red, 0);
    EXPECT_TRUE(layer.Painted(999, 50));
    // A stretch of width 7 is shown starting with its column 3.
    const FancyLayer rotated = RotatedLayer(CountingStretch(7), SeamShift(7));
    EXPECT_EQ(PixelAt(rotated.image, 0, 0).red, 3);
    EXPECT_EQ(PixelAt(rotated.image, 6, 0).red, 2);
}

TEST(YarnRepeat, AnchoredTilingLeavesTheMarkedStretchInPlace)
{
    // A stretch taken at columns 130 .. 229 lands there again; its neighbours repeat it both ways.
    FancyLayer layer = NewFancyLayer(1000);
    ASSERT_TRUE(TileStretchAt(layer, CountingStretch(100), 130, false, 40));
    EXPECT_EQ(PixelAt(layer.image, 130, 5).red, 0);
    EXPECT_EQ(PixelAt(layer.image, 229, 5).red, 99);
    EXPECT_EQ(PixelAt(layer.image, 30, 5).red, 0);
    EXPECT_EQ(PixelAt(layer.image, 0, 5).red, 70);
    EXPECT_EQ(PixelAt(layer.image, 999, 5).red, 69);
    EXPECT_EQ(AnchorShift(0, 7), 0);
    EXPECT_EQ(AnchorShift(14, 7), 0);
    EXPECT_EQ(AnchorShift(3, 7), 4);
    EXPECT_EQ(AnchorShift(3, 0), 0);
}

TEST(YarnRepeat, SuperKeepsEarlierEffectsOutsideTheYarnBody)
{
    FancyLayer layer = NewFancyLayer(20);
    const RGBQuad green = RGBQuad::FromRGB(10, 200, 10);
    const RGBQuad pale = RGBQuad::FromRGB(255, 200, 10); // one channel at 255: not kept
    for (int y : {0, 29, 30, 69, 70, 99})
        SetPixel(layer, 4, y, green);
    SetPixel(layer, 5, 10, pale);
    ASSERT_TRUE(TileStretch(layer, CountingStretch(3), true, 40));
    // T = 40: rows 30 to 69 are the body and take the tile; the rows outside keep the green pixels.
    for (int y : {0, 29, 70, 99}) {
        EXPECT_TRUE(PixelAt(layer.image, 4, y).SameColor(green)) << y;
        EXPECT_TRUE(layer.Painted(4, y));
    }
    for (int y : {30, 69})
        EXPECT_EQ(PixelAt(layer.image, 4, y).red, 1) << y;
    EXPECT_EQ(PixelAt(layer.image, 5, 10).red, 2);
    EXPECT_TRUE(IsBodyRow(0, 100));
    EXPECT_FALSE(IsBodyRow(29, 40));
}

TEST(YarnRepeat, MarkingAndBrushColumns)
{
    EXPECT_EQ(MarkedStretch(40, 10, 100), (YarnStretch {10, 40}));
    EXPECT_FALSE(MarkedStretch(5, 5, 100));
    EXPECT_EQ(MarkedStretch(-3, 500, 100), (YarnStretch {0, 100}));
    EXPECT_EQ(StripColumn(10, 5, 2.5), 37);
    EXPECT_EQ(BrushSpan(10, 1), std::make_pair(10, 10));
    EXPECT_EQ(BrushSpan(10, 2), std::make_pair(9, 10));
    EXPECT_EQ(BrushSpan(10, 3), std::make_pair(8, 10));

    FancyLayer layer = NewFancyLayer(12);
    Random random(1);
    FancyPen pen;
    pen.width = 3;
    pen.color = RGBQuad::FromRGB(0, 0, 255);
    BrushLine(layer, {0, 0}, {11, 0}, pen, random);
    // Width 3 around row 0 covers rows -1 and 0: row 0 only, inside the layer.
    EXPECT_TRUE(layer.Painted(11, 0));
    EXPECT_FALSE(layer.Painted(11, 1));
    // White paints background again.
    pen.color = RGBQuad::FromRGB(255, 255, 255);
    StampBrush(layer, 5, 0, pen, random);
    EXPECT_FALSE(layer.Painted(5, 0));
    EXPECT_TRUE(layer.Painted(8, 0));
    EXPECT_EQ(ReplaceColor(layer, {}, RGBQuad::FromRGB(0, 0, 255), RGBQuad::FromRGB(0, 255, 0)), 12 - 3);
    // Resizing never reaches 0 pixels.
    const FancyBlock block {QRect(0, 0, 4, 4), layer.image.copy(0, 0, 4, 4), layer.mask.copy(0, 0, 4, 4)};
    EXPECT_EQ(ScaledBlock(block, QSize(0, 0)).image.size(), QSize(1, 1));
    EXPECT_EQ(ProportionSize({5, 5}, {5, 5}, {12, 100}), QSize(1, 1));
}

QImage YarnPicture(std::initializer_list<QColor> pixels)
{
    QImage picture(int(pixels.size()), 100, QImage::Format_BGR888);
    picture.fill(Qt::white);
    int x = 0;
    for (const QColor &c : pixels)
        picture.setPixelColor(x++, 50, c);
    return picture;
}

TEST(YarnArrange, AverageAndShiftWithClamping)
{
    const QImage source = YarnPicture({QColor(100, 50, 50), QColor(250, 45, 5), QColor(Qt::white)});
    // (100 + 250) / 2, (50 + 45) / 2, (50 + 5) / 2 with integer division.
    const int32_t average = AverageYarnColor(source);
    EXPECT_EQ(average, 175 | 47 << 8 | 27 << 16);
    const QImage edited = ShiftYarnColors(source, average, 195 | 47 << 8 | 17 << 16);
    EXPECT_EQ(edited.pixelColor(0, 50), QColor(120, 50, 40));
    EXPECT_EQ(edited.pixelColor(1, 50), QColor(255, 45, 0)); // clamped
    EXPECT_EQ(edited.pixelColor(2, 50), QColor(Qt::white));
    EXPECT_EQ(edited.pixelColor(0, 0), QColor(Qt::white));
    // A picture without any coloured pixel averages to white.
    EXPECT_EQ(AverageYarnColor(YarnPicture({Qt::white})), 0xFFFFFF);
}

TEST(YarnArrange, YarnImageBytes)
{
    std::vector<uint8_t> bytes(600);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    const QImage picture = YarnImageFromBytes(bytes);
    ASSERT_EQ(picture.size(), QSize(2, 100));
    EXPECT_EQ(YarnImageBytes(picture), bytes);
    // Bytes that are not whole 300-byte columns are no yarn image.
    EXPECT_TRUE(YarnImageFromBytes(bytes.data(), 599).isNull());
    EXPECT_TRUE(YarnImageFromBytes(bytes.data(), 0).isNull());
}

} // namespace
} // namespace wc
