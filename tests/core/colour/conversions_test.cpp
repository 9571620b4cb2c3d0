#include "colour/tclrutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wc {
namespace {

struct Rgb
{
    int r, g, b;
};

TEST(ColourConversions, RgbToHlsKnownValues)
{
    double h, l, s;
    RGB2HLS(128, 128, 128, h, l, s);
    EXPECT_NEAR(l, 0.50196, 1e-5);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(h, 999.0);

    RGB2HLS(255, 0, 0, h, l, s);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1.0);

    RGB2HLS(0, 0, 255, h, l, s);
    EXPECT_DOUBLE_EQ(h, 240.0);
    RGB2HLS(255, 0, 255, h, l, s); // magenta: hue below zero before the turn is added
    EXPECT_DOUBLE_EQ(h, 300.0);
    RGB2HLS(64, 0, 0, h, l, s); // dark: saturation over max + min
    EXPECT_DOUBLE_EQ(s, 1.0);
    RGB2HLS(255, 192, 192, h, l, s); // light: saturation over 2 - max - min
    EXPECT_NEAR(s, 1.0, 1e-12);
}

TEST(ColourConversions, HlsToRgbKnownValues)
{
    uint8_t r, g, b;
    HLS2RGB(999, 0.5, 0, r, g, b);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 127);
    HLS2RGB(0, 0.5, 1, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    HLS2RGB(120, 0.5, 1, r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
}

TEST(ColourConversions, HlsToRgbTruncatesWithNothingAdded)
{
    // Lightness 0.6 and saturation 1 at hue 0: the other two channels are V x 255 = 0.2 x 255, which
    // floating point makes a hair below 51: truncated, 50.
    uint8_t r, g, b;
    HLS2RGB(0, 0.6, 1, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 50);
    EXPECT_EQ(b, 50);
}

TEST(ColourConversions, RoundTripLosesAtMostOneStepPerChannel)
{
    // Exact round trips are not promised (truncation may take one off a channel), but a colour never
    // comes back brighter or further off than that.
    int off = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                double h, l, s;
                RGB2HLS(uint8_t(r), uint8_t(g), uint8_t(b), h, l, s);
                uint8_t R, G, B;
                HLS2RGB(h, l, s, R, G, B);
                for (auto [in, out] : {std::pair {r, int(R)}, {g, int(G)}, {b, int(B)}}) {
                    ASSERT_TRUE(out == in || out == in - 1) << r << "," << g << "," << b;
                    off += out != in;
                }
            }
    EXPECT_GT(off, 0); // the truncation is visible somewhere
}

TEST(ColourConversions, DegeneratePointsGiveExactGreys)
{
    uint8_t r, g, b;
    for (double hue : {0.0, 77.0, 240.0, 999.0}) {
        for (double sat : {0.0, 0.05, 0.3, 1.0}) {
            HLS2RGB(hue, 1.0, sat, r, g, b);
            EXPECT_EQ(r + g + b, 3 * 255) << hue << " " << sat;
            HLS2RGB(hue, 0.0, sat, r, g, b);
            EXPECT_EQ(r + g + b, 0) << hue << " " << sat;
        }
    }
    // Out-of-range and undefined inputs are clamped, never converted out of range.
    HLS2RGB(30, 1.7, 0.5, r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    HLS2RGB(30, -0.2, 0.5, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    HLS2RGB(nan, 0.5, 1.0, r, g, b);
    HLS2RGB(30, nan, 1.0, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    HLS2RGB(30, 0.5, nan, r, g, b);
    EXPECT_EQ(r, g);
    HLS2RGB(-900, 0.5, 1.0, r, g, b);
    HLS2RGB(5000, 0.5, 1.0, r, g, b);
}

TEST(ColourConversions, PackingExchangesRedAndBlue)
{
    EXPECT_EQ(RGB2TColor(0x11, 0x22, 0x33), 0x332211u);
    uint8_t r, g, b;
    TColor2RGB(0x332211, r, g, b);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
    EXPECT_EQ(TColorToRGB(0x00332211), 0x00112233u);
    EXPECT_EQ(RGBToTColor(0x00112233), 0x00332211u);
    EXPECT_EQ(Color24ToRGB(0xFF123456), 0x123456u);
    EXPECT_EQ(RGBToColor24(0xAB123456), 0x123456u);
    EXPECT_EQ(HLS2TColor(0, 0.5, 1), 0x0000FFu);
    double h, l, s;
    TColor2HLS(0xFF0000, h, l, s); // pure blue as a screen colour
    EXPECT_DOUBLE_EQ(h, 240.0);
    const RGBQuad q = HLS2RGBQUAD(120, 0.5, 1);
    EXPECT_EQ(q.green, 255);
    EXPECT_EQ(q.Value(), 0x00FF00u);
    RGBQUAD2HLS(RGBQuad::FromRGB(255, 0, 0), h, l, s);
    EXPECT_DOUBLE_EQ(h, 0.0);
}

TEST(ColourConversions, FifteenBitColours)
{
    EXPECT_EQ(Color15ToRGB(0x7FFF), 0xFFFFFFu);
    EXPECT_EQ(Color15ToRGB(0x001F), 0x0000FFu); // blue in the low bits
    EXPECT_EQ(Color15ToRGB(0x7C00), 0xFF0000u);
    EXPECT_EQ(Color15ToRGB(1 << 5), uint32_t(8 << 8)); // c x 8 + c div 4
    EXPECT_EQ(RGBToColor15(0xFF0000), 0x7C00);
    for (uint16_t c = 0; c < 0x8000; c += 97)
        EXPECT_EQ(RGBToColor15(Color15ToRGB(c)), c);
}

TEST(ColourConversions, CmyIsTheComplement)
{
    EXPECT_EQ(ToCMY(0, 0, 0), (CMY {255, 255, 255}));
    EXPECT_EQ(ToCMY(255, 128, 1), (CMY {0, 127, 254}));
}

TEST(ColourConversions, BlackOrWhiteText)
{
    EXPECT_EQ(TColorToBW(RGB2TColor(128, 128, 128)), 0u);
    EXPECT_EQ(TColorToBW(RGB2TColor(127, 128, 128)), 0xFFFFFFu);
    EXPECT_EQ(TColorToBW(RGB2TColor(255, 255, 255)), 0u);
    EXPECT_EQ(TColorToBW(0), 0xFFFFFFu);
}

int Winner(const Rgb &target, std::initializer_list<Rgb> candidates)
{
    TSearchColor search(uint8_t(target.r), uint8_t(target.g), uint8_t(target.b));
    int winner = -1;
    int i = 0;
    for (const Rgb &c : candidates) {
        const int result = search.Search(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b));
        if (result > 0)
            winner = i;
        if (result == 2)
            break;
        ++i;
    }
    return winner;
}

TEST(ColourSearch, NearestColourRules)
{
    // Equal sums: the smaller largest channel difference wins, in either order.
    EXPECT_EQ(Winner({100, 100, 100}, {{90, 100, 100}, {95, 105, 100}}), 1);
    EXPECT_EQ(Winner({100, 100, 100}, {{95, 105, 100}, {90, 100, 100}}), 0);
    // Full tie: the first stays.
    EXPECT_EQ(Winner({100, 100, 100}, {{95, 105, 100}, {105, 95, 100}}), 0);
    // Strictly nearer wins; an exact match stops the walk.
    EXPECT_EQ(Winner({10, 10, 10}, {{0, 0, 0}, {9, 10, 10}, {10, 10, 10}, {10, 10, 10}}), 2);
    EXPECT_EQ(Winner({10, 10, 10}, {{9, 10, 10}, {0, 0, 0}}), 0);

    TSearchColor search(0, 0, 0);
    EXPECT_EQ(search.Search(0, 0, 0), 2);
    EXPECT_EQ(search.Search(255, 255, 255), 1); // anything beats the starting distance
    EXPECT_EQ(search.Search(255, 255, 255), 0);
}

TEST(ColourSearch, PantonePageTable)
{
    EXPECT_EQ(kPantonePageTable.front(), 11);
    EXPECT_EQ(kPantonePageTable[21], 137);
    EXPECT_EQ(kPantonePageTable.back(), 1020);
    for (size_t i = 1; i < kPantonePageTable.size(); ++i)
        EXPECT_LT(kPantonePageTable[i - 1], kPantonePageTable[i]);
}

} // namespace
} // namespace wc
