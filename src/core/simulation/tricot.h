#pragma once

#include "document/texlayer.h"
#include "simulation/progress.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wc {

// Link types of the loop grid.
enum LinkType : uint8_t {
    kLinkCut = 0, // removed by the finishing (shearing): no force, not drawn
    kLinkPlain = 1, // to the loop of the next course, or to the next needle of a wide overlap
    kLinkFloat = 2, // float over laid-in courses (bars other than the first)
    kLinkFloatFirst = 3, // the same for the first bar
    kLinkStiffFloat = 4, // 2 when courseMarkB of the first floated course is set
    kLinkStiffFloatFirst = 5, // 3 when courseMarkB of the first floated course is set
};

// A yarn segment leaving a loop towards a later loop of the same bar (underlap or float).
struct LinkRecord
{
    int32_t bar = 0;
    const Yarn *yarn = nullptr;
    int32_t column = 0; // target, unwrapped: may name a periodic copy
    int32_t row = 0;
    uint8_t type = 0; // LinkType
    uint8_t side = 0; // 0 ... 3: which sides of the two loops the segment attaches to
    int32_t ratio = 100; // run-in ratio of the course, percent
    uint8_t guide = 0; // the guide's threading mark: 1 hides the yarn in the picture
    uint8_t reserved = 0;
};

// One bar forming a loop at a position.
struct LoopRecord
{
    int32_t bar = 0;
    const Yarn *yarn = nullptr;
    uint8_t code = 0; // 0, 1 or 2 by the direction of the lapping that forms the loop
    int32_t ratio = 100;
    uint8_t guide = 0;
};

// A laid-in yarn segment starting at a position. The codes say where between the wale and the wale
// to its left (one column lower) the yarn passes: 0 at the wale, 1 a fifth of the way, 2 halfway,
// 3 four fifths, 4 at the left wale.
struct LaidInRecord
{
    int32_t bar = 0;
    const Yarn *yarn = nullptr;
    int32_t column = 0; // far end, unwrapped
    int32_t row = 0;
    uint8_t type = 0; // 1, 2 or 4 (LinkType)
    uint8_t startCode = 0;
    uint8_t endCode = 0;
    int32_t ratio = 100;
    uint8_t guide = 0;
};

// A segment touching a node, seen from that node: column and row of the other end are unwrapped
// indexes relative to this node's own column and row.
struct NeighbourRecord
{
    const Yarn *yarn = nullptr;
    int32_t column = 0;
    int32_t row = 0;
    uint8_t type = 0;
    int32_t ratio = 100;
};

// One loop position of the grid.
struct Octopus
{
    double x = 0, y = 0;
    uint8_t active = 0; // some bar forms or lays a yarn here
    uint8_t continues = 0; // a loop is formed here and the next course's node is active
    double shade = 0; // 0 ... 1, from the relaxed geometry
    double legX = 0, legY = 0; // half-width vector of the loop
    int32_t brightnessOffset = 0; // sum of (run-in ratio - 100) over the bars shaded by run-in ratio
    std::vector<LinkRecord> links;
    std::vector<NeighbourRecord> neighbours;
    std::vector<LaidInRecord> laidIn;
    std::vector<LoopRecord> loops;
};

// True when the yarn makes every segment and loop it belongs to stiff.
inline bool IsSpandex(const Yarn *yarn)
{
    return yarn && yarn->material == static_cast<uint8_t>(YarnMaterial::Spandex);
}

// Weights with which a segment pulls a loop in the relaxation (horizontal, vertical).
struct SegmentWeights
{
    double wx = 0, wy = 0;
};

// A link or neighbour segment spanning columnDistance wales: 1 / D^3 (half that vertically), D the
// wale distance but at least 1; stiff floats and SPANDEX yarns add 70 (1000 vertically); a run-in
// ratio below 100 adds 100 - ratio.
SegmentWeights LinkWeights(int64_t columnDistance, uint8_t type, const Yarn *yarn, int32_t ratio);
// The loop chain between a node and the node of the next course, from the loops of the lower node:
// 20, plus 70 (1000 vertically) with a SPANDEX loop, plus 100 - the smallest run-in ratio below 100.
SegmentWeights WaleWeights(const Octopus &lower);
// The u at which sum w (u - t)^3 = 0, from S = sum w, S1 = sum w t, S2 = sum w t^2, S3 = sum w t^3
// (S > 0): the balance point of the weighted quartic sum w (u - t)^4.
double CubicBalance(double s, double s1, double s2, double s3);

// A course of one bar, named in a refusal, with the quantity that made it stand out.
struct BarCourse
{
    int32_t bar = -1; // 0 = first bar; -1 when there is none
    int32_t course = -1; // 0 = first course
    int64_t amount = 0;
};

// What Build attaches to a grid of W x H nodes, counted from the design without building anything:
// how much the grid, the relaxation and the drawing will have to hold and do.
struct BuildCensus
{
    int64_t loops = 0;
    int64_t links = 0;
    int64_t laidIn = 0;
    // The bar and course forming the most loops per guide (amount: loops).
    BarCourse widest;
    // The farthest any link or laid-in segment reaches: needle spaces across, courses up.
    int64_t reachAcross = 0;
    int64_t reachUp = 0;

    int64_t Records() const { return loops + links + laidIn; }
};

// Counts what Build would attach for the design on a grid of `wales` x `courses` nodes; the same
// rules, without touching memory proportional to the result.
BuildCensus CountBuild(const TexLayer &document, int32_t wales, int32_t courses);

// The periodic grid of loop positions of one pattern repeat: W wales x H courses. A neighbour
// reached across an edge is the node on the other side, displaced by one repeat. Every coordinate is
// in the unit of the spacings (millimetres for run-in, pixels for the picture).
class Tricot
{
public:
    // Grids larger than this are refused: the caller reports that the design is too large.
    static constexpr int64_t kMaxNodes = int64_t(1) << 22;

    // W x H inactive nodes. A grid of 0 (or fewer) wales or courses, or one with more than kMaxNodes
    // nodes, stays empty and is not Valid(): callers check and report it before using the grid.
    Tricot(int32_t wales, int32_t courses, double xSpacing, double ySpacing);

    bool Valid() const { return !nodes.empty(); }
    static bool ValidSize(int64_t wales, int64_t courses);

    int32_t W() const { return m_w; }
    int32_t H() const { return m_h; }
    double XSpacing() const { return m_sx; }
    double YSpacing() const { return m_sy; }

    // The node at wrapped indexes; any integer is valid (on a Valid() grid).
    Octopus &Node(int64_t column, int64_t row) { return nodes[Index(column, row)]; }
    const Octopus &Node(int64_t column, int64_t row) const { return nodes[Index(column, row)]; }
    size_t Index(int64_t column, int64_t row) const
    {
        return static_cast<size_t>(Wrap(row, m_h) * m_w + Wrap(column, m_w));
    }
    static int64_t Wrap(int64_t i, int64_t period)
    {
        const int64_t k = i % period;
        return k < 0 ? k + period : k;
    }
    static int64_t FloorDiv(int64_t i, int64_t period)
    {
        const int64_t q = i / period;
        return (i % period != 0 && i < 0) ? q - 1 : q;
    }

    // Coordinates of the periodic copy of a node named by an unwrapped column or row.
    double X(const Octopus &node, int64_t column) const
    {
        return node.x + static_cast<double>(FloorDiv(column, m_w)) * m_w * m_sx;
    }
    double Y(const Octopus &node, int64_t row) const
    {
        return node.y + static_cast<double>(FloorDiv(row, m_h)) * m_h * m_sy;
    }

    // Fills the grid from the lapping, threading, run-in ratios and yarns of every bar of the design
    // (call once, on a fresh grid). The yarn references point into document.yarns, which must outlive
    // the grid. False when the grid is not Valid() or the progress receiver cancelled.
    bool Build(const TexLayer &document, const std::array<bool, kMaxBars> &brightnessByRunIn,
               const ProgressFn &progress = {});

    // Prepares the neighbour records, moves every loop to the balance of the yarn forces on it when
    // `relax` is set (y as well with `relaxY`), then computes the shades. Segments of bars flagged in
    // noTension exert no force. Call once, after Build. False when cancelled.
    bool Relax(bool relax, bool relaxY, const ProgressFn &progress, const std::array<bool, kMaxBars> &noTension);

    // Sets every active node's leg vector from the node below it (zero when that is inactive).
    void SetLegVectors();

    // Yarn one bar consumes per rack of 480 courses at one loop position, in the grid's unit,
    // truncated; 0 when the bar has nothing at the node (or the length is not a finite number).
    // formula: 0 d1, 1 d2, 2 d3, else d1.
    int32_t YarnLength(const Octopus &node, int32_t column, int32_t formula, int32_t bar, int32_t row) const;
    // The same length before truncation: not finite when the grid's coordinates are not.
    double YarnLengthPerRack(const Octopus &node, int32_t column, int32_t formula, int32_t bar, int32_t row) const;
    // A length truncated to a whole number within the 32-bit range; 0 when it is not finite.
    static int32_t LengthAsInteger(double length);

    // Position of one end of a laid-in segment at an unwrapped node: interpolated by the code between
    // the node and the node one column to the left (the node itself when that one is inactive).
    void LaidInEnd(int64_t column, int64_t row, uint8_t code, double *x, double *y) const;

    // Bytes a grid of wales x courses needs for the records of the census, with the neighbour records
    // the relaxation adds and, when `relax`, the forces its sweeps gather. An upper bound: record lists
    // may hold up to twice what they use.
    static int64_t MemoryBytes(int64_t wales, int64_t courses, const BuildCensus &census, bool relax);

    // Number of node visits of a relaxation run.
    int64_t RelaxVisits() const { return int64_t(m_w) * m_h * kSweeps; }

    static constexpr int32_t kSweeps = 32;
    static constexpr double kOmega = 0.8;

    std::vector<Octopus> nodes; // node of column c, row r at r x W + c

private:
    void Prepare(const std::array<bool, kMaxBars> &noTension);
    bool RunSweeps(bool relaxY, ProgressGate &gate, const std::array<bool, kMaxBars> &noTension);
    void ComputeShades();

    int32_t m_w = 0;
    int32_t m_h = 0;
    double m_sx = 0;
    double m_sy = 0;
};

} // namespace wc
