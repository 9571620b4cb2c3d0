#pragma once

#include "shell/valuerange.h"

#include <cstdint>

namespace wc {

// The machine a design can describe: guide bars and courses in the repeat.
inline constexpr int32_t kMaxBars = 7;
inline constexpr int32_t kMaxCourses = 5000;

// The machine basics a design may hold, whether typed into the side panel or read from a file: wales
// per inch, courses per centimetre and working width. Lengths are divided by the first two, and a
// value far outside what a warp-knitting machine has only makes pictures and run-ins that mean nothing.
namespace MachineLimits {
inline constexpr WholeRange bars {1, kMaxBars};
inline constexpr WholeRange courses {1, kMaxCourses};
inline constexpr WholeRange gauge {1, 100};
inline constexpr RealRange coursesPerCm {1, 100};
inline constexpr RealRange width {1, 1000};
} // namespace MachineLimits

// Machine basics as the settings give them (Environment.ini, section Main), used whenever the header
// record of a design is reset. Always inside MachineLimits.
struct MachineDefaults
{
    int32_t bars = 2;
    int32_t courses = 16;
    int32_t gauge = 28;
    int32_t coursesPerCm = 20;
    int32_t width = 105;
};

} // namespace wc
