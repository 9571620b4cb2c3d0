/*
 * Converts between a scroll position of 0 .. 100 and the picture's edge offset; both conversions
 * take the overflow from ViewerOverflow.
 */
#include "imaging/viewerscroll.h"

#include <algorithm>

namespace wc {

int64_t ViewerOverflow(int64_t pictureExtent, int64_t clientExtent)
{
    return pictureExtent - clientExtent + kViewerScrollBar;
}

int64_t ViewerEdge(int32_t position, int64_t overflow)
{
    if (overflow <= 0)
        return 0;
    return -(int64_t(std::clamp(position, 0, kViewerMaxPosition)) * overflow / kViewerMaxPosition);
}

std::optional<int32_t> ViewerDragPosition(int64_t startOffset, int64_t startPointer, int64_t pointer,
                                          int64_t overflow)
{
    if (overflow <= 0)
        return std::nullopt;
    // Picture 1000, client 616: overflow 400; a drag from offset 200 with the pointer moved 100
    // left gives 300 × 100 ÷ 400 = 75.
    const int64_t position = (startOffset + startPointer - pointer) * kViewerMaxPosition / overflow;
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, kViewerMaxPosition));
}

} // namespace wc
