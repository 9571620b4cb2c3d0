/*
 * Builds each ply's strip of colour indexes and draws it into the yarn band as shaded, grooved
 * rows. DrawPlyStrip fills the PlyStrip: random melange picks, repeating rainbow stripes, or index
 * 0 everywhere for other plies. DrawGroovedStrip then writes BGR pixels into the band's rows,
 * either one tube-shaded colour per row or each pixel's own colour, and darkens the half pitch
 * before every groove. FirstGroove moves the grooves a fixed step each row, right for Z twist and
 * left otherwise, which slants them. The strip must fit the band at the given rows, or nothing is
 * drawn.
 */
#include "yarn/yarnstrips.h"

#include "yarn/yarnpixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace wc {

namespace {

using namespace yarnpixels;

// Calls f(x, offset) for every column x of the darkened stretch before each groove of a row: from
// groove - P div 2 to groove - 1 - shorten, clipped to the row.
template<typename F>
void ForEachGroovePixel(int64_t firstGroove, int32_t pitch, int64_t width, int32_t shorten, F f)
{
    // The pitch must be above 0 or the loop never advances; both callers check it. Pitch 10 with
    // the first groove at 3 and no shortening: columns 0 .. 2 at offsets 2 .. 4, then 8 .. 12 at
    // offsets 0 .. 4.
    const int32_t half = pitch / 2;
    for (int64_t groove = firstGroove; groove - half < width; groove += pitch) {
        const int64_t from = groove - half;
        const int64_t to = std::min<int64_t>(groove - 1 - shorten, width - 1);
        for (int64_t x = std::max<int64_t>(from, 0); x <= to; ++x)
            f(x, int32_t(x - from));
    }
}

// "Normal": the row lightness m follows the tube; before each groove the lightness g falls by
// 3g / (7P) a pixel up to a quarter pitch before it and rises again after, kept in 0.75 m .. m.
void DrawNormalRows(const PlyStrip &strip, int32_t pitch, bool zTwist, QImage &band, int32_t firstRow)
{
    const Hls hls = ToHls(strip.colors.front());
    const int32_t h = strip.height;
    const int32_t half = pitch / 2;
    // Pitch 10: half 5, fallEnd 3, so offsets 0 .. 2 darken and 3 .. 4 lighten again.
    const int32_t fallEnd = half - pitch / 4; // offsets below this fall, the others rise
    std::vector<RGBQuad> grooveColors(size_t(std::max(half, 0)));
    // The row lightness starts 0.05 below the colour's own, climbs 0.015 a row through the top
    // half (never above the colour's) and falls after, shading the strip as a tube.
    double m = std::max(0.0, hls.lightness - 0.05);
    for (int32_t y = 0; y < h; ++y) {
        uchar *row = band.scanLine(firstRow + y);
        const RGBQuad rowColor = AtLightness(hls, m);
        for (int64_t x = 0; x < strip.width; ++x)
            Put(row + 3 * x, rowColor);
        if (pitch > 0) {
            double g = m;
            for (int32_t j = 0; j < half; ++j) {
                // Each step scales g by 1 ∓ 3 / (7P); with P = 10 a falling step multiplies it by
                // about 0.957.
                g += (j < fallEnd ? -1.0 : 1.0) * 3.0 * g / (7.0 * pitch);
                g = std::clamp(g, 0.75 * m, m);
                grooveColors[size_t(j)] = AtLightness(hls, g);
            }
            // Shortening by 1 ends the dark stretch two pixels before each groove instead of one.
            ForEachGroovePixel(FirstGroove(pitch, h, y, zTwist), pitch, strip.width, 1,
                               [&](int64_t x, int32_t j) { Put(row + 3 * x, grooveColors[size_t(j)]); });
        }
        m = y < h / 2 ? std::min(hls.lightness, m + 0.015) : std::max(0.0, m - 0.015);
    }
}

// "Melange" and "Rainbow": every pixel keeps its colour; before each groove it takes its colour's
// lightness L less 3L / (7P) for every step counted up to a quarter pitch before the groove (and one
// step less for every pixel after), kept in 0.75 L .. L.
void DrawPatternRows(const PlyStrip &strip, int32_t pitch, bool zTwist, QImage &band, int32_t firstRow)
{
    const int32_t half = std::max(pitch / 2, 0);
    const int32_t fallEnd = half - pitch / 4;
    const size_t n = strip.colors.size();
    // The darkened colour of every ply colour at every offset into the stretch.
    std::vector<RGBQuad> grooveColors(n * size_t(half));
    for (size_t k = 0; k < n; ++k) {
        const Hls hls = ToHls(strip.colors[k]);
        const double l = hls.lightness;
        int32_t counter = 0;
        for (int32_t j = 0; j < half; ++j) {
            // Pitch 10 gives counters 1, 2, 3, 2, 1; at 3 the lightness is l x (1 - 9 / 70).
            counter += j < fallEnd ? 1 : -1;
            const double lightness = std::clamp(l - counter * 3.0 * l / (7.0 * pitch), 0.75 * l, l);
            grooveColors[k * size_t(half) + size_t(j)] = AtLightness(hls, lightness);
        }
    }
    for (int32_t y = 0; y < strip.height; ++y) {
        uchar *row = band.scanLine(firstRow + y);
        const uint8_t *indexes = strip.Row(y);
        for (int64_t x = 0; x < strip.width; ++x)
            Put(row + 3 * x, strip.colors[indexes[x]]);
        if (pitch > 0)
            ForEachGroovePixel(FirstGroove(pitch, strip.height, y, zTwist), pitch, strip.width, 0,
                               [&](int64_t x, int32_t j) {
                                   Put(row + 3 * x, grooveColors[size_t(indexes[x]) * size_t(half) + size_t(j)]);
                               });
    }
}

} // namespace

RGBQuad StripColor(const RGBQuad &c)
{
    // Pure white becomes 254 and pure black 1, so no strip pixel is exactly white, the colour the
    // repeat tools treat as background.
    if (c.red == 255 && c.green == 255 && c.blue == 255)
        return RGBQuad::FromRGB(254, 254, 254);
    if (c.red == 0 && c.green == 0 && c.blue == 0)
        return RGBQuad::FromRGB(1, 1, 1);
    return RGBQuad::FromRGB(c.red, c.green, c.blue);
}

std::vector<RGBQuad> PlyStripColors(const TInfor &ply)
{
    // A count outside 1 .. kMaxColors is clamped, so every ply has at least one colour.
    const int n = std::clamp<int32_t>(ply.colorCount, 1, TInfor::kMaxColors);
    std::vector<RGBQuad> colors;
    for (int k = 0; k < n; ++k)
        colors.push_back(StripColor(ply.colors[size_t(k)]));
    return colors;
}

std::array<uint8_t, kMelangeSlots> MelangeSlots(const TInfor &ply)
{
    const int n = std::clamp<int32_t>(ply.colorCount, 1, TInfor::kMaxColors);
    std::array<uint8_t, kMelangeSlots> slots;
    // Slots that no share reaches keep the last colour.
    slots.fill(uint8_t(n - 1));
    int next = 0;
    for (int k = 0; k < n && next < kMelangeSlots; ++k) {
        // Colour k takes as many slots as its segment value (negative counts as 0, a missing
        // segment as 0); shares 2 and 1 begin the slots 0, 0, 1.
        const int share = size_t(k) < ply.segments.size() ? std::max<int>(ply.segments[size_t(k)].value, 0) : 0;
        for (int j = 0; j < share && next < kMelangeSlots; ++j)
            slots[size_t(next++)] = uint8_t(k);
    }
    return slots;
}

std::vector<int64_t> RainbowBoundaries(const TInfor &ply, double scale)
{
    const int n = std::clamp<int32_t>(ply.colorCount, 1, TInfor::kMaxColors);
    std::vector<int64_t> boundaries;
    int64_t b = 0;
    for (int k = 0; k < n; ++k) {
        const int value = size_t(k) < ply.segments.size() ? std::max<int>(ply.segments[size_t(k)].value, 0) : 0;
        // Each boundary is the previous one plus value x scale, truncated: values 4 and 6 at scale
        // 1.5 give 6 and 15.
        b = static_cast<int64_t>(double(b) + value * scale);
        boundaries.push_back(b);
    }
    return boundaries;
}

void RainbowRow(const std::vector<int64_t> &boundaries, int colorCount, int64_t width, uint8_t *row)
{
    // Colours beyond the number of boundaries are not used.
    const int n = std::clamp(colorCount, 1, int(boundaries.size()));
    const int64_t total = boundaries.empty() ? 0 : boundaries.back();
    // With no positive total every pixel takes colour 0.
    if (total <= 0) {
        std::memset(row, 0, size_t(width));
        return;
    }
    int index = 0;
    for (int64_t x = 0; x < width; ++x) {
        const int64_t position = x % total + 1;
        // With boundaries 6 and 15, columns 0 .. 4 take colour 0, 5 .. 13 colour 1, and from 14
        // colour 0 again, wrapping every 15 columns; equal boundaries skip a zero-width colour in
        // the same column.
        for (int steps = 0; steps < n && position == boundaries[size_t(index)]; ++steps)
            index = index + 1 < n ? index + 1 : 0;
        row[x] = uint8_t(index);
    }
}

bool DrawPlyStrip(const TInfor &ply, int32_t yarnColorTotal, double scale, int64_t width, int32_t height,
                  Random &random, PlyStrip *strip)
{
    strip->width = std::max<int64_t>(width, 0);
    strip->height = std::max(height, 0);
    strip->colors = PlyStripColors(ply);
    strip->pixels.clear();
    try {
        // Every pixel starts at index 0, so plies that are neither melange nor rainbow use their
        // first colour throughout.
        strip->pixels.assign(size_t(strip->width * strip->height), 0);
    } catch (const std::bad_alloc &) {
        strip->pixels.clear();
        strip->pixels.shrink_to_fit();
        return false;
    }
    const int n = int(strip->colors.size());
    const bool fromRight = ply.twistDir == 1;
    const int64_t w = strip->width;
    if (ply.yarnType == YarnMelange && n > 1 && yarnColorTotal != 1) {
        const std::array<uint8_t, kMelangeSlots> slots = MelangeSlots(ply);
        for (int32_t y = 0; y < strip->height; ++y) {
            uint8_t *row = strip->pixels.data() + size_t(y * w);
            for (int64_t i = 0; i < w; ++i)
                row[fromRight ? w - 1 - i : i] = slots[size_t(random.Below(kMelangeSlots))];
        }
    } else if (ply.yarnType == YarnRainbow && n > 1 && strip->height > 0) {
        uint8_t *first = strip->pixels.data();
        // One row is built, mirrored for twist direction 1 and copied to every row, so the stripes
        // run straight across the strip's height.
        RainbowRow(RainbowBoundaries(ply, scale), n, w, first);
        if (fromRight)
            std::reverse(first, first + w);
        for (int32_t y = 1; y < strip->height; ++y)
            std::memcpy(first + size_t(y * w), first, size_t(w));
    }
    return true;
}

int64_t FirstGroove(int32_t pitch, int32_t height, int32_t y, bool zTwist)
{
    // Pitch 40 over 8 rows moves 5 columns a row (integer division); pitch 10 or an empty strip
    // does not move.
    const int64_t offset = pitch == 10 || height <= 0 ? 0 : int64_t(pitch / height) * y;
    // Pitch 40, row 2: Z gives 10 + 10 + 1 = 21, otherwise 10 + 40 - 10 = 40.
    return pitch / 4 + (zTwist ? offset + 1 : pitch - offset);
}

void DrawGroovedStrip(const PlyStrip &strip, uint8_t yarnType, int32_t pitch, bool zTwist, QImage &band,
                      int32_t firstRow)
{
    // An empty strip, or one that overruns the band's rows or width, is skipped without drawing.
    if (strip.height <= 0 || strip.width <= 0 || strip.colors.empty() || firstRow < 0
        || firstRow + strip.height > band.height() || strip.width > band.width())
        return;
    if (yarnType == YarnMelange || yarnType == YarnRainbow)
        DrawPatternRows(strip, pitch, zTwist, band, firstRow);
    else
        DrawNormalRows(strip, pitch, zTwist, band, firstRow);
}

} // namespace wc
