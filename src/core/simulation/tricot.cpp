#include "simulation/tricot.h"

#include "simulation/cuberoot.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <system_error>
#include <thread>

namespace wc {

Tricot::Tricot(int32_t wales, int32_t courses, double xSpacing, double ySpacing)
    : m_w(wales), m_h(courses), m_sx(xSpacing), m_sy(ySpacing)
{
    if (!ValidSize(wales, courses)) {
        m_w = m_h = 0;
        return;
    }
    nodes.resize(static_cast<size_t>(int64_t(wales) * courses));
}

bool Tricot::ValidSize(int64_t wales, int64_t courses)
{
    return wales > 0 && courses > 0 && wales * courses <= kMaxNodes;
}

// ---------------------------------------------------------------------------------------------------
// Preparation

void Tricot::Prepare(const std::array<bool, kMaxBars> &noTension)
{
    auto tense = [&](int32_t bar) { return bar < 0 || bar >= kMaxBars || !noTension[static_cast<size_t>(bar)]; };
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            Octopus &node = Node(c, r);
            if (node.active && !Node(c, r + 1).active)
                node.continues = 0;
        }
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            const Octopus &node = Node(c, r);
            if (!node.active)
                continue;
            for (const LinkRecord &link : node.links) {
                if (link.type == kLinkCut || !tense(link.bar))
                    continue;
                Octopus &target = Node(link.column, link.row);
                const int64_t tc = Wrap(link.column, m_w), tr = Wrap(link.row, m_h);
                target.neighbours.push_back(NeighbourRecord {link.yarn, static_cast<int32_t>(tc + c - link.column),
                                                             static_cast<int32_t>(tr + r - link.row), link.type,
                                                             link.ratio});
            }
            for (const LaidInRecord &laid : node.laidIn) {
                if (laid.type == kLinkCut || !tense(laid.bar) || laid.startCode == 2 || laid.endCode == 2)
                    continue;
                const int64_t sc = c - (laid.startCode >= 3 ? 1 : 0), sr = r;
                const int64_t fc = int64_t(laid.column) - (laid.endCode >= 3 ? 1 : 0), fr = laid.row;
                const int64_t scw = Wrap(sc, m_w), srw = Wrap(sr, m_h);
                const int64_t fcw = Wrap(fc, m_w), frw = Wrap(fr, m_h);
                Node(sc, sr).neighbours.push_back(NeighbourRecord {laid.yarn, static_cast<int32_t>(scw + fc - sc),
                                                                   static_cast<int32_t>(srw + fr - sr), laid.type,
                                                                   laid.ratio});
                Node(fc, fr).neighbours.push_back(NeighbourRecord {laid.yarn, static_cast<int32_t>(fcw + sc - fc),
                                                                   static_cast<int32_t>(frw + sr - fr), laid.type,
                                                                   laid.ratio});
            }
        }
}

// ---------------------------------------------------------------------------------------------------
// Relaxation

namespace {

// One force on a node along one axis during the sweeps: the other node (by index) and its pull. The
// forces of a node do not change during the run, so they are gathered once before the sweeps, each axis
// in its own compact list. The sweeps stream through these lists once per sweep, so a force is kept to
// eight bytes; the few different pulls are kept once each.
struct Force
{
    uint32_t other;
    uint32_t pull;
};

// The weight of a force and the shift that moves the other node's coordinate into the periodic copy the
// force reaches (the repeat the copy lies in times the repeat's length along the axis).
struct Pull
{
    double w;
    double shift;
};

// The sums of the forces on a node along one axis (v0 its coordinate now, inv one over the grid's spacing
// along that axis): S = sum w, S1 = sum w t, S2 = sum w t^2, S3 = sum w t^3.
struct Sums
{
    double s = 0, s1 = 0, s2 = 0, s3 = 0;
};

inline Sums ForceSums(const Force *f, const Force *end, const Pull *pulls, const double *pos, double v0, double inv,
                      Sums sums = {})
{
    for (; f != end; ++f) {
        const Pull &pull = pulls[f->pull];
        const double other = pos[f->other] + pull.shift;
        const double t = (other - v0) * inv;
        const double wt = pull.w * t;
        sums.s += pull.w;
        sums.s1 += wt;
        sums.s2 += wt * t;
        sums.s3 += wt * t * t;
    }
    return sums;
}

// The new coordinate of a node along one axis (v0 its coordinate now, spacing the grid's along that
// axis); v0 when no force acts.
inline double Balanced(const Sums &sums, double v0, double spacing)
{
    if (sums.s == 0)
        return v0;
    return v0 + Tricot::kOmega * CubicBalance(sums.s, sums.s1, sums.s2, sums.s3) * spacing;
}

#if defined(WARPCRAFT_FOUR_LANES)
// The visits of 4 x V nodes at once with the processor's four-lane instructions (only where FourLanes()),
// the nodes active[0] ... active[4V - 1] with their forces from first[0] on: each new coordinate to the bit
// what Balanced gives it, as every operation is the same one on each lane. False, and nothing written,
// when a node has no force, needs the other root of the cubic or a root of an argument that is not a
// positive normal number: Balanced then takes them one by one. The V groups of four are independent
// chains that the processor works on side by side.
template<int V>
__attribute__((target("avx"))) bool BalancedLanes(const Force *forces, const uint32_t *first, const Pull *pulls,
                                                  double *p, const uint32_t *active, double inv, double spacing)
{
    constexpr int kLanes = 4 * V;
    // The sums, lane by lane in the order of each node's forces: all lanes together over the forces
    // every node has, then each lane on its own over the rest.
    uint32_t shortest = UINT32_MAX;
    for (int i = 0; i < kLanes; ++i)
        shortest = std::min(shortest, first[i + 1] - first[i]);
    alignas(32) double v0[kLanes];
    for (int i = 0; i < kLanes; ++i)
        v0[i] = p[active[i]];
    const __m256d scale = _mm256_set1_pd(inv);
    __m256d sv[V], s1v[V], s2v[V], s3v[V];
    for (int j = 0; j < V; ++j)
        sv[j] = s1v[j] = s2v[j] = s3v[j] = _mm256_setzero_pd();
    for (uint32_t f = 0; f < shortest; ++f)
        for (int j = 0; j < V; ++j) {
            const Force &f0 = forces[first[4 * j] + f], &f1 = forces[first[4 * j + 1] + f];
            const Force &f2 = forces[first[4 * j + 2] + f], &f3 = forces[first[4 * j + 3] + f];
            const Pull &p0 = pulls[f0.pull], &p1 = pulls[f1.pull], &p2 = pulls[f2.pull], &p3 = pulls[f3.pull];
            const __m256d other = _mm256_set_pd(p[f3.other] + p3.shift, p[f2.other] + p2.shift,
                                                p[f1.other] + p1.shift, p[f0.other] + p0.shift);
            const __m256d w = _mm256_set_pd(p3.w, p2.w, p1.w, p0.w);
            const __m256d t = _mm256_mul_pd(_mm256_sub_pd(other, _mm256_load_pd(v0 + 4 * j)), scale);
            const __m256d wt = _mm256_mul_pd(w, t);
            const __m256d wtt = _mm256_mul_pd(wt, t);
            sv[j] = _mm256_add_pd(sv[j], w);
            s1v[j] = _mm256_add_pd(s1v[j], wt);
            s2v[j] = _mm256_add_pd(s2v[j], wtt);
            s3v[j] = _mm256_add_pd(s3v[j], _mm256_mul_pd(wtt, t));
        }
    alignas(32) double s[kLanes], s1[kLanes], s2[kLanes], s3[kLanes];
    for (int j = 0; j < V; ++j) {
        _mm256_store_pd(s + 4 * j, sv[j]);
        _mm256_store_pd(s1 + 4 * j, s1v[j]);
        _mm256_store_pd(s2 + 4 * j, s2v[j]);
        _mm256_store_pd(s3 + 4 * j, s3v[j]);
    }
    for (int i = 0; i < kLanes; ++i) {
        if (first[i + 1] - first[i] > shortest) {
            const Sums rest = ForceSums(forces + first[i] + shortest, forces + first[i + 1], pulls, p, v0[i], inv,
                                        Sums {s[i], s1[i], s2[i], s3[i]});
            s[i] = rest.s;
            s1[i] = rest.s1;
            s2[i] = rest.s2;
            s3[i] = rest.s3;
        }
        if (s[i] == 0)
            return false;
        s3[i] = -s3[i];
    }

    __m256d ca[V], q[V], r[V], positive[V], argument[V];
    int trig = 0;
    for (int j = 0; j < V; ++j) {
        const __m256d sj = _mm256_load_pd(s + 4 * j);
        ca[j] = _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(-3.0), _mm256_load_pd(s1 + 4 * j)), sj);
        const __m256d cb = _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(3.0), _mm256_load_pd(s2 + 4 * j)), sj);
        const __m256d cc = _mm256_div_pd(_mm256_load_pd(s3 + 4 * j), sj);
        q[j] = _mm256_div_pd(_mm256_sub_pd(_mm256_mul_pd(ca[j], ca[j]), _mm256_mul_pd(_mm256_set1_pd(3.0), cb)),
                             _mm256_set1_pd(9.0));
        r[j] = _mm256_div_pd(
            _mm256_add_pd(
                _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), ca[j]), ca[j]), ca[j]),
                              _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(9.0), ca[j]), cb)),
                _mm256_mul_pd(_mm256_set1_pd(27.0), cc)),
            _mm256_set1_pd(54.0));
        const __m256d q3 = _mm256_mul_pd(_mm256_mul_pd(q[j], q[j]), q[j]);
        const __m256d rr = _mm256_mul_pd(r[j], r[j]);
        trig |= _mm256_movemask_pd(_mm256_cmp_pd(q3, rr, _CMP_GT_OQ));
        const __m256d root = _mm256_sqrt_pd(_mm256_sub_pd(rr, q3));
        positive[j] = _mm256_cmp_pd(r[j], _mm256_setzero_pd(), _CMP_GT_OQ);
        argument[j] = _mm256_blendv_pd(_mm256_sub_pd(root, r[j]), _mm256_add_pd(r[j], root), positive[j]);
    }
    if (trig != 0)
        return false;

    for (int j = 0; j < V; ++j) {
        __m256d cube;
        if (!cuberoot_detail::CubeRootFour(argument[j], &cube))
            return false;
        const __m256d big = _mm256_xor_pd(cube, _mm256_and_pd(positive[j], _mm256_set1_pd(-0.0)));
        const __m256d balance = _mm256_sub_pd(_mm256_add_pd(big, _mm256_div_pd(q[j], big)),
                                              _mm256_div_pd(ca[j], _mm256_set1_pd(3.0)));
        const __m256d moved
            = _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(Tricot::kOmega), balance), _mm256_set1_pd(spacing));
        _mm256_store_pd(v0 + 4 * j, _mm256_add_pd(_mm256_load_pd(v0 + 4 * j), moved));
    }
    for (int i = 0; i < kLanes; ++i)
        p[active[i]] = v0[i];
    return true;
}
#endif

} // namespace

int64_t Tricot::MemoryBytes(int64_t wales, int64_t courses, const BuildCensus &census, bool relax)
{
    const int64_t nodes = std::max<int64_t>(wales, 0) * std::max<int64_t>(courses, 0);
    const int64_t neighbours = census.links + 2 * census.laidIn;
    int64_t bytes = nodes * int64_t(sizeof(Octopus));
    bytes += 2
        * (census.loops * int64_t(sizeof(LoopRecord)) + census.links * int64_t(sizeof(LinkRecord))
           + census.laidIn * int64_t(sizeof(LaidInRecord)) + neighbours * int64_t(sizeof(NeighbourRecord)));
    if (relax) {
        const int64_t forces = census.links + neighbours + 2 * nodes;
        bytes += 2 * forces * int64_t(sizeof(Force)); // two axes
        bytes += nodes * int64_t(2 * sizeof(double) + 3 * sizeof(uint32_t) + 2 * sizeof(uint8_t));
    }
    return bytes;
}

SegmentWeights LinkWeights(int64_t columnDistance, uint8_t type, const Yarn *yarn, int32_t ratio)
{
    const int64_t d = columnDistance < 0 ? -columnDistance : columnDistance;
    const double dd = d < 2 ? 1.0 : static_cast<double>(d);
    const double cube = dd * dd * dd;
    SegmentWeights w {1.0 / cube, 0.5 / cube};
    if (type == kLinkStiffFloat || type == kLinkStiffFloatFirst || IsSpandex(yarn)) {
        w.wx += 70;
        w.wy += 1000;
    }
    if (ratio < 100) {
        w.wx += 100.0 - ratio;
        w.wy += 100.0 - ratio;
    }
    return w;
}

SegmentWeights WaleWeights(const Octopus &lower)
{
    SegmentWeights w {20, 20};
    int32_t smallest = 100;
    bool spandex = false;
    for (const LoopRecord &loop : lower.loops) {
        spandex = spandex || IsSpandex(loop.yarn);
        smallest = std::min(smallest, loop.ratio);
    }
    if (spandex) {
        w.wx += 70;
        w.wy += 1000;
    }
    if (smallest < 100) {
        w.wx += 100.0 - smallest;
        w.wy += 100.0 - smallest;
    }
    return w;
}

double CubicBalance(double s, double s1, double s2, double s3)
{
    const double a = -3.0 * s1 / s;
    const double b = 3.0 * s2 / s;
    const double c = -s3 / s;
    const double q = (a * a - 3.0 * b) / 9.0;
    const double r = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 54.0;
    const double q3 = q * q * q;
    if (q3 > r * r) {
        const double theta = std::acos(std::clamp(r / std::sqrt(q3), -1.0, 1.0));
        return -2.0 * std::sqrt(q) * std::cos(theta / 3.0) - a / 3.0;
    }
    const double root = std::sqrt(r * r - q3);
    const double big = r > 0 ? -CubeRoot(r + root) : CubeRoot(root - r);
    const double small = big != 0 ? q / big : 0.0;
    return big + small - a / 3.0;
}

namespace {

// The forces of the active nodes along one axis, gathered in sweep order: those of the k-th active node
// are forces[first[k]] ... forces[first[k + 1] - 1]. Their pulls are gathered once each.
class AxisForces
{
public:
    AxisForces(double spacing, int32_t repeat) : m_spacing(spacing), m_repeat(repeat) { }

    void Reserve(size_t nodes, size_t count)
    {
        first.reserve(nodes + 1);
        forces.reserve(count);
    }

    // A force towards `other`, whose periodic copy lies `period` repeats away, with weight w.
    void Add(size_t other, int32_t period, double w)
    {
        const double shift = period ? static_cast<double>(period) * m_repeat * m_spacing : 0.0;
        forces.push_back({static_cast<uint32_t>(other), PullIndex(w, shift)});
    }

    std::vector<Force> forces;
    std::vector<uint32_t> first;
    std::vector<Pull> pulls;

private:
    // The index of the pull (w, shift), added when new. An open table keyed by the two values' bits.
    uint32_t PullIndex(double w, double shift)
    {
        if (m_last < pulls.size() && SameBits(pulls[m_last], w, shift))
            return m_last;
        if (2 * (pulls.size() + 1) > m_slots.size()) {
            // A power of two, so that a slot is found by masking.
            m_slots.assign(std::bit_ceil(std::max<size_t>(64, 4 * (pulls.size() + 1))), kEmpty);
            for (uint32_t i = 0; i < pulls.size(); ++i)
                m_slots[Probe(pulls[i].w, pulls[i].shift)] = i;
        }
        const size_t slot = Probe(w, shift);
        if (m_slots[slot] == kEmpty) {
            m_slots[slot] = static_cast<uint32_t>(pulls.size());
            pulls.push_back({w, shift});
        }
        m_last = m_slots[slot];
        return m_last;
    }

    static bool SameBits(const Pull &pull, double w, double shift)
    {
        return std::bit_cast<uint64_t>(pull.w) == std::bit_cast<uint64_t>(w)
            && std::bit_cast<uint64_t>(pull.shift) == std::bit_cast<uint64_t>(shift);
    }

    // The slot holding (w, shift), or the empty slot where it belongs.
    size_t Probe(double w, double shift) const
    {
        const uint64_t key = std::bit_cast<uint64_t>(w) * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint64_t>(shift);
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = static_cast<size_t>((key * 0xD6E8FEB86659FD93ull) >> 32) & mask;;
             slot = (slot + 1) & mask)
            if (m_slots[slot] == kEmpty || SameBits(pulls[m_slots[slot]], w, shift))
                return slot;
    }

    static constexpr uint32_t kEmpty = UINT32_MAX;
    double m_spacing;
    int32_t m_repeat;
    std::vector<uint32_t> m_slots;
    uint32_t m_last = UINT32_MAX;
};

// Visits between two looks at the progress and the cancel request.
constexpr size_t kVisitsBetweenReports = 1024;
// Relaxations with fewer visits than this are over before a second thread would have started.
constexpr int64_t kVisitsWorthAThread = int64_t(1) << 20;
// How many nodes ahead the sweeps ask for the forces they will read: a large grid's force lists do not
// stay in the processor's cache from one sweep to the next, and reading them only when needed leaves
// the sweeps waiting for memory.
constexpr size_t kForcesAhead = 16;

// How many visits from each on may be taken together (1 to 8): runs[k] is m when none of the visits k + 1
// ... k + m - 1 reads a force from a node visited before it among them. Each of them then sees what it
// would see taking its turn alone: the coordinates of the earlier ones in the run it does not read, and
// those of the later ones as they were before their visits. So they are balanced at once with the same
// results as one after the other. Both axes have the same forces, so one list serves both.
constexpr size_t kMostTogether = 8;

#if defined(WARPCRAFT_FOUR_LANES)
// nodes: the grid's count of nodes.
std::vector<uint8_t> IndependentRuns(const std::vector<uint32_t> &active, const AxisForces &axis, size_t nodes)
{
    const size_t count = active.size();
    std::vector<uint32_t> visitOf(nodes, UINT32_MAX);
    for (size_t k = 0; k < count; ++k)
        visitOf[active[k]] = static_cast<uint32_t>(k);
    // reach[j]: how many visits back lies the nearest earlier visit whose node visit j reads (at most
    // kMostTogether).
    std::vector<uint8_t> reach(count, kMostTogether);
    for (size_t j = 0; j < count; ++j)
        for (uint32_t f = axis.first[j]; f < axis.first[j + 1]; ++f) {
            const uint32_t v = visitOf[axis.forces[f].other];
            if (v < j && j - v < reach[j])
                reach[j] = static_cast<uint8_t>(j - v);
        }
    std::vector<uint8_t> runs(count, 1);
    for (size_t k = 0; k < count; ++k) {
        size_t m = 1;
        while (m < kMostTogether && k + m < count && reach[k + m] > m)
            ++m;
        runs[k] = static_cast<uint8_t>(m);
    }
    return runs;
}
#endif

// The sweeps along one axis, node after node in sweep order. The two axes never read each other's
// coordinates, so they may run at the same time. report(sweep, index) is asked about every
// kVisitsBetweenReports visits; false from it stops the sweeps. Visits that do not depend on each
// other (runs) are balanced together, eight or four at once where the processor allows.
template<class Report>
bool SweepAxis(const std::vector<uint32_t> &active, const std::vector<uint8_t> &runs, const AxisForces &axis,
               std::vector<double> &pos, double spacing, Report &&report)
{
    const Force *forces = axis.forces.data();
    const Pull *pulls = axis.pulls.data();
    const uint32_t *first = axis.first.data();
    double *p = pos.data();
    const size_t count = active.size();
    const double inv = 1.0 / spacing;
#if defined(WARPCRAFT_FOUR_LANES)
    const bool four = FourLanes();
#endif
    size_t untilReport = 0;
    for (int32_t sweep = 0; sweep < Tricot::kSweeps; ++sweep)
        for (size_t k = 0; k < count;) {
            if (untilReport == 0) {
                untilReport = kVisitsBetweenReports;
                if (!report(sweep, active[k]))
                    return false;
            }
            size_t step = 1;
#if defined(WARPCRAFT_FOUR_LANES)
            if (four)
                step = runs[k] == 8 ? 8 : runs[k] >= 4 ? 4 : 1;
#endif
            if (k + kForcesAhead + step <= count)
                for (size_t j = k + kForcesAhead; j < k + kForcesAhead + step; ++j)
                    __builtin_prefetch(forces + first[j]);
#if defined(WARPCRAFT_FOUR_LANES)
            if ((step == 8 && BalancedLanes<2>(forces, first + k, pulls, p, active.data() + k, inv, spacing))
                || (step == 4 && BalancedLanes<1>(forces, first + k, pulls, p, active.data() + k, inv, spacing))) {
                k += step;
                untilReport = untilReport > step ? untilReport - step : 0;
                continue;
            }
#endif
            // One by one (any run's visits may be, as they do not read each other).
            double v[kMostTogether];
            for (size_t i = 0; i < step; ++i) {
                const double v0 = p[active[k + i]];
                v[i] = Balanced(ForceSums(forces + first[k + i], forces + first[k + i + 1], pulls, p, v0, inv), v0,
                                spacing);
            }
            for (size_t i = 0; i < step; ++i)
                p[active[k + i]] = v[i];
            k += step;
            untilReport = untilReport > step ? untilReport - step : 0;
        }
    return true;
}

} // namespace

bool Tricot::RunSweeps(bool relaxY, ProgressGate &gate, const std::array<bool, kMaxBars> &noTension)
{
    const size_t count = nodes.size();
    std::vector<uint32_t> active; // the nodes visited, in sweep order
    AxisForces alongX(m_sx, m_w), alongY(m_sy, m_h);
    std::vector<double> xs(count), ys(count);

    size_t activeCount = 0, forceCount = 0;
    for (const Octopus &node : nodes)
        if (node.active) {
            ++activeCount;
            forceCount += node.links.size() + node.neighbours.size() + 2;
        }
    active.reserve(activeCount);
    alongX.Reserve(activeCount, forceCount);
    if (relaxY)
        alongY.Reserve(activeCount, forceCount);

    auto periodX = [&](int64_t column) { return static_cast<int32_t>(FloorDiv(column, m_w)); };
    auto periodY = [&](int64_t row) { return static_cast<int32_t>(FloorDiv(row, m_h)); };
    auto add = [&](size_t other, int32_t px, int32_t py, const SegmentWeights &w) {
        alongX.Add(other, px, w.wx);
        if (relaxY)
            alongY.Add(other, py, w.wy);
    };
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            const size_t index = Index(c, r);
            const Octopus &node = nodes[index];
            xs[index] = node.x;
            ys[index] = node.y;
            if (!node.active)
                continue;
            active.push_back(static_cast<uint32_t>(index));
            alongX.first.push_back(static_cast<uint32_t>(alongX.forces.size()));
            alongY.first.push_back(static_cast<uint32_t>(alongY.forces.size()));
            for (const LinkRecord &link : node.links) {
                if (link.type == kLinkCut || (link.bar >= 0 && link.bar < kMaxBars && noTension[size_t(link.bar)]))
                    continue;
                add(Index(link.column, link.row), periodX(link.column), periodY(link.row),
                    LinkWeights(c - link.column, link.type, link.yarn, link.ratio));
            }
            for (const NeighbourRecord &n : node.neighbours)
                add(Index(n.column, n.row), periodX(n.column), periodY(n.row),
                    LinkWeights(c - n.column, n.type, n.yarn, n.ratio));
            if (node.continues || Node(c, r + 1).active)
                add(Index(c, r + 1), 0, periodY(r + 1), WaleWeights(node));
            const Octopus &previous = Node(c, r - 1);
            if (previous.continues && previous.active)
                add(Index(c, r - 1), 0, periodY(r - 1), WaleWeights(previous));
        }
    alongX.first.push_back(static_cast<uint32_t>(alongX.forces.size()));
    alongY.first.push_back(static_cast<uint32_t>(alongY.forces.size()));

    // Only the four-lane sweeps look at the runs.
#if defined(WARPCRAFT_FOUR_LANES)
    const std::vector<uint8_t> runs = FourLanes() ? IndependentRuns(active, alongX, count) : std::vector<uint8_t>();
#else
    const std::vector<uint8_t> runs;
#endif
    const int64_t total = RelaxVisits();
    auto reportX = [&](int32_t sweep, uint32_t index) {
        return gate.Report(static_cast<int32_t>((int64_t(sweep) * int64_t(count) + index) * 100 / total));
    };
    bool finished = true;
    // The y sweeps of a large grid run on a second core beside the x sweeps; the x side reports the
    // progress and passes a cancel request on.
    const bool apart = relaxY && std::thread::hardware_concurrency() > 1
        && int64_t(activeCount) * kSweeps >= kVisitsWorthAThread;
    if (apart) {
        std::atomic<bool> stop {false};
        std::optional<std::thread> yWorker;
        try {
            yWorker.emplace([&] {
                SweepAxis(active, runs, alongY, ys, m_sy, [&](int32_t, uint32_t) { return !stop.load(); });
            });
        } catch (const std::system_error &) {
            // No thread to be had: the y sweeps follow the x sweeps below.
        }
        finished = SweepAxis(active, runs, alongX, xs, m_sx, reportX);
        if (yWorker) {
            stop = !finished;
            yWorker->join();
        } else if (finished) {
            finished
                = SweepAxis(active, runs, alongY, ys, m_sy, [&](int32_t, uint32_t) { return !gate.Cancelled(); });
        }
    } else {
        finished = SweepAxis(active, runs, alongX, xs, m_sx, reportX);
        if (finished && relaxY)
            finished
                = SweepAxis(active, runs, alongY, ys, m_sy, [&](int32_t, uint32_t) { return !gate.Cancelled(); });
    }
    if (!finished)
        return false;
    for (size_t index = 0; index < count; ++index) {
        nodes[index].x = xs[index];
        nodes[index].y = ys[index];
    }
    return gate.Report(100);
}

bool Tricot::Relax(bool relax, bool relaxY, const ProgressFn &progress, const std::array<bool, kMaxBars> &noTension)
{
    if (!Valid())
        return false;
    ProgressGate gate(progress);
    Prepare(noTension);
    if (relax && !RunSweeps(relaxY, gate, noTension))
        return false;
    ComputeShades();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Shading and leg vectors

void Tricot::ComputeShades()
{
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            Octopus &p = Node(c, r);
            const Octopus &q = Node(c, r + 1);
            if (!p.active || !q.active)
                continue;
            const double dx = std::abs(X(p, c) - X(q, c));
            const double dy = std::abs(Y(p, r) - Y(q, r + 1));
            const double alpha = dx == 0 ? std::numbers::pi / 2 : std::atan(dy / dx);
            double f = 0;
            for (const LoopRecord &loop : q.loops)
                f += loop.code == 1 ? 1 : (loop.code == 0 ? 2 : 0);
            const double n = static_cast<double>(q.loops.size());
            if (p.continues) {
                p.shade
                    = n == 0 ? 0.0 : 0.5 * (0.5 * f * (2 * n - f) / (n * n) + 0.5 * alpha * 2 / std::numbers::pi);
            }
            if (!(p.shade >= 0))
                p.shade = 0;
            if (p.shade > 1)
                p.shade = 1;
        }
}

void Tricot::SetLegVectors()
{
    for (int64_t r = 0; r < m_h; ++r)
        for (int64_t c = 0; c < m_w; ++c) {
            Octopus &node = Node(c, r);
            if (!node.active)
                continue;
            node.legX = node.legY = 0;
            const Octopus &below = Node(c, r - 1);
            if (!below.active)
                continue;
            const double k = 0.2 * below.shade + 0.05;
            node.legX = k * -(Y(node, r) - Y(below, r - 1));
            node.legY = k * (X(node, c) - X(below, c));
        }
}

// ---------------------------------------------------------------------------------------------------
// Yarn length

namespace {

double YarnThickness(int32_t formula, const Yarn &yarn)
{
    const double denier = std::max(yarn.count, 0.0);
    switch (formula) {
    case 1:
        return 0.019 * std::sqrt(std::max(12.0 * yarn.filaments - 3, 0.0)) / 3;
    case 2:
        return 0.0114 * std::sqrt(denier);
    default:
        return 0.01371 * std::sqrt(denier);
    }
}

const Yarn *FirstYarnOfBar(const Octopus &node, int32_t bar, bool *found)
{
    *found = true;
    for (const LoopRecord &r : node.loops)
        if (r.bar == bar)
            return r.yarn;
    for (const LinkRecord &r : node.links)
        if (r.bar == bar)
            return r.yarn;
    for (const LaidInRecord &r : node.laidIn)
        if (r.bar == bar)
            return r.yarn;
    *found = false;
    return nullptr;
}

// Shares of the node and of the node to its left in a laid-in end: 0 at the wale, 1 a fifth of the
// way to the left wale, 2 halfway, 3 four fifths, 4 at the left wale.
struct EndShares
{
    double node, left;
};

EndShares SharesOf(uint8_t code)
{
    static constexpr EndShares shares[] = {{1, 0}, {0.8, 0.2}, {0.5, 0.5}, {0.2, 0.8}, {0, 1}};
    return code < 5 ? shares[code] : shares[0];
}

} // namespace

int32_t Tricot::LengthAsInteger(double length)
{
    if (!std::isfinite(length))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(length), -2147483648.0, 2147483647.0));
}

int32_t Tricot::YarnLength(const Octopus &node, int32_t column, int32_t formula, int32_t bar, int32_t row) const
{
    return LengthAsInteger(YarnLengthPerRack(node, column, formula, bar, row));
}

double Tricot::YarnLengthPerRack(const Octopus &node, int32_t column, int32_t formula, int32_t bar,
                                 int32_t row) const
{
    bool found = false;
    const Yarn *yarn = FirstYarnOfBar(node, bar, &found);
    if (!found || !Valid())
        return 0;
    const double d = yarn ? YarnThickness(formula, *yarn) : 0.0;
    const double px = X(node, column), py = Y(node, row);
    double sum = 0;

    if (node.continues) {
        const Octopus &next = Node(column, int64_t(row) + 1);
        for (const LoopRecord &loop : node.loops) {
            if (loop.bar != bar || !next.active)
                continue;
            const double dx = X(next, column) - px, dy = Y(next, int64_t(row) + 1) - py;
            sum += 2.05 * std::sqrt(dx * dx + dy * dy + 4 * d * d);
        }
    }
    for (const LinkRecord &link : node.links) {
        if (link.bar != bar || link.type == kLinkCut)
            continue;
        const Octopus &target = Node(link.column, link.row);
        const double sp = (link.side & 2) ? 1.0 : -1.0; // codes 2 and 3 leave from P + v
        const double st = (link.side & 1) ? 1.0 : -1.0; // codes 1 and 3 arrive at T + v
        const double ax = px + sp * node.legX, ay = py + sp * node.legY;
        const double bx = X(target, link.column) + st * target.legX, by = Y(target, link.row) + st * target.legY;
        sum += std::hypot(bx - ax, by - ay);
    }
    for (const LaidInRecord &laid : node.laidIn) {
        if (laid.bar != bar || laid.type == kLinkCut)
            continue;
        double ax = 0, ay = 0, bx = 0, by = 0;
        LaidInEnd(column, row, laid.startCode, &ax, &ay);
        LaidInEnd(laid.column, laid.row, laid.endCode, &bx, &by);
        sum += std::hypot(bx - ax, by - ay);
    }
    return (sum + 7.28 * d) * 480;
}

void Tricot::LaidInEnd(int64_t column, int64_t row, uint8_t code, double *x, double *y) const
{
    const Octopus &m = Node(column, row);
    const Octopus &left = Node(column - 1, row);
    const double mx = X(m, column), my = Y(m, row);
    if (!left.active) {
        *x = mx;
        *y = my;
        return;
    }
    const EndShares share = SharesOf(code);
    *x = share.node * mx + share.left * X(left, column - 1);
    *y = share.node * my + share.left * Y(left, row);
}

} // namespace wc
