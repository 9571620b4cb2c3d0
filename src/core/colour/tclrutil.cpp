/*
 * Converts colours between RGB bytes, hue-lightness-saturation, the screen TColor layout, the
 * 4-byte record value and 5-5-5 words, and ranks candidates for a nearest-colour search. RGB2HLS
 * and HLS2RGB do the real work; the TColor, RGBQuad and HLS wrappers only repack bytes around
 * them. TSearchColor keeps the best candidate so far across calls, so one instance serves one
 * search, and candidates must be fed in the order whose earlier entries should win ties.
 */
#include "colour/tclrutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wc {

const std::array<uint16_t, kPantonePageCount> kPantonePageTable = {
    11,  12,  13,  20,  30,  40,  50,  55,  60,  70,  75,  80,  90,  95,   100,  105,  110, 115, 120, 130, 135, 137,
    140, 150, 155, 160, 170, 180, 190, 200, 210, 220, 225, 230, 240, 250,  252,  253,  257, 260, 265, 270, 275, 276,
    277, 278, 280, 290, 300, 305, 310, 315, 320, 330, 335, 340, 350, 352,  355,  358,  360, 370, 375, 380, 390, 400,
    410, 420, 430, 440, 450, 455, 460, 470, 480, 490, 500, 510, 520, 521,  522,  523,  524, 530, 535, 540, 550, 555,
    560, 565, 570, 580, 590, 600, 605, 610, 620, 625, 630, 635, 640, 645,  650,  660,  665, 670, 673, 677, 680, 685,
    690, 695, 700, 710, 713, 717, 720, 725, 730, 740, 750, 760, 770, 780,  790,  800,  810, 820, 830, 840, 850, 860,
    870, 880, 890, 900, 910, 920, 930, 940, 950, 960, 970, 980, 990, 1000, 1010, 1020,
};

namespace {

// A channel value 0..1 as a byte: value x 255, truncated, with nothing added. A value that is whole in
// exact arithmetic may land a hair below in floating point and come out one lower (0.2 x 255 gives 50,
// not 51): the printer colours are defined by this arithmetic, not by exact round trips. Anything
// outside 0..255 (and NaN) is clamped, so no out-of-range real reaches the integer conversion.
uint8_t ChannelByte(double unit)
{
    const double v = unit * 255.0;
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<uint8_t>(v);
}

double HueValue(double m1, double m2, double h)
{
    if (h > 360.0)
        h -= 360.0;
    else if (h < 0.0)
        h += 360.0;
    if (h < 60.0)
        return m1 + (m2 - m1) * h / 60.0;
    if (h < 180.0)
        return m2;
    if (h < 240.0)
        return m1 + (m2 - m1) * (240.0 - h) / 60.0;
    return m1;
}

} // namespace

void RGB2HLS(uint8_t red, uint8_t green, uint8_t blue, double &hue, double &lightness, double &saturation)
{
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    lightness = (max + min) / 2.0;
    // Equal channels are a grey; this also covers black and white, where the saturation formulas
    // below would divide zero by zero.
    if (red == green && green == blue) {
        saturation = 0.0;
        hue = kGreyHue;
        return;
    }
    const double delta = max - min;
    // The two saturation formulas meet at lightness 0.5. For 255,0,255: max 1, min 0, lightness
    // 0.5, saturation 1 / 1 = 1.
    saturation = lightness <= 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
    // The hue sector follows the largest channel, and red is checked first on ties. 255,0,255
    // takes the red branch: (0 − 1) / 1 × 60 = −60, which wraps to 300.
    if (r == max)
        hue = (g - b) / delta;
    else if (g == max)
        hue = 2.0 + (b - r) / delta;
    else
        hue = 4.0 + (r - g) / delta;
    hue *= 60.0;
    if (hue < 0.0)
        hue += 360.0;
}

void HLS2RGB(double hue, double lightness, double saturation, uint8_t &red, uint8_t &green, uint8_t &blue)
{
    // Greys, black and white come out exact whatever the hue says.
    if (!(saturation > 0.0) || !(lightness > 0.0) || lightness >= 1.0) {
        red = green = blue = ChannelByte(std::isnan(lightness) ? 0.0 : lightness);
        return;
    }
    // m2 and m1 are the top and bottom channel levels. For lightness 0.25 and saturation 0.5, m2 =
    // 0.375 and m1 = 0.125.
    const double m2
        = lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2.0 * lightness - m2;
    if (std::isnan(hue))
        hue = 0.0;
    red = ChannelByte(HueValue(m1, m2, hue + 120.0));
    green = ChannelByte(HueValue(m1, m2, hue));
    blue = ChannelByte(HueValue(m1, m2, hue - 120.0));
}

TColor RGB2TColor(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(red) + uint32_t(green) * 256u + uint32_t(blue) * 65536u;
}

void TColor2RGB(TColor color, uint8_t &red, uint8_t &green, uint8_t &blue)
{
    red = uint8_t(color & 0xFF);
    green = uint8_t((color >> 8) & 0xFF);
    blue = uint8_t((color >> 16) & 0xFF);
}

TColor HLS2TColor(double hue, double lightness, double saturation)
{
    uint8_t r, g, b;
    HLS2RGB(hue, lightness, saturation, r, g, b);
    return RGB2TColor(r, g, b);
}

void TColor2HLS(TColor color, double &hue, double &lightness, double &saturation)
{
    uint8_t r, g, b;
    TColor2RGB(color, r, g, b);
    RGB2HLS(r, g, b, hue, lightness, saturation);
}

RGBQuad HLS2RGBQUAD(double hue, double lightness, double saturation)
{
    uint8_t r, g, b;
    HLS2RGB(hue, lightness, saturation, r, g, b);
    return RGBQuad::FromRGB(r, g, b);
}

void RGBQUAD2HLS(const RGBQuad &rgb, double &hue, double &lightness, double &saturation)
{
    RGB2HLS(rgb.red, rgb.green, rgb.blue, hue, lightness, saturation);
}

uint32_t TColorToRGB(TColor color)
{
    // Swapping the low and high bytes is its own inverse, which is why RGBToTColor just calls
    // this. The top byte is dropped.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

TColor RGBToTColor(uint32_t rgb)
{
    return TColorToRGB(rgb);
}

uint32_t Color24ToRGB(uint32_t color)
{
    return color & 0xFFFFFF;
}

uint32_t RGBToColor24(uint32_t rgb)
{
    return rgb & 0xFFFFFF;
}

uint32_t Color15ToRGB(uint16_t color)
{
    // c × 8 + c ÷ 4 spreads 0..31 over the whole byte: 31 gives 248 + 7 = 255, and 16 gives 132.
    const auto expand = [](uint32_t c) { return c * 8 + c / 4; };
    const uint32_t b = expand(color & 0x1F);
    const uint32_t g = expand((color >> 5) & 0x1F);
    const uint32_t r = expand((color >> 10) & 0x1F);
    return (r << 16) | (g << 8) | b;
}

uint16_t RGBToColor15(uint32_t rgb)
{
    const uint32_t r = (rgb >> 16) & 0xFF;
    const uint32_t g = (rgb >> 8) & 0xFF;
    const uint32_t b = rgb & 0xFF;
    // Each channel keeps its top five bits, so 132 maps to 16 and back to 132, and 130 also
    // becomes 16.
    return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

CMY ToCMY(uint8_t red, uint8_t green, uint8_t blue)
{
    return CMY {255 - red, 255 - green, 255 - blue};
}

TColor TColorToBW(TColor color)
{
    uint8_t r, g, b;
    TColor2RGB(color, r, g, b);
    // 384 sits just above half of 765. Grey 128,128,128 sums to 384 and gets black text;
    // 127,127,127 sums to 381 and gets white.
    return int(r) + g + b >= 384 ? 0x000000 : 0xFFFFFF;
}

int TSearchColor::Search(uint8_t red, uint8_t green, uint8_t blue)
{
    const int d1 = std::abs(red - m_red);
    const int d2 = std::abs(green - m_green);
    const int d3 = std::abs(blue - m_blue);
    const int distance = d1 + d2 + d3;
    if (distance == 0)
        return 2;
    const int largest = std::max({d1, d2, d3});
    // The starting best of 768 exceeds the largest possible sum of 765, so the first inexact
    // candidate always wins. On an equal sum, all three differences below the best's largest mean
    // a smaller largest. For target 10,10,10, after 13,10,10 (sum 3, largest 3), the candidate
    // 11,11,11 (sum 3, largest 1) replaces it.
    if (distance == m_bestDistance) {
        if (d1 < m_bestChannel && d2 < m_bestChannel && d3 < m_bestChannel) {
            m_bestChannel = largest;
            return 1;
        }
        return 0;
    }
    if (distance < m_bestDistance) {
        m_bestDistance = distance;
        m_bestChannel = largest;
        return 1;
    }
    return 0;
}

int ColorDistance(const RGBQuad &a, const RGBQuad &b)
{
    // Ranges from 0 for equal colours to 765 for black against white; the reserved byte is
    // ignored.
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

} // namespace wc
