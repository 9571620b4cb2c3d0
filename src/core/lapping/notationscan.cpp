/*
 * Reads runs of ASCII digits as 32-bit positions, refusing or saturating values that do not fit.
 */
#include "lapping/notationscan.h"

#include <limits>

namespace wc {

std::optional<int32_t> NotationNumber(const QString &text, qsizetype begin, qsizetype end, bool negative)
{
    // The negative limit is one larger, so "2147483648" reads as INT32_MIN with negative set and
    // as nothing without it. The loop returns at the first overflow, so int64 never overflows.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (qsizetype k = begin; k < end; ++k) {
        value = value * 10 + (text[k].unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t SaturatedNotationNumber(const QString &text, qsizetype begin, qsizetype end)
{
    return NotationNumber(text, begin, end).value_or(std::numeric_limits<int32_t>::max());
}

} // namespace wc
