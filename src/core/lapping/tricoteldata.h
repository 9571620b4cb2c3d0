#pragma once

#include "lapping/notationfault.h"
#include "lapping/unitrepeat.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace wc {

// A repeat-form text read into its groups, such as "(10 12) * 4 + (21 23) * 2".
struct TricotELData
{
    std::vector<std::unique_ptr<IUnitRepeat>> groups; // in text order
    // Groups whose repeat count lay above 2500 and became 2500; the editor shows kRepeatCountNotice
    // once for each.
    int32_t replacedCounts = 0;
    // The first group whose repeat count is 0 (it lays no course; CheckRepeatForm refuses the text), or
    // null.
    const IUnitRepeat *zeroCountGroup = nullptr;
};

// The character range of a group in its text: the index of "(" and the index just after the last digit
// of its repeat count.
struct GroupSpan
{
    int32_t startPos = 0;
    int32_t endPos = 0;

    friend bool operator==(const GroupSpan &, const GroupSpan &) = default;
};

// Reads a repeat-form text while it is typed: unreadable parts are skipped, so an unfinished text gives
// the groups finished so far. A group is "(" codes ")" "*" count; groups are joined by "+". A group
// without "*" and a count, or one broken by a "+" before its count, contributes nothing.
TricotELData ParseRepeatForm(const QString &text);

// Checks a repeat-form text strictly before it is applied: reports the first place where the text is
// not a sequence of complete groups (a stray character, a bad code, an unclosed group, a missing count,
// no group at all, a count of 0). Counts above 2500 are not faults: ParseRepeatForm replaces them.
NotationFault CheckRepeatForm(const QString &text);

// The groups expanded into compact form: each group's Text() repeated RepeatCount() times, everything
// separated by one space. "(10 12) * 2 + (21) * 1" gives "10 12 10 12 21".
QString ExpandToCompact(const TricotELData &data);

// Sum over the groups of code count times repeat count (limited to the largest int32).
int32_t TotalCourses(const TricotELData &data);

// The first group with startPos <= caret <= endPos.
std::optional<GroupSpan> GroupAtCaret(const TricotELData &data, int32_t caret);
// The first group at which the running total of courses reaches or passes `course`; nothing when the
// course lies beyond the total.
std::optional<int32_t> GroupStartOfCourse(const TricotELData &data, int32_t course);
std::optional<int32_t> GroupEndOfCourse(const TricotELData &data, int32_t course);

} // namespace wc
