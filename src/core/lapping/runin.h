#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

class Tex;
struct Yarn;

// Run-in arithmetic of a guide bar: millimetres of yarn per course and per rack of 480 courses.
inline constexpr int32_t kCoursesPerRack = 480;

// Table value used for laid-in courses: close to (2.54 x cpc / gauge)^2, interpolated from a table over
// gauge 6..32 and 3..32 courses per centimetre.
double LaidInFactor(int32_t gauge, double coursesPerCm);

// Millimetres of yarn for course i by the yarn-geometry formula. formulaType 0 uses d1, 1 d2, 2 d3,
// anything else d1. Inputs that give no meaningful length (gauge or courses per cm of 0 or less, d2 with
// filaments of 0 or less, a negative denier, a bar without links) give 0.
double RunInPerCourse(const Tex &bar, int32_t course, int32_t filament, int32_t formulaType, int32_t gauge,
                      double coursesPerCm, double denier);

// Mean of RunInPerCourse over all chain links x 480; 0 when the bar has no links.
double RunInPerRack(const Tex &bar, int32_t filament, int32_t gauge, int32_t formulaType, double coursesPerCm,
                    double denier);

// Mean of the stored runIn over the course states; 0 when there are none.
double MeanStoredRunIn(const Tex &bar);

// Metres of yarn per yard of fabric for one end.
double YarnLengthPerYard(const Tex &bar, int32_t filament, int32_t gauge, int32_t formulaType, double coursesPerCm,
                         double denier);

// Grams per yard for `ends` ends.
double YarnWeightPerYard(const Tex &bar, int32_t filament, int32_t gauge, int32_t ends, int32_t formulaType,
                         double coursesPerCm, double denier);

// Mean denier and filament count over the threaded runs of the bar (per run, not weighted by needles);
// 40 and 20 when no threaded run names an existing yarn.
void MeanYarnOfThreading(const Tex &bar, const std::vector<Yarn> &yarns, double *denier, double *filament);

// Millimetres per course as the whole millimetres per rack of 480 courses, truncated and held within
// the 32-bit range; nothing when the length is not a finite number.
std::optional<int32_t> RunInPerRackInteger(double millimetresPerCourse);

// The proposal of "Set Default With Formula": trunc(RunInPerCourse x 480) for each of `courses` courses
// (0 for a course whose length is not a finite number).
std::vector<int32_t> DefaultRunInByFormula(const Tex &bar, const std::vector<Yarn> &yarns, int32_t courses,
                                           int32_t formulaType, int32_t gauge, double coursesPerCm);

} // namespace wc
