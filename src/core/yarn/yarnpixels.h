#pragma once

// Pixel helpers shared by the yarn image makers; not for use outside the yarn folder.

#include "colour/tclrutil.h"

#include <QPoint>
#include <QtGlobal>

#include <cstdlib>

namespace wc::yarnpixels {

// A colour in hue, lightness and saturation (the colour conversions of the colour records).
struct Hls
{
    double hue = 0;
    double lightness = 0;
    double saturation = 0;
};

inline Hls ToHls(const RGBQuad &c)
{
    Hls h;
    RGB2HLS(c.red, c.green, c.blue, h.hue, h.lightness, h.saturation);
    return h;
}

// The colour of the hue and saturation at another lightness.
inline RGBQuad AtLightness(const Hls &h, double lightness)
{
    RGBQuad c;
    HLS2RGB(h.hue, lightness, h.saturation, c.red, c.green, c.blue);
    return c;
}

// Writes a colour into a 24-bit pixel (blue, green, red).
inline void Put(uchar *p, const RGBQuad &c)
{
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
}

// The colour of a 24-bit pixel.
inline RGBQuad PixelOf(const uchar *p)
{
    return RGBQuad {p[0], p[1], p[2], 0};
}

// White (255, 255, 255) marks background in the yarn layers.
inline bool IsWhite(const uchar *p)
{
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Bit x of a row of a 1-bit mask (set: transparent), most significant bit first.
inline bool MaskBit(const uchar *row, int x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void SetMaskBit(uchar *row, int x, bool transparent)
{
    const uchar bit = uchar(0x80 >> (x & 7));
    if (transparent)
        row[x >> 3] |= bit;
    else
        row[x >> 3] &= uchar(~bit);
}

// Calls visit(x, y) at every point of the line from `from` to `to`, both ends included (Bresenham).
template<class Visit>
void ForEachLinePoint(QPoint from, QPoint to, Visit visit)
{
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        visit(x, y);
        if (x == to.x() && y == to.y())
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace wc::yarnpixels
