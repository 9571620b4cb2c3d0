#pragma once

#include <cstdint>
#include <optional>

namespace wc {

// Scrolling of the image viewer: its scroll bars run from 0 to 100, the percentage of the overflow
// (how far the picture exceeds the area that shows it) that is scrolled away.

inline constexpr int32_t kViewerScrollBar = 16; // room of a scroll bar in the client area
inline constexpr int32_t kViewerMaxPosition = 100;

// What the picture exceeds its area by along one axis: picture - (client - 16). Positive when the
// picture overflows (the scroll bar is enabled then); 0 or less when it fits.
int64_t ViewerOverflow(int64_t pictureExtent, int64_t clientExtent);

// The picture's left (top) edge for a scroll position: -(position x overflow / 100), 0 when the
// picture does not overflow.
int64_t ViewerEdge(int32_t position, int64_t overflow);

// The scroll position after a drag along one axis that started at pointer `startPointer` with the
// picture scrolled by `startOffset` pixels and ended at `pointer`: (startOffset + startPointer -
// pointer) x 100 / overflow, clamped to 0 .. 100. Nothing (the position stays) when the picture does
// not overflow, including a picture that fills its area exactly.
std::optional<int32_t> ViewerDragPosition(int64_t startOffset, int64_t startPointer, int64_t pointer,
                                          int64_t overflow);

} // namespace wc
