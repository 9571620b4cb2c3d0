// The printed yarn sheet: the yarn's data and plies, and its picture in strips over as many pages as they
// need, all at one scale.
#include "printing/yarnsheet.h"

#include <gtest/gtest.h>

namespace wc::test {
namespace {

TYarnData TwoPlyYarn()
{
    TYarnData yarn;
    yarn.unit = CountUnit::Tex;
    yarn.totalCount = 300;
    yarn.length = 160; // one inch
    yarn.twistDir = 1;
    yarn.SetTwistByTpi(5);
    TInfor melange;
    melange.yarnType = YarnMelange;
    melange.count = 150;
    melange.colorCount = 2;
    melange.colors[0] = RGBQuad::FromRGB(255, 0, 0);
    melange.colors[1] = RGBQuad::FromRGB(0, 0, 255);
    melange.segments = {{0, 70}, {1, 30}};
    melange.segmentCount = 2;
    TInfor normal;
    normal.count = 150;
    normal.colors[0] = RGBQuad::FromRGB(0, 128, 0);
    normal.SetTwistByTpm(600);
    yarn.plies = {melange, normal};
    yarn.plyCount = 2;
    return yarn;
}

// A yarn picture `width` pixels long, black but for white in its last column.
QImage Picture(int width)
{
    QImage picture(width, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < 100; ++y)
        picture.setPixel(width - 1, y, qRgb(255, 255, 255));
    return picture;
}

std::vector<PageImage> AllImages(const PrintedSheet &sheet)
{
    std::vector<PageImage> images;
    for (const Page &page : sheet.pages)
        images.insert(images.end(), page.images.begin(), page.images.end());
    return images;
}

TEST(YarnSheet, DataAndPliesArePrintedInTheUsersWords)
{
    YarnSheetInput input;
    input.yarn = TwoPlyYarn();
    input.picture = Picture(300);
    input.scale = 2;
    input.lengthInCm = false;
    input.name = QStringLiteral("mine.yan");
    input.date = QDate(2026, 5, 4);
    const PrintedSheet sheet = MakeYarnSheet(input, [](int n) {
        return n == YarnSheetTitle ? QStringLiteral("Garn") : QString(); // others: English
    });
    ASSERT_EQ(sheet.pages.size(), 1u);
    EXPECT_EQ(sheet.title, "Garn");
    const QStringList texts = sheet.AllTexts();
    for (const char *expected : {"Garn", "mine.yan", "2026-05-04", "300/1 Tex", "Z 5 TPI", "1.00 inch", "Melange",
                                 "150/1 Tex", "S 600 TPM", "FF0000 70 %,  0000FF 30 %", "008000",
                                 // the 300 pixels at 2 pixels a dot are 150 dots of the repeat
                                 "0.00 inch - 0.94 inch"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << texts.join('|').toStdString();

    // A dyed yarn is one ply: no ply table; an unnamed yarn says so.
    input.yarn.dyed = 1;
    input.name.clear();
    const QStringList dyed = MakeYarnSheet(input, {}).AllTexts();
    EXPECT_TRUE(dyed.contains("(not saved)"));
    EXPECT_FALSE(dyed.contains("Melange"));
    EXPECT_TRUE(dyed.contains("Yarn Design"));
}

TEST(YarnSheet, ThePictureIsCutIntoStripsOfOneScaleOverEnoughPages)
{
    const struct
    {
        int width;
        int strips;
    } cases[] = {{1, 1}, {799, 1}, {800, 1}, {801, 2}, {12000, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(YarnSheetStrips(c.width), c.strips);
        YarnSheetInput input;
        input.yarn = TwoPlyYarn();
        input.picture = Picture(c.width);
        const PrintedSheet sheet = MakeYarnSheet(input, {});
        const std::vector<PageImage> strips = AllImages(sheet);
        ASSERT_EQ(int(strips.size()), c.strips);
        // Every page shows part of the yarn, and every strip has the same size on paper.
        for (const Page &page : sheet.pages)
            EXPECT_FALSE(page.images.empty());
        for (const PageImage &strip : strips) {
            EXPECT_EQ(strip.image.width(), kYarnSheetStripColumns);
            EXPECT_DOUBLE_EQ(strip.box.width(), strips[0].box.width());
            EXPECT_DOUBLE_EQ(strip.box.height(), strips[0].box.height());
        }
        // The last strip ends with the yarn's last (white) column, then white where the yarn has ended;
        // the column before it is yarn.
        const QImage &last = strips.back().image;
        const int end = (c.width - 1) % kYarnSheetStripColumns;
        if (end > 0)
            EXPECT_EQ(last.pixel(end - 1, 50), qRgb(0, 0, 0));
        EXPECT_EQ(last.pixel(kYarnSheetStripColumns - 1, 50), qRgb(255, 255, 255));
    }
    // Long yarns take more than one page.
    YarnSheetInput input;
    input.picture = Picture(12000);
    EXPECT_GT(MakeYarnSheet(input, {}).pages.size(), 1u);
    // Without a picture there is nothing to cut.
    input.picture = QImage();
    const PrintedSheet empty = MakeYarnSheet(input, {});
    EXPECT_EQ(empty.pages.size(), 1u);
    EXPECT_TRUE(AllImages(empty).empty());
}

} // namespace
} // namespace wc::test
