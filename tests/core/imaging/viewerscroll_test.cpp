#include "imaging/viewerscroll.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(ViewerScroll, PercentOfTheOverflowIsScrolledAway)
{
    // A 1000-pixel picture in a 516-pixel client: 500 pixels show, 500 overflow.
    const int64_t overflow = ViewerOverflow(1000, 516);
    EXPECT_EQ(overflow, 500);
    EXPECT_EQ(ViewerEdge(0, overflow), 0);
    EXPECT_EQ(ViewerEdge(50, overflow), -250);
    EXPECT_EQ(ViewerEdge(100, overflow), -500);
    EXPECT_EQ(ViewerEdge(150, overflow), -500);
    // A picture that fits never moves.
    EXPECT_EQ(ViewerEdge(50, ViewerOverflow(400, 516)), 0);
}

TEST(ViewerScroll, DragReleaseSetsThePositionAndNeverDividesByZero)
{
    const struct
    {
        int64_t startOffset, startPointer, pointer, overflow;
        std::optional<int32_t> position;
    } cases[] = {
        {0, 300, 200, 500, 20}, // dragged 100 pixels to the left: 20 % of the overflow
        {250, 100, 100, 500, 50}, // no movement keeps the offset
        {0, 100, 400, 500, 0}, // dragged past the start
        {400, 500, 0, 500, 100}, // and past the end
        {0, 300, 200, 0, std::nullopt}, // the picture fills the area exactly
        {0, 300, 200, -84, std::nullopt}, // the picture is smaller than the area
    };
    for (const auto &c : cases)
        EXPECT_EQ(ViewerDragPosition(c.startOffset, c.startPointer, c.pointer, c.overflow), c.position)
            << c.startOffset << " " << c.startPointer << " " << c.pointer << " " << c.overflow;
}

} // namespace
} // namespace wc
