#pragma once

#include "colour/colourlibraries.h"
#include "colour/palettes.h"

#include <QSize>
#include <QString>

class QPainter;

namespace wc {

// The colour chart of a palette: 16 rows of a label and 16 colours; row r holds colours 16 r to
// 16 r + 15 (palette entries one higher), the last row only colours 240 to 250.
inline constexpr int kChartRows = 16;
inline constexpr int kChartCells = 16;
inline constexpr const char *kChartTitle = "<<   COLOR   CHART   GUIDE   >>";
inline constexpr const char *kChartDocumentTitle = "Color Chart Library";

// The palette entry of cell c (1 to 16) of row r, or −1 for a cell the chart leaves empty.
int ChartEntry(int row, int cell);
// The row label on screen ("0-15", …, "240-250") and on paper ("0 -> 15", …, "240 -> 250").
QString ChartRowLabel(int row);
QString ChartPrintRowLabel(int row);
// What pointing at an entry shows: " number : (kind name) : code".
QString ChartCellInfo(int entry, const TColorData &color, const ColourLibraries &libraries);

// Draws the chart on one page of `pageSize` (units of 1/160 inch): the title, then per row its label
// and its colour chips with their numbers.
void PaintColorChartPage(QPainter &painter, const QSize &pageSize, const TPalette &palette);

} // namespace wc
