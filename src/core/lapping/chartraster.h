#pragma once

#include "lapping/chartsymbol.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace wc {

// Draws lapping lines one pixel wide straight into the rows of a 24-bit blue-green-red picture. Every
// segment covers all pixels from its first to its last point, stepping along its longer axis and
// rounding the other coordinate half up, so a line looks the same wherever it is translated and
// however the picture cuts it. Lines of black yarns go into a mask that inverts the picture at the end
// (Finish), each pixel once however many black lines cross it.
class ChartLineRaster
{
public:
    explicit ChartLineRaster(QImage &picture);

    // The polyline to draw next, at one or more horizontal offsets. A line of ordinary width is
    // turned into pixels once here; a line spread over an absurd width is walked segment by segment at
    // every offset, visiting only what the picture shows.
    void SetLine(const std::vector<LinePoint> &points);
    // Draws the line moved dx pixels to the right in a yarn colour (0x00BBGGRR).
    void Draw(int64_t dx, int32_t color);
    // Inverts the picture under the black lines.
    void Finish();

private:
    void Plot(int64_t x, int64_t y);

    QImage &m_picture;
    const int64_t m_width;
    const int64_t m_height;
    uchar *const m_bits;
    const int64_t m_stride;
    const std::vector<LinePoint> *m_points = nullptr;
    int64_t m_minX = 0;
    int64_t m_maxX = 0;
    bool m_usePixels = false;
    std::vector<LinePoint> m_pixels; // the line's pixels in rows of the picture, unmoved
    std::vector<uint8_t> m_mask;
    bool m_toMask = false;
    uchar m_bgr[3] = {};
};

} // namespace wc
