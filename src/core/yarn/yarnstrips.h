#pragma once

#include "shell/random.h"
#include "yarn/yarn.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace wc {

// Melange colours are drawn from this many slots, each colour holding as many as its percentage.
inline constexpr int kMelangeSlots = 100;

// A ply drawn as a strip along the yarn: one colour index per pixel into the ply's colours, rows top
// to bottom.
struct PlyStrip
{
    int64_t width = 0;
    int32_t height = 0;
    std::vector<RGBQuad> colors; // the ply's colours as drawn (see StripColor)
    std::vector<uint8_t> pixels; // width x height colour indexes

    uint8_t At(int64_t x, int32_t y) const { return pixels[size_t(int64_t(y) * width + x)]; }
    const uint8_t *Row(int32_t y) const { return pixels.data() + size_t(int64_t(y) * width); }
};

// A ply colour as strips draw it: pure white marks background and pure black empty pixels of stored
// layers, so they become (254, 254, 254) and (1, 1, 1).
RGBQuad StripColor(const RGBQuad &c);

// The colours a ply draws with: 1 to 8 of them (colorCount kept in range).
std::vector<RGBQuad> PlyStripColors(const TInfor &ply);

// The colour index of each of the 100 melange slots: colour k takes as many slots as its share,
// after those of colours 0 .. k-1; slots beyond the last share take the last colour.
std::array<uint8_t, kMelangeSlots> MelangeSlots(const TInfor &ply);

// Rainbow boundaries in pixels: b_k = trunc(b_k-1 + value_k x s), cumulative; the last is the length
// of the pattern (0: no boundary, the first colour throughout). Negative stretches count as 0.
std::vector<int64_t> RainbowBoundaries(const TInfor &ply, double scale);

// Colour indexes of one rainbow row of the given width, walked from its start: the index advances
// (wrapping after the last colour) at every pixel x with (x mod B) + 1 equal to the current boundary;
// a stretch of no length is stepped over.
void RainbowRow(const std::vector<int64_t> &boundaries, int colorCount, int64_t width, uint8_t *row);

// Draws a ply strip: "Normal" in its first colour, "Melange" from random slots (one colour throughout
// when the whole yarn has a single colour), "Rainbow" in stretches. Z-twisted plies fill their rows
// from the right. False when the strip's memory cannot be had.
bool DrawPlyStrip(const TInfor &ply, int32_t yarnColorTotal, double scale, int64_t width, int32_t height,
                  Random &random, PlyStrip *strip);

// Draws a strip into rows firstRow .. firstRow + height - 1 of a 24-bit band with the twist grooves
// of a single strip: "Normal" plies are shaded row by row as a tube and darkened before each groove,
// "Melange" and "Rainbow" plies keep their pattern and are darkened before each groove. pitch 0
// draws no grooves; zTwist is the yarn's direction.
void DrawGroovedStrip(const PlyStrip &strip, uint8_t yarnType, int32_t pitch, bool zTwist, QImage &band,
                      int32_t firstRow);

// Column of the first groove in row y of a strip h rows high.
int64_t FirstGroove(int32_t pitch, int32_t height, int32_t y, bool zTwist);

} // namespace wc
