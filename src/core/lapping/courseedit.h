#pragma once

#include "document/texlayer.h"
#include "lapping/guidebar.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace wc {

// Edits of a bar's per-course data as the course grid of the guide-bar window makes them. Courses are
// addressed by index (course 0 is the first grid row under the header); only existing entries of each
// per-course list change.

// What a course value is typed into: the targets of the range input, in the order of its selector.
enum class CourseTarget { RunIn = 0, Ratio = 1, MarkA = 2, MarkB = 3 };

// The target of a course-grid column: 1 run-in, 3 ratio, 4 mark A, 5 mark B; nothing for the others.
std::optional<CourseTarget> CourseTargetOfColumn(int column);

// Sets the target of courses first..last from a typed text: run-in and ratio take a whole number (digits
// only; negatives become 0), the marks are set by "0", "O" or "o" and cleared by anything else. False
// when the text is not a valid number for a numeric target (nothing changes then).
bool SetCourseValues(Tex &bar, int32_t first, int32_t last, CourseTarget target, const QString &text);

// The range input: start and end are 1-based course numbers as typed. Both must be whole numbers; above
// `courses` they become `courses`, a start below 1 is 1; a start after the end changes nothing. False
// when nothing was set because a text was empty or invalid.
bool SetCourseRange(Tex &bar, int32_t courses, const QString &start, const QString &end, CourseTarget target,
                    const QString &value);

// A click on a course row in a mark column toggles that course's mark.
void ToggleCourseMark(Tex &bar, int32_t course, bool markB);

// A click on the header of a mark column: when any course has the mark, all marks are cleared;
// otherwise every laid-in course (from == to) gets it.
void HeaderMarkClick(Tex &bar, bool markB);

// "Set Default With Formula": the proposal of the formula for the first `courses` courses, stored as
// defaultRunIn of the existing course states.
void SetDefaultWithFormula(Tex &bar, const std::vector<Yarn> &yarns, int32_t courses, int32_t formulaType,
                           int32_t gauge, double coursesPerCm);

// "Default": every course's runIn becomes its proposal (defaultRunIn).
void CopyDefaultRunIn(Tex &bar);

// Integer means shown as the hints of the run-in and proposal columns (sum div count; 0 when empty).
int64_t MeanRunIn(const Tex &bar);
int64_t MeanDefaultRunIn(const Tex &bar);

// Whether the proposal and ratio columns can show values: the bar has as many course states as links.
bool CourseStatesMatchLinks(const Tex &bar);

} // namespace wc
