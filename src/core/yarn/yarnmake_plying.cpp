// The body of a yarn: its plies drawn as strips and laid together (single, side by side, diagonally or
// as beads).
#include "yarn/yarnmake.h"

#include "yarn/yarnpixels.h"
#include "yarn/yarnstrips.h"

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

using namespace yarnpixels;

void PutWhite(uchar *p)
{
    p[0] = p[1] = p[2] = 255;
}

bool DrawStrips(const TYarnData &yarn, const YarnGeometry &g, const std::vector<int32_t> &heights, Random &random,
                std::vector<PlyStrip> *strips)
{
    int32_t colorTotal = 0;
    for (const TInfor &ply : yarn.plies)
        colorTotal += std::clamp<int32_t>(ply.colorCount, 1, TInfor::kMaxColors);
    strips->resize(yarn.plies.size());
    for (size_t i = 0; i < yarn.plies.size(); ++i)
        if (!DrawPlyStrip(yarn.plies[i], colorTotal, g.scale, g.width, heights[i], random, &(*strips)[i]))
            return false;
    return true;
}

// Untwisted: each strip grooved on its own and stacked in ply order; a single ply is one such strip.
bool DrawStacked(const TYarnData &yarn, const YarnGeometry &g, Random &random, QImage &band, int32_t top)
{
    const bool single = g.plying == Plying::Single;
    const std::vector<int32_t> heights
        = single ? std::vector<int32_t> {g.thickness} : SideBySideHeights(g.plyThickness, g.thickness);
    std::vector<PlyStrip> strips;
    if (!DrawStrips(yarn, g, heights, random, &strips))
        return false;
    int32_t row = top;
    for (size_t i = 0; i < strips.size(); ++i) {
        const TInfor &ply = yarn.plies[i];
        const int32_t pitch = GroovePitch(g.scale, StripGrooveTwist(yarn, ply, single), ply.yarnType == YarnNormal);
        DrawGroovedStrip(strips[i], ply.yarnType, pitch, yarn.twistDir == 1, band, row);
        row += strips[i].height;
    }
    return true;
}

// The shade of one pixel of a diagonal run: its colour's lightness in percent, starting 15 below it at
// the run's end and rising by L / (1.5 n) a pixel up to 4/7 of the run, falling after.
double TubeLightness(double lightnessPercent, int64_t step, int64_t runLength)
{
    const double low = std::max(0.0, lightnessPercent - 15.0);
    const double rise = lightnessPercent / (1.5 * double(runLength));
    const int64_t turn = runLength * 4 / 7;
    const double steps = step <= turn ? double(step) : double(turn) - double(step - turn);
    return std::clamp(lightnessPercent - 15.0 + steps * rise, low, lightnessPercent) / 100.0;
}

// Twisted plies that fit the thickness lie diagonally at the helix angle arcsin(D / T); every run of
// one ply along a row is shaded as a tube.
bool DrawDiagonal(const TYarnData &yarn, const YarnGeometry &g, Random &random, QImage &band, int32_t top)
{
    std::vector<PlyStrip> strips;
    if (!DrawStrips(yarn, g, g.plyThickness, random, &strips))
        return false;
    const int32_t d = g.PlyThicknessSum();
    const int32_t t = g.thickness;
    const int64_t w = g.width;
    const double theta = std::asin(double(d) / t);
    const double sn = std::sin(theta), cs = std::cos(theta);
    const bool z = yarn.twistDir == 1;

    // Which ply holds each row of the cycle of D rows, and the row within its strip.
    std::vector<uint8_t> plyOfBand(static_cast<size_t>(d));
    std::vector<int32_t> rowInPly(static_cast<size_t>(d));
    for (int32_t k = 0, start = 0; k < int32_t(strips.size()); start += g.plyThickness[size_t(k)], ++k)
        for (int32_t r = 0; r < g.plyThickness[size_t(k)]; ++r) {
            plyOfBand[size_t(start + r)] = uint8_t(k);
            rowInPly[size_t(start + r)] = r;
        }
    std::vector<std::vector<Hls>> hls(strips.size());
    for (size_t k = 0; k < strips.size(); ++k)
        for (const RGBQuad &c : strips[k].colors)
            hls[k].push_back(ToHls(c));

    const int32_t roundEnds = static_cast<int32_t>(3.0 * std::tan(theta) / t) / 2;
    std::vector<int16_t> plyAt(static_cast<size_t>(w));
    std::vector<uint8_t> colorAt(static_cast<size_t>(w));
    for (int32_t y = 0; y < t; ++y) {
        uchar *row = band.scanLine(top + y);
        for (int64_t x = 0; x < w; ++x) {
            const double xs = double(x) * sn, xc = double(x) * cs, ys = double(y) * sn, yc = double(y) * cs;
            const int64_t u = z ? int64_t(xc + ys) : int64_t(xc - ys + t * sn + 0.5);
            const int64_t v = z ? int64_t(yc - xs + double(w) * sn) : int64_t(xs + yc);
            if (u < 0 || v < 0) {
                plyAt[size_t(x)] = -1;
                continue;
            }
            const int32_t cycle = int32_t(v % d);
            const uint8_t k = plyOfBand[size_t(cycle)];
            plyAt[size_t(x)] = k;
            colorAt[size_t(x)] = strips[k].At(x, rowInPly[size_t(cycle)]);
        }
        // Runs of one ply, each shaded from its end backwards.
        for (int64_t end = w - 1; end >= 0;) {
            const int16_t k = plyAt[size_t(end)];
            int64_t start = end;
            while (start > 0 && plyAt[size_t(start - 1)] == k)
                --start;
            const int64_t n = end - start + 1;
            for (int64_t x = end; x >= start; --x) {
                if (k < 0)
                    continue;
                const Hls &h = hls[size_t(k)][colorAt[size_t(x)]];
                uchar *p = row + 3 * x;
                if ((y == 0 || y == t - 1) && (end - x < roundEnds || x - start < roundEnds))
                    PutWhite(p);
                else
                    Put(p, AtLightness(h, TubeLightness(h.lightness * 100.0, end - x, n)));
            }
            end = start - 1;
        }
    }
    return true;
}

// Plies too thick to lie diagonally follow each other along every row as beads, each segment showing its
// ply's strip; the segments shift by one pixel a row, wrapping at the first ply's pitch.
bool DrawBeads(const TYarnData &yarn, const YarnGeometry &g, Random &random, QImage &band, int32_t top)
{
    std::vector<PlyStrip> strips;
    if (!DrawStrips(yarn, g, g.plyThickness, random, &strips))
        return false;
    const std::vector<int32_t> segments = BeadSegments(g.plyThickness, g.thickness);
    int64_t cycle = 0;
    for (int32_t s : segments)
        cycle += s;
    const int32_t wrap = std::max(1, g.plyPitch.empty() ? 1 : g.plyPitch.front());
    const int32_t t = g.thickness;
    const int64_t w = g.width;
    // Plain and darker (second half of a segment) colour of every ply colour.
    std::vector<std::vector<RGBQuad>> plain(strips.size()), dark(strips.size());
    for (size_t k = 0; k < strips.size(); ++k)
        for (const RGBQuad &c : strips[k].colors) {
            const Hls h = ToHls(c);
            plain[k].push_back(c);
            dark[k].push_back(AtLightness(h, std::max(0.0, h.lightness - 0.1)));
        }
    // Segment of every position of the cycle: ply and offset into the segment.
    std::vector<uint8_t> segPly(static_cast<size_t>(cycle));
    std::vector<int32_t> segOffset(static_cast<size_t>(cycle));
    for (int64_t p = 0, k = 0; k < int64_t(segments.size()); ++k)
        for (int32_t j = 0; j < segments[size_t(k)]; ++j, ++p) {
            segPly[size_t(p)] = uint8_t(k);
            segOffset[size_t(p)] = j;
        }
    for (int32_t y = 0; y < t; ++y) {
        uchar *row = band.scanLine(top + y);
        const int64_t shift = y % wrap;
        const bool capRow = y == 0 || y == t - 1;
        for (int64_t x = 0; x < w; ++x) {
            const int64_t position = (x + shift) % cycle;
            const uint8_t k = segPly[size_t(position)];
            const int32_t j = segOffset[size_t(position)];
            const int32_t length = segments[k];
            uchar *p = row + 3 * x;
            const int32_t cap = BeadCap(length);
            if (capRow && (j < cap || j >= length - cap)) {
                PutWhite(p);
                continue;
            }
            const PlyStrip &strip = strips[k];
            const int32_t stripRow = int32_t(int64_t(y) * strip.height / t);
            const uint8_t index = strip.At((x + shift) % w, stripRow);
            Put(p, j >= length / 2 ? dark[k][index] : plain[k][index]);
        }
    }
    return true;
}

} // namespace

bool DrawYarnBody(const TYarnData &yarn, const YarnGeometry &geometry, Random &random, QImage &band, int32_t top)
{
    if (yarn.plies.empty() || geometry.plyThickness.size() != yarn.plies.size())
        return true; // no plies: the band stays white
    switch (geometry.plying) {
    case Plying::Single:
    case Plying::SideBySide:
        return DrawStacked(yarn, geometry, random, band, top);
    case Plying::Diagonal:
        return DrawDiagonal(yarn, geometry, random, band, top);
    case Plying::Beads:
        return DrawBeads(yarn, geometry, random, band, top);
    }
    return true;
}

} // namespace wc
