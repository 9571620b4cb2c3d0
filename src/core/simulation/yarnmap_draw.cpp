// Rasterising the strokes into repeat tiles and filling the picture with them.
#include "simulation/yarnmap.h"

#include "shell/random.h"
#include "simulation/tricot.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace wc {

namespace {

constexpr int32_t kRandomTiles = 8;
// Strokes reaching into more periodic copies than this only come from damaged positions; they are
// left out rather than drawn thousands of times.
constexpr int64_t kMaxStrokeCopies = 1024;
// Strokes drawn between two looks at the progress and the cancel request.
constexpr int64_t kStrokeBatch = 512;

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

// Calls pixel(row pointer, x, a, b) for every pixel of rows [rowBegin, rowEnd) and columns
// [0, width) that belongs to the stroke shifted by (shiftX, shiftY): a runs along the stroke
// (0 ... length), b across it (-half ... half).
template<class Pixel>
void Rasterise(const Shape &s, double shiftX, double shiftY, uchar *bits, qsizetype bytesPerLine, int32_t width,
               int32_t rowBegin, int32_t rowEnd, Pixel &&pixel)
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
        // One pixel of slack on each side; the exact test below decides.
        const auto first = static_cast<int32_t>(std::max(std::floor(lo) - 1, x0));
        const auto last = static_cast<int32_t>(std::min(std::ceil(hi) + 1, x1));
        uchar *row = bits + py * bytesPerLine;
        for (int32_t px = first; px <= last; ++px) {
            const double rx = px - ax;
            const double a = rx * s.tx + ry * s.ty;
            const double b = rx * s.nx + ry * s.ny;
            if (a < 0 || a > s.length || std::abs(b) > s.half)
                continue;
            pixel(row + 3 * px, a, b);
        }
    }
}

inline uchar Channel(double v)
{
    return static_cast<uchar>(v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<int>(v)));
}

// A band of rows of one tile, drawn by one thread.
struct TileJob
{
    int32_t tile;
    int32_t rowBegin, rowEnd;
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
    const double keep = 1 - style.shadeB;
    const double shadeA = style.shadeA;
    const double half = shape.half;
    Rasterise(shape, shiftX, shiftY, bits, bytesPerLine, width, rowBegin, rowEnd, [&](uchar *p, double, double b) {
        const double ab = std::abs(b);
        const double d = ab / half;
        const double d2 = d * d;
        const double e = half - ab; // edge factor min(1, e): below 1 only in the last pixel of the edge
        const double alpha = 0.5 + std::sqrt(1 - d2) * (keep * (e < 1 ? std::sqrt(e) : 1.0) - 0.5);
        const double light = colourOnColour ? 0.0 : (1 - d2) * 96 * shadeA + d2 * (-48 * (shadeA + 1));
        const double rest = 1 - alpha;
        p[0] = Channel(p[0] * rest + alpha * style.blue + light);
        p[1] = Channel(p[1] * rest + alpha * style.green + light);
        p[2] = Channel(p[2] * rest + alpha * style.red + light);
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
        if (!MakeShape(TileX(stroke.ax), TileY(stroke.ay), TileX(stroke.bx), TileY(stroke.by), stroke.width, &shape)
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
    std::vector<QImage> tiles(randomness ? kRandomTiles : 1);
    const QColor background(m_background & 0xFF, (m_background >> 8) & 0xFF, (m_background >> 16) & 0xFF);
    for (QImage &tile : tiles) {
        tile = QImage(m_tileWidth, m_tileHeight, QImage::Format_BGR888);
        if (tile.isNull())
            return false;
        tile.fill(background);
    }
    if (!DrawTiles(tiles, random, progress))
        return false;
    FillPicture(picture, tiles, random);
    return true;
}

bool Yarnmap::DrawTiles(std::vector<QImage> &tiles, Random &random, const ProgressFn &progress)
{
    const double repeatWidth = m_grid->W() * m_grid->XSpacing();
    const double repeatHeight = m_grid->H() * m_grid->YSpacing();
    if (!(repeatWidth > 0) || !(repeatHeight > 0))
        return false;
    const bool face = !m_backView;

    // Drawing order: face F, L, P, S, M with bars 0 ... 6; back M, S, P, L, F with bars 6 ... 0.
    static constexpr StrokeList faceOrder[] = {kListF, kListL, kListP, kListS, kListM};
    static constexpr StrokeList backOrder[] = {kListM, kListS, kListP, kListL, kListF};
    const StrokeList *order = face ? faceOrder : backOrder;
    auto forEachStroke = [&](auto &&visit) {
        for (int32_t li = 0; li < kStrokeListCount; ++li)
            for (int32_t bi = 0; bi < kMaxBars; ++bi)
                for (const Stroke &stroke : Strokes(order[li], face ? bi : kMaxBars - 1 - bi))
                    if (!visit(stroke))
                        return false;
        return true;
    };
    auto shapeOf = [&](const Stroke &stroke, Shape *shape, Copies *copies) {
        return MakeShape(TileX(stroke.ax), TileY(stroke.ay), TileX(stroke.bx), TileY(stroke.by), stroke.width,
                         shape)
            && CopiesOf(*shape, m_tileWidth, m_tileHeight, repeatWidth, repeatHeight, copies);
    };

    // The image yarns start their image at a random column for every stroke copy. The starts are drawn
    // up front, in drawing order, from one generator per tile, so the picture does not depend on how
    // the work is shared between threads.
    const bool textured = std::any_of(m_styles.begin(), m_styles.end(), [](const YarnStyle &s) { return s.image; });
    std::vector<std::vector<int32_t>> offsets(tiles.size());
    for (auto &tileOffsets : offsets) {
        Random tileRandom(random.NextSeed());
        if (!textured)
            continue;
        forEachStroke([&](const Stroke &stroke) {
            const YarnStyle &style = m_styles[static_cast<size_t>(stroke.yarn)];
            Shape shape;
            Copies c;
            if (style.image && shapeOf(stroke, &shape, &c))
                for (double n = (c.mx1 - c.mx0 + 1) * (c.my1 - c.my0 + 1); n > 0; --n)
                    tileOffsets.push_back(tileRandom.Below(style.imageWidth));
            return true;
        });
    }

    // Work: bands of rows of each tile, shared out to the cores.
    const int32_t cores = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
    const int32_t tileCount = static_cast<int32_t>(tiles.size());
    const int32_t bandsPerTile = std::clamp((cores + tileCount - 1) / tileCount, 1, std::max(1, m_tileHeight / 32));
    std::vector<TileJob> jobs;
    for (int32_t t = 0; t < tileCount; ++t)
        for (int32_t b = 0; b < bandsPerTile; ++b)
            jobs.push_back({t, static_cast<int32_t>(int64_t(m_tileHeight) * b / bandsPerTile),
                            static_cast<int32_t>(int64_t(m_tileHeight) * (b + 1) / bandsPerTile)});
    std::vector<uchar *> bits;
    for (QImage &tile : tiles)
        bits.push_back(tile.bits());
    const qsizetype bytesPerLine = tiles.front().bytesPerLine();

    std::atomic<int64_t> strokesDone {0};
    std::atomic<bool> cancel {false};
    std::atomic<size_t> nextJob {0};
    const int64_t workTotal = std::max<int64_t>(1, m_strokeTotal * static_cast<int64_t>(jobs.size()));

    auto runJob = [&](const TileJob &job, auto &&afterBatch) {
        uchar *tileBits = bits[static_cast<size_t>(job.tile)];
        const std::vector<int32_t> &tileOffsets = offsets[static_cast<size_t>(job.tile)];
        size_t offsetIndex = 0;
        int64_t batch = 0;
        const bool go = forEachStroke([&](const Stroke &stroke) {
            if (++batch == kStrokeBatch) {
                strokesDone += batch;
                batch = 0;
                if (!afterBatch())
                    return false;
            }
            const YarnStyle &style = m_styles[static_cast<size_t>(stroke.yarn)];
            if (!style.image) {
                // Most strokes lie in other bands: a quick look at the rows before anything else.
                const double margin = std::max(stroke.width, 1.0) / 2 + 1;
                const double top = std::min(TileY(stroke.ay), TileY(stroke.by)) - margin;
                const double bottom = std::max(TileY(stroke.ay), TileY(stroke.by)) + margin;
                if (std::floor((job.rowEnd - 1 - top) / repeatHeight)
                    < std::ceil((job.rowBegin - bottom) / repeatHeight))
                    return true;
            }
            Shape shape;
            Copies c;
            if (!shapeOf(stroke, &shape, &c))
                return true;
            for (double my = c.my0; my <= c.my1; ++my)
                for (double mx = c.mx0; mx <= c.mx1; ++mx) {
                    const int32_t offset = style.image ? tileOffsets[offsetIndex++] : 0;
                    DrawShape(shape, mx * repeatWidth, my * repeatHeight, tileBits, bytesPerLine, m_tileWidth,
                              job.rowBegin, job.rowEnd, style, m_colourOnColour, offset);
                }
            return true;
        });
        strokesDone += batch;
        return go;
    };

    ProgressGate gate(progress);
    auto percent
        = [&] { return static_cast<int32_t>(std::min<int64_t>(strokesDone.load() * 100 / workTotal, 100)); };
    if (!gate.Report(0))
        return false;

    const int32_t workers = std::min<int32_t>(cores, static_cast<int32_t>(jobs.size()));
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

void Yarnmap::FillPicture(QImage &picture, const std::vector<QImage> &tiles, Random &random) const
{
    const qsizetype rowBytes = qsizetype(m_tileWidth) * 3;
    for (int32_t top = 0; top + m_tileHeight <= picture.height(); top += m_tileHeight)
        for (int32_t left = 0; left + m_tileWidth <= picture.width(); left += m_tileWidth) {
            const size_t pick = tiles.size() > 1 ? static_cast<size_t>(random.Below(int32_t(tiles.size()))) : 0;
            const QImage &tile = tiles[pick];
            for (int32_t y = 0; y < m_tileHeight; ++y)
                std::memcpy(picture.scanLine(top + y) + left * 3, tile.constScanLine(y), rowBytes);
        }
}

} // namespace wc
