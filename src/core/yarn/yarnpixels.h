#pragma once

// Pixel helpers shared by the yarn image makers; not for use outside the yarn folder.

#include "colour/tclrutil.h"

#include <QtGlobal>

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

} // namespace wc::yarnpixels
