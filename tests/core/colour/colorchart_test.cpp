/*
 * Checks how chart rows and cells map to palette entries, the row labels for screen and print, and
 * the text shown when pointing at a cell.
 */
#include "colour/colorchart.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(ColorChart, CellsAndLabels)
{
    struct Case
    {
        int row, cell, entry;
    } const cases[] = {{0, 1, 1},    {0, 16, 16},  {1, 1, 17}, {15, 1, 241}, {15, 11, 251},
                       {15, 12, -1}, {15, 16, -1}, {0, 0, -1}, {16, 1, -1},  {-1, 3, -1}};
    // The cases fit entry = row × 16 + cell for rows 0 to 15 and cells 1 to 16. Row 15, cell 11
    // gives 251, and every position past that, or outside the grid, gives -1.
    for (const Case &c : cases)
        EXPECT_EQ(ChartEntry(c.row, c.cell), c.entry) << c.row << " " << c.cell;
    EXPECT_EQ(ChartRowLabel(0), QStringLiteral("0-15"));
    EXPECT_EQ(ChartRowLabel(15), QStringLiteral("240-250"));
    EXPECT_EQ(ChartPrintRowLabel(2), QStringLiteral("32 -> 47"));
    EXPECT_EQ(ChartPrintRowLabel(15), QStringLiteral("240 -> 250"));
}

TEST(ColorChart, PointingShowsNumberKindAndCode)
{
    TPalette palette;
    palette.SetNormal(41, 255, 0, 10);
    const ColourLibraries none;
    // The expected text shows entry 41 as " 40" and names the kind "Normal Color" for an entry set
    // with SetNormal.
    EXPECT_EQ(ChartCellInfo(41, palette.GetColorData(41), none),
              QStringLiteral(" 40 : (Normal Color) : 0 - 255 - 245"));
}

} // namespace
} // namespace wc
