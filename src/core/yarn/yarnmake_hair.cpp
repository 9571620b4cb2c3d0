// Hair: short fibres that leave the yarn's body at its edge and wander away from it.
#include "yarn/yarnmake.h"

#include <algorithm>

namespace wc {

namespace {

// The eight compass directions, counter-clockwise from east (x to the right, y downwards).
constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

struct HairWalk
{
    int steps = 0;
    bool up = true; // away from the body's middle: upwards for roots above row 50
    bool mirrored = false; // Z twist: the horizontal component is mirrored
};

// A hair from its root: the body colour at the root, a little darker, walking away from the body and
// turning every second step to one of the five directions nearest its heading; its lightness stays
// within 0.08 below the start.
void DrawOneHair(QImage &band, int x, int y, const HairWalk &walk, Random &random)
{
    const uchar *root = band.constScanLine(y) + 3 * x;
    if (root[0] == 255 && root[1] == 255 && root[2] == 255)
        return; // no body here
    double hue = 0, lightness = 0, saturation = 0;
    RGB2HLS(root[2], root[1], root[0], hue, lightness, saturation);
    const double start = std::clamp(lightness - 0.003, 0.2, 1.0);
    double l = start;
    RGBQuad color;
    HLS2RGB(hue, l, saturation, color.red, color.green, color.blue);
    // Along the band and away from the body.
    int direction = walk.up ? 1 : 7;
    for (int step = 0; step < walk.steps; ++step) {
        if (step > 0 && step % 2 == 0) {
            direction = (direction + random.Below(5) - 2 + 8) % 8;
            l = std::clamp(l - 0.01 * random.Below(3) + 0.01, start - 0.08, start);
            HLS2RGB(hue, l, saturation, color.red, color.green, color.blue);
        }
        int dy = kDy[direction];
        if ((walk.up && dy > 0) || (!walk.up && dy < 0))
            dy = -dy;
        x += walk.mirrored ? -kDx[direction] : kDx[direction];
        y += dy;
        if (x < 0 || x >= band.width() || y < 0 || y >= band.height())
            return;
        uchar *p = band.scanLine(y) + 3 * x;
        p[0] = color.blue;
        p[1] = color.green;
        p[2] = color.red;
    }
}

} // namespace

void DrawHair(const YarnGeometry &geometry, int32_t hairDensity, int32_t hairLength, bool zTwist, Random &random,
              QImage &band)
{
    const int32_t density = std::clamp(hairDensity, 0, 100);
    const int32_t length = std::clamp(hairLength, 0, 100);
    const int32_t t = std::clamp(geometry.thickness, 1, kYarnBandRows);
    if (density == 0 || length == 0 || band.isNull())
        return;
    const int32_t lines = 2 * density / t;
    const int32_t edge = BodyTop(t);
    int32_t previousRow = -1;
    for (int32_t i = 0; i < lines; ++i) {
        // The first third of the root lines lie on the body's upper edge, the others a little deeper.
        const int32_t third = i * 3 / std::max(lines, 1);
        const int32_t base = third == 0 ? edge : third == 1 ? edge + 3 : edge + 7;
        const int32_t spread = third == 1 ? 4 : 3;
        int32_t row = base + random.Below(spread);
        if (row == previousRow)
            row = base + (row - base + 1 + random.Below(spread - 1)) % spread;
        previousRow = row;
        if (row >= band.height())
            continue;
        HairWalk walk;
        walk.up = row < 50;
        const int32_t free = walk.up ? edge : kYarnBandRows - (edge + t);
        walk.steps = std::max(1, length * std::max(free, 1) / 100);
        walk.mirrored = zTwist;
        for (int64_t x = random.Below(5); x < band.width(); x += 1 + random.Below(5))
            DrawOneHair(band, int(x), row, walk, random);
    }
}

} // namespace wc
