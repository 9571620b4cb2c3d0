/*
 * Reads and checks the repeat form, a text of groups "(codes) * count" joined by "+", and answers
 * course and caret questions about the groups it read. ParseRepeatForm is lenient: it builds
 * ArrayUnitRepeat groups that remember their character span, and it counts replaced counts and
 * notes the first zero count as it goes. CheckRepeatForm walks the same four states strictly and
 * stops at the first fault. ExpandToCompact, TotalCourses and the span lookups all work on the
 * TricotELData the parser returned, so they see only the groups it finished.
 */
#include "lapping/tricoteldata.h"

#include "lapping/notationscan.h"

#include <limits>

namespace wc {

namespace {

// Reading state of the repeat form.
enum class GroupState { Between, Codes, AfterGroup, Count };

// Walks the groups keeping a 64-bit running course total (codes times repeats) and returns the
// first group whose total reaches `course`. With "(10 12) * 4 + (21 23) * 2" the totals are 8 and
// 12, so course 8 gives the first group and course 9 the second. A course of 0 or below gives the
// first group, and a course past 12 gives null.
const IUnitRepeat *GroupOfCourse(const TricotELData &data, int32_t course)
{
    int64_t total = 0;
    for (const auto &group : data.groups) {
        total += int64_t {group->Codes().Count()} * group->RepeatCount();
        if (total >= course)
            return group.get();
    }
    return nullptr;
}

} // namespace

TricotELData ParseRepeatForm(const QString &text)
{
    TricotELData data;
    // A single pass over the characters with four states; characters a state does not expect are
    // skipped rather than reported, and the values of the group being read wait in the locals
    // below until finishGroup turns them into a group.
    GroupState state = GroupState::Between;
    qsizetype startPos = 0;
    qsizetype codesStart = 0;
    qsizetype codesEnd = 0;
    int64_t count = 0;
    qsizetype endPos = -1; // just after the last count digit; -1 while the count has no digit

    // Builds a group only when its count got at least one digit. For "(10 12) * 4" the codes text
    // is "10 12" (indices 1 to 6), the count is 4 and the span is 0..11, 11 being just after the
    // "4"; the constructor replaces counts above 2500, which replacedCounts tallies.
    auto finishGroup = [&] {
        if (endPos < 0)
            return;
        auto group = std::make_unique<ArrayUnitRepeat>(text.mid(codesStart, codesEnd - codesStart),
                                                       static_cast<int32_t>(count), static_cast<int32_t>(startPos),
                                                       static_cast<int32_t>(endPos));
        if (group->CountWasReplaced())
            ++data.replacedCounts;
        // Only the first zero-count group is remembered; the pointer stays valid after the push
        // because moving the unique_ptr does not move the group it owns.
        if (group->RepeatCount() == 0 && !data.zeroCountGroup)
            data.zeroCountGroup = group.get();
        data.groups.push_back(std::move(group));
    };

    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        switch (state) {
        case GroupState::Between:
            if (c == QLatin1Char('(')) {
                startPos = k;
                codesStart = k + 1;
                state = GroupState::Codes;
            }
            break;
        case GroupState::Codes:
            if (c == QLatin1Char(')')) {
                codesEnd = k;
                state = GroupState::AfterGroup;
            } else if (c == QLatin1Char('+')) {
                // A "+" before ")" abandons the half-read group, and the next "(" starts over.
                state = GroupState::Between;
            }
            break;
        case GroupState::AfterGroup:
            // count and endPos are reset only here, so values from a finished or abandoned group
            // never reach the next one.
            if (c == QLatin1Char('*')) {
                count = 0;
                endPos = -1;
                state = GroupState::Count;
            } else if (c == QLatin1Char('+')) {
                state = GroupState::Between;
            }
            break;
        case GroupState::Count:
            // Inside a count, blanks and any other character are skipped, so "1 2" reads as 12.
            if (c == QLatin1Char('+')) {
                finishGroup();
                state = GroupState::Between;
            } else if (IsNotationDigit(c)) {
                // Counts that do not fit saturate; they are replaced like every count above 2500.
                count = std::min<int64_t>(count * 10 + (c.unicode() - u'0'), std::numeric_limits<int32_t>::max());
                endPos = k + 1;
            }
            break;
        }
    }
    // The last group has no "+" after it, so it is finished here; a text that ends in any other
    // state leaves its last group out.
    if (state == GroupState::Count)
        finishGroup();
    return data;
}

namespace {

// Checks the codes between a group's parentheses: blank-separated codes, each two digits or two numbers
// joined by one comma.
NotationFault CheckGroupCodes(const QString &text, qsizetype begin, qsizetype end)
{
    // Checks code by code, skipping blanks; each code runs to the next blank or `end`. "12"
    // passes, "123" and ",5" are BadCode, "1,2,3" is TooManyCommas, and a "-" is NegativePosition
    // at that character.
    qsizetype k = begin;
    while (k < end) {
        if (IsNotationBlank(text[k])) {
            ++k;
            continue;
        }
        const qsizetype start = k;
        qsizetype comma = -1;
        int commas = 0;
        for (; k < end && !IsNotationBlank(text[k]); ++k) {
            const QChar c = text[k];
            if (c == QLatin1Char(',')) {
                ++commas;
                comma = k;
            } else if (c == QLatin1Char('-')) {
                return NotationFault::At(NotationFaultKind::NegativePosition, text, k);
            } else if (!IsNotationDigit(c)) {
                return NotationFault::At(NotationFaultKind::UnexpectedCharacter, text, k, c);
            }
        }
        const QString code = text.mid(start, k - start);
        if (commas > 1)
            return NotationFault::At(NotationFaultKind::TooManyCommas, text, start, code);
        // Without a comma the code must be exactly two characters, all digits by the loop above.
        if (commas == 0) {
            if (code.size() != 2)
                return NotationFault::At(NotationFaultKind::BadCode, text, start, code);
            continue;
        }
        // A comma first or last leaves one side empty; otherwise each side must pass
        // NotationNumber, and a side that fails is reported as PositionTooLarge at its own start.
        if (comma == start || comma == k - 1)
            return NotationFault::At(NotationFaultKind::BadCode, text, start, code);
        if (!NotationNumber(text, start, comma))
            return NotationFault::At(NotationFaultKind::PositionTooLarge, text, start,
                                     text.mid(start, comma - start));
        if (!NotationNumber(text, comma + 1, k))
            return NotationFault::At(NotationFaultKind::PositionTooLarge, text, comma + 1,
                                     text.mid(comma + 1, k - comma - 1));
    }
    return {};
}

// Whether the range holds anything but blanks; "( )" is refused as EmptyGroup.
bool HasCode(const QString &text, qsizetype begin, qsizetype end)
{
    for (qsizetype k = begin; k < end; ++k)
        if (!IsNotationBlank(text[k]))
            return true;
    return false;
}

} // namespace

// Walks the same states as ParseRepeatForm, but only the characters each state allows may appear,
// and the first fault is returned with its position. countStart remembers the first count digit so
// that a zero count is reported there.
NotationFault CheckRepeatForm(const QString &text)
{
    using K = NotationFaultKind;
    GroupState state = GroupState::Between;
    qsizetype groupStart = 0;
    qsizetype countStart = 0;
    bool countHasDigit = false;
    bool countIsZero = true;
    bool anyGroup = false;
    // A count of 0 is a mistake, not a request for the largest count.
    auto zeroCount = [&] { return countHasDigit && countIsZero; };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        switch (state) {
        // "+" and blanks are allowed between groups, so several "+" in a row pass.
        case GroupState::Between:
            if (c == QLatin1Char('(')) {
                groupStart = k;
                state = GroupState::Codes;
            } else if (c != QLatin1Char('+') && !IsNotationBlank(c)) {
                return NotationFault::At(K::UnexpectedCharacter, text, k, c);
            }
            break;
        case GroupState::Codes:
            // The codes are checked only when ")" arrives, so a fault inside them is reported
            // before anything that follows the group.
            if (c == QLatin1Char(')')) {
                if (!HasCode(text, groupStart + 1, k))
                    return NotationFault::At(K::EmptyGroup, text, groupStart);
                if (NotationFault fault = CheckGroupCodes(text, groupStart + 1, k); !fault.Ok())
                    return fault;
                state = GroupState::AfterGroup;
            } else if (c == QLatin1Char('+')) {
                return NotationFault::At(K::UnclosedGroup, text, groupStart);
            } else if (c == QLatin1Char('(')) {
                return NotationFault::At(K::UnexpectedCharacter, text, k, c);
            }
            break;
        case GroupState::AfterGroup:
            if (c == QLatin1Char('*')) {
                countHasDigit = false;
                countIsZero = true;
                state = GroupState::Count;
            } else if (!IsNotationBlank(c)) {
                // Anything but "*" or a blank after ")" is a missing count, "+" included.
                return NotationFault::At(K::MissingRepeatCount, text, k, c);
            }
            break;
        case GroupState::Count:
            if (IsNotationDigit(c)) {
                if (!countHasDigit)
                    countStart = k;
                countHasDigit = true;
                // countIsZero stays true only while every digit is "0", so "00" is a zero count
                // and "10" is not.
                countIsZero = countIsZero && c == QLatin1Char('0');
            } else if (c == QLatin1Char('+')) {
                if (!countHasDigit)
                    return NotationFault::At(K::MissingRepeatCount, text, k, c);
                if (zeroCount())
                    return NotationFault::At(K::ZeroRepeatCount, text, countStart, QStringLiteral("0"));
                // A group counts only once its count is complete; anyGroup tells a text without
                // groups apart from one with groups.
                anyGroup = true;
                state = GroupState::Between;
            } else if (!IsNotationBlank(c)) {
                return NotationFault::At(K::UnexpectedCharacter, text, k, c);
            }
            break;
        }
    }
    // The text may end only between groups or inside a count that has digits; ending in the codes
    // or right after ")" is a fault placed at the end of the text.
    switch (state) {
    case GroupState::Between:
        break;
    case GroupState::Codes:
        return NotationFault::At(K::UnclosedGroup, text, groupStart);
    case GroupState::AfterGroup:
        return NotationFault::At(K::MissingRepeatCount, text, text.size());
    case GroupState::Count:
        if (!countHasDigit)
            return NotationFault::At(K::MissingRepeatCount, text, text.size());
        if (zeroCount())
            return NotationFault::At(K::ZeroRepeatCount, text, countStart, QStringLiteral("0"));
        anyGroup = true;
        break;
    }
    // A blank text, or one holding only "+", finds no group.
    if (!anyGroup)
        return NotationFault::At(K::EmptyText, text, 0);
    return {};
}

QString ExpandToCompact(const TricotELData &data)
{
    QString out;
    // firstGroup keeps a space from leading the text; within a group the space goes before each
    // repeat after the first.
    bool firstGroup = true;
    for (const auto &group : data.groups) {
        if (!firstGroup)
            out += QLatin1Char(' ');
        firstGroup = false;
        const QString text = group->Text();
        for (int32_t r = 0; r < group->RepeatCount(); ++r) {
            if (r > 0)
                out += QLatin1Char(' ');
            out += text;
        }
    }
    return out;
}

int32_t TotalCourses(const TricotELData &data)
{
    // Summed in 64 bits and then limited, because 2500 repeats of long groups can pass the int32
    // range; the groups in the example above give 2 * 4 + 2 * 2 = 12.
    int64_t total = 0;
    for (const auto &group : data.groups)
        total += int64_t {group->Codes().Count()} * group->RepeatCount();
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

std::optional<GroupSpan> GroupAtCaret(const TricotELData &data, int32_t caret)
{
    // Both ends are inclusive, so a caret just after the last count digit still lies in the group.
    // Parsed spans never share a position, because the "+" that ends a count lies at or after its
    // end.
    for (const auto &group : data.groups)
        if (group->StartPos() <= caret && caret <= group->EndPos())
            return GroupSpan {group->StartPos(), group->EndPos()};
    return std::nullopt;
}

std::optional<int32_t> GroupStartOfCourse(const TricotELData &data, int32_t course)
{
    // A null from GroupOfCourse, for a course past the total or for no groups, becomes nothing.
    if (const IUnitRepeat *group = GroupOfCourse(data, course))
        return group->StartPos();
    return std::nullopt;
}

std::optional<int32_t> GroupEndOfCourse(const TricotELData &data, int32_t course)
{
    if (const IUnitRepeat *group = GroupOfCourse(data, course))
        return group->EndPos();
    return std::nullopt;
}

} // namespace wc
