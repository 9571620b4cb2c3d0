// Rasterising the strokes into repeat tiles and filling the picture with them.
#include "simulation/yarnmap.h"

#include "shell/random.h"
#include "simulation/tricot.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wc {

namespace {

constexpr int32_t kRandomTiles = 8;
// Strokes reaching into more periodic copies than this only come from damaged positions; they are
// left out rather than drawn thousands of times.
constexpr int64_t kMaxStrokeCopies = 1024;
// Strokes drawn between two looks at the progress and the cancel request.
constexpr int64_t kStrokeBatch = 512;
// Drawings of fewer strokes (counted once for every band and tile they are drawn into) are made on
// one thread.
constexpr int64_t kStrokesWorthAThread = 8192;

// A stroke in tile coordinates, ready for rasterising.
struct Shape
{
    double ax, ay; // start
    double tx, ty; // unit direction
    double nx, ny; // unit normal
    double length;
    double width; // drawing width (thin yarns widened to the fourth root)
    double half;
    double minX, maxX, minY, maxY; // bounding box widened by half the width and one pixel
    double invTx, invNx; // 1 / tx and 1 / nx, 0 when those are 0
    double slack; // columns tested beyond the narrowed range of a row (see RasteriseRows)
};

bool MakeShape(double ax, double ay, double bx, double by, double width, Shape *s)
{
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length) || !(width > 0))
        return false;
    s->ax = ax;
    s->ay = ay;
    s->tx = dx / length;
    s->ty = dy / length;
    s->nx = -s->ty;
    s->ny = s->tx;
    s->length = length;
    s->width = width < 1 ? std::sqrt(std::sqrt(width)) : width;
    s->half = s->width / 2;
    const double margin = s->half + 1;
    s->minX = std::min(ax, bx) - margin;
    s->maxX = std::max(ax, bx) + margin;
    s->minY = std::min(ay, by) - margin;
    s->maxY = std::max(ay, by) + margin;
    s->invTx = s->tx != 0 ? 1 / s->tx : 0;
    s->invNx = s->nx != 0 ? 1 / s->nx : 0;
    // A row's range is narrowed from the stroke's direction: its ends are off by far less than a
    // pixel from where the per-pixel test changes, unless a direction is nearly along an axis (a tiny
    // tx or nx magnifies the rounding) or the stroke lies far out. Those keep a pixel of slack.
    constexpr double kSteep = 1.0 / 1024, kFar = 1 << 20;
    const bool wellPosed = (s->tx == 0 || std::abs(s->tx) >= kSteep) && (s->nx == 0 || std::abs(s->nx) >= kSteep)
        && std::abs(ax) < kFar && std::abs(ay) < kFar && length < kFar;
    s->slack = wellPosed ? 0 : 1;
    return true;
}

// The periodic copies of a shape that can touch a tile of width x height: shifts mx x repeatWidth
// and my x repeatHeight for mx0 <= mx <= mx1, my0 <= my <= my1. False for a shape reaching into more
// copies than make sense.
struct Copies
{
    double mx0, mx1, my0, my1;
};

bool CopiesOf(const Shape &shape, int32_t width, int32_t height, double repeatWidth, double repeatHeight, Copies *c)
{
    c->mx0 = std::ceil((0 - shape.maxX) / repeatWidth);
    c->mx1 = std::floor((width - 1 - shape.minX) / repeatWidth);
    c->my0 = std::ceil((0 - shape.maxY) / repeatHeight);
    c->my1 = std::floor((height - 1 - shape.minY) / repeatHeight);
    return (c->mx1 - c->mx0 + 1) * (c->my1 - c->my0 + 1) <= kMaxStrokeCopies;
}

// Narrows [lo, hi] to the x where lower <= k (x - x0) + m <= upper (inverse = 1 / k). False when no x
// qualifies. The bounds are only a guide: the exact test is made per pixel.
bool Narrow(double k, double inverse, double m, double x0, double lower, double upper, double *lo, double *hi)
{
    if (k == 0)
        return m >= lower && m <= upper;
    double x1 = x0 + (lower - m) * inverse, x2 = x0 + (upper - m) * inverse;
    if (x1 > x2)
        std::swap(x1, x2);
    *lo = std::max(*lo, x1);
    *hi = std::min(*hi, x2);
    return *lo <= *hi;
}

// Calls row(row pointer, first, last, ry, ax) for every row of [rowBegin, rowEnd) that the stroke
// shifted by (shiftX, shiftY) may cover, where [first, last] are the columns within [0, width) worth
// testing (with a pixel of slack on each side), ry the row's distance from the shifted start and ax
// the shifted start's column.
template<class Row>
void RasteriseRows(const Shape &s, double shiftX, double shiftY, uchar *bits, qsizetype bytesPerLine, int32_t width,
                   int32_t rowBegin, int32_t rowEnd, Row &&row)
{
    const double ax = s.ax + shiftX, ay = s.ay + shiftY;
    const double y0 = std::max(std::ceil(s.minY + shiftY), static_cast<double>(rowBegin));
    const double y1 = std::min(std::floor(s.maxY + shiftY), static_cast<double>(rowEnd - 1));
    const double x0 = std::max(std::ceil(s.minX + shiftX), 0.0);
    const double x1 = std::min(std::floor(s.maxX + shiftX), static_cast<double>(width - 1));
    if (y0 > y1 || x0 > x1)
        return;
    for (auto py = static_cast<int32_t>(y0); py <= static_cast<int32_t>(y1); ++py) {
        const double ry = py - ay;
        double lo = x0, hi = x1;
        if (!Narrow(s.tx, s.invTx, ry * s.ty, ax, 0, s.length, &lo, &hi)
            || !Narrow(s.nx, s.invNx, ry * s.ny, ax, -s.half, s.half, &lo, &hi))
            continue;
        // Every column within the narrowed range, widened to whole pixels (and by the slack); the exact
        // test decides.
        const auto first = static_cast<int32_t>(std::max(std::floor(lo) - s.slack, x0));
        const auto last = static_cast<int32_t>(std::min(std::ceil(hi) + s.slack, x1));
        row(bits + py * bytesPerLine, first, last, ry, ax);
    }
}

// Calls pixel(row pointer, x, a, b) for every pixel of rows [rowBegin, rowEnd) and columns
// [0, width) that belongs to the stroke shifted by (shiftX, shiftY): a runs along the stroke
// (0 ... length), b across it (-half ... half).
template<class Pixel>
void Rasterise(const Shape &s, double shiftX, double shiftY, uchar *bits, qsizetype bytesPerLine, int32_t width,
               int32_t rowBegin, int32_t rowEnd, Pixel &&pixel)
{
    RasteriseRows(s, shiftX, shiftY, bits, bytesPerLine, width, rowBegin, rowEnd,
                  [&](uchar *row, int32_t first, int32_t last, double ry, double ax) {
                      for (int32_t px = first; px <= last; ++px) {
                          const double rx = px - ax;
                          const double a = rx * s.tx + ry * s.ty;
                          const double b = rx * s.nx + ry * s.ny;
                          if (a < 0 || a > s.length || std::abs(b) > s.half)
                              continue;
                          pixel(row + 3 * px, a, b);
                      }
                  });
}

// A band of rows of one tile, drawn by one thread.
struct TileJob
{
    int32_t tile;
    int32_t band;
};

// Bytes of tile rows drawn as one band: small enough to stay in the processor's cache while every
// stroke crossing the band is drawn into it; and at least so many rows, as each band looks at every
// stroke crossing it.
constexpr int64_t kBandBytes = int64_t(512) << 10;
constexpr int32_t kMinBandRows = 16;

// The plain yarn's paint across one row of a stroke: over the yarn's width its colour is blended
// over what is there, shaded by a light across the yarn unless colour-on-colour. Two pixels are worked
// out at once; each value is the same, to the last bit, as when the pixel is worked out alone.
class Blend
{
public:
    Blend(const Shape &shape, const YarnStyle &style, bool colourOnColour)
        : m_s(shape), m_keep(1 - style.shadeB), m_shadeA(style.shadeA), m_dark(-48 * (style.shadeA + 1)),
          m_blue(style.blue), m_green(style.green), m_red(style.red), m_colourOnColour(colourOnColour)
    { }

    void Row(uchar *row, int32_t first, int32_t last, double ry, double ax) const
    {
        const double ryTy = ry * m_s.ty, ryNy = ry * m_s.ny;
        int32_t px = first;
#if defined(__SSE2__)
        for (; px < last; px += 2)
            Pair(row, px, ryTy, ryNy, ax);
#endif
        for (; px <= last; ++px)
            One(row, px, ryTy, ryNy, ax);
    }

private:
    static uchar Channel(double v)
    {
        return static_cast<uchar>(v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<int>(v)));
    }

    void One(uchar *row, int32_t px, double ryTy, double ryNy, double ax) const
    {
        const double rx = px - ax;
        const double a = rx * m_s.tx + ryTy;
        const double b = rx * m_s.nx + ryNy;
        if (a < 0 || a > m_s.length || std::abs(b) > m_s.half)
            return;
        const double half = m_s.half;
        const double ab = std::abs(b);
        const double d = ab / half;
        const double d2 = d * d;
        const double e = half - ab; // edge factor min(1, e): below 1 only in the last pixel of the edge
        const double alpha = 0.5 + std::sqrt(1 - d2) * (m_keep * (e < 1 ? std::sqrt(e) : 1.0) - 0.5);
        const double light = m_colourOnColour ? 0.0 : (1 - d2) * 96 * m_shadeA + d2 * m_dark;
        const double rest = 1 - alpha;
        uchar *p = row + 3 * px;
        p[0] = Channel(p[0] * rest + alpha * m_blue + light);
        p[1] = Channel(p[1] * rest + alpha * m_green + light);
        p[2] = Channel(p[2] * rest + alpha * m_red + light);
    }

#if defined(__SSE2__)
    // Pixels px and px + 1, in the lanes of one register: the operations of One, in its order.
    void Pair(uchar *row, int32_t px, double ryTy, double ryNy, double ax) const
    {
        const __m128d rx = _mm_sub_pd(_mm_set_pd(px + 1, px), _mm_set1_pd(ax));
        const __m128d a = _mm_add_pd(_mm_mul_pd(rx, _mm_set1_pd(m_s.tx)), _mm_set1_pd(ryTy));
        const __m128d b = _mm_add_pd(_mm_mul_pd(rx, _mm_set1_pd(m_s.nx)), _mm_set1_pd(ryNy));
        const __m128d ab = _mm_andnot_pd(_mm_set1_pd(-0.0), b);
        const __m128d half = _mm_set1_pd(m_s.half);
        const __m128d inside
            = _mm_and_pd(_mm_and_pd(_mm_cmpnlt_pd(a, _mm_setzero_pd()), _mm_cmpngt_pd(a, _mm_set1_pd(m_s.length))),
                         _mm_cmpngt_pd(ab, half));
        const int lanes = _mm_movemask_pd(inside);
        if (lanes == 0)
            return;
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d d = _mm_div_pd(ab, half);
        const __m128d d2 = _mm_mul_pd(d, d);
        const __m128d e = _mm_sub_pd(half, ab);
        const __m128d nearEdge = _mm_cmplt_pd(e, one);
        // The edge factor is 1 but in the last pixel of the yarn's edge: its root is taken only there.
        const __m128d edge = _mm_movemask_pd(nearEdge) == 0
            ? one
            : _mm_or_pd(_mm_and_pd(nearEdge, _mm_sqrt_pd(e)), _mm_andnot_pd(nearEdge, one));
        const __m128d across = _mm_sqrt_pd(_mm_sub_pd(one, d2));
        const __m128d alpha
            = _mm_add_pd(_mm_set1_pd(0.5),
                         _mm_mul_pd(across, _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(m_keep), edge), _mm_set1_pd(0.5))));
        const __m128d light = m_colourOnColour
            ? _mm_setzero_pd()
            : _mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_sub_pd(one, d2), _mm_set1_pd(96.0)), _mm_set1_pd(m_shadeA)),
                         _mm_mul_pd(d2, _mm_set1_pd(m_dark)));
        const __m128d rest = _mm_sub_pd(one, alpha);
        uchar *p = row + 3 * px;
        // Channel() on both lanes: below 0 gives 0, above 255 gives 255, else the value cut to an integer.
        const __m128d low = _mm_setzero_pd(), high = _mm_set1_pd(255.0);
        auto channel = [&](int k, double colour) {
            const __m128d v = _mm_add_pd(
                _mm_add_pd(_mm_mul_pd(_mm_set_pd(p[3 + k], p[k]), rest), _mm_mul_pd(alpha, _mm_set1_pd(colour))),
                light);
            const __m128i c = _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, low), high));
            if (lanes & 1)
                p[k] = static_cast<uchar>(_mm_cvtsi128_si32(c));
            if (lanes & 2)
                p[3 + k] = static_cast<uchar>(_mm_cvtsi128_si32(_mm_srli_si128(c, 4)));
        };
        channel(0, m_blue);
        channel(1, m_green);
        channel(2, m_red);
    }
#endif

    const Shape &m_s;
    double m_keep, m_shadeA, m_dark;
    double m_blue, m_green, m_red;
    bool m_colourOnColour;
};

// Paints one stroke copy with the yarn: plain yarns blend their colour over what is there (with a
// light across the yarn unless colour-on-colour), yarns with an image copy its pixels wrapped along
// the stroke, leaving out the white around the yarn.
void DrawShape(const Shape &shape, double shiftX, double shiftY, uchar *bits, qsizetype bytesPerLine, int32_t width,
               int32_t rowBegin, int32_t rowEnd, const YarnStyle &style, bool colourOnColour, int32_t offset)
{
    if (style.image) {
        const int32_t imageWidth = style.imageWidth;
        const double scale = 100.0 / shape.width;
        Rasterise(shape, shiftX, shiftY, bits, bytesPerLine, width, rowBegin, rowEnd,
                  [&](uchar *p, double a, double b) {
                      const int64_t along = static_cast<int64_t>(a * scale) % imageWidth;
                      const int32_t column = static_cast<int32_t>((along + offset) % imageWidth);
                      int32_t row = (static_cast<int32_t>(b * scale) + 50) % 100;
                      if (row < 0)
                          row += 100;
                      const uint8_t *src = style.image + (int64_t(row) * imageWidth + column) * 3;
                      if (src[0] >= 235 && src[1] >= 235 && src[2] >= 235)
                          return;
                      p[0] = src[0];
                      p[1] = src[1];
                      p[2] = src[2];
                  });
        return;
    }
    const Blend blend(shape, style, colourOnColour);
    RasteriseRows(shape, shiftX, shiftY, bits, bytesPerLine, width, rowBegin, rowEnd,
                  [&](uchar *row, int32_t first, int32_t last, double ry, double ax) {
                      blend.Row(row, first, last, ry, ax);
                  });
}

} // namespace

void DrawStroke(QImage &tile, double ax, double ay, double bx, double by, double width, const YarnStyle &style,
                bool colourOnColour, int32_t textureOffset)
{
    Shape shape;
    if (tile.format() != QImage::Format_BGR888 || !MakeShape(ax, ay, bx, by, width, &shape))
        return;
    if (style.image && style.imageWidth > 0)
        textureOffset = static_cast<int32_t>(((int64_t(textureOffset) % style.imageWidth) + style.imageWidth)
                                             % style.imageWidth);
    DrawShape(shape, 0, 0, tile.bits(), tile.bytesPerLine(), tile.width(), 0, tile.height(), style, colourOnColour,
              textureOffset);
}

int64_t Yarnmap::StrokeBytes(const BuildCensus &census)
{
    return (8 * census.loops + 3 * (census.links + census.laidIn)) * int64_t(sizeof(Stroke));
}

Yarnmap::Work Yarnmap::DrawingWork() const
{
    Work work;
    if (!m_grid || m_tileWidth < 1 || m_tileHeight < 1)
        return work;
    const double repeatWidth = m_grid->W() * m_grid->XSpacing();
    const double repeatHeight = m_grid->H() * m_grid->YSpacing();
    const size_t courses = static_cast<size_t>(m_grid->H());
    if (!(repeatWidth > 0) || !(repeatHeight > 0) || m_courseStarts.size() != (courses + 1) * kListsAndBars)
        return work;
    constexpr double kPerCopy = 16; // finding the rows of a copy and leaving it
    auto strokeWork = [&](const Stroke &stroke) {
        Shape shape;
        Copies c;
        if (!MakeShape(TileX(stroke.ax), TileY(stroke.ay), TileX(stroke.bx), TileY(stroke.by), Width(stroke),
                       &shape)
            || !CopiesOf(shape, m_tileWidth, m_tileHeight, repeatWidth, repeatHeight, &c))
            return 0.0;
        const double copies = std::max(c.mx1 - c.mx0 + 1, 0.0) * std::max(c.my1 - c.my0 + 1, 0.0);
        if (copies == 0)
            return 0.0;
        return (shape.length + 2 * shape.half + 2) * (2 * shape.half + 3) + copies * kPerCopy;
    };
    double total = 0, heaviest = -1;
    for (size_t r = 0; r < courses; ++r)
        for (size_t b = 0; b < size_t(kMaxBars); ++b) {
            double course = 0;
            for (size_t l = 0; l < size_t(kStrokeListCount); ++l) {
                const std::vector<Stroke> &strokes = m_lists[l][b];
                const size_t at = (r * kStrokeListCount + l) * kMaxBars + b;
                const size_t end = std::min(m_courseStarts[at + kListsAndBars], strokes.size());
                for (size_t i = m_courseStarts[at]; i < end; ++i)
                    course += strokeWork(strokes[i]);
            }
            total += course;
            if (course > heaviest && course > 0) {
                heaviest = course;
                work.heaviest = BarCourse {static_cast<int32_t>(b), static_cast<int32_t>(r),
                                           static_cast<int64_t>(std::min(course, 9e18))};
            }
        }
    work.total = total < 9e18 ? static_cast<int64_t>(total) : INT64_MAX;
    return work;
}

bool Yarnmap::Draw(QImage &picture, bool randomness, Random &random, const ProgressFn &progress)
{
    if (picture.isNull() || picture.format() != QImage::Format_BGR888 || m_tileWidth < 1 || m_tileHeight < 1
        || !m_grid)
        return false;
    // With randomness each picture cell gets one of eight tiles. They differ only where a yarn is drawn
    // with its image (from a random column per stroke); without such yarns the eight are one tile.
    const int32_t variants = randomness ? kRandomTiles : 1;
    const bool textured = std::any_of(m_styles.begin(), m_styles.end(), [](const YarnStyle &s) { return s.image; });
    const int32_t drawn = textured ? variants : 1;
    const QColor background(m_background & 0xFF, (m_background >> 8) & 0xFF, (m_background >> 16) & 0xFF);
    // A single tile is drawn straight into the top left of the picture; only the eight tiles of
    // randomness need images of their own.
    std::vector<QImage> images;
    std::vector<TileBits> tiles;
    if (drawn == 1 && picture.width() >= m_tileWidth && picture.height() >= m_tileHeight) {
        QImage corner(picture.bits(), m_tileWidth, m_tileHeight, picture.bytesPerLine(), QImage::Format_BGR888);
        corner.fill(background);
        tiles.push_back({picture.bits(), picture.bytesPerLine()});
    } else {
        images.resize(static_cast<size_t>(drawn));
        for (QImage &tile : images) {
            tile = QImage(m_tileWidth, m_tileHeight, QImage::Format_BGR888);
            if (tile.isNull())
                return false;
            tile.fill(background);
            tiles.push_back({tile.bits(), tile.bytesPerLine()});
        }
    }
    if (!DrawTiles(tiles, variants, random, progress))
        return false;
    FillPicture(picture, tiles, variants, random);
    return true;
}

bool Yarnmap::DrawTiles(const std::vector<TileBits> &tiles, int32_t variants, Random &random,
                        const ProgressFn &progress)
{
    const double repeatWidth = m_grid->W() * m_grid->XSpacing();
    const double repeatHeight = m_grid->H() * m_grid->YSpacing();
    if (!(repeatWidth > 0) || !(repeatHeight > 0))
        return false;
    const bool face = !m_backView;

    // Drawing order: face F, L, P, S, M with bars 0 ... 6; back M, S, P, L, F with bars 6 ... 0. A
    // stroke is named by its place in that order.
    static constexpr StrokeList faceOrder[] = {kListF, kListL, kListP, kListS, kListM};
    static constexpr StrokeList backOrder[] = {kListM, kListS, kListP, kListL, kListF};
    const StrokeList *order = face ? faceOrder : backOrder;
    constexpr size_t kRuns = size_t(kStrokeListCount) * kMaxBars;
    std::array<const Stroke *, kRuns> runStrokes {};
    std::array<size_t, kRuns + 1> runStart {};
    for (size_t run = 0; run < kRuns; ++run) {
        const int32_t li = static_cast<int32_t>(run / kMaxBars), bi = static_cast<int32_t>(run % kMaxBars);
        const std::vector<Stroke> &strokes = Strokes(order[li], face ? bi : kMaxBars - 1 - bi);
        runStrokes[run] = strokes.data();
        runStart[run + 1] = runStart[run] + strokes.size();
    }
    const size_t strokeCount = runStart[kRuns];
    if (strokeCount >= UINT32_MAX)
        return false;
    auto forEachStroke = [&](auto &&visit) {
        for (size_t run = 0; run < kRuns; ++run)
            for (size_t i = runStart[run]; i < runStart[run + 1]; ++i)
                visit(runStrokes[run][i - runStart[run]]);
    };
    auto shapeOf = [&](const Stroke &stroke, Shape *shape, Copies *copies) {
        return MakeShape(TileX(stroke.ax), TileY(stroke.ay), TileX(stroke.bx), TileY(stroke.by), Width(stroke),
                         shape)
            && CopiesOf(*shape, m_tileWidth, m_tileHeight, repeatWidth, repeatHeight, copies);
    };

    // The image yarns start their image at a random column for every stroke copy. The starts are drawn
    // up front, in drawing order, from one generator per tile, so the picture does not depend on how
    // the work is shared between threads. Every variant takes its generator, drawn or not, so that the
    // generator is left where the eight drawn tiles leave it. firstOffset: where each stroke's starts
    // begin (the same in every tile).
    const bool textured = std::any_of(m_styles.begin(), m_styles.end(), [](const YarnStyle &s) { return s.image; });
    std::vector<std::vector<int32_t>> offsets(tiles.size());
    std::vector<size_t> firstOffset;
    if (textured)
        firstOffset.reserve(strokeCount);
    for (int32_t v = 0; v < variants; ++v) {
        Random tileRandom(random.NextSeed());
        if (!textured || v >= static_cast<int32_t>(offsets.size()))
            continue;
        std::vector<int32_t> &tileOffsets = offsets[static_cast<size_t>(v)];
        forEachStroke([&](const Stroke &stroke) {
            if (v == 0)
                firstOffset.push_back(tileOffsets.size());
            const YarnStyle &style = m_styles[static_cast<size_t>(stroke.yarn)];
            Shape shape;
            Copies c;
            if (style.image && shapeOf(stroke, &shape, &c))
                for (double n = (c.mx1 - c.mx0 + 1) * (c.my1 - c.my0 + 1); n > 0; --n)
                    tileOffsets.push_back(tileRandom.Below(style.imageWidth));
        });
    }

    // The tile is drawn band by band, each band with the strokes whose copies cross it, in drawing
    // order. Every pixel sees the strokes in the same order as when the whole tile is drawn at once.
    // A whole number of rows, a power of two, so a row's band is found by a shift.
    // A small tile is cut into at least two bands for every core, so that the cores share it evenly.
    const int32_t cores = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
    const int64_t rows = m_bandRows > 0
        ? m_bandRows
        : std::max<int64_t>(std::min<int64_t>(kBandBytes / (int64_t(m_tileWidth) * 3), m_tileHeight / (2 * cores)),
                            kMinBandRows);
    const int32_t bandShift = std::bit_width(static_cast<uint64_t>(std::min<int64_t>(rows, m_tileHeight))) - 1;
    const int32_t bandRows = int32_t(1) << bandShift;
    const int32_t bandCount = (m_tileHeight + bandRows - 1) >> bandShift;
    // Calls band(b) for every band a copy of the stroke may reach (a row more on each side than it
    // can draw into); a stroke with more copies than are drawn reaches none.
    auto forEachBand = [&](const Stroke &stroke, auto &&band) {
        const double width = Width(stroke);
        const double drawn = width < 1 ? std::sqrt(std::sqrt(width)) : width;
        const double margin = drawn / 2 + 1;
        const double y1 = TileY(stroke.ay), y2 = TileY(stroke.by);
        const double minY = std::min(y1, y2) - margin, maxY = std::max(y1, y2) + margin;
        if (!(width > 0) || !std::isfinite(minY) || !std::isfinite(maxY))
            return;
        if (repeatHeight >= m_tileHeight && minY >= 0 && maxY <= m_tileHeight - 1) {
            // Within the tile, and the repeat at least as high as the tile: no other copy reaches it.
            const int32_t b1 = static_cast<int32_t>(std::min(std::ceil(maxY) + 1, m_tileHeight - 1.0)) >> bandShift;
            for (int32_t b = static_cast<int32_t>(std::max(std::floor(minY) - 1, 0.0)) >> bandShift; b <= b1; ++b)
                band(b);
            return;
        }
        const double my0 = std::ceil((0 - maxY) / repeatHeight);
        const double my1 = std::floor((m_tileHeight - 1 - minY) / repeatHeight);
        if (!(my1 - my0 + 1 <= kMaxStrokeCopies))
            return;
        int32_t last = -1;
        for (double my = my0; my <= my1; ++my) {
            const double top = std::max(std::floor(minY + my * repeatHeight) - 1, 0.0);
            const double bottom = std::min(std::ceil(maxY + my * repeatHeight) + 1, m_tileHeight - 1.0);
            if (top > bottom)
                continue;
            const int32_t b0 = std::max(static_cast<int32_t>(top) >> bandShift, last + 1);
            const int32_t b1 = static_cast<int32_t>(bottom) >> bandShift;
            for (int32_t b = b0; b <= b1; ++b)
                band(b);
            last = std::max(last, b1);
        }
    };
    std::vector<size_t> bandStart(static_cast<size_t>(bandCount) + 1, 0);
    forEachStroke(
        [&](const Stroke &stroke) { forEachBand(stroke, [&](int32_t b) { ++bandStart[size_t(b) + 1]; }); });
    for (size_t b = 0; b < size_t(bandCount); ++b)
        bandStart[b + 1] += bandStart[b];
    std::vector<uint32_t> bandStrokes(bandStart.back());
    {
        std::vector<size_t> fill(bandStart.begin(), bandStart.end() - 1);
        uint32_t g = 0;
        forEachStroke([&](const Stroke &stroke) {
            forEachBand(stroke, [&](int32_t b) { bandStrokes[fill[size_t(b)]++] = g; });
            ++g;
        });
    }

    std::vector<TileJob> jobs;
    for (int32_t t = 0; t < static_cast<int32_t>(tiles.size()); ++t)
        for (int32_t b = 0; b < bandCount; ++b)
            jobs.push_back({t, b});

    std::atomic<int64_t> strokesDone {0};
    std::atomic<bool> cancel {false};
    std::atomic<size_t> nextJob {0};
    const int64_t workTotal = std::max<int64_t>(1, int64_t(bandStrokes.size()) * int64_t(tiles.size()));

    auto runJob = [&](const TileJob &job, auto &&afterBatch) {
        uchar *tileBits = tiles[static_cast<size_t>(job.tile)].bits;
        const qsizetype bytesPerLine = tiles[static_cast<size_t>(job.tile)].bytesPerLine;
        const std::vector<int32_t> &tileOffsets = offsets[static_cast<size_t>(job.tile)];
        const int32_t rowBegin = job.band * bandRows;
        const int32_t rowEnd = std::min(rowBegin + bandRows, m_tileHeight);
        size_t run = 0;
        int64_t batch = 0;
        for (size_t e = bandStart[size_t(job.band)]; e < bandStart[size_t(job.band) + 1]; ++e) {
            if (++batch == kStrokeBatch) {
                strokesDone += batch;
                batch = 0;
                if (!afterBatch())
                    return false;
            }
            const size_t g = bandStrokes[e];
            while (g >= runStart[run + 1])
                ++run;
            const Stroke &stroke = runStrokes[run][g - runStart[run]];
            const YarnStyle &style = m_styles[static_cast<size_t>(stroke.yarn)];
            Shape shape;
            Copies c;
            if (!shapeOf(stroke, &shape, &c))
                continue;
            size_t offsetIndex = style.image ? firstOffset[g] : 0;
            for (double my = c.my0; my <= c.my1; ++my)
                for (double mx = c.mx0; mx <= c.mx1; ++mx) {
                    const int32_t offset = style.image ? tileOffsets[offsetIndex++] : 0;
                    DrawShape(shape, mx * repeatWidth, my * repeatHeight, tileBits, bytesPerLine, m_tileWidth,
                              rowBegin, rowEnd, style, m_colourOnColour, offset);
                }
        }
        strokesDone += batch;
        return true;
    };

    ProgressGate gate(progress);
    auto percent
        = [&] { return static_cast<int32_t>(std::min<int64_t>(strokesDone.load() * 100 / workTotal, 100)); };
    if (!gate.Report(0))
        return false;

    // A small drawing is over before a second thread would have started.
    const bool small = int64_t(bandStrokes.size()) * int64_t(tiles.size()) < kStrokesWorthAThread;
    const int32_t workers = small ? 1 : std::min<int32_t>(cores, static_cast<int32_t>(jobs.size()));
    if (workers <= 1) {
        for (const TileJob &job : jobs)
            if (!runJob(job, [&] { return gate.Report(percent()); }))
                return false;
        return gate.Report(100);
    }

    std::mutex mutex;
    std::condition_variable finished;
    int32_t running = workers;
    std::vector<std::thread> threads;
    for (int32_t w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t j = nextJob++; j < jobs.size() && !cancel; j = nextJob++)
                runJob(jobs[j], [&] { return !cancel.load(); });
            std::lock_guard lock(mutex);
            --running;
            finished.notify_one();
        });
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(20));
            lock.unlock();
            if (!gate.Report(percent()))
                cancel = true;
            lock.lock();
        }
    }
    for (std::thread &thread : threads)
        thread.join();
    if (cancel)
        return false;
    return gate.Report(100);
}

void Yarnmap::FillPicture(QImage &picture, const std::vector<TileBits> &tiles, int32_t variants,
                          Random &random) const
{
    const qsizetype rowBytes = qsizetype(m_tileWidth) * 3;
    const uchar *corner = picture.constBits();
    for (int32_t top = 0; top + m_tileHeight <= picture.height(); top += m_tileHeight)
        for (int32_t left = 0; left + m_tileWidth <= picture.width(); left += m_tileWidth) {
            const size_t pick = variants > 1 ? static_cast<size_t>(random.Below(variants)) : 0;
            const TileBits &tile = tiles[std::min(pick, tiles.size() - 1)];
            if (tile.bits == corner && top == 0 && left == 0)
                continue; // drawn in place
            for (int32_t y = 0; y < m_tileHeight; ++y)
                std::memcpy(picture.scanLine(top + y) + left * 3, tile.bits + y * tile.bytesPerLine, rowBytes);
        }
}

} // namespace wc
