// Turning the relaxed loop grid into strokes.
#include "simulation/yarnmap.h"

#include "shell/random.h"
#include "simulation/simulationsettings.h"
#include "simulation/tricot.h"
#include "yarn/yarn.h"

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

int16_t CountAsShort(double count)
{
    // This truncates towards zero and then clamps into the int16 range: 40.7 gives 40, and 1e6
    // gives 32767.
    return static_cast<int16_t>(std::clamp(std::trunc(count), -32768.0, 32767.0));
}

} // namespace

bool DrawsWithImage(const Yarn &yarn)
{
    // An image yarn with no usable width draws like a plain yarn.
    return yarn.hasImage && yarn.ImageWidth() >= 1;
}

double ImageYarnDesignDiameter(const Yarn &yarn)
{
    // A design dpi of 0 or below falls back to 160, which also keeps the division by dpi off zero.
    const uint16_t dpi = yarn.designDpi > 0 ? static_cast<uint16_t>(yarn.designDpi) : 160;
    return YarnDiameter(dpi, CountAsShort(yarn.count), yarn.designUnit) * 25.4 / dpi;
}

double YarnStrokeWidth(const Yarn &yarn, int32_t zoom)
{
    // An image yarn uses its design diameter only when that is finite and above 0; otherwise the
    // count formula below applies.
    if (DrawsWithImage(yarn)) {
        const double diameter = ImageYarnDesignDiameter(yarn);
        if (std::isfinite(diameter) && diameter > 0)
            return diameter * SimulationSettings::PixelsPerCm * zoom;
    }
    // Filaments of 0 or fewer, like a single filament, add nothing to the bulk (ln taken as 0).
    const double ln = yarn.filaments > 0 ? std::log(static_cast<double>(yarn.filaments)) : 0.0;
    const double k = 3 * std::max(ln, 0.0) + 2;
    // Negative counts give width 0. Example: count 100 with 1 filament gives k = 2 and about
    // 0.0143 cm, before PixelsPerCm and zoom.
    const double diameterCm = 2 * std::sqrt(std::max(yarn.count, 0.0) * k / (1.38 * 3.14 * 9000 * 100));
    return diameterCm * SimulationSettings::PixelsPerCm * zoom;
}

// Fuzz is clamped to 0 ... 99; TakeGrid scales the scatter by it.
Yarnmap::Yarnmap(int32_t tileWidth, int32_t tileHeight, int32_t fuzz, int32_t zoom, bool backView,
                 bool colourOnColour, int32_t background)
    : m_tileWidth(tileWidth), m_tileHeight(tileHeight), m_fuzz(std::clamp(fuzz, 0, 99)), m_zoom(zoom),
      m_backView(backView), m_colourOnColour(colourOnColour), m_background(background)
{ }

int32_t Yarnmap::YarnIndex(const Yarn *yarn) const
{
    // The result is also -1 before TakeGrid has set the yarn list, and for pointers into any other
    // list. Records must therefore point into the vector passed to TakeGrid, and callers skip
    // records that give -1.
    if (!yarn || !m_yarns || m_yarns->empty())
        return -1;
    const Yarn *base = m_yarns->data();
    if (yarn < base || yarn >= base + m_yarns->size())
        return -1;
    return static_cast<int32_t>(yarn - base);
}

void Yarnmap::TakeGrid(Tricot &grid, const std::vector<Yarn> &yarns, Random &random)
{
    // Only pointers are kept, so the grid and the yarns must outlive the strokes' use of them.
    // m_styles is indexed by the same yarn index that YarnIndex gives.
    m_grid = &grid;
    m_yarns = &yarns;
    m_styles.clear();
    for (const Yarn &yarn : yarns) {
        YarnStyle style;
        style.width = YarnStrokeWidth(yarn, m_zoom);
        // The colour is packed with red in the lowest byte, then green, then blue.
        style.red = static_cast<uint8_t>(yarn.color & 0xFF);
        style.green = static_cast<uint8_t>((yarn.color >> 8) & 0xFF);
        style.blue = static_cast<uint8_t>((yarn.color >> 16) & 0xFF);
        style.shadeA = yarn.shadeA;
        style.shadeB = yarn.shadeB;
        if (DrawsWithImage(yarn)) {
            style.image = yarn.image.data();
            style.imageWidth = yarn.ImageWidth();
        }
        m_styles.push_back(style);
    }
    // Reserving before any stroke is added keeps each list from reallocating while NodeStrokes
    // fills it.
    ReserveStrokes(grid);
    m_strokeTotal = 0;

    // Scatter the loops by the fuzz and set the leg vectors from the (scattered) loop below.
    const double g = m_zoom * 12.299999999999999;
    const double spread = m_fuzz * g;
    // Example: zoom 1 and fuzz 10 give spread 123 and range 124; fuzz 0 gives spread 0 and range
    // 1.
    const auto range = static_cast<int32_t>(std::trunc(spread + 1));
    for (int64_t r = 0; r < grid.H(); ++r)
        for (int64_t c = 0; c < grid.W(); ++c) {
            Octopus &node = grid.Node(c, r);
            if (!node.active)
                continue;
            Octopus &below = grid.Node(c, r - 1);
            node.legX = node.legY = 0;
            if (!below.active)
                continue;
            // The node below is moved here by the node above it, just before that node's leg is
            // measured from it. The draw is centred by subtracting half the spread and then scaled
            // by 0.01.
            below.x += (random.Below(range) - spread * 0.5) * 0.01;
            below.y += (random.Below(range) - spread * 0.5) * 0.01;
            const double k = 0.2 * below.shade + 0.05;
            // The leg is the below-to-node direction turned a quarter turn, (-dy, dx), and scaled
            // by k; shade 0 gives k = 0.05.
            node.legX = k * -(grid.Y(node, r) - grid.Y(below, r - 1));
            node.legY = k * (grid.X(node, c) - grid.X(below, c));
        }

    // Where each course's strokes start in every list, so the drawing work can be told per course.
    m_courseStarts.clear();
    // Each course records one entry per list and bar, and a closing set follows the last course. A
    // course's strokes in one list therefore lie between two consecutive sets.
    m_courseStarts.reserve(static_cast<size_t>(grid.H() + 1) * kListsAndBars);
    auto markCourse = [&] {
        for (const auto &lists : m_lists)
            for (const std::vector<Stroke> &strokes : lists)
                m_courseStarts.push_back(strokes.size());
    };
    for (int64_t r = 0; r < grid.H(); ++r) {
        markCourse();
        for (int64_t c = 0; c < grid.W(); ++c)
            if (grid.Node(c, r).active)
                NodeStrokes(grid, c, r);
    }
    markCourse();
}

// Room for the strokes of every record of the grid (an upper bound: hidden yarns and loops without a
// loop above them draw nothing), so that the lists never move while they grow.
void Yarnmap::ReserveStrokes(const Tricot &grid)
{
    std::array<std::array<size_t, kMaxBars>, kStrokeListCount> counts {};
    auto count = [&](StrokeList list, int32_t bar, size_t n) {
        // Bars outside 0 ... kMaxBars - 1 are not counted, and NodeStrokes skips their records
        // too.
        if (bar >= 0 && bar < kMaxBars)
            counts[static_cast<size_t>(list)][static_cast<size_t>(bar)] += n;
    };
    auto segment = [&](int32_t bar, uint8_t type) {
        // This mirrors AddSegment: one S piece, one middle piece in M, F or P, and one P piece, so
        // a plain segment adds two to P.
        count(kListS, bar, 1);
        count(kListP, bar, 1);
        if (type == kLinkFloat || type == kLinkStiffFloat)
            count(kListM, bar, 1);
        else if (type == kLinkFloatFirst || type == kLinkStiffFloatFirst)
            count(kListF, bar, 1);
        else
            count(kListP, bar, 1);
    };
    for (const Octopus &node : grid.nodes) {
        if (!node.active)
            continue;
        for (const LoopRecord &loop : node.loops) {
            // This mirrors AddLoop: each of its two legs adds one S, one P and two L pieces.
            count(kListS, loop.bar, 2);
            count(kListP, loop.bar, 2);
            count(kListL, loop.bar, 4);
        }
        for (const LinkRecord &link : node.links)
            segment(link.bar, link.type);
        for (const LaidInRecord &laid : node.laidIn)
            segment(laid.bar, laid.type);
    }
    for (size_t list = 0; list < counts.size(); ++list)
        for (size_t bar = 0; bar < kMaxBars; ++bar) {
            std::vector<Stroke> &strokes = m_lists[list][bar];
            strokes.clear();
            // shrink_to_fit asks to drop the capacity left by an earlier grid before the new
            // reserve.
            strokes.shrink_to_fit();
            strokes.reserve(counts[list][bar]);
        }
}

void Yarnmap::NodeStrokes(const Tricot &grid, int64_t column, int64_t row)
{
    const Octopus &node = grid.Node(column, row);
    const double px = grid.X(node, column), py = grid.Y(node, row);
    const double vx = node.legX, vy = node.legY;

    // Loops are drawn only from a node marked to continue. They reach towards the node one course
    // on, whose leg gives the loop's head.
    if (node.continues) {
        const Octopus &up = grid.Node(column, row + 1);
        const double ux = grid.X(up, column), uy = grid.Y(up, row + 1);
        std::array<int32_t, kMaxBars> rankOfBar;
        rankOfBar.fill(-1);
        int32_t ranks = 0;
        for (const LoopRecord &loop : node.loops) {
            if (loop.bar < 0 || loop.bar >= kMaxBars)
                continue;
            int32_t &rank = rankOfBar[static_cast<size_t>(loop.bar)];
            // Ranks follow the order in which bars first appear in the node's loops. They are
            // handed out before the skip checks, so a skipped loop still pushes later bars
            // outwards.
            if (rank < 0)
                rank = ranks++;
            const int32_t yarn = YarnIndex(loop.yarn);
            if (loop.guide || !up.active || yarn < 0)
                continue;
            AddLoop(loop.code, rank, loop.bar, yarn, px, py, vx, vy, ux, uy, up.legX, up.legY);
        }
    }
    for (const LinkRecord &link : node.links) {
        const int32_t yarn = YarnIndex(link.yarn);
        // Records that are cut, carry a guide mark, name an unknown yarn or lie outside the bar
        // range draw nothing.
        if (link.type == kLinkCut || link.guide || yarn < 0 || link.bar < 0 || link.bar >= kMaxBars)
            continue;
        const Octopus &target = grid.Node(link.column, link.row);
        const double sp = (link.side & 2) ? 1.0 : -1.0; // codes 2 and 3 leave from P + v
        const double st = (link.side & 1) ? 1.0 : -1.0; // codes 1 and 3 arrive at T + v
        AddSegment(link.type, link.bar, yarn, px + sp * vx, py + sp * vy,
                   grid.X(target, link.column) + st * target.legX, grid.Y(target, link.row) + st * target.legY);
    }
    for (const LaidInRecord &laid : node.laidIn) {
        const int32_t yarn = YarnIndex(laid.yarn);
        if (laid.type == kLinkCut || laid.guide || yarn < 0 || laid.bar < 0 || laid.bar >= kMaxBars)
            continue;
        double ax = 0, ay = 0, bx = 0, by = 0;
        // Both ends come from LaidInEnd, using the start and end codes that FloatChain or LayIn
        // chose.
        grid.LaidInEnd(column, row, laid.startCode, &ax, &ay);
        grid.LaidInEnd(laid.column, laid.row, laid.endCode, &bx, &by);
        AddSegment(laid.type, laid.bar, yarn, ax, ay, bx, by);
    }
}

void Yarnmap::ReleaseStrokes()
{
    for (auto &lists : m_lists)
        for (std::vector<Stroke> &strokes : lists)
            std::vector<Stroke>().swap(strokes);
    m_courseStarts = {};
}

void Yarnmap::AddStroke(StrokeList list, int32_t bar, int32_t yarn, double ax, double ay, double bx, double by)
{
    // bar is used as an index without a check; every caller has already kept it within 0 ...
    // kMaxBars - 1.
    m_lists[static_cast<size_t>(list)][static_cast<size_t>(bar)].push_back(Stroke {bar, yarn, ax, ay, bx, by});
    ++m_strokeTotal;
}

void Yarnmap::AddSegment(uint8_t type, int32_t bar, int32_t yarn, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // Example: a segment from (0, 0) to (10, 0) becomes S from 0 to 1, the middle piece from 1 to
    // 9, and P from 9 to 10.
    const double sx = ax + 0.1 * dx, sy = ay + 0.1 * dy;
    const double ex = ax + 0.9 * dx, ey = ay + 0.9 * dy;
    StrokeList middle = kListP;
    if (type == kLinkFloat || type == kLinkStiffFloat)
        middle = kListM;
    else if (type == kLinkFloatFirst || type == kLinkStiffFloatFirst)
        middle = kListF;
    AddStroke(kListS, bar, yarn, ax, ay, sx, sy);
    AddStroke(middle, bar, yarn, sx, sy, ex, ey);
    AddStroke(kListP, bar, yarn, ex, ey, bx, by);
}

// A loop of one bar: two legs from the top of the loop (at the head, between the loops of the next
// course) down to its feet. Bars forming a loop at the same position are drawn wider the later they
// come (rank), so their loops lie around each other.
void Yarnmap::AddLoop(uint8_t code, int32_t rank, int32_t bar, int32_t yarn, double px, double py, double vx,
                      double vy, double ux, double uy, double uvx, double uvy)
{
    // Rank 0 gives 0.8, and each later rank adds 0.2, up to 1.8 from rank 5 on.
    const double e = std::min(0.8 + 0.2 * rank, 1.8);
    const double w = m_styles[static_cast<size_t>(yarn)].width;
    // Feet: code 0 both at P - v, code 2 both at P + v, code 1 one at each.
    const double f1x = code == 2 ? px + vx : px - vx, f1y = code == 2 ? py + vy : py - vy;
    const double f2x = code == 0 ? px - vx : px + vx, f2y = code == 0 ? py - vy : py + vy;
    // The head points lie on either side of the upper node along its leg, so c is that node's
    // position and d is half the head's width.
    const double h1x = ux + uvx, h1y = uy + uvy;
    const double h2x = ux - uvx, h2y = uy - uvy;
    const double cx = (h1x + h2x) / 2, cy = (h1y + h2y) / 2;
    const double dx = (h2x - h1x) / 2, dy = (h2y - h1y) / 2;
    const double dl = std::hypot(dx, dy);
    const double qx = dl > 0 ? dx / dl : 0, qy = dl > 0 ? dy / dl : 0;
    const double fx = (f1x + f2x) / 2, fy = (f1y + f2y) / 2;
    const double ox = cx - fx, oy = cy - fy; // from the feet towards the head
    // The top sits beyond the head by 0.2 e of the feet-to-head offset.
    const double topX = cx + 0.2 * e * ox, topY = cy + 0.2 * e * oy;

    // Sign -1 draws the leg to the first foot and +1 the leg to the second. The points p1 to p3
    // are pushed outwards along q by fractions of the width w, so wider yarns give wider loops.
    for (const double sign : {-1.0, 1.0}) {
        const double footX = sign < 0 ? f1x : f2x, footY = sign < 0 ? f1y : f2y;
        const double p1x = cx + 0.1 * e * ox + sign * (0.8 * e * dx + 0.2 * w * e * qx);
        const double p1y = cy + 0.1 * e * oy + sign * (0.8 * e * dy + 0.2 * w * e * qy);
        const double p2x = cx + sign * (e * dx + 0.3 * w * e * qx);
        const double p2y = cy + sign * (e * dy + 0.3 * w * e * qy);
        const double p3x = (cx + footX) / 2 + sign * (0.5 * e * dx + 0.2 * w * e * qx);
        const double p3y = (cy + footY) / 2 + sign * (0.5 * e * dy + 0.2 * w * e * qy);
        AddStroke(kListS, bar, yarn, topX, topY, p1x, p1y);
        AddStroke(kListP, bar, yarn, p1x, p1y, p2x, p2y);
        AddStroke(kListL, bar, yarn, p2x, p2y, p3x, p3y);
        AddStroke(kListL, bar, yarn, p3x, p3y, footX, footY);
    }
}

} // namespace wc
