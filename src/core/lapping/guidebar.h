#pragma once

#include "document/texlayer.h"

#include <array>
#include <cstdint>
#include <string>

namespace wc {

class BinaryReader;
class BinaryWriter;

// Per-design settings of the guide-bar window: run-in formula and simulation options per bar slot
// (slot i is bar i, "Layer i+1").
struct GuideBarData
{
    static constexpr int32_t SectionVersion = 8;

    double reservedReal = 40.0;
    int32_t reservedCount = 20;
    std::array<int32_t, kMaxBars> formulaType {2, 2, 2, 2, 2, 2, 2}; // 0 = d1, 1 = d2, 2 = d3
    std::array<bool, kMaxBars> noTension {};
    std::array<bool, kMaxBars> brightnessByRunIn {};
    std::array<std::string, kMaxBars> inOutDescription;

    void Reset() { *this = GuideBarData {}; }

    // The GuideBar section of the design file.
    bool Write(BinaryWriter &out) const;
    bool Read(BinaryReader &in);

    friend bool operator==(const GuideBarData &, const GuideBarData &) = default;
};

} // namespace wc
