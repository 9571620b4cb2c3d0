#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace wc {

// Small character tests and number readers shared by the lapping notations. Only ASCII digits count
// as digits: other scripts' digits are not positions.
inline bool IsNotationDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Blanks between the parts of a text: space, tab, carriage return and line feed.
inline bool IsNotationBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The value of the digits text[begin, end) (an empty range reads as 0), or nothing when it does not
// fit a 32-bit position. With `negative` the value is negated.
std::optional<int32_t> NotationNumber(const QString &text, qsizetype begin, qsizetype end, bool negative = false);

// The same for digits that may not fit: the value saturates at INT32_MAX.
int32_t SaturatedNotationNumber(const QString &text, qsizetype begin, qsizetype end);

} // namespace wc
