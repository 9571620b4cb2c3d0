/*
 * Implements the palette control's geometry: setters that keep values in range, the cell size, the
 * scroll range, and the mapping between mouse points, entries and squares. Every scroll-based
 * query passes its position through ClampScroll first, so a position left over from an earlier
 * size stays usable.
 */
#include "colour/palettegrid.h"

#include <algorithm>

namespace wc {

void PaletteGrid::SetXSquares(int n)
{
    xSquares = std::clamp(n, 1, 16);
}

void PaletteGrid::SetYSquares(int n)
{
    ySquares = std::clamp(n, 1, 16);
}

void PaletteGrid::SetTab(int n)
{
    tab = std::clamp(n, 1, 6);
}

int PaletteGrid::CellWidth() const
{
    // A 200-pixel-wide control with 8 columns gives (200 − 16) / 8 = 23 pixels.
    return std::max(1, (width - kScrollBarSpace) / xSquares);
}

int PaletteGrid::CellHeight() const
{
    return std::max(1, height / ySquares);
}

int PaletteGrid::MaxScroll() const
{
    // The default 8 × 6 grid gives 250 / 8 − 6 + 1 = 26. That scroll shows entries 210 onwards,
    // and squares beyond 251 are capped by MouseCoord.
    return std::max(0, kColours / xSquares - ySquares + 1);
}

int PaletteGrid::ClampScroll(int scroll) const
{
    return std::clamp(scroll, 0, MaxScroll());
}

bool PaletteGrid::IsVisible(int entry, int scroll) const
{
    const int first = FirstShown(scroll);
    return entry >= first && entry < first + xSquares * ySquares;
}

int PaletteGrid::MouseCoord(int scroll, int x, int y) const
{
    const int cw = CellWidth();
    const int ch = CellHeight();
    // A point over the scroll bar or past the last whole square belongs to the last column, never to the
    // next row.
    const int column = std::clamp(x, 0, std::max(0, width - kScrollBarSpace)) / cw;
    const int row = std::clamp(y, 0, std::max(0, height - 1)) / ch;
    const int entry = FirstShown(scroll) + std::min(row, ySquares - 1) * xSquares + std::min(column, xSquares - 1);
    // Squares past entry 251 on the last scrolled page map to 251.
    return std::min(entry, kLastEntry);
}

int PaletteGrid::ScrollToShow(int scroll, int entry) const
{
    scroll = ClampScroll(scroll);
    if (IsVisible(entry, scroll))
        return scroll;
    // Entry 100 in an 8 × 6 grid gives 99 / 8 − 3 = 9, which puts entry 74 at the top left.
    return ClampScroll((entry - 1) / xSquares - ySquares / 2);
}

QRect PaletteGrid::Square(int n) const
{
    const int cw = CellWidth();
    const int ch = CellHeight();
    // With 8 columns, n = 9 lands in column 1 of row 1.
    return QRect((n % xSquares) * cw, (n / xSquares) * ch, cw, ch);
}

} // namespace wc
