#include "lapping/designview.h"

#include "document/texlayer.h"

#include <gtest/gtest.h>

#include <limits>

namespace wc {
namespace {

// A design of one bar whose links are given; threading of `needles` needles.
TexLayer DesignOf(std::vector<ChainLink> links, int32_t needles)
{
    TexLayer doc;
    doc.AddBar();
    Tex &bar = doc.bars[0];
    bar.Resize(static_cast<int32_t>(links.size()));
    bar.chain = std::move(links);
    bar.threading = {WaleState {0, needles, true, false}};
    doc.completeNeedlesAuto = 1;
    return doc;
}

TEST(DesignView, FactorsFollowTheContentSize)
{
    const struct
    {
        int64_t pixels;
        int32_t h;
        int32_t v;
    } cases[] = {
        {100, 8, 3}, // 20 needle spaces at cell width 5
        {127, 8, 3},  {128, 3, 3}, {320, 3, 3}, // 16 courses at cell height 20
        {511, 3, 3},  {512, 2, 2}, {799, 2, 2}, {800, 1, 2}, // 40 courses at 20
        {3000, 1, 2}, // 150 needle spaces at 20
        {0, 8, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DesignViewHFactor(c.pixels), c.h) << c.pixels;
        EXPECT_EQ(DesignViewVFactor(c.pixels), c.v) << c.pixels;
    }
}

TEST(DesignView, NeedlesAddTheSpreadOfTheLappingToTheCompleteNeedleCount)
{
    // Links between 0 and 5, complete-needle count 12: 17.
    TexLayer doc = DesignOf({{1, 0, 1}, {4, 5, 5}, {2, 3, 2}}, 12);
    EXPECT_EQ(DesignViewNeedles(doc), 17);
    // Links below 0 widen the range too: lo = -2, hi = 3.
    doc.bars[0].chain = {{-2, 0, -1}, {3, 1, 2}};
    EXPECT_EQ(DesignViewNeedles(doc), 12 + 3 + 2);
    // The automatic count is the least common multiple of the threading lengths.
    doc.AddBar();
    doc.bars[1].threading = {WaleState {0, 8, true, false}};
    doc.bars[1].chain = {{0, 1, 0}};
    EXPECT_EQ(DesignViewNeedles(doc), 24 + 5);
    // A fixed count is taken as it stands.
    doc.completeNeedlesAuto = 0;
    doc.completeNeedles = 30;
    EXPECT_EQ(DesignViewNeedles(doc), 35);
}

TEST(DesignView, LayoutFillsTheScreenInWholeCellsAndScrollsOverTheFactoredContent)
{
    // 17 needle spaces and 16 courses at cell 20 on a 1024 x 768 screen.
    const DesignViewLayout l = DesignViewLayoutFor(20, 20, 17, 16, QSize(1024, 768));
    EXPECT_EQ(l.viewWidth, 980); // 20 x ((1024 - 30) div 20)
    EXPECT_EQ(l.viewHeight, 700); // 20 x ((768 - 55) div 20)
    EXPECT_EQ(l.client, QSize(996, 716));
    EXPECT_EQ(l.hFactor, 3); // 340 pixels
    EXPECT_EQ(l.vFactor, 3); // 320 pixels
    EXPECT_EQ(l.extentWidth, 1020);
    EXPECT_EQ(l.contentHeight, 960);
    EXPECT_EQ(l.hMax, 40);
    EXPECT_EQ(l.vMax, 260);
    EXPECT_TRUE(l.hEnabled);
    EXPECT_TRUE(l.vEnabled);
    EXPECT_EQ(l.Rows(), 48);
    EXPECT_EQ(l.PictureSize(), QSize(952, 672));

    // Positions at their maximum show the bottom-right corner; the rulers count from there.
    ChartView view = DesignViewAt(l, l.hMax, l.vMax);
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.scrollY, 0);
    EXPECT_EQ(view.courses, 48);
    EXPECT_EQ(DesignViewRulerStartX(l, l.hMax), 0);
    EXPECT_EQ(DesignViewRulerStartY(l, l.vMax), 10);
    view = DesignViewAt(l, 0, 0);
    EXPECT_EQ(view.scrollX, 40);
    EXPECT_EQ(view.scrollY, 260);
    EXPECT_EQ(DesignViewRulerStartY(l, 0), 270);
    // Positions outside the ranges are clamped.
    EXPECT_EQ(DesignViewAt(l, -5, 9999).scrollX, 40);
    EXPECT_EQ(DesignViewAt(l, -5, 9999).scrollY, 0);
}

TEST(DesignView, SmallContentNeedsNoScrolling)
{
    // 4 needle spaces and 2 courses at cell 5: 20 x 8 = 160 and 10 x 3 = 30 pixels fit the view.
    const DesignViewLayout l = DesignViewLayoutFor(5, 5, 4, 2, QSize(800, 600));
    EXPECT_EQ(l.viewWidth, 770);
    EXPECT_EQ(l.viewHeight, 545);
    EXPECT_EQ(l.hMax, 0);
    EXPECT_EQ(l.vMax, 0);
    EXPECT_FALSE(l.hEnabled);
    EXPECT_FALSE(l.vEnabled);
    EXPECT_EQ(l.extentWidth, 770);
    EXPECT_EQ(l.contentHeight, 545);
    EXPECT_EQ(l.Rows(), 109);
}

TEST(DesignView, DegenerateAndHugeInputsStayInRange)
{
    // A screen smaller than a cell still gets one cell; no courses at all is a view of empty rows.
    DesignViewLayout l = DesignViewLayoutFor(80, 80, 0, 0, QSize(50, 50));
    EXPECT_EQ(l.viewWidth, 80);
    EXPECT_EQ(l.viewHeight, 80);
    EXPECT_EQ(l.PictureSize(), QSize(52, 52));
    EXPECT_EQ(l.hMax, 0);
    EXPECT_EQ(l.vMax, 0);
    // Lapping spread over the whole int32 range: the scroll range is capped to what a scroll bar holds.
    l = DesignViewLayoutFor(80, 80, int64_t(1) << 33, 5000, QSize(1024, 768));
    EXPECT_EQ(l.hMax, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(l.hEnabled);
    EXPECT_EQ(DesignViewAt(l, 0, 0).scrollX, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(l.vMax, 80 * 5000 * 2 - l.viewHeight);
}

} // namespace
} // namespace wc
