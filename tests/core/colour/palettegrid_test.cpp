#include "colour/palettegrid.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// The palette window's control: 7 × 4 squares of 20 × 20 pixels beside the scroll bar.
PaletteGrid WindowGrid()
{
    PaletteGrid g;
    g.SetXSquares(7);
    g.SetYSquares(4);
    g.SetTab(2);
    g.width = 16 + 7 * 20;
    g.height = 4 * 20;
    return g;
}

TEST(PaletteGrid, ScrollRangeFollowsTheSquareCounts)
{
    struct Case
    {
        int x, y, max;
    } const cases[] = {{7, 4, 32}, {8, 6, 26}, {16, 16, 0}, {1, 1, 250}, {1, 16, 235}};
    for (const Case &c : cases) {
        PaletteGrid g;
        g.SetXSquares(c.x);
        g.SetYSquares(c.y);
        EXPECT_EQ(g.MaxScroll(), c.max) << c.x << "x" << c.y;
    }
    PaletteGrid g;
    g.SetXSquares(0);
    g.SetYSquares(40);
    g.SetTab(9);
    EXPECT_EQ(g.xSquares, 1);
    EXPECT_EQ(g.ySquares, 16);
    EXPECT_EQ(g.tab, 6);
}

TEST(PaletteGrid, RowsAndChoiceScrolling)
{
    const PaletteGrid g = WindowGrid();
    EXPECT_EQ(g.FirstShown(0), 2);
    EXPECT_EQ(g.FirstShown(32), 226);
    EXPECT_EQ(g.FirstShown(99), 226); // clamped
    EXPECT_EQ(g.RowOf(2), 0);
    EXPECT_EQ(g.RowOf(8), 0);
    EXPECT_EQ(g.RowOf(9), 1);
    // Entry 200 while rows 0 to 3 are shown: row 199 div 7 − 2.
    EXPECT_EQ(g.ScrollToShow(0, 200), 26);
    EXPECT_TRUE(g.IsVisible(200, 26));
    // A visible entry keeps the position; entries near the ends clamp it.
    EXPECT_EQ(g.ScrollToShow(26, 200), 26);
    EXPECT_EQ(g.ScrollToShow(20, 5), 0);
    EXPECT_EQ(g.ScrollToShow(0, 251), 32);
    EXPECT_TRUE(g.IsVisible(251, 32));
}

TEST(PaletteGrid, MouseCoordinatesAreClampedToTheSquares)
{
    const PaletteGrid g = WindowGrid();
    struct Case
    {
        int scroll, x, y, entry;
    } const cases[] = {
        {0, 0, 0, 2},       {0, 19, 19, 2},   {0, 20, 0, 3},   {0, 0, 20, 9},
        {0, -50, -50, 2},   {0, 139, 79, 29}, {0, 500, 0, 8}, // past the right edge: last column
        {0, 141, 0, 8},     {0, 60, 500, 26}, {10, 0, 0, 72}, // over the scroll bar; below
        {32, 139, 79, 251}, {32, 0, 79, 247}, {99, 0, 0, 226}, // past entry 251
    };
    for (const Case &c : cases)
        EXPECT_EQ(g.MouseCoord(c.scroll, c.x, c.y), c.entry) << c.scroll << " " << c.x << "," << c.y;

    // A control squeezed below the scroll bar's width still answers.
    PaletteGrid tiny = g;
    tiny.width = 3;
    tiny.height = 0;
    EXPECT_EQ(tiny.CellWidth(), 1);
    EXPECT_EQ(tiny.MouseCoord(0, 10, 10), 2);
}

} // namespace
} // namespace wc
