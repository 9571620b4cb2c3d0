// Building the loop grid from the lapping, threading and yarns of a design.
#include "simulation/tricot.h"

#include "shell/valuerange.h"

#include <algorithm>

namespace wc {

namespace {

// Overlaps wider than this many needles only come from damaged files; they are cut so that a
// nonsense position cannot stall the build.
constexpr int64_t kMaxOverlapNeedles = 256;

// One bar as the build reads it: chain, marks and ratios addressed by course modulo the repeat.
class BarView
{
public:
    // Holds a reference to the bar, so the view must not outlive the Tex it was built from;
    // courses is the repeat height that every course argument is reduced by.
    BarView(const Tex &bar, int32_t courses) : m_bar(bar), m_h(courses) { }

    const ChainLink &L(int64_t c) const
    {
        const int64_t row = Tricot::Wrap(c, m_h);
        // The course is reduced to a row of the repeat and then taken modulo the chain length, so
        // a chain shorter than the repeat cycles within it. Run only builds a view of a bar whose
        // chain is non-empty, which this modulo needs.
        return m_bar.chain[static_cast<size_t>(row % static_cast<int64_t>(m_bar.chain.size()))];
    }
    // A course forms loops when its lap moves (from differs from to). The builder treats a lap
    // that stays in place as a float or laid-in course.
    bool Loops(int64_t c) const { return L(c).from != L(c).to; }
    int32_t Ratio(int64_t c) const
    {
        const auto row = static_cast<size_t>(Tricot::Wrap(c, m_h));
        // Rows without a course state read 100, which makes no brightness change in Activate,
        // since it adds ratio - 100.
        return row < m_bar.courseStates.size() ? m_bar.courseStates[row].runInRatio : 100;
    }
    bool MarkA(int64_t c) const { return Mark(m_bar.courseMarkA, c); }
    bool MarkB(int64_t c) const { return Mark(m_bar.courseMarkB, c); }

    // Example: position 2 on guide 5 of a bar shifted by 1 gives needle 8.
    int64_t Needle(int32_t position, int32_t guide) const { return int64_t(position) + guide + m_bar.shift; }
    // Together with End, a lap covers the same needles whichever way it runs. From 1 to 3 on guide
    // 0 with no shift gives Start 1 and End 2, and from 3 to 1 gives Start 2 and End 1. A lap
    // whose from equals its to gives one needle for both.
    int64_t Start(int64_t c, int32_t guide) const
    {
        const ChainLink &l = L(c);
        return Needle(l.from, guide) - (l.to < l.from ? 1 : 0);
    }
    int64_t End(int64_t c, int32_t guide) const
    {
        const ChainLink &l = L(c);
        return Needle(l.to, guide) - (l.to > l.from ? 1 : 0);
    }

    // Which sides of the two loops a segment leaving course c towards the loop starting at n joins.
    uint8_t SideCode(int64_t c, int64_t n) const
    {
        // NodeStrokes reads bit 2 as leaving from P + v and bit 1 as arriving at T + v. Example: a
        // lap ending at 3 followed by one starting at 2 gives 2, and starting at 4 gives 1.
        // Starting at 3 falls back on this lap's own direction: 3 when it ran downwards, else 0.
        const ChainLink &cur = L(c), &next = L(n);
        if (next.from < cur.to)
            return 2;
        if (cur.to < next.from)
            return 1;
        return cur.to < cur.from ? 3 : 0;
    }
    // 1 for an open lap, 0 and 2 for closed laps turning back towards higher or lower positions.
    uint8_t LoopCode(int64_t c, int64_t n) const
    {
        // Example: lap 1 to 3 followed by a lap from 2 gives 2, and from 3 or 4 gives 1. Lap 3 to
        // 1 followed by a lap from 2 gives 0, and from 1 or 0 gives 1. Yarnmap::AddLoop places the
        // feet by this code.
        const ChainLink &cur = L(c), &next = L(n);
        if (cur.from < cur.to)
            return next.from < cur.to ? 2 : 1;
        return cur.to < next.from ? 0 : 1;
    }

private:
    bool Mark(const std::vector<bool> &marks, int64_t c) const
    {
        const auto row = static_cast<size_t>(Tricot::Wrap(c, m_h));
        // Rows beyond the mark list read as unmarked.
        return row < marks.size() && marks[row];
    }

    const Tex &m_bar;
    int32_t m_h;
};

// Unrolls every bar over the guides of the grid. With a census it only counts: one guide per bar is
// unrolled (every threaded guide attaches the same records, shifted) and its counts are multiplied by
// the number of threaded guides.
class GridBuilder
{
public:
    // Building mode: records go into the grid's nodes. The brightness table is kept by pointer and
    // read per bar in Activate, so it must outlive Run.
    GridBuilder(Tricot &grid, const TexLayer &document, const std::array<bool, kMaxBars> &brightnessByRunIn)
        : m_grid(&grid), m_w(grid.W()), m_h(grid.H()), m_document(document), m_brightness(&brightnessByRunIn)
    { }
    // Counting mode has no grid and no brightness table. Every Add method takes its census branch
    // first, so Activate, which needs both, is never reached.
    GridBuilder(int32_t wales, int32_t courses, const TexLayer &document, BuildCensus *census)
        : m_w(wales), m_h(courses), m_document(document), m_census(census)
    { }

    bool Run(ProgressGate &gate);

private:
    void Classify(const BarView &bar);
    void BuildGuide(const BarView &bar);
    void Plain(const BarView &bar, int64_t c);
    void Float(const BarView &bar, int64_t c);
    void FloatChain(const BarView &bar, int64_t c);
    void LayIn(const BarView &bar);

    Octopus &Activate(int64_t needle, int64_t course, int32_t ratio);
    void AddLoop(int64_t needle, int64_t course, uint8_t code, int32_t ratio);
    void AddLink(int64_t needle, int64_t course, int64_t targetNeedle, int64_t distance, uint8_t type, uint8_t side,
                 int32_t ratio);
    void AddLaidIn(int64_t needle, int64_t course, int64_t targetNeedle, int64_t distance, uint8_t type,
                   uint8_t startCode, uint8_t endCode, int32_t ratio);

    void CountLoop(int64_t course);
    void CountSegment(int64_t needle, int64_t targetNeedle, int64_t distance);
    void CountBar(const BarView &bar, int64_t guides);

    Tricot *m_grid = nullptr; // none while counting
    int32_t m_w;
    int32_t m_h;
    const TexLayer &m_document;
    const std::array<bool, kMaxBars> *m_brightness = nullptr;

    // Counting: the totals, and the loops per course of the bar being counted.
    BuildCensus *m_census = nullptr;
    BuildCensus m_barCounts;
    std::vector<int64_t> m_courseLoops;

    // State of the guide being unrolled.
    int32_t m_barIndex = 0;
    int32_t m_barCount = 0;
    int32_t m_guide = 0;
    const Yarn *m_yarn = nullptr;
    uint8_t m_guideMark = 0;
    // Both flags are set by Classify for the current bar. BuildGuide reads m_hasLoops to choose
    // between the loop path and LayIn; LayIn reads m_stationary to use code 2 at both ends.
    bool m_hasLoops = false;
    bool m_stationary = false;

    // The side a laid-in yarn last turned to, for courses that do not tell. They belong to one build, so
    // the same design always gives the same grid.
    bool m_layInDirection = false;
    bool m_floatDirection = false;
};

// Guides among the first `wales` of the bar that carry a yarn, from the threading runs (without
// expanding them: a damaged threading may be far longer than the repeat).
int64_t ThreadedGuides(const Tex &bar, int32_t wales, const std::vector<Yarn> &yarns)
{
    int64_t length = 0;
    for (const WaleState &run : bar.threading)
        length += std::max(run.needleCount, 0);
    // An empty or all-zero threading threads nothing, and returning here keeps the division and
    // modulo below off zero.
    if (length == 0)
        return 0;
    auto carries = [&](const WaleState &run) {
        return run.threaded && run.yarnIndex >= 0 && run.yarnIndex < static_cast<int32_t>(yarns.size());
    };
    auto threadedIn = [&](int64_t needles) { // among the first `needles` of one threading repeat
        int64_t count = 0;
        for (const WaleState &run : bar.threading) {
            if (needles <= 0)
                break;
            const int64_t take = std::min<int64_t>(std::max(run.needleCount, 0), needles);
            count += carries(run) ? take : 0;
            needles -= take;
        }
        return count;
    };
    // This is the whole repeats plus the leading part of one more. Example: runs of 3 threaded
    // needles and 1 empty needle give length 4, so 10 wales give 2 * 3 + 2 = 8 threaded guides.
    return (wales / length) * threadedIn(length) + threadedIn(wales % length);
}

// The threading slots the guides 0 ... wales - 1 use, as ExpandThreading gives them: the whole
// threading when it is no longer than the repeat, else only its first `wales` needles (guide g < wales
// takes needle g either way), so a damaged needle count cannot make the build allocate gigabytes.
void ExpandGuides(Tex &bar, int32_t wales)
{
    bar.threadMap.clear();
    const int64_t slots = std::min<int64_t>(bar.ThreadingLength(), wales);
    // The reserve clamps a negative slot count to 0.
    bar.threadMap.reserve(static_cast<size_t>(std::max<int64_t>(slots, 0)));
    for (const WaleState &run : bar.threading) {
        const ThreadSlot slot {run.yarnIndex, run.threaded, run.mark};
        // Runs with a needle count of 0 or below add nothing, and once slots entries are in, the
        // remaining runs add nothing either.
        for (int32_t k = 0; k < run.needleCount && static_cast<int64_t>(bar.threadMap.size()) < slots; ++k)
            bar.threadMap.push_back(slot);
    }
}

bool GridBuilder::Run(ProgressGate &gate)
{
    const int32_t w = m_w;
    const int32_t h = m_h;
    // Bars past kMaxBars are ignored, which keeps m_barIndex inside the brightness table and
    // inside the bar range the stroke lists take.
    m_barCount = std::min<int32_t>(m_document.BarCount(), kMaxBars);
    const int64_t guidesTotal = int64_t(m_barCount) * w;
    int64_t handled = 0;
    for (m_barIndex = 0; m_barIndex < m_barCount; ++m_barIndex) {
        // This is a copy, because ExpandGuides writes threadMap while the document is held const.
        Tex bar = m_document.bars[static_cast<size_t>(m_barIndex)];
        if (m_census) {
            // Counting needs no thread map: ThreadedGuides gives the multiplier straight from the
            // runs. A bar with no threaded guide or no chain adds nothing.
            const int64_t threaded = ThreadedGuides(bar, w, m_document.yarns);
            if (threaded == 0 || bar.chain.empty())
                continue;
            const BarView view(bar, h);
            Classify(view);
            CountBar(view, threaded);
            continue;
        }
        ExpandGuides(bar, w);
        if (bar.threadMap.empty() || bar.chain.empty())
            continue;
        const BarView view(bar, h);
        Classify(view);
        for (m_guide = 0; m_guide < w; ++m_guide) {
            // Progress counts every guide, threaded or not. With 2 bars of 50 wales, both
            // unrolled, guidesTotal is 100 and the reports run 1, 2, ... 100. A refused report
            // stops the build, and Run returns false.
            if (!gate.Report(static_cast<int32_t>((handled + 1) * 100 / guidesTotal)))
                return false;
            ++handled;
            // Guides without a yarn stay empty but still count towards progress.
            m_yarn = bar.ThreadAt(m_guide, false, m_document.yarns);
            if (!m_yarn)
                continue;
            // The thread mark of this guide is stored as 0 or 1 in every record the guide adds.
            m_guideMark = bar.MarkAt(m_guide) ? 1 : 0;
            BuildGuide(view);
        }
    }
    return true;
}

void GridBuilder::Classify(const BarView &bar)
{
    m_hasLoops = false;
    m_stationary = true;
    // Both flags cover the whole repeat. One looping course makes m_hasLoops true. Any looping
    // course, or any course starting off course 0's position, makes m_stationary false.
    for (int32_t c = 0; c < m_h; ++c) {
        m_hasLoops = m_hasLoops || bar.Loops(c);
        m_stationary = m_stationary && !bar.Loops(c) && bar.L(c).from == bar.L(0).from;
    }
}

void GridBuilder::CountBar(const BarView &bar, int64_t guides)
{
    // Each bar starts from zero, and the per-course tallies are sized to the m_h rows CountLoop
    // indexes.
    m_barCounts = BuildCensus {};
    m_courseLoops.assign(static_cast<size_t>(m_h), 0);
    m_guide = 0;
    // Guide 0 stands for all threaded guides, because needles shift with the guide but the number
    // of records does not.
    BuildGuide(bar);

    BuildCensus &total = *m_census;
    // Example: a bar whose guide 0 gives 12 loops, with 8 threaded guides, adds 96 loops.
    total.loops += m_barCounts.loops * guides;
    total.links += m_barCounts.links * guides;
    total.laidIn += m_barCounts.laidIn * guides;
    for (int32_t c = 0; c < m_h; ++c) {
        const int64_t loops = m_courseLoops[static_cast<size_t>(c)];
        // widest keeps the largest per-guide loop count of any single course. The strict
        // comparison keeps the earliest bar and course on a tie.
        if (loops > total.widest.amount)
            total.widest = BarCourse {m_barIndex, c, loops};
    }
}

void GridBuilder::CountSegment(int64_t needle, int64_t targetNeedle, int64_t distance)
{
    BuildCensus &total = *m_census;
    total.reachAcross
        = std::max(total.reachAcross, targetNeedle > needle ? targetNeedle - needle : needle - targetNeedle);
    total.reachUp = std::max(total.reachUp, distance < 0 ? -distance : distance);
}

void GridBuilder::CountLoop(int64_t course)
{
    ++m_courseLoops[static_cast<size_t>(Tricot::Wrap(course, m_h))];
    ++m_barCounts.loops;
}

void GridBuilder::BuildGuide(const BarView &bar)
{
    const int32_t h = m_h;
    for (int64_t c = 0; c < h; ++c) {
        // In a bar that loops, a non-looping course is spanned by the Float or FloatChain of the
        // looping course before it, possibly from the previous repeat through wrapping. A bar with
        // no looping course is laid in for the whole repeat by one LayIn call, hence the return.
        if (!bar.Loops(c)) {
            if (m_hasLoops)
                continue; // covered from the loop before it
            LayIn(bar);
            return;
        }
        // c + 1 may equal h; BarView reduces it to course 0, so the last course joins the first
        // course of the next repeat.
        if (bar.Loops(c + 1))
            Plain(bar, c);
        else
            Float(bar, c);
    }
}

void GridBuilder::Plain(const BarView &bar, int64_t c)
{
    const int64_t n = c + 1;
    const int64_t start = bar.Start(c, m_guide);
    const int64_t end = bar.End(c, m_guide);
    const uint8_t side = bar.SideCode(c, n);
    const uint8_t code = bar.LoopCode(c, n);
    const int32_t ratio = bar.Ratio(c);
    // Example: Start 1 and End 3 give loops at 1 and 2, each linked to the next needle in the same
    // course (distance 0). Then comes the loop at 3, linked below.
    if (start < end) {
        // At most kMaxOverlapNeedles loops come from this run. The end loop below is still added,
        // so the cap only drops needles just before end.
        const int64_t last = std::min(end, start + kMaxOverlapNeedles);
        for (int64_t k = start; k < last; ++k) {
            AddLoop(k, c, code, ratio);
            AddLink(k, c, k + 1, 0, kLinkPlain, side, ratio);
        }
    } else if (start > end) {
        const int64_t last = std::max(end, start - kMaxOverlapNeedles);
        for (int64_t k = start; k > last; --k) {
            AddLoop(k, c, code, ratio);
            AddLink(k, c, k - 1, 0, kLinkPlain, side, ratio);
        }
    }
    // The end loop is where the yarn leaves this course. Its link goes one course on, to where the
    // next course's lap starts, and carries the side code for NodeStrokes.
    AddLoop(end, c, code, ratio);
    AddLink(end, c, bar.Start(n, m_guide), 1, kLinkPlain, side, ratio);
}

void GridBuilder::Float(const BarView &bar, int64_t c)
{
    const int64_t h = m_h;
    // d counts the courses to the next looping one, at most h. Example: if c loops, c + 1 and c +
    // 2 do not, and c + 3 does, then d = 3 and the float targets Start(c + 3). When c is the only
    // looping course, d reaches h and the target is c's own lap one repeat on.
    int64_t d = 1;
    while (d < h && !bar.Loops(c + d))
        ++d;
    const int32_t ratio = bar.Ratio(c);
    const int64_t end = bar.End(c, m_guide);
    AddLoop(end, c, bar.LoopCode(c, c + 1), ratio);
    const uint8_t side = bar.SideCode(c, c + 1);
    // Mark B on the first floated course makes the float stiff.
    const bool stiff = bar.MarkB(c + 1);
    const int64_t target = bar.Start(c + d, m_guide);
    // Bar 0 always floats in one straight link, of the First kinds that Yarnmap draws in list F.
    if (m_barIndex == 0) {
        AddLink(end, c, target, d, stiff ? kLinkStiffFloatFirst : kLinkFloatFirst, side, ratio);
        return;
    }
    bool covered = true;
    // covered stays true only while every floated course carries mark A. With d = 1 there is no
    // course to check, so it stays true.
    for (int64_t k = c + 1; k < c + d && covered; ++k)
        covered = bar.MarkA(k);
    // The last bar and fully covered floats also get one link, drawn in list M. Any other float is
    // broken into laid-in pieces by FloatChain.
    if (m_barIndex == m_barCount - 1 || covered)
        AddLink(end, c, target, d, stiff ? kLinkStiffFloat : kLinkFloat, side, ratio);
    else
        FloatChain(bar, c);
}

void GridBuilder::FloatChain(const BarView &bar, int64_t c)
{
    const int64_t h = m_h;
    int64_t s = c;
    // This walks from c across the floated courses, one piece per pass, until it reaches the next
    // looping course or a full repeat. The first pass starts on c itself even though c loops.
    while ((s == c || !bar.Loops(s)) && s - c < h) {
        int64_t e = s + 1;
        // A piece runs on over non-looping courses marked A and stops at the first looping or
        // unmarked one. e stays below c + h - 1, so no piece passes one repeat. Example: if c
        // loops, c + 1 is unmarked and c + 2 loops, the pieces are c to c + 1 and c + 1 to c + 2.
        while (e < c + h - 1 && !bar.Loops(e) && bar.MarkA(e))
            ++e;
        // A one-course piece is plain. Longer pieces are floats, stiff when the course after s
        // carries mark B.
        const uint8_t type = e == s + 1 ? kLinkPlain : (bar.MarkB(s + 1) ? kLinkStiffFloat : kLinkFloat);
        const ChainLink &before = bar.L(s - 1), &here = bar.L(s), &after = bar.L(e);
        uint8_t startCode = 0, endCode = 0;
        // Codes 3 and 1 tell whether the lap came from a lower or a higher position. With no
        // difference, the last remembered turn decides. A known end turn updates it for later
        // pieces and later guides.
        if (before.to < here.from)
            startCode = 3;
        else if (here.from < before.to)
            startCode = 1;
        else
            startCode = m_floatDirection ? 3 : 1;
        if (here.to < after.from) {
            endCode = 3;
            m_floatDirection = true;
        } else if (after.from < here.to) {
            endCode = 1;
            m_floatDirection = false;
        } else {
            endCode = m_floatDirection ? 3 : 1;
        }
        // An end on a looping course joins that loop instead of turning, so it gets code 0.
        if (bar.Loops(s))
            startCode = 0;
        if (bar.Loops(e))
            endCode = 0;
        // The distance is e - s, and e may pass h, so the record's target row can lie past the
        // wrapped start row.
        AddLaidIn(bar.Start(s, m_guide), s, bar.Start(e, m_guide), e - s, type, startCode, endCode, bar.Ratio(s));
        s = e;
    }
}

void GridBuilder::LayIn(const BarView &bar)
{
    const int32_t h = m_h;
    for (int64_t j = 0; j < h; ++j) {
        // The code is 2 at both ends when the bar never moves. Otherwise each end is compared with
        // the neighbouring course's lap, as in FloatChain.
        uint8_t startCode = 2, endCode = 2;
        if (!m_stationary) {
            const ChainLink &before = bar.L(j - 1), &here = bar.L(j), &after = bar.L(j + 1);
            if (before.to < here.from)
                startCode = 3;
            else if (here.from < before.to)
                startCode = 1;
            else
                startCode = m_layInDirection ? 3 : 1;
            if (here.to < after.from) {
                endCode = 3;
                m_layInDirection = true;
            } else if (after.from < here.to) {
                endCode = 1;
                m_layInDirection = false;
            } else {
                endCode = m_layInDirection ? 3 : 1;
            }
        }
        // Every course gets one laid-in segment from its own lap start to the next course's, one
        // course on. The last reaches course h, the first course of the next repeat.
        AddLaidIn(bar.Start(j, m_guide), j, bar.Start(j + 1, m_guide), 1, kLinkPlain, startCode, endCode,
                  bar.Ratio(j));
    }
}

Octopus &GridBuilder::Activate(int64_t needle, int64_t course, int32_t ratio)
{
    // Needles and courses are wrapped by Tricot::Wrap before indexing. x and y are reset on every
    // activation to the node's unscattered grid position.
    const int64_t column = Tricot::Wrap(needle, m_w);
    const int64_t row = Tricot::Wrap(course, m_h);
    Octopus &node = m_grid->Node(column, row);
    node.active = 1;
    node.x = static_cast<double>(column) * m_grid->XSpacing();
    node.y = static_cast<double>(row) * m_grid->YSpacing();
    // For a flagged bar, each record added here shifts the offset by ratio - 100: ratio 80 gives
    // -20. A Plain needle adds both a loop and a link, so it shifts the offset twice.
    if ((*m_brightness)[static_cast<size_t>(m_barIndex)])
        node.brightnessOffset = SaturateToInt32(int64_t(node.brightnessOffset) + ratio - 100);
    return node;
}

void GridBuilder::AddLoop(int64_t needle, int64_t course, uint8_t code, int32_t ratio)
{
    if (m_census) {
        CountLoop(course);
        return;
    }
    Octopus &node = Activate(needle, course, ratio);
    node.continues = 1;
    node.loops.push_back(LoopRecord {m_barIndex, m_yarn, code, ratio, m_guideMark});
}

void GridBuilder::AddLink(int64_t needle, int64_t course, int64_t targetNeedle, int64_t distance, uint8_t type,
                          uint8_t side, int32_t ratio)
{
    if (m_census) {
        CountSegment(needle, targetNeedle, distance);
        ++m_barCounts.links;
        return;
    }
    Octopus &node = Activate(needle, course, ratio);
    const int64_t column = Tricot::Wrap(needle, m_w);
    const int64_t row = Tricot::Wrap(course, m_h);
    // The target is stored as column + (targetNeedle - needle) and row + distance, so the offset
    // from the node is kept even when it reaches past the grid's edge.
    node.links.push_back(LinkRecord {m_barIndex, m_yarn, SaturateToInt32(column - needle + targetNeedle),
                                     SaturateToInt32(row + distance), type, side, ratio, m_guideMark, 0});
}

void GridBuilder::AddLaidIn(int64_t needle, int64_t course, int64_t targetNeedle, int64_t distance, uint8_t type,
                            uint8_t startCode, uint8_t endCode, int32_t ratio)
{
    if (m_census) {
        CountSegment(needle, targetNeedle, distance);
        ++m_barCounts.laidIn;
        return;
    }
    Octopus &node = Activate(needle, course, ratio);
    const int64_t column = Tricot::Wrap(needle, m_w);
    const int64_t row = Tricot::Wrap(course, m_h);
    node.laidIn.push_back(LaidInRecord {m_barIndex, m_yarn, SaturateToInt32(column - needle + targetNeedle),
                                        SaturateToInt32(row + distance), type, startCode, endCode, ratio,
                                        m_guideMark});
}

} // namespace

BuildCensus CountBuild(const TexLayer &document, int32_t wales, int32_t courses)
{
    BuildCensus census;
    // Non-positive sizes count nothing and return the zeroed census.
    if (wales <= 0 || courses <= 0)
        return census;
    GridBuilder counter(wales, courses, document, &census);
    ProgressFn none;
    ProgressGate gate(none);
    // The builder fills the census through its pointer. The gate has no callback, and whatever Run
    // returns, the census gathered so far is returned.
    counter.Run(gate);
    return census;
}

bool Tricot::Build(const TexLayer &document, const std::array<bool, kMaxBars> &brightnessByRunIn,
                   const ProgressFn &progress)
{
    ProgressGate gate(progress);
    // An invalid grid or a refused first report builds nothing. After Run, the final report of 100
    // decides the result.
    if (!Valid() || !gate.Report(0))
        return false;
    GridBuilder builder(*this, document, brightnessByRunIn);
    if (!builder.Run(gate))
        return false;
    return gate.Report(100);
}

} // namespace wc
