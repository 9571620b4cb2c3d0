#pragma once

#include <QString>

#include <cstdint>

namespace wc {

// Why a lapping text could not be read.
enum class NotationFaultKind {
    None,
    EmptyText, // the text holds no course at all
    EmptyCourse, // a blank line, or nothing between two "/" separators
    ExpectedPosition, // a position (a whole number) is missing here
    UnexpectedCharacter, // a character that has no place in this form
    NegativePosition, // a minus sign in a form that cannot hold negative positions
    PositionTooLarge, // the digits do not fit a 32-bit position
    TooManyCommas, // a compact code holds more than one comma
    BadCode, // a group code that is neither two digits nor two numbers with a comma
    EmptyGroup, // a repeat group with no code between its parentheses
    UnclosedGroup, // a repeat group whose ")" is missing
    MissingRepeatCount, // a repeat group without "*" and a count
    ZeroRepeatCount, // a repeat group whose count is 0: a group is laid at least once
    TooManyCourses, // more courses than a design can hold
};

// Where and why reading a lapping text failed. `index` is the 0-based character index in the whole
// text; `line` and `column` count from 1 (lines are separated by line feeds).
struct NotationFault
{
    NotationFaultKind kind = NotationFaultKind::None;
    int32_t index = -1;
    int32_t line = 0;
    int32_t column = 0;
    QString detail; // the offending character or code, when there is one

    bool Ok() const { return kind == NotationFaultKind::None; }

    // The reason alone, e.g. "unexpected character 'x'".
    QString Reason() const;
    // One line naming the place and the reason, e.g. "line 2, column 3: unexpected character 'x'".
    QString Message() const;

    // A fault at character `index` of `text`, with line and column worked out from the text.
    static NotationFault At(NotationFaultKind kind, const QString &text, qsizetype index,
                            const QString &detail = QString());

    friend bool operator==(const NotationFault &, const NotationFault &) = default;
};

} // namespace wc
