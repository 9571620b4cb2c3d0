#include "lapping/unitrepeat.h"

namespace wc {

ArrayUnitRepeat::ArrayUnitRepeat(const QString &codesText, int32_t repeatCount, int32_t startPos, int32_t endPos)
    : codes_(CodeArray::Parse(codesText)), startPos_(startPos), endPos_(endPos)
{
    // A count of 0 is a typing mistake, not a wish for the largest count: the group lays no course, and
    // CheckRepeatForm refuses the text with a fault that names it.
    if (repeatCount == 0) {
        repeatCount_ = 0;
        return;
    }
    countWasReplaced_ = !SetRepeatCount(repeatCount);
}

bool ArrayUnitRepeat::SetRepeatCount(int32_t n)
{
    if (n >= kMinRepeatCount && n <= kMaxRepeatCount) {
        repeatCount_ = n;
        return true;
    }
    repeatCount_ = kMaxRepeatCount;
    return false;
}

} // namespace wc
