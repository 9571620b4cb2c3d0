#pragma once

#include <cstdint>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;
struct Yarn;

// The lapping of one bar in one course.
struct ChainLink
{
    int32_t from = 0; // position where the overlap starts ("1" in "1-0")
    int32_t to = 0; // position where the overlap ends ("0" in "1-0")
    int32_t exit = 0; // where the yarn leaves the loop towards the next course

    friend bool operator==(const ChainLink &, const ChainLink &) = default;
};

// One run of the threading.
struct WaleState
{
    int32_t yarnIndex = 0;
    int32_t needleCount = 1;
    bool threaded = true; // "In"
    bool mark = false; // "O"/"X" in the threading grid

    friend bool operator==(const WaleState &, const WaleState &) = default;
};

// Run-in state of one course.
struct CourseState2
{
    int32_t runIn = 1700; // millimetres per rack of 480 courses
    int32_t defaultRunIn = 0;
    int32_t runInRatio = 100; // percent; 100 is neutral

    friend bool operator==(const CourseState2 &, const CourseState2 &) = default;
};

// One needle of the expanded threading.
struct ThreadSlot
{
    int32_t yarnIndex = 0;
    bool threaded = true;
    bool mark = false;

    friend bool operator==(const ThreadSlot &, const ThreadSlot &) = default;
};

// Threading entry of design files older than version 100; converted into yarns and runs when such a
// file is opened.
struct OldWaleState2
{
    int32_t needleCount = 1;
    int32_t color = 0xFFFFFF;
    double denier = 40.0;
    int32_t reserved = 0;
    int32_t filament = 20;
    bool threaded = true;
    int32_t kindWord = 0;
    bool mark = false;

    friend bool operator==(const OldWaleState2 &, const OldWaleState2 &) = default;
};

// One guide bar: its lapping course by course, its threading, its per-course run-in and marks.
class Tex
{
public:
    static constexpr int32_t RecordVersion = 4;

    Tex();

    // Brings the four per-course lists to `courses` entries. New chain links alternate 2-3 (even
    // course) and 1-0 (odd course); existing entries are never changed.
    void Resize(int32_t courses);
    void RecomputeExits();
    void ExpandThreading();

    // The yarn of a needle, or nullptr for an empty guide (or an empty threading). With firstOnly,
    // needle 0 gives the yarn of slot 0 and every other needle none.
    const Yarn *ThreadAt(int32_t needle, bool firstOnly, const std::vector<Yarn> &yarns) const;
    // The threading slot of a needle (wrapped), or nullptr for an empty thread map.
    const ThreadSlot *SlotAt(int32_t needle) const;
    // The slot's mark for a threaded needle; true for an empty guide and for an empty map.
    bool MarkAt(int32_t needle) const;

    // Sum of needleCount over the threading (negative counts count as 0).
    int32_t ThreadingLength() const;

    // The bar record of the design file.
    bool Write(BinaryWriter &out) const;
    bool Read(BinaryReader &in, int32_t fileVersion);

    bool firstSegment = false; // scratch state of the chart drawing
    int32_t courseCount = 0;
    int32_t reserved = 0;
    std::vector<ChainLink> chain;
    std::vector<WaleState> threading;
    std::vector<CourseState2> courseStates;
    std::vector<bool> courseMarkA;
    std::vector<bool> courseMarkB;
    std::vector<ThreadSlot> threadMap;
    bool visibleInChart = true;
    bool repeatInChart = false;
    int32_t shift = 0;

    // Threading entries as read from a file older than version 100 (empty otherwise).
    std::vector<OldWaleState2> oldThreading;

    int32_t ThreadMapLength() const { return static_cast<int32_t>(threadMap.size()); }

    // Equality of everything stored in a design file and the chart display flags.
    bool SameContent(const Tex &other) const;
};

} // namespace wc
