#pragma once

#include <cstdint>

namespace wc {

// The machine a design can describe: guide bars and courses in the repeat.
inline constexpr int32_t kMaxBars = 7;
inline constexpr int32_t kMaxCourses = 5000;

// Machine basics as the settings give them (Environment.ini, section Main), used whenever the header
// record of a design is reset.
struct MachineDefaults
{
    int32_t bars = 2;
    int32_t courses = 16;
    int32_t gauge = 28;
    int32_t coursesPerCm = 20;
    int32_t width = 105;
};

} // namespace wc
