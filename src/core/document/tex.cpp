/*
 * Models one guide bar: its lapping as a list of chain links per course, run-in states and two
 * mark lists per course, and its threading as runs of needles. ExpandThreading turns the runs into
 * threadMap, one slot per needle. SlotAt, ThreadAt and MarkAt read only threadMap, so
 * ExpandThreading has to run again after the runs change. Read does not rebuild or clear threadMap
 * either. Read and Write handle the bar record of the design file. Files before version 100 put
 * their threading into oldThreading instead of the runs, and course states and marks depend on the
 * record version.
 */
#include "document/tex.h"

#include "document/texlayer.h"
#include "shell/binaryio.h"

#include <algorithm>

namespace wc {

Tex::Tex()
{
    // Starts with one run, so a new bar has a threading of one threaded needle of yarn 0.
    threading.push_back(WaleState {});
}

void Tex::Resize(int32_t courses)
{
    // A negative course count is treated as 0, which empties all four lists.
    courses = std::max(courses, 0);
    courseCount = courses;
    const auto n = static_cast<size_t>(courses);
    if (chain.size() > n)
        chain.resize(n);
    chain.reserve(n);
    while (chain.size() < n) {
        // Parity comes from the index of the new link, so growing from 3 to 5 links appends 1-0
        // (exit 1) at index 3 and 2-3 (exit 2) at index 4.
        const bool even = chain.size() % 2 == 0;
        chain.push_back(even ? ChainLink {2, 3, 2} : ChainLink {1, 0, 1});
    }
    courseStates.resize(n, CourseState2 {});
    courseMarkA.resize(n, false);
    courseMarkB.resize(n, false);
}

// Each exit depends on the next link's start. The last link wraps around to the first. An empty
// chain does nothing, so the modulo never divides by zero.
void Tex::RecomputeExits()
{
    const size_t n = chain.size();
    for (size_t i = 0; i < n; ++i) {
        ChainLink &link = chain[i];
        const int32_t nextFrom = chain[(i + 1) % n].from;
        // Example: for 1→3, a next start of 2 gives exit 2 and a next start of 4 gives exit 3. For
        // 3→1, a next start of 2 gives exit 2 and 0 gives exit 1. When from equals to, the exit is
        // from.
        if (link.to > link.from)
            link.exit = nextFrom < link.to ? link.to - 1 : link.to;
        else if (link.to < link.from)
            link.exit = nextFrom > link.to ? link.to + 1 : link.to;
        else
            link.exit = link.from;
    }
}

int32_t Tex::ThreadingLength() const
{
    int64_t sum = 0;
    for (const WaleState &run : threading)
        sum += std::max(run.needleCount, 0);
    // The sum is kept in 64 bits and capped at INT32_MAX, so huge run counts cannot overflow.
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Each run adds needleCount copies of its slot. Runs of 0 or negative needles add nothing.
// Example: runs (yarn 0, 2 needles) and (yarn 1, 1 needle) give the slots 0, 0, 1.
void Tex::ExpandThreading()
{
    threadMap.clear();
    threadMap.reserve(static_cast<size_t>(ThreadingLength()));
    for (const WaleState &run : threading) {
        const ThreadSlot slot {run.yarnIndex, run.threaded, run.mark};
        for (int32_t k = 0; k < run.needleCount; ++k)
            threadMap.push_back(slot);
    }
}

const ThreadSlot *Tex::SlotAt(int32_t needle) const
{
    const int64_t length = static_cast<int64_t>(threadMap.size());
    if (length == 0)
        return nullptr;
    // The needle wraps around the threading repeat. C++ % keeps the sign, so negative needles are
    // corrected: needle -1 with length 3 gives -1, which becomes slot 2.
    int64_t k = needle % length;
    if (k < 0)
        k += length;
    return &threadMap[static_cast<size_t>(k)];
}

const Yarn *Tex::ThreadAt(int32_t needle, bool firstOnly, const std::vector<Yarn> &yarns) const
{
    const ThreadSlot *slot = nullptr;
    if (firstOnly) {
        if (needle != 0 || threadMap.empty())
            return nullptr;
        slot = &threadMap.front();
    } else {
        slot = SlotAt(needle);
    }
    if (!slot || !slot->threaded)
        return nullptr;
    // A slot whose yarn index lies outside the yarn list gives no yarn instead of indexing past
    // it.
    if (slot->yarnIndex < 0 || slot->yarnIndex >= static_cast<int32_t>(yarns.size()))
        return nullptr;
    return &yarns[static_cast<size_t>(slot->yarnIndex)];
}

bool Tex::MarkAt(int32_t needle) const
{
    const ThreadSlot *slot = SlotAt(needle);
    // An unthreaded needle and an empty map both count as marked.
    if (!slot || !slot->threaded)
        return true;
    return slot->mark;
}

bool Tex::SameContent(const Tex &o) const
{
    // threadMap and firstSegment are left out: threadMap is derived from threading, and
    // firstSegment is drawing scratch.
    return courseCount == o.courseCount && reserved == o.reserved && chain == o.chain && threading == o.threading
        && courseStates == o.courseStates && courseMarkA == o.courseMarkA && courseMarkB == o.courseMarkB
        && visibleInChart == o.visibleInChart && repeatInChart == o.repeatInChart && shift == o.shift
        && oldThreading == o.oldThreading;
}

// Each run entry is preceded by entry version 1 and each course state by entry version 3. Read
// uses these to choose the fields that follow.
bool Tex::Write(BinaryWriter &out) const
{
    out.I32(RecordVersion);
    out.I32(reserved);
    out.I32(courseCount);
    out.I32(shift);
    out.Flag(visibleInChart);
    out.I32(static_cast<int32_t>(chain.size()));
    for (const ChainLink &link : chain) {
        out.I32(link.from);
        out.I32(link.to);
        out.I32(link.exit);
    }
    out.I32(static_cast<int32_t>(threading.size()));
    for (const WaleState &run : threading) {
        out.I32(1);
        out.I32(run.yarnIndex);
        out.I32(run.needleCount);
        out.Flag(run.threaded);
        out.Flag(run.mark);
    }
    out.I32(static_cast<int32_t>(courseStates.size()));
    for (const CourseState2 &state : courseStates) {
        out.I32(3);
        out.I32(state.runIn);
        out.I32(state.defaultRunIn);
        out.I32(state.runInRatio);
    }
    out.I32(static_cast<int32_t>(courseMarkA.size()));
    for (bool mark : courseMarkA)
        out.Flag(mark);
    out.I32(static_cast<int32_t>(courseMarkB.size()));
    for (bool mark : courseMarkB)
        out.Flag(mark);
    return out.Ok();
}

namespace {

bool ReadMarks(BinaryReader &in, std::vector<bool> &marks)
{
    const int32_t count = in.I32();
    // Each mark needs at least one byte, so a count the remaining data cannot hold is refused
    // before reserving memory.
    if (!in.CheckCount(count, 1))
        return false;
    marks.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && in.Ok(); ++i)
        marks.push_back(in.Flag());
    return in.Ok();
}

// Both layouts start with 25 bytes. Version 1 then has 3 padding bytes and the kind word, 32 bytes
// in all, and no mark. Later versions have the kind word and a mark, 30 bytes in all. These sizes
// match the minimums Read checks per entry.
bool ReadOldWaleState(BinaryReader &in, int32_t fileVersion, OldWaleState2 &w)
{
    w.needleCount = in.I32();
    w.color = in.I32();
    w.denier = in.F64();
    w.reserved = in.I32();
    w.filament = in.I32();
    w.threaded = in.Flag();
    if (fileVersion == 1) {
        in.Skip(3);
        w.kindWord = in.I32();
    } else {
        w.kindWord = in.I32();
        w.mark = in.Flag();
    }
    return in.Ok();
}

} // namespace

bool Tex::Read(BinaryReader &in, int32_t fileVersion)
{
    chain.clear();
    threading.clear();
    courseStates.clear();
    courseMarkA.clear();
    courseMarkB.clear();
    oldThreading.clear();
    // Files of version 0 or below have no bar record. The lists stay empty, and the scalar fields
    // keep their values.
    if (fileVersion <= 0)
        return true;

    // Only files of version 100 and above carry a bar record version. Older files read as record
    // version 0, so each course state is a single run-in value and no marks follow.
    const bool current = fileVersion > 99;
    const int32_t recordVersion = current ? in.I32() : 0;
    reserved = in.I32();
    courseCount = in.I32();
    shift = in.I32();
    visibleInChart = in.Flag();

    const int32_t links = in.I32();
    // Each link is three int32 values, that is 12 bytes.
    if (!in.CheckCount(links, 12))
        return false;
    chain.reserve(static_cast<size_t>(links));
    for (int32_t i = 0; i < links; ++i) {
        ChainLink link;
        link.from = in.I32();
        link.to = in.I32();
        link.exit = in.I32();
        chain.push_back(link);
    }

    const int32_t runs = in.I32();
    // Every run entry needs at least its int32 entry version (current) or the old 30 bytes.
    if (!in.CheckCount(runs, current ? 4 : (fileVersion == 1 ? 32 : 30)))
        return false;
    for (int32_t i = 0; i < runs && in.Ok(); ++i) {
        if (current) {
            WaleState run;
            // An entry version of 0 or below still adds a run, with default values.
            if (in.I32() > 0) {
                run.yarnIndex = in.I32();
                run.needleCount = in.I32();
                run.threaded = in.Flag();
                run.mark = in.Flag();
            }
            if (in.Ok())
                threading.push_back(run);
        } else {
            OldWaleState2 old;
            if (ReadOldWaleState(in, fileVersion, old))
                oldThreading.push_back(old);
        }
    }
    if (!in.Ok())
        return false;

    const int32_t states = in.I32();
    if (!in.CheckCount(states, 4))
        return false;
    for (int32_t i = 0; i < states && in.Ok(); ++i) {
        CourseState2 state;
        if (recordVersion < 4) {
            state.runIn = in.I32();
        } else {
            const int32_t entryVersion = in.I32();
            if (entryVersion > 0) {
                state.runIn = in.I32();
                state.defaultRunIn = in.I32();
                // Entry version 1 has a default run-in value in the file, but it is ignored and
                // set to 0. Entries before version 3 store no ratio and get the neutral 100.
                if (entryVersion == 1)
                    state.defaultRunIn = 0;
                if (entryVersion < 3)
                    state.runInRatio = 100;
                else
                    state.runInRatio = in.I32();
            }
        }
        if (in.Ok())
            courseStates.push_back(state);
    }
    if (!in.Ok())
        return false;

    // Mark list A exists from record version 2 and list B from version 3.
    if (current && recordVersion > 1 && !ReadMarks(in, courseMarkA))
        return false;
    if (current && recordVersion > 2 && !ReadMarks(in, courseMarkB))
        return false;
    return in.Ok();
}

} // namespace wc
