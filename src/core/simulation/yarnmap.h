#pragma once

#include "document/texlayer.h"
#include "simulation/progress.h"
#include "simulation/tricot.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace wc {

class Random;
class Tricot;

// One straight thick piece of yarn, in grid coordinates (pixels, y upwards).
struct Stroke
{
    int32_t bar = 0;
    int32_t yarn = 0; // index into the design's yarn list; its style gives the width
    double ax = 0, ay = 0; // start
    double bx = 0, by = 0; // end
};

// The five stroke lists: floats of the first bar, floats of the other bars, plain segment middles and
// segment ends, segment starts and loop tops, loop legs.
enum StrokeList : int32_t { kListF = 0, kListM = 1, kListP = 2, kListS = 3, kListL = 4, kStrokeListCount = 5 };

// How a yarn is drawn, taken once from the yarn list.
struct YarnStyle
{
    double width = 0; // stroke width in pixels
    uint8_t red = 0, green = 0, blue = 0;
    double shadeA = 0.3, shadeB = 0.3;
    const uint8_t *image = nullptr; // 100 rows of imageWidth blue-green-red pixels, or none
    int32_t imageWidth = 0;
};

// Draws one stroke from A to B (tile pixels) of the given width into a 24-bit tile. A width below 1
// is drawn as its fourth root; a zero-length stroke draws nothing. textureOffset is the image column at
// which a yarn with an image starts.
void DrawStroke(QImage &tile, double ax, double ay, double bx, double by, double width, const YarnStyle &style,
                bool colourOnColour, int32_t textureOffset = 0);

// Stroke width of a yarn at an integer zoom: from count and filaments for a plain yarn, from the yarn
// diameter of its yarn design for a yarn drawn with its image.
double YarnStrokeWidth(const Yarn &yarn, int32_t zoom);
// The yarn-design diameter of a yarn with an image, in the length unit the picture scale expects
// (yarn diameter at designDpi x 25.4 / designDpi). The simulation window stores it back into the
// yarn's designDiameter before a run.
double ImageYarnDesignDiameter(const Yarn &yarn);
// True when the yarn is drawn with its image: it carries one at least one pixel wide.
bool DrawsWithImage(const Yarn &yarn);

// Turns the relaxed loop grid into the picture of the fabric: every loop and yarn segment becomes
// strokes, drawn into one repeat tile (or eight randomly varied tiles) that fill the picture.
class Yarnmap
{
public:
    Yarnmap(int32_t tileWidth, int32_t tileHeight, int32_t fuzz, int32_t zoom, bool backView, bool colourOnColour,
            int32_t background);

    // Takes the relaxed grid: scatters the loops by the fuzz, sets the leg vectors and turns every
    // active node into strokes. The grid's yarn references must point into `yarns`.
    void TakeGrid(Tricot &grid, const std::vector<Yarn> &yarns, Random &random);

    // Draws the strokes into the picture (whose size is a whole number of tiles) and fills it with
    // tiles. With randomness eight tiles are drawn (on all cores) and each picture cell gets one of
    // them. False when the progress receiver cancelled.
    bool Draw(QImage &picture, bool randomness, Random &random, const ProgressFn &progress = {});

    // Rows of the tile drawn as one band (each band by one thread, with the strokes crossing it); 0, the
    // default, takes as many as stay in the processor's cache. The picture does not depend on it.
    void SetBandRows(int32_t rows) { m_bandRows = std::max(rows, 0); }

    // Frees the strokes once they are drawn (the shading passes need only the grid).
    void ReleaseStrokes();

    // The spandex effect: a lit height field over the loops of SPANDEX yarns ("solid" or "wave").
    bool ApplySpandex(QImage &picture, int32_t effect, bool invert, int32_t intensity, Random &random,
                      const ProgressFn &progress = {});
    // Shading of the loops by the run-in ratios of the bars flagged in brightnessByRunIn.
    bool ApplyRunInBrightness(QImage &picture, const std::array<bool, kMaxBars> &brightnessByRunIn, Random &random,
                              const ProgressFn &progress = {});

    // Bytes the strokes of a grid with the records of the census take at most (every loop drawn, every
    // segment in three pieces).
    static int64_t StrokeBytes(const BuildCensus &census);
    // Pixels the drawing of the strokes taken from the grid will visit in one tile (total): the area
    // of every stroke, widened as it is rasterised, plus a little for every periodic copy it is drawn
    // in; strokes with too many copies to be drawn count nothing. heaviest: the bar and course whose
    // loops and segments make the most of it (amount: pixels).
    struct Work
    {
        int64_t total = 0;
        BarCourse heaviest;
    };
    Work DrawingWork() const;

    // Width in pixels of a stroke (the width of its yarn).
    double Width(const Stroke &stroke) const { return m_styles[static_cast<size_t>(stroke.yarn)].width; }
    const std::vector<Stroke> &Strokes(StrokeList list, int32_t bar) const
    {
        return m_lists[static_cast<size_t>(list)][static_cast<size_t>(bar)];
    }
    int64_t StrokeTotal() const { return m_strokeTotal; }

    int32_t TileWidth() const { return m_tileWidth; }
    int32_t TileHeight() const { return m_tileHeight; }
    int32_t Fuzz() const { return m_fuzz; }

    // Tile-space mapping of a grid point: row 0 of the grid at the bottom, the face seen mirrored.
    double TileX(double x) const { return m_backView ? x : m_tileWidth - 1 - x; }
    double TileY(double y) const { return m_tileHeight - 1 - y; }

private:
    void AddStroke(StrokeList list, int32_t bar, int32_t yarn, double ax, double ay, double bx, double by);
    void AddSegment(uint8_t type, int32_t bar, int32_t yarn, double ax, double ay, double bx, double by);
    void AddLoop(uint8_t code, int32_t rank, int32_t bar, int32_t yarn, double px, double py, double vx, double vy,
                 double ux, double uy, double uvx, double uvy);
    void ReserveStrokes(const Tricot &grid);
    void NodeStrokes(const Tricot &grid, int64_t column, int64_t row);
    int32_t YarnIndex(const Yarn *yarn) const;

    // Where one tile is drawn: its own image, or the top left of the picture.
    struct TileBits
    {
        uchar *bits;
        qsizetype bytesPerLine;
    };
    bool DrawTiles(const std::vector<TileBits> &tiles, int32_t variants, Random &random,
                   const ProgressFn &progress);
    void FillPicture(QImage &picture, const std::vector<TileBits> &tiles, int32_t variants, Random &random) const;

    int32_t m_tileWidth;
    int32_t m_tileHeight;
    int32_t m_fuzz;
    int32_t m_zoom;
    bool m_backView;
    bool m_colourOnColour;
    int32_t m_background;

    const Tricot *m_grid = nullptr;
    const std::vector<Yarn> *m_yarns = nullptr;
    std::vector<YarnStyle> m_styles;
    std::array<std::array<std::vector<Stroke>, kMaxBars>, kStrokeListCount> m_lists;
    int64_t m_strokeTotal = 0;
    int32_t m_bandRows = 0;
    // For course r, the size of list l of bar b when its strokes began: at (r x lists + l) x bars + b.
    static constexpr size_t kListsAndBars = size_t(kStrokeListCount) * kMaxBars;
    std::vector<size_t> m_courseStarts;
};

} // namespace wc
