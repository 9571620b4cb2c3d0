// The shading passes over the drawn picture: the spandex effect and the brightness by run-in ratio.
#include "simulation/yarnmap.h"

#include "shell/random.h"
#include "simulation/nodecells.h"
#include "simulation/simulationsettings.h"
#include "simulation/tricot.h"
#include "simulation/vector.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace wc {

namespace {

// h = 0.05 x (mean of the 3 x 3 cells around) + 0.95 x h, W x H x 16 times at random cells.
void Smooth(std::vector<double> &h, const NodeCells &cells, Random &random)
{
    // The count is formed in int64 so W x H x 16 cannot overflow int; a 100 x 100 grid gives
    // 160000 updates, about 16 per cell on average.
    const int64_t times = int64_t(cells.W()) * cells.H() * 16;
    for (int64_t i = 0; i < times; ++i) {
        const int64_t c = random.Below(cells.W());
        const int64_t r = random.Below(cells.H());
        double sum = 0;
        for (int64_t dr = -1; dr <= 1; ++dr)
            for (int64_t dc = -1; dc <= 1; ++dc)
                sum += h[cells.Index(c + dc, r + dr)];
        // Cells are updated in place, so a cell picked later sees neighbours already blended, and
        // the result depends on the sequence Random gives.
        double &v = h[cells.Index(c, r)];
        v = 0.05 * (sum / 9) + 0.95 * v;
    }
}

// Light falling on the height field: 1.5 x (normal . light) where positive, else 0.
std::vector<double> LightShades(const std::vector<double> &h, const NodeCells &cells)
{
    Vector light;
    light.Set3(-8, 15, 30);
    light.Normalise();
    std::vector<double> shade(h.size(), 0.0);
    for (int64_t r = 0; r < cells.H(); ++r)
        for (int64_t c = 0; c < cells.W(); ++c) {
            // Each normal comes from two tangents, one step down the wale and one step across the
            // course, each rising by the height difference to that neighbour; equal heights
            // everywhere give one shade everywhere.
            const double here = h[cells.Index(c, r)];
            Vector along, across, normal;
            along.Set3(0, 1, h[cells.Index(c, r + 1)] - here);
            across.Set3(1, 0, h[cells.Index(c + 1, r)] - here);
            normal.SetDimension(3);
            normal.Cross(across, along);
            normal.Normalise();
            // Faces turned away from the light get 0, so every shade factor is 0 or more.
            const double lit = 1.5 * normal.Dot(light);
            shade[cells.Index(c, r)] = lit > 0 ? lit : 0.0;
        }
    return shade;
}

// Multiplies h along one direction of every wale (dc = 0) or course (dr = 0) by the number of cells
// since the last spandex cell, starting at the first spandex cell and going once round.
void CountFromSpandex(std::vector<double> &h, const std::vector<uint8_t> &spandex, const NodeCells &cells,
                      int64_t dc, int64_t dr)
{
    const bool alongWale = dc == 0;
    const int64_t lines = alongWale ? cells.W() : cells.H();
    const int64_t length = alongWale ? cells.H() : cells.W();
    for (int64_t line = 0; line < lines; ++line) {
        auto index = [&](int64_t k) { return alongWale ? cells.Index(line, k) : cells.Index(k, line); };
        // start stays -1 when the line has no spandex cell; such lines are skipped and keep their
        // h in this pass.
        int64_t start = -1;
        for (int64_t k = 0; k < length && start < 0; ++k)
            if (spandex[index(k)])
                start = k;
        if (start < 0)
            continue;
        const int64_t step = alongWale ? dr : dc;
        int64_t counter = 0;
        // The walk starts at a spandex cell, so counter is 0 there and that cell's h becomes 0.
        // With spandex only at k = 0 of a 4-cell line and step 1, the factors are 0, 1, 2, 3; a
        // step of -1 measures distance from the other side.
        for (int64_t k = 0; k < length; ++k) {
            const size_t i = index(start + step * k);
            counter = spandex[i] ? 0 : counter + 1;
            h[i] *= static_cast<double>(counter);
        }
    }
}

} // namespace

bool Yarnmap::ApplySpandex(QImage &picture, int32_t effect, bool invert, int32_t intensity, Random &random,
                           const ProgressFn &progress)
{
    ProgressGate gate(progress);
    const auto kind = static_cast<SpandexEffect>(effect);
    // Only Solid and Wave are drawn; any other effect, a grid under 2 x 2 or an empty picture
    // leaves the picture unchanged and counts as success.
    if (kind != SpandexEffect::Solid && kind != SpandexEffect::Wave)
        return true;
    if (!m_grid || m_grid->W() < 2 || m_grid->H() < 2 || picture.isNull())
        return true;
    // A false from the gate here, at 30 or at 60 returns false before the picture is written,
    // which happens only at the end.
    if (!gate.Report(0))
        return false;
    const Tricot &grid = *m_grid;
    // Only the top-left tile is shaded; RepeatTile then copies it over the whole picture.
    QImage tile = picture.copy(0, 0, m_tileWidth, m_tileHeight);
    const NodeCells cells(grid, m_tileWidth, m_tileHeight);
    const size_t count = grid.nodes.size();

    // Spandex cells, and how many bars without spandex lie in front of the spandex at each.
    std::vector<uint8_t> spandex(count, 0);
    std::vector<int32_t> front(count, 0);
    for (int64_t r = 0; r < grid.H(); ++r)
        for (int64_t c = 0; c < grid.W(); ++c) {
            const Octopus &node = grid.Node(c, r);
            const size_t i = cells.Index(c, r);
            // highest is the top bar with a spandex loop, or -1 when there is none, in which case
            // every non-spandex bar below 32 counts as in front.
            int32_t highest = -1;
            for (const LoopRecord &loop : node.loops)
                if (IsSpandex(loop.yarn))
                    highest = std::max(highest, loop.bar);
            spandex[i] = node.active && node.continues && highest >= 0;
            // A bit mask counts each bar once: loops on bars 3, 3 and 5 above a spandex bar 2 set
            // two bits, so front is 2.
            uint32_t barsInFront = 0;
            for (const LoopRecord &loop : node.loops)
                if (!IsSpandex(loop.yarn) && loop.bar > highest && loop.bar < 32)
                    barsInFront |= 1u << loop.bar;
            front[i] = std::popcount(barsInFront);
        }

    std::vector<double> h(count, 0.0);
    // Solid: a spandex cell rises with the bars in front, e.g. front 2 and intensity 5 give 3 x 5
    // x 0.2 + 1 = 4; other active cells sit at 1 and inactive ones at 0, all negated when invert
    // is set.
    if (kind == SpandexEffect::Solid) {
        for (int64_t r = 0; r < grid.H(); ++r)
            for (int64_t c = 0; c < grid.W(); ++c) {
                const size_t i = cells.Index(c, r);
                if (!grid.Node(c, r).active)
                    h[i] = 0;
                else if (spandex[i])
                    h[i] = (front[i] + 1) * intensity * 0.2 + 1;
                else
                    h[i] = 1;
                if (invert)
                    h[i] = -h[i];
            }
        for (double &v : h)
            v += 0.1 - 0.02 * random.Below(10);
    } else {
        // Wave: the four passes multiply h by the distances to spandex up, down, left and right,
        // and spandex cells end at 0. The fourth root gives the geometric mean: distances 2, 2, 4,
        // 4 give 64, root about 2.83, times intensity x 0.1.
        std::fill(h.begin(), h.end(), 1.0);
        CountFromSpandex(h, spandex, cells, 0, 1);
        CountFromSpandex(h, spandex, cells, 0, -1);
        CountFromSpandex(h, spandex, cells, 1, 0);
        CountFromSpandex(h, spandex, cells, -1, 0);
        for (double &v : h)
            v = intensity * 0.1 * std::sqrt(std::sqrt(v));
    }
    if (!gate.Report(30))
        return false;
    Smooth(h, cells, random);
    if (!gate.Report(60))
        return false;
    ApplyCellFactors(tile, cells, LightShades(h, cells), grid.XSpacing(), grid.YSpacing(), !m_backView);
    RepeatTile(picture, tile);
    return gate.Report(100);
}

bool Yarnmap::ApplyRunInBrightness(QImage &picture, const std::array<bool, kMaxBars> &brightnessByRunIn,
                                   Random &random, const ProgressFn &progress)
{
    ProgressGate gate(progress);
    if (!m_grid || picture.isNull())
        return true;
    const Tricot &grid = *m_grid;
    // Nothing is done unless some entry is set and some node has a nonzero brightnessOffset; both
    // early exits return true with the picture untouched.
    if (std::none_of(brightnessByRunIn.begin(), brightnessByRunIn.end(), [](bool b) { return b; }))
        return true;
    if (std::none_of(grid.nodes.begin(), grid.nodes.end(),
                     [](const Octopus &n) { return n.brightnessOffset != 0; }))
        return true;
    if (!gate.Report(0))
        return false;
    QImage tile = picture.copy(0, 0, m_tileWidth, m_tileHeight);
    const NodeCells cells(grid, m_tileWidth, m_tileHeight);
    std::vector<double> factor(grid.nodes.size(), 0.0);
    for (int64_t r = 0; r < grid.H(); ++r)
        for (int64_t c = 0; c < grid.W(); ++c) {
            const Octopus &node = grid.Node(c, r);
            double h = 0;
            if (node.active) {
                // The offset is clamped to -10..10 and halved, negated for the back view, so h
                // spans -5..5 before noise. With factor = (h + 15) / 15, offset 4 on the front
                // gives h = 2 and 17/15, about 1.13, while offset -10 gives 10/15. Inactive nodes
                // start at h = 0, factor 1.
                const int32_t v = std::clamp(node.brightnessOffset, -10, 10);
                h = (m_backView ? -0.5 : 0.5) * v;
            }
            h += 0.1 - 0.02 * random.Below(10);
            factor[cells.Index(c, r)] = (h + 15) / 15;
        }
    if (!gate.Report(40))
        return false;
    ApplyCellFactors(tile, cells, factor, grid.XSpacing(), grid.YSpacing(), !m_backView);
    RepeatTile(picture, tile);
    return gate.Report(100);
}

} // namespace wc
