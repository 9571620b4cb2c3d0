/*
 * Applies the edits of the course grid to a bar. ValueOf turns a typed text into a number or a
 * mark, and SetRange writes it. SetRange clamps the course range to the list it touches: run-in
 * and ratio go to courseStates, marks to courseMarkA or courseMarkB, each bounded by its own
 * length. The mark clicks, the formula proposal and the Default copy work on those same lists
 * directly. The means and the length check feed the grid's hints and columns.
 */
#include "lapping/courseedit.h"

#include "lapping/runin.h"
#include "lapping/threadingedit.h"
#include "shell/displaytext.h"

#include <algorithm>
#include <limits>

namespace wc {

namespace {

std::vector<bool> &Marks(Tex &bar, bool markB)
{
    return markB ? bar.courseMarkB : bar.courseMarkA;
}

// A typed whole number, digits only; one too large for 32 bits counts as the largest.
bool BoundedWhole(const QString &text, int *out)
{
    if (!IsWholeNumberText(text))
        return false;
    // Text that passes the whole-number check but cannot be parsed is taken as too large, so an
    // end like "99999999999" simply reaches the last course.
    if (!ParseWholeNumber(text, out))
        *out = std::numeric_limits<int>::max();
    return true;
}

void SetRange(Tex &bar, int64_t first, int64_t last, CourseTarget target, int32_t number, bool mark)
{
    // The bounds are 64-bit so that size - 1 of an empty list is -1 and the loop does nothing.
    first = std::max<int64_t>(first, 0);
    if (target == CourseTarget::RunIn || target == CourseTarget::Ratio) {
        last = std::min<int64_t>(last, static_cast<int64_t>(bar.courseStates.size()) - 1);
        for (int64_t i = first; i <= last; ++i) {
            CourseState2 &state = bar.courseStates[static_cast<size_t>(i)];
            (target == CourseTarget::RunIn ? state.runIn : state.runInRatio) = std::max(number, 0);
        }
        return;
    }
    std::vector<bool> &marks = Marks(bar, target == CourseTarget::MarkB);
    // The mark list has its own length, which need not match courseStates.
    last = std::min<int64_t>(last, static_cast<int64_t>(marks.size()) - 1);
    for (int64_t i = first; i <= last; ++i)
        marks[static_cast<size_t>(i)] = mark;
}

// The value of a typed text for a target: a whole number for run-in and ratio, a mark otherwise.
bool ValueOf(CourseTarget target, const QString &text, int32_t *number, bool *mark)
{
    if (target == CourseTarget::MarkA || target == CourseTarget::MarkB) {
        *mark = IsMarkSetText(text);
        return true;
    }
    int value = 0;
    // A number too large to parse is rejected here, unlike the range bounds in BoundedWhole.
    if (!IsWholeNumberText(text) || !ParseWholeNumber(text, &value))
        return false;
    *number = value;
    return true;
}

// The field is chosen by a member pointer, so one loop serves both run-in and its proposal.
int64_t Mean(const Tex &bar, int32_t CourseState2::*field)
{
    if (bar.courseStates.empty())
        return 0;
    // Summed in 64 bits and divided with truncation: run-ins 3 and 4 give 3. The empty check
    // avoids a division by zero.
    int64_t sum = 0;
    for (const CourseState2 &state : bar.courseStates)
        sum += state.*field;
    return sum / static_cast<int64_t>(bar.courseStates.size());
}

} // namespace

std::optional<CourseTarget> CourseTargetOfColumn(int column)
{
    switch (column) {
    case 1:
        return CourseTarget::RunIn;
    case 3:
        return CourseTarget::Ratio;
    case 4:
        return CourseTarget::MarkA;
    case 5:
        return CourseTarget::MarkB;
    // Columns 0 and 2 and all others give nothing, so clicks there edit no value.
    default:
        return std::nullopt;
    }
}

bool SetCourseValues(Tex &bar, int32_t first, int32_t last, CourseTarget target, const QString &text)
{
    int32_t number = 0;
    bool mark = false;
    // The value is checked before anything is written, so a bad text leaves the bar unchanged.
    if (!ValueOf(target, text, &number, &mark))
        return false;
    SetRange(bar, first, last, target, number, mark);
    return true;
}

bool SetCourseRange(Tex &bar, int32_t courses, const QString &start, const QString &end, CourseTarget target,
                    const QString &value)
{
    int from = 0, to = 0;
    if (start.isEmpty() || end.isEmpty() || value.isEmpty() || !BoundedWhole(start, &from)
        || !BoundedWhole(end, &to))
        return false;
    int32_t number = 0;
    bool mark = false;
    if (!ValueOf(target, value, &number, &mark))
        return false;
    courses = std::max(courses, 0);
    // With 10 courses, start "0" and end "99" become 1 and 10, so indexes 0..9. With 0 courses the
    // start is 1 and the end 0, which sets nothing. A start after the end still returns true.
    from = std::max(std::min(from, courses), 1);
    to = std::min(to, courses);
    SetRange(bar, int64_t(from) - 1, int64_t(to) - 1, target, number, mark);
    return true;
}

void ToggleCourseMark(Tex &bar, int32_t course, bool markB)
{
    std::vector<bool> &marks = Marks(bar, markB);
    // A course outside the list is ignored; the comparison is done in 64 bits against the size.
    if (course >= 0 && course < static_cast<int64_t>(marks.size()))
        marks[static_cast<size_t>(course)] = !marks[static_cast<size_t>(course)];
}

void HeaderMarkClick(Tex &bar, bool markB)
{
    std::vector<bool> &marks = Marks(bar, markB);
    // Any set mark means the click is a clear-all.
    if (std::find(marks.begin(), marks.end(), true) != marks.end()) {
        std::fill(marks.begin(), marks.end(), false);
        return;
    }
    // Only courses that have both a mark slot and a chain link are considered; every mark was
    // false here, so only laid-in courses change.
    for (size_t i = 0; i < marks.size() && i < bar.chain.size(); ++i)
        marks[i] = bar.chain[i].from == bar.chain[i].to;
}

void SetDefaultWithFormula(Tex &bar, const std::vector<Yarn> &yarns, int32_t courses, int32_t formulaType,
                           int32_t gauge, double coursesPerCm)
{
    const std::vector<int32_t> proposal
        = DefaultRunInByFormula(bar, yarns, courses, formulaType, gauge, coursesPerCm);
    // Proposals beyond the existing course states are dropped.
    for (size_t i = 0; i < proposal.size() && i < bar.courseStates.size(); ++i)
        bar.courseStates[i].defaultRunIn = proposal[i];
}

void CopyDefaultRunIn(Tex &bar)
{
    for (CourseState2 &state : bar.courseStates)
        state.runIn = state.defaultRunIn;
}

int64_t MeanRunIn(const Tex &bar)
{
    return Mean(bar, &CourseState2::runIn);
}

int64_t MeanDefaultRunIn(const Tex &bar)
{
    return Mean(bar, &CourseState2::defaultRunIn);
}

bool CourseStatesMatchLinks(const Tex &bar)
{
    return bar.courseStates.size() == bar.chain.size();
}

} // namespace wc
