#pragma once

#include <QRect>

namespace wc {

// The geometry of the palette control: a grid of XSquares × YSquares squares showing palette entries 2
// to 251 row by row, scrolled by whole rows, with a vertical scroll bar 15 pixels wide at the right edge.
// Entry numbers are palette indexes (the user sees index − 1).
struct PaletteGrid
{
    static constexpr int kFirstEntry = 2; // the first palette colour
    static constexpr int kLastEntry = 251; // the last palette colour
    static constexpr int kColours = 250;
    static constexpr int kScrollBarSpace = 16;

    int xSquares = 8; // 1 to 16
    int ySquares = 6; // 1 to 16
    int tab = 1; // inner margin of a square, 1 to 6
    int width = 0; // control size in pixels
    int height = 0;

    // Setters that keep the values in their ranges.
    void SetXSquares(int n);
    void SetYSquares(int n);
    void SetTab(int n);

    // Square size: (width − 16) div XSquares by height div YSquares, at least 1 pixel each so that a
    // control squeezed to nothing still maps the mouse somewhere.
    int CellWidth() const;
    int CellHeight() const;

    // Scroll range 0 … MaxScroll: 250 div XSquares − YSquares + 1, never below 0.
    int MaxScroll() const;
    int ClampScroll(int scroll) const;
    // The entry in the top left square at a scroll position.
    int FirstShown(int scroll) const { return kFirstEntry + ClampScroll(scroll) * xSquares; }
    // The grid row an entry lies in (row 0 holds entries 2 … 1 + XSquares).
    int RowOf(int entry) const { return (entry - kFirstEntry) / xSquares; }
    bool IsVisible(int entry, int scroll) const;

    // The entry under a mouse point. An x beyond the squares counts as the last column, a negative x as
    // the first; y is clamped to the control. Entries past the last colour give 251.
    int MouseCoord(int scroll, int x, int y) const;

    // The scroll position that shows an entry: the current one when the entry is visible, otherwise the
    // entry's row ((entry − 1) div XSquares) less half the visible rows, clamped to the range.
    int ScrollToShow(int scroll, int entry) const;

    // The square of the n-th visible entry (n from 0, row by row), before the Tab inset.
    QRect Square(int n) const;
};

} // namespace wc
