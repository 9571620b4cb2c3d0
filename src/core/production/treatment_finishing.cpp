// The finishing of the simulated fabric: shearing cuts underlaps out of the loop grid before the
// relaxation, then shearing and loop raising re-texture the drawn picture loop cell by loop cell.
#include "production/treatment.h"

#include "shell/random.h"
#include "simulation/nodecells.h"
#include "simulation/simulation.h"
#include "simulation/tricot.h"
#include "simulation/vector.h"

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

bool ValidBar(int32_t bar)
{
    return bar >= 0 && bar < kMaxBars;
}

// The marks of course `row` (the list repeats over the grid's courses).
const TreatmentMarks &MarksOf(const TTreatment &treatment, int64_t row)
{
    // Callers must make sure courseMarks is not empty before calling this. Applies and CutLinks
    // check that first, so Wrap is never given a count of 0.
    const auto n = static_cast<int64_t>(treatment.courseMarks.size());
    return treatment.courseMarks[static_cast<size_t>(Tricot::Wrap(row, n))];
}

bool Treated(const Octopus &node, const TreatmentMarks &marks)
{
    // Only the loop's highest outgoing bar decides. A loop with no links gets bar -1, which
    // ValidBar rejects, so it is never treated.
    const int32_t bar = TreatedBar(node);
    return ValidBar(bar) && marks[static_cast<size_t>(bar)];
}

bool Applies(const TTreatment &treatment, bool backView)
{
    // Only shearing and raising count. A method value of 0 or any other value means there is
    // nothing to do.
    return !backView && !treatment.courseMarks.empty()
        && (treatment.method == static_cast<int32_t>(TreatmentMethod::Shearing)
            || treatment.method == static_cast<int32_t>(TreatmentMethod::Raising));
}

// Whether the treatment acts on any loop of the grid.
bool AnyTreated(const Tricot &grid, const TTreatment &treatment)
{
    for (int64_t r = 0; r < grid.H(); ++r) {
        const TreatmentMarks &marks = MarksOf(treatment, r);
        for (int64_t c = 0; c < grid.W(); ++c) {
            const Octopus &node = grid.Node(c, r);
            if (node.active && Treated(node, marks))
                return true;
        }
    }
    return false;
}

// The sheared loops: for each cell whether it is sheared and the yarn of every sheared bar.
struct ShearCells
{
    std::vector<uint8_t> sheared;
    std::vector<std::array<const Yarn *, kMaxBars>> yarns;
};

// A cell is sheared when its loop is treated. Its yarn slots hold the yarns of that loop's links
// on marked bars only. Both vectors are sized by grid.nodes.size() and addressed through
// cells.Index.
ShearCells MarkShearedCells(const Tricot &grid, const NodeCells &cells, const TTreatment &treatment)
{
    ShearCells out;
    out.sheared.assign(grid.nodes.size(), 0);
    out.yarns.assign(grid.nodes.size(), {});
    for (int64_t r = 0; r < grid.H(); ++r) {
        const TreatmentMarks &marks = MarksOf(treatment, r);
        for (int64_t c = 0; c < grid.W(); ++c) {
            const Octopus &node = grid.Node(c, r);
            if (!node.active)
                continue;
            const bool treated = Treated(node, marks);
            const size_t i = cells.Index(c, r);
            for (const LinkRecord &link : node.links) {
                if (!ValidBar(link.bar))
                    continue;
                const auto bar = static_cast<size_t>(link.bar);
                // Links of unmarked bars, and every link of an untreated loop, clear their bar's
                // slot. When a loop has several links on one bar, its last link decides that slot.
                if (treated && marks[bar]) {
                    out.sheared[i] = 1;
                    out.yarns[i][bar] = link.yarn;
                } else {
                    out.yarns[i][bar] = nullptr;
                }
            }
        }
    }
    return out;
}

// Heights of the raised loops, roughened and smoothed, turned into the light each cell reflects.
std::vector<double> RaisedShades(const Tricot &grid, const NodeCells &cells, const TTreatment &treatment,
                                 Random &random)
{
    const size_t count = grid.nodes.size();
    // Treated loops start as raised; floats then take some of them back out.
    std::vector<uint8_t> raised(count, 0);
    for (int64_t r = 0; r < grid.H(); ++r) {
        const TreatmentMarks &marks = MarksOf(treatment, r);
        for (int64_t c = 0; c < grid.W(); ++c) {
            const Octopus &node = grid.Node(c, r);
            raised[cells.Index(c, r)] = node.active && Treated(node, marks);
        }
    }
    // Laid-in floats lie over the loops they cross: those are not raised.
    auto exclude = [&](int64_t c, int64_t r, int64_t endRow) {
        for (int64_t k = r; k < endRow && k - r < grid.H(); ++k)
            raised[cells.Index(c, k)] = 0;
    };
    for (int64_t r = 0; r < grid.H(); ++r)
        for (int64_t c = 0; c < grid.W(); ++c) {
            const Octopus &node = grid.Node(c, r);
            if (!node.active)
                continue;
            for (const LinkRecord &link : node.links)
                if (link.type == kLinkFloat || link.type == kLinkStiffFloat)
                    exclude(c, r, link.row);
            for (const LaidInRecord &laid : node.laidIn)
                if (laid.type == kLinkFloat || laid.type == kLinkStiffFloat)
                    exclude(c, r, laid.row);
        }

    std::vector<double> h(count, 0.0);
    for (int64_t r = 0; r < cells.H(); ++r)
        for (int64_t c = 0; c < cells.W(); ++c) {
            const size_t i = cells.Index(c, r);
            // Raised cells get a height near 2, others a height near 0, with a small random dent.
            // For example, if Below(10) returns 3, a raised cell gets 2.0 + 0.1 - 0.06 = 2.04.
            h[i] = (cells.Present(c, r) && raised[i] ? 2.0 : 0.0) + 0.1 - random.Below(10) * 0.02;
        }

    // Roughens and then softens the field: on average 16 random picks per cell, each moving that
    // cell 5% toward the mean of its 3x3 neighbourhood. Neighbour indices c±1 and r±1 are passed
    // to cells.Index even at the border.
    const int64_t times = int64_t(16) * cells.W() * cells.H();
    for (int64_t k = 0; k < times; ++k) {
        const int64_t c = random.Below(cells.W());
        const int64_t r = random.Below(cells.H());
        double sum = 0;
        for (int64_t dr = -1; dr <= 1; ++dr)
            for (int64_t dc = -1; dc <= 1; ++dc)
                sum += h[cells.Index(c + dc, r + dr)];
        double &v = h[cells.Index(c, r)];
        v = 0.95 * v + 0.05 * (sum / 9);
    }

    // The light falls mostly from the viewer's side (large z) and a little from above and the
    // left.
    Vector light;
    light.Set3(-5, 10, 30);
    light.Normalise();
    std::vector<double> shade(count, 0.0);
    for (int64_t r = 0; r < cells.H(); ++r)
        for (int64_t c = 0; c < cells.W(); ++c) {
            const double here = h[cells.Index(c, r)];
            Vector across, along, normal;
            // The cross product of these two slopes is (-dx, -dy, 1). For a flat cell this gives e
            // = 30 / sqrt(1025) ≈ 0.937. A flat raised cell (height 2) then gets 0.4 - 0.4 + 1.405
            // ≈ 1.405, and a flat unraised cell (height about 0.1) gets about 1.025.
            across.Set3(1, 0, h[cells.Index(c + 1, r)] - here);
            along.Set3(0, 1, h[cells.Index(c, r + 1)] - here);
            normal.SetDimension(3);
            normal.Cross(across, along);
            double &s = shade[cells.Index(c, r)];
            if (normal.Length() > 0) {
                normal.Normalise();
                const double e = light.Dot(normal);
                s = e > 0 ? 0.2 * here - 0.4 + 1.5 * e : 0.0;
            } else {
                s = 0.5;
            }
        }
    return shade;
}

inline uchar Clamped(double v)
{
    // Truncates toward zero inside 0..255, so 281.3 becomes 255 and -4 becomes 0.
    return static_cast<uchar>(v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<int>(v)));
}

// Walks the pixels of every loop cell of the tile, wale by wale, each pixel once (the first cell that
// covers it), with its position (u, v) inside the cell. visit(pixel, column, row, u, v) gets the
// pixel's blue-green-red bytes. Cells with an edge of no length are left out. False when cancelled.
template<class Visit>
bool ForEachCellPixel(QImage &tile, const NodeCells &cells, double sx, double sy, ProgressGate &gate, Visit &&visit)
{
    // The done mask is indexed row * width + column of the tile. The pixel pointer steps 3 bytes
    // per column, which relies on the BGR888 format that Retexture checks for.
    const int32_t width = tile.width();
    uchar *bits = tile.bits();
    const qsizetype bytesPerLine = tile.bytesPerLine();
    std::vector<uint8_t> done(static_cast<size_t>(width) * static_cast<size_t>(tile.height()), 0);
    for (int64_t c = 0; c < cells.W(); ++c) {
        // Progress is reported per wale, as a percentage of the columns started: column 5 of 20
        // reports 25.
        if (!gate.Report(static_cast<int32_t>(c * 100 / cells.W())))
            return false;
        for (int64_t r = 0; r < cells.H(); ++r) {
            const NodeCells::Quad quad = cells.QuadOf(c, r);
            bool degenerate = false;
            for (int i = 0; i < 4; ++i)
                degenerate = degenerate || (quad.x[i] == quad.x[(i + 1) % 4] && quad.y[i] == quad.y[(i + 1) % 4]);
            if (degenerate)
                continue;
            cells.ForEachPixel(quad, [&](int64_t x, int64_t y, double d0, double d1, double d2, double d3) {
                const int32_t column = cells.TileColumn(x, true), row = cells.TileRow(y);
                uint8_t &seen = done[static_cast<size_t>(row) * static_cast<size_t>(width) + column];
                if (seen)
                    return;
                seen = 1;
                double u = 0, v = 0;
                // u and v are the pixel's place inside the cell, scaled to the grid spacing. They
                // come from the ratios of its distances to opposite edges. When both distances of
                // a pair are 0, the pixel counts as the cell's corner (0, 0).
                if (d3 + d1 != 0 && d0 + d2 != 0) {
                    u = std::trunc(d3 * sx / (d3 + d1));
                    v = std::trunc(d0 * sy / (d0 + d2));
                }
                visit(bits + row * bytesPerLine + 3 * column, c, r, u, v);
            });
        }
    }
    return true;
}

bool Shear(QImage &tile, const Tricot &grid, const NodeCells &cells, const TTreatment &treatment, Random &random,
           ProgressGate &gate)
{
    const ShearCells shear = MarkShearedCells(grid, cells, treatment);
    const double sx = grid.XSpacing(), sy = grid.YSpacing();
    return ForEachCellPixel(tile, cells, sx, sy, gate, [&](uchar *pixel, int64_t c, int64_t r, double u, double v) {
        // The four cells around the pixel in the order C0 (the cell), C1 (right), C3 (up), C2 (up-right).
        const size_t around[4]
            = {cells.Index(c, r), cells.Index(c + 1, r), cells.Index(c, r + 1), cells.Index(c + 1, r + 1)};
        // Bilinear weights, squared below, favour the nearest cell strongly. At u = v = 0 only C0
        // has any weight. Cells that are not sheared drop to 0, so only sheared neighbours can
        // lend their yarn colour.
        double w[4] = {(sx - u) * (sy - v), (sy - v) * u, (sx - u) * v, u * v};
        double sum = 0;
        int sheared = 0;
        for (int k = 0; k < 4; ++k) {
            w[k] *= w[k];
            if (!shear.sheared[around[k]])
                w[k] = 0;
            else
                ++sheared;
            sum += w[k];
        }
        if (sheared == 0 || !(sum > 0))
            return;
        // The fewer sheared cells around, the more pixels keep the fabric's own colour.
        const double spread = sheared * 0.1 + 0.55;
        // pick can exceed the cumulative total, and then no cell is chosen and the pixel keeps its
        // colour. With one sheared cell, spread is 0.65, so only draws of Below(100) under 65
        // recolour the pixel. With four sheared cells, spread is 0.95.
        const double pick = random.Below(100) * 0.01 / spread;
        double cumulative = 0;
        int chosen = -1;
        for (int k = 0; k < 4 && chosen < 0; ++k) {
            cumulative += w[k] / sum;
            if (pick < cumulative)
                chosen = k;
        }
        if (chosen < 0)
            return;
        const auto &yarns = shear.yarns[around[chosen]];
        if (std::none_of(yarns.begin(), yarns.end(), [](const Yarn *y) { return y != nullptr; }))
            return;
        const Yarn *yarn = nullptr;
        // This loop ends because the check above found at least one non-null slot.
        while (!yarn)
            yarn = yarns[static_cast<size_t>(random.Below(kMaxBars))];
        // The same brightness jitter of -32..31 goes onto all three bytes. Bits 16–23 of the yarn
        // colour go to byte 0, which is the blue byte of BGR888.
        const int offset = random.Below(64) - 32;
        const int32_t colour = yarn->color;
        pixel[0] = Clamped(((colour >> 16) & 0xFF) + offset);
        pixel[1] = Clamped(((colour >> 8) & 0xFF) + offset);
        pixel[2] = Clamped((colour & 0xFF) + offset);
    });
}

bool Raise(QImage &tile, const Tricot &grid, const NodeCells &cells, const TTreatment &treatment, Random &random,
           ProgressGate &gate)
{
    const std::vector<double> shade = RaisedShades(grid, cells, treatment, random);
    const double sx = grid.XSpacing(), sy = grid.YSpacing();
    return ForEachCellPixel(tile, cells, sx, sy, gate, [&](uchar *pixel, int64_t c, int64_t r, double u, double v) {
        // Bilinear blend of the shades of the cell and its right, upper and upper-right
        // neighbours. A factor above 1 brightens the pixel: 200 × 1.405 clamps to 255.
        const double q = u / sx, t = v / sy;
        const double factor = ((1 - q) * shade[cells.Index(c, r)] + q * shade[cells.Index(c + 1, r)]) * (1 - t)
            + ((1 - q) * shade[cells.Index(c, r + 1)] + q * shade[cells.Index(c + 1, r + 1)]) * t;
        for (int k = 0; k < 3; ++k)
            pixel[k] = Clamped(std::trunc(pixel[k] * factor));
    });
}

} // namespace

int32_t TreatedBar(const Octopus &node)
{
    // Starting at -1 makes a loop without links report -1.
    int32_t bar = -1;
    for (const LinkRecord &link : node.links)
        bar = std::max(bar, link.bar);
    return bar;
}

void CutLinks(Tricot &grid, const TTreatment &treatment, bool backView)
{
    // Changes the grid in place, so it must run before the relaxation for the cut underlaps to
    // stop pulling. Only marked bars of treated loops are cut; a treated loop keeps its links on
    // unmarked bars.
    if (backView || treatment.method != static_cast<int32_t>(TreatmentMethod::Shearing)
        || treatment.courseMarks.empty() || !grid.Valid())
        return;
    for (int64_t r = 0; r < grid.H(); ++r) {
        const TreatmentMarks &marks = MarksOf(treatment, r);
        for (int64_t c = 0; c < grid.W(); ++c) {
            Octopus &node = grid.Node(c, r);
            if (!node.active || !Treated(node, marks))
                continue;
            for (LinkRecord &link : node.links)
                if (ValidBar(link.bar) && marks[static_cast<size_t>(link.bar)])
                    link.type = kLinkCut;
        }
    }
}

RetextureResult Retexture(QImage &picture, int32_t tileWidth, int32_t tileHeight, const Tricot &grid,
                          const TTreatment &treatment, bool backView, Random &random, const ProgressFn &progress)
{
    // When there is nothing to do, this returns Done without any progress report.
    if (!Applies(treatment, backView) || grid.W() < 2 || grid.H() < 2 || !grid.Valid()
        || !AnyTreated(grid, treatment))
        return RetextureResult::Done;
    ProgressGate gate(progress);
    // Each failure first reports 100 so that a progress display reaches its end.
    if (tileWidth < 1 || tileHeight < 1 || picture.width() < tileWidth || picture.height() < tileHeight
        || picture.format() != QImage::Format_BGR888) {
        gate.Report(100);
        return RetextureResult::Failed;
    }
    // The work is done on a copy of the tile, so a cancel leaves the picture untouched. RepeatTile
    // writes the picture back only after the tile is finished.
    QImage tile = picture.copy(0, 0, tileWidth, tileHeight);
    if (tile.isNull()) {
        gate.Report(100);
        return RetextureResult::Failed;
    }
    const NodeCells cells(grid, tileWidth, tileHeight);
    const bool finished = treatment.method == static_cast<int32_t>(TreatmentMethod::Shearing)
        ? Shear(tile, grid, cells, treatment, random, gate)
        : Raise(tile, grid, cells, treatment, random, gate);
    if (!finished)
        return RetextureResult::Cancelled;
    RepeatTile(picture, tile);
    return gate.Report(100) ? RetextureResult::Done : RetextureResult::Cancelled;
}

SimulationHooks TreatmentHooks(const TTreatment &treatment, bool backView,
                               std::shared_ptr<TreatmentOutcome> outcome)
{
    // State shared by both hooks. cutLinks stores the run's grid and retexture reads it later.
    // cutLinks must therefore run first, and the grid must still exist when retexture runs.
    struct Shared
    {
        TTreatment treatment;
        bool backView = false;
        const Tricot *grid = nullptr;
        std::shared_ptr<TreatmentOutcome> outcome;
    };
    auto shared = std::make_shared<Shared>();
    shared->treatment = treatment;
    shared->backView = backView;
    // Without a caller's outcome, a private one is made, so a failure can always be recorded.
    shared->outcome = outcome ? std::move(outcome) : std::make_shared<TreatmentOutcome>();
    SimulationHooks hooks;
    hooks.cutLinks = [shared](Tricot &grid) {
        shared->grid = &grid;
        CutLinks(grid, shared->treatment, shared->backView);
    };
    hooks.retexture = [shared](QImage &picture, int32_t tileWidth, int32_t tileHeight, Random &random,
                               const ProgressFn &progress) {
        // If cutLinks never ran, there is no grid to work from, and the picture is left as it is.
        if (!shared->grid)
            return true;
        switch (Retexture(picture, tileWidth, tileHeight, *shared->grid, shared->treatment, shared->backView,
                          random, progress)) {
        // Only a cancel stops the run. A failure is recorded in the outcome, and the run goes on
        // with the picture as rendered.
        case RetextureResult::Cancelled:
            return false;
        case RetextureResult::Failed:
            shared->outcome->failed = true;
            return true;
        case RetextureResult::Done:
            break;
        }
        return true;
    };
    return hooks;
}

} // namespace wc
