/*
 * Rasterises lapping polylines one pixel wide into a picture's bytes, three per pixel, at any
 * number of horizontal offsets. SetLine keeps the polyline and, when it spans at most
 * kPixelListWidth columns, turns it into a deduplicated pixel list once; Draw then shifts that
 * list or, for wider lines, walks each segment through Segment clipped to the picture. Plot writes
 * the yarn colour directly, except for black yarns, whose pixels go into a mask that Finish
 * inverts after the last Draw. The point vector given to SetLine is kept by pointer and read again
 * by Draw.
 */
#include "lapping/chartraster.h"

#include <algorithm>
#include <limits>

namespace wc {

namespace {

// Lines at most this wide are turned into pixels once and then copied for every offset.
constexpr int64_t kPixelListWidth = int64_t(1) << 16;

// Only the low 24 bits count; the top byte is ignored.
bool IsBlack(int32_t color)
{
    return (color & 0xFFFFFF) == 0;
}

// The minor coordinate of step k: round(k * minor / major), halves up. 128 bits only where the product
// could overflow (positions far off the chart).
void StartRatio(int64_t k, int64_t minor, int64_t major, int64_t *q, int64_t *r)
{
    const int64_t twoMajor = 2 * major;
    // Step 0 lies on the start point: q is 0 and r = major is the remainder of n = major.
    if (k == 0) {
        *q = 0;
        *r = major;
        return;
    }
    // Example: k = 3, minor = 1, major = 2 gives n = 8, q = 2, r = 0, that is 1.5 rounded up to 2.
    // Larger operands switch to 128 bits so that 2 * k * minor cannot overflow.
    if (k < (int64_t(1) << 30) && minor < (int64_t(1) << 30)) {
        const int64_t n = 2 * k * minor + major;
        *q = n / twoMajor;
        *r = n % twoMajor;
        return;
    }
    const __int128 n = 2 * static_cast<__int128>(k) * minor + major;
    *q = static_cast<int64_t>(n / twoMajor);
    *r = static_cast<int64_t>(n % twoMajor);
}

// Visits the pixels of the segment that lie inside width x height: steps k = 0..major along the longer
// axis, the other coordinate following the rounded ratio.
template<typename Sink>
void Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width, int64_t height, Sink &&plot)
{
    // A segment whose bounding box misses the picture draws nothing.
    if (std::max(x0, x1) < 0 || std::min(x0, x1) >= width || std::max(y0, y1) < 0 || std::min(y0, y1) >= height)
        return;
    const int64_t adx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int64_t ady = y1 > y0 ? y1 - y0 : y0 - y1;
    const bool xMajor = adx >= ady;
    // Steps k = 0..major along the major axis a; the minor axis b follows the rounded ratio.
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int64_t sa = (xMajor ? x1 > x0 : y1 > y0) ? 1 : -1;
    const int64_t sb = (xMajor ? y1 > y0 : x1 > x0) ? 1 : -1;
    // A single-point segment (adx = ady = 0) is x-major with major 1, so the ratio never divides
    // by zero and k runs only over 0.
    const int64_t major = std::max<int64_t>(xMajor ? adx : ady, 1);
    const int64_t minor = xMajor ? ady : adx;
    const int64_t aLimit = xMajor ? width : height, bLimit = xMajor ? height : width;
    // kLo and kHi bound the steps whose major coordinate a0 + sa * k lies in 0..aLimit - 1,
    // limited to the segment's own length; starting at kLo skips the off-picture part without
    // walking it.
    const int64_t kLo = std::max<int64_t>(sa > 0 ? -a0 : a0 - (aLimit - 1), 0);
    const int64_t kHi = std::min<int64_t>(sa > 0 ? aLimit - 1 - a0 : a0, xMajor ? adx : ady);
    if (kLo > kHi)
        return;
    int64_t q = 0, r = 0;
    StartRatio(kLo, minor, major, &q, &r);
    const int64_t step = 2 * minor;
    const int64_t wrap = 2 * major;
    // r holds (2 * k * minor + major) mod 2 * major, so q follows the rounded minor offset step by
    // step; minor never exceeds major, so one subtraction keeps r below the wrap.
    for (int64_t k = kLo; k <= kHi; ++k) {
        const int64_t a = a0 + sa * k;
        const int64_t b = b0 + sb * q;
        if (b >= 0 && b < bLimit) {
            if (xMajor)
                plot(a, b);
            else
                plot(b, a);
        }
        r += step;
        if (r >= wrap) {
            r -= wrap;
            ++q;
        }
    }
}

} // namespace

// A null picture leaves m_bits null, which makes every Draw return at once.
ChartLineRaster::ChartLineRaster(QImage &picture)
    : m_picture(picture), m_width(picture.width()), m_height(picture.height()),
      m_bits(picture.isNull() ? nullptr : picture.bits()), m_stride(picture.bytesPerLine())
{ }

// Only the pointer is stored; the vector must stay alive and unchanged until the last Draw of this
// line.
void ChartLineRaster::SetLine(const std::vector<LinePoint> &points)
{
    m_points = &points;
    m_pixels.clear();
    if (points.empty())
        return;
    auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                        [](const LinePoint &a, const LinePoint &b) { return a.x < b.x; });
    m_minX = lo->x;
    m_maxX = hi->x;
    // Example: x from -10 to 70000 spans 70010 columns, above 65536, so every Draw walks the
    // segments.
    m_usePixels = m_maxX - m_minX <= kPixelListWidth;
    if (!m_usePixels)
        return;
    // Rasterised in a frame starting at the line's left end, kept only for the picture's rows.
    const int64_t width = m_maxX - m_minX + 1;
    // Pixels arrive in the line's own frame and get absolute x back; consecutive duplicates such
    // as shared segment ends are dropped, so each pixel is plotted once per Draw.
    auto keep = [&](int64_t x, int64_t y) {
        const LinePoint p {x + m_minX, y};
        if (m_pixels.empty() || !(m_pixels.back() == p))
            m_pixels.push_back(p);
    };
    // A one-point line has no segments, so its point is plotted as a zero-length segment.
    if (points.size() == 1)
        Segment(points[0].x - m_minX, points[0].y, points[0].x - m_minX, points[0].y, width, m_height, keep);
    for (size_t i = 1; i < points.size(); ++i)
        Segment(points[i - 1].x - m_minX, points[i - 1].y, points[i].x - m_minX, points[i].y, width, m_height,
                keep);
}

void ChartLineRaster::Draw(int64_t dx, int32_t color)
{
    // Nothing happens without pixels or a line, or when the shifted line lies wholly left or right
    // of the picture.
    if (!m_bits || !m_points || m_points->empty() || m_maxX + dx < 0 || m_minX + dx >= m_width)
        return;
    m_toMask = IsBlack(color);
    // The mask covers the whole picture, is allocated at the first black line only and is shared
    // by all later ones.
    if (m_toMask && m_mask.empty())
        m_mask.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    // Colours are 0x00BBGGRR, stored as blue, green, red bytes.
    m_bgr[0] = static_cast<uchar>((color >> 16) & 0xFF);
    m_bgr[1] = static_cast<uchar>((color >> 8) & 0xFF);
    m_bgr[2] = static_cast<uchar>(color & 0xFF);
    if (m_usePixels) {
        for (const LinePoint &p : m_pixels) {
            const int64_t x = p.x + dx;
            if (x >= 0 && x < m_width)
                Plot(x, p.y);
        }
        return;
    }
    const std::vector<LinePoint> &points = *m_points;
    auto plot = [this](int64_t x, int64_t y) { Plot(x, y); };
    if (points.size() == 1)
        Segment(points[0].x + dx, points[0].y, points[0].x + dx, points[0].y, m_width, m_height, plot);
    for (size_t i = 1; i < points.size(); ++i)
        Segment(points[i - 1].x + dx, points[i - 1].y, points[i].x + dx, points[i].y, m_width, m_height, plot);
}

// Callers pass only coordinates inside the picture; nothing is checked here.
void ChartLineRaster::Plot(int64_t x, int64_t y)
{
    if (m_toMask) {
        m_mask[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = 1;
        return;
    }
    uchar *p = m_bits + y * m_stride + 3 * x;
    p[0] = m_bgr[0];
    p[1] = m_bgr[1];
    p[2] = m_bgr[2];
}

// Marked pixels are inverted once each, however many black lines set them.
void ChartLineRaster::Finish()
{
    if (m_mask.empty())
        return;
    for (int y = 0; y < m_height; ++y) {
        const uint8_t *mask = m_mask.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
        uchar *row = m_bits + y * m_stride;
        for (int x = 0; x < m_width; ++x) {
            if (mask[x]) {
                row[3 * x] = 255 - row[3 * x];
                row[3 * x + 1] = 255 - row[3 * x + 1];
                row[3 * x + 2] = 255 - row[3 * x + 2];
            }
        }
    }
}

} // namespace wc
