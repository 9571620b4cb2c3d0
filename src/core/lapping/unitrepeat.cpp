#include "lapping/unitrepeat.h"

namespace wc {

ArrayUnitRepeat::ArrayUnitRepeat(const QString &codesText, int32_t repeatCount, int32_t startPos, int32_t endPos)
    : codes_(CodeArray::Parse(codesText)), startPos_(startPos), endPos_(endPos)
{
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
