#pragma once

#include <array>
#include <cstdint>

namespace wc {

// Screen colour: 0x00BBGGRR (red in the low byte).
using TColor = uint32_t;

// The 4-byte colour value stored in records and files: blue, green, red, reserved. As a little-endian
// 32-bit number it reads 0x00RRGGBB.
struct RGBQuad
{
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    static RGBQuad FromRGB(uint8_t r, uint8_t g, uint8_t b) { return RGBQuad {b, g, r, 0}; }
    // 0x00RRGGBB (the reserved byte is not part of the colour).
    uint32_t Value() const { return (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue; }
    static RGBQuad FromValue(uint32_t v)
    {
        return RGBQuad {uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t((v >> 16) & 0xFF), 0};
    }
    bool SameColor(const RGBQuad &o) const { return red == o.red && green == o.green && blue == o.blue; }
    friend bool operator==(const RGBQuad &, const RGBQuad &) = default;
};

// Hue of a colour without hue (a grey).
inline constexpr double kGreyHue = 999.0;

// RGB bytes -> hue in degrees (999 for a grey), lightness and saturation from 0 to 1.
void RGB2HLS(uint8_t red, uint8_t green, uint8_t blue, double &hue, double &lightness, double &saturation);
// Hue, lightness, saturation -> RGB bytes. A saturation of 0 (or less) gives the grey of the lightness;
// lightness 0 and 1 give exact black and white.
void HLS2RGB(double hue, double lightness, double saturation, uint8_t &red, uint8_t &green, uint8_t &blue);

TColor RGB2TColor(uint8_t red, uint8_t green, uint8_t blue);
void TColor2RGB(TColor color, uint8_t &red, uint8_t &green, uint8_t &blue);
TColor HLS2TColor(double hue, double lightness, double saturation);
void TColor2HLS(TColor color, double &hue, double &lightness, double &saturation);
RGBQuad HLS2RGBQUAD(double hue, double lightness, double saturation);
void RGBQUAD2HLS(const RGBQuad &rgb, double &hue, double &lightness, double &saturation);

// Screen colour <-> 4-byte value as a number (0x00BBGGRR <-> 0x00RRGGBB): red and blue exchanged.
uint32_t TColorToRGB(TColor color);
TColor RGBToTColor(uint32_t rgb);
uint32_t Color24ToRGB(uint32_t color);
uint32_t RGBToColor24(uint32_t rgb);
// 5-5-5 colour (blue in bits 0-4, green 5-9, red 10-14) <-> 0x00RRGGBB.
uint32_t Color15ToRGB(uint16_t color);
uint16_t RGBToColor15(uint32_t rgb);

// The CMY form of a colour: each component's complement.
struct CMY
{
    int cyan = 255;
    int magenta = 255;
    int yellow = 255;
    friend bool operator==(const CMY &, const CMY &) = default;
};
CMY ToCMY(uint8_t red, uint8_t green, uint8_t blue);

// CIE L*a*b* (D65 white) of an sRGB colour: L* from 0 to 100, a* and b* about −128 to 127.
void RGB2Lab(uint8_t red, uint8_t green, uint8_t blue, double &l, double &a, double &b);

// A legible text colour on a swatch of the given colour: black on light colours, white on dark ones.
TColor TColorToBW(TColor color);

// Nearest-colour search. The metric is the sum of absolute channel differences; on equal sums the
// candidate with the smaller largest channel difference wins, on a full tie the earlier one.
class TSearchColor
{
public:
    TSearchColor(uint8_t red, uint8_t green, uint8_t blue) : m_red(red), m_green(green), m_blue(blue) { }
    // 2: exact match (stop at once); 1: the candidate is the best so far; 0: it is not.
    int Search(uint8_t red, uint8_t green, uint8_t blue);

private:
    int m_red;
    int m_green;
    int m_blue;
    int m_bestDistance = 768;
    int m_bestChannel = 256;
};

// Sum of the absolute channel differences of two colours.
int ColorDistance(const RGBQuad &a, const RGBQuad &b);

// Pages of the older PANTONE 1000 colour records; entry i (counted from 1) becomes LM Standard page i + 20.
inline constexpr int kPantonePageCount = 148;
extern const std::array<uint16_t, kPantonePageCount> kPantonePageTable;

} // namespace wc
