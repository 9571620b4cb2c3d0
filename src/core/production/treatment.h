#pragma once

#include "document/texlayer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;

// One course of treatment marks: true where the treatment acts on that bar.
using TreatmentMarks = std::array<bool, kMaxBars>;

enum class TreatmentMethod : int32_t { None = 0, Shearing = 1, Raising = 2 };

// The finishing of a design: the method and, per course and bar, where it acts.
struct TTreatment
{
    static constexpr int32_t SectionVersion = 4;

    int32_t method = 0;
    std::vector<TreatmentMarks> courseMarks;

    void Reset() { *this = TTreatment {}; }
    // Cuts the list at the end or extends it with all-false records.
    void FitTo(int32_t courses);

    // The treatment section; fileVersion is the version of the whole design file.
    bool Write(BinaryWriter &out) const;
    bool Read(BinaryReader &in, int32_t fileVersion);

    friend bool operator==(const TTreatment &, const TTreatment &) = default;
};

} // namespace wc
