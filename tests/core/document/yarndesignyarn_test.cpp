// A design's yarn taken from a yarn design: what the image and the record give the yarn.
#include "document/yarndesignyarn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

TYarnData OnePly(uint8_t unit, uint8_t type)
{
    TYarnData design;
    design.unit = unit;
    design.totalCount = 150;
    design.diameterMm = 0.2;
    design.plies.resize(1);
    design.plies[0].yarnType = type;
    design.plyCount = 1;
    return design;
}

TEST(YarnFromYarnDesign, FieldsImageAndColour)
{
    QImage image(4, 100, QImage::Format_BGR888);
    image.fill(Qt::white);
    image.setPixelColor(0, 50, QColor(100, 20, 10));
    image.setPixelColor(1, 50, QColor(51, 40, 10));

    Yarn yarn;
    yarn.plainYarn = 0;
    yarn.material = 1;
    SetYarnText(yarn.code, "C-1");
    TakeYarnDesign(yarn, OnePly(CountUnit::Denier, YarnNormal), image, "mine.yan");
    EXPECT_EQ(yarn.plainYarn, 1);
    EXPECT_EQ(yarn.material, uint8_t(YarnMaterial::Polyester));
    EXPECT_EQ(yarn.property, uint8_t(YarnProperty::None));
    EXPECT_EQ(yarn.filaments, 20);
    EXPECT_EQ(yarn.count, 150);
    EXPECT_EQ(yarn.designDiameter, 0.2);
    EXPECT_EQ(yarn.designDpi, 160);
    EXPECT_EQ(yarn.designUnit, CountUnit::Denier);
    EXPECT_EQ(YarnText(yarn.spec), "mine.yan");
    EXPECT_EQ(YarnText(yarn.code), "");
    EXPECT_EQ(yarn.hasImage, 1);
    EXPECT_EQ(yarn.ImageWidth(), 4);
    EXPECT_EQ(yarn.image[size_t(50 * 12 + 2)], 100); // blue, green, red: red of pixel 0
    // The average of the two coloured pixels, channel by channel with integer division: (75, 30, 10).
    EXPECT_EQ(yarn.color, 75 | 30 << 8 | 10 << 16);

    // A cotton-count melange stays as plain as it was; a dyed yarn has no material and a count from its
    // diameter.
    Yarn cotton;
    cotton.plainYarn = 0;
    TakeYarnDesign(cotton, OnePly(CountUnit::Cotton, YarnMelange), image, "c.yan");
    EXPECT_EQ(cotton.material, uint8_t(YarnMaterial::Cotton));
    EXPECT_EQ(cotton.plainYarn, 0);
    TYarnData dyed = OnePly(CountUnit::Tex, YarnNormal);
    dyed.dyed = 1;
    Yarn painted;
    TakeYarnDesign(painted, dyed, image, "d.yan");
    EXPECT_EQ(painted.material, uint8_t(YarnMaterial::None));
    EXPECT_NEAR(painted.count, 3899879.9999999995 / (3 * std::log(20.0) + 2) * 0.0001, 1e-9);

    QImage white(3, 100, QImage::Format_BGR888);
    white.fill(Qt::white);
    EXPECT_EQ(AverageYarnColor(white), 0xFFFFFF);
}

} // namespace
} // namespace wc
