/*
 * Checks TPrinterColor's page numbering, colour formulas, code parsing and formatting, and
 * nearest-colour search. The 73 groups are 36 hue groups of 15 sub-pages and 36 steps, one neutral
 * group of 7 sub-pages and 36 steps, and 36 light groups of 15 sub-pages and 12 steps. That makes
 * 540 + 7 + 540 = 1087 pages. Codes in text are counted from 1, while ColorAt and the group and
 * sub-page getters count from 0.
 */
#include "colour/printercolor.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(PrinterColor, PageNumberingCoversEveryGroup)
{
    int pages = 0;
    // PageOf and GroupOfPage must be exact inverses over every valid group and sub-page.
    for (int g = 0; g < TPrinterColor::kGroups; ++g) {
        for (int s = 0; s < TPrinterColor::SubPageCount(g); ++s) {
            const int page = TPrinterColor::PageOf(g, s);
            ++pages;
            EXPECT_EQ(page, pages); // pages run 1..1087 in group, sub-page order
            int g2, s2;
            ASSERT_TRUE(TPrinterColor::GroupOfPage(page, &g2, &s2));
            EXPECT_EQ(g2, g);
            EXPECT_EQ(s2, s);
        }
    }
    EXPECT_EQ(pages, TPrinterColor::kPages);
    int g, s;
    // Page 0 and page 1088 are rejected. PageOf returns 0 for a sub-page the group does not have,
    // such as neutral sub-page 7, and for group 73.
    EXPECT_FALSE(TPrinterColor::GroupOfPage(0, &g, &s));
    EXPECT_FALSE(TPrinterColor::GroupOfPage(1088, &g, &s));
    EXPECT_EQ(TPrinterColor::PageOf(36, 7), 0);
    EXPECT_EQ(TPrinterColor::PageOf(73, 0), 0);
}

TEST(PrinterColor, FirstPageStartsAtBlack)
{
    TPrinterColor pc;
    pc.SetPage(1);
    pc.SetNumber(0);
    EXPECT_EQ(pc.Group(), 0);
    EXPECT_EQ(pc.SubPage(), 0);
    EXPECT_EQ(pc.CurrentColor(), RGBQuad::FromRGB(0, 0, 0));
    std::string code;
    ASSERT_TRUE(TPrinterColor::PN2Code(1, 0, &code));
    // PN2Code writes the fields counted from 1 and without padding.
    EXPECT_EQ(code, "1-1:1");
    // Group 0 sub-page 0 at full lightness is white, half way the saturated hue 0.
    EXPECT_EQ(pc.ColorAt(0, 0, 35), RGBQuad::FromRGB(255, 255, 255));
    // 01-01:22 (lightness 0.6, saturation 1): the other channels are 0.2 x 255 truncated, so 50.
    int group = 0, subPage = 0, step = 0;
    ASSERT_TRUE(TPrinterColor::SearchPrinterColor("01-01:22", &group, &subPage, &step));
    // SearchPrinterColor returns values counted from 1, so 1 is subtracted from each before
    // calling ColorAt, which counts from 0.
    EXPECT_EQ(pc.ColorAt(group - 1, subPage - 1, step - 1), RGBQuad::FromRGB(255, 50, 50));
    double h, l, s;
    TPrinterColor::ColorHLS(0, 14, 10, &h, &l, &s);
    // In group 0, sub-page 14 with step 10 has hue 14 / 540 of a full turn, and saturation 0.15.
    EXPECT_DOUBLE_EQ(h, 14.0 / 540.0 * 360.0);
    EXPECT_NEAR(s, 0.15, 1e-12);
}

TEST(PrinterColor, NeutralPagesAreAGreyScale)
{
    TPrinterColor pc;
    // Page 541 is the first page after the 540 hue pages, so it is group 36, sub-page 0.
    pc.SetPage(541);
    EXPECT_EQ(pc.Group(), 36);
    EXPECT_EQ(pc.SubPage(), 0);
    pc.SetNumber(0);
    EXPECT_DOUBLE_EQ(pc.Lightness(), 0.025);
    EXPECT_EQ(pc.Hue(), kGreyHue);
    pc.SetNumber(35);
    EXPECT_NEAR(pc.Lightness(), 0.875, 1e-12);
    int last = -1;
    for (int n = 0; n < 36; ++n) {
        const RGBQuad c = pc.ColorAt(36, 0, n);
        EXPECT_EQ(c.red, c.green);
        EXPECT_EQ(c.green, c.blue);
        EXPECT_GT(int(c.red), last);
        last = c.red;
    }
    // Sub-pages 1 to 6 are faintly tinted greys: hue (s - 1) x 60, saturation 0.05.
    pc.SetPage(543);
    EXPECT_DOUBLE_EQ(pc.Hue(), 60.0);
    EXPECT_DOUBLE_EQ(pc.Saturation(), 0.05);
}

TEST(PrinterColor, LightPagesHaveTwelveSteps)
{
    TPrinterColor pc;
    // Page 548 follows the 547 hue and neutral pages, so it is group 37, sub-page 0. Lightness
    // goes from 0.7 to 0.975 in steps of 0.025: 0.7 + 11 × 0.025 = 0.975.
    pc.SetPage(548);
    EXPECT_EQ(pc.Group(), 37);
    EXPECT_EQ(pc.SubPage(), 0);
    pc.SetNumber(0);
    EXPECT_NEAR(pc.Lightness(), 0.7, 1e-12);
    pc.SetNumber(11);
    EXPECT_NEAR(pc.Lightness(), 0.975, 1e-12);
    pc.SetNumber(12); // beyond the page: the last step
    EXPECT_EQ(pc.GetNumber(), 11);
    std::string code;
    ASSERT_TRUE(TPrinterColor::PN2Code(548, 11, &code));
    EXPECT_EQ(code, "38-1:12");
    ASSERT_TRUE(TPrinterColor::PN2Code(1087, 11, &code));
    EXPECT_EQ(code, "73-15:12");
    ASSERT_TRUE(TPrinterColor::PN2Code(547, 35, &code));
    EXPECT_EQ(code, "37-7:36");

    code = "kept";
    // PN2Code returns false for a step past 11 or a page outside 1 to 1087, and leaves the output
    // string untouched.
    EXPECT_FALSE(TPrinterColor::PN2Code(548, 12, &code));
    EXPECT_FALSE(TPrinterColor::PN2Code(0, 0, &code));
    EXPECT_FALSE(TPrinterColor::PN2Code(1088, 0, &code));
    EXPECT_EQ(code, "kept");
}

TEST(PrinterColor, CodeSearchNeedsTheExactTwoDigitForm)
{
    struct Case
    {
        const char *text;
        bool found;
        int g, s, n;
    };
    // Only the exact "gg-ss:nn" form with every field in range is accepted. Fields of 0, a
    // sub-page or step the group lacks, spaces, an extra character, a wrong separator or a
    // non-digit all fail.
    const Case cases[] = {
        {"38-01:12", true, 38, 1, 12},  {"38-1:12", false, 0, 0, 0},    {"01-01:01", true, 1, 1, 1},
        {"36-15:36", true, 36, 15, 36}, {"37-07:36", true, 37, 7, 36},  {"37-08:01", false, 0, 0, 0},
        {"38-01:13", false, 0, 0, 0},   {"73-15:12", true, 73, 15, 12}, {"74-01:01", false, 0, 0, 0},
        {"00-01:01", false, 0, 0, 0},   {"01-00:01", false, 0, 0, 0},   {"01-01:00", false, 0, 0, 0},
        {"01-01:  ", false, 0, 0, 0},   {"01-01:01 ", false, 0, 0, 0},  {"", false, 0, 0, 0},
        {"01/01:01", false, 0, 0, 0},   {"0a-01:01", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        int g = -1, s = -1, n = -1;
        EXPECT_EQ(TPrinterColor::SearchPrinterColor(c.text, &g, &s, &n), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(g, c.g) << c.text;
            EXPECT_EQ(s, c.s) << c.text;
            EXPECT_EQ(n, c.n) << c.text;
        }
    }
}

TEST(PrinterColor, NearestColour)
{
    TPrinterColor pc;
    int g, n, s;
    // Black occurs on every hue page at step 0: the first occurrence is taken.
    ASSERT_TRUE(pc.SearchRGB(0, 0, 0, &g, &n, &s));
    EXPECT_EQ(g, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(n, 0);
    // Every colour of the light pages is found at an address of exactly that colour.
    for (int sub = 0; sub < 15; sub += 7) {
        for (int step = 0; step < 12; step += 5) {
            const RGBQuad want = pc.ColorAt(50, sub, step);
            ASSERT_TRUE(pc.SearchRGB(want.red, want.green, want.blue, &g, &n, &s));
            EXPECT_EQ(pc.ColorAt(g, s, n), want);
        }
    }
    ASSERT_TRUE(pc.SearchRGB(1, 254, 3, &g, &n, &s));
    // A colour off the printer grid is answered with a colour within distance 12 of it.
    EXPECT_LE(ColorDistance(pc.ColorAt(g, s, n), RGBQuad::FromRGB(1, 254, 3)), 12);
}

} // namespace
} // namespace wc
