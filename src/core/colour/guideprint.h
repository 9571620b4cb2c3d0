#pragma once

#include "colour/colorlibrary.h"
#include "colour/libraryprint.h"
#include "colour/printercolor.h"

#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace wc {

// The printed printer colour guide: a group of the hue pages (0 to 35) takes two pages, one per half of
// its sub-pages; the neutrals (36) and every light group (37 to 72) one page each.
inline constexpr const char *kPrinterGuideTitle = "<<   PRINTER    COLOR    GUIDE   >>";
inline constexpr const char *kPrinterGuideDocument = "Printer Color Library";

struct PrinterGuidePage
{
    int group = 0; // 0-based
    int firstSubPage = 0;
    int subPages = 0;
    int number = 0; // the page's number in the whole guide, from 1
};

// The pages of `groups` groups from the 1-based group `startGroup` on, stopping after the last group;
// none for a start outside 1 … 73 or no groups.
std::vector<PrinterGuidePage> PrinterGuidePages(int startGroup, int groups);
// Draws one page: the title, a grid of the page's sub-pages (columns) by lightness steps (rows), each
// chip with its "c-m-y" text ("c - m - y" on the light groups), and "Page n".
void PaintPrinterGuidePage(QPainter &painter, const QSize &pageSize, const TPrinterColor &printer,
                           const PrinterGuidePage &page);

// The printed LM libraries: strips of a block's colours headed by its page number, 5 strips a page with
// large chips, 20 with small ones.
inline constexpr const char *kStandardPrintTitle = "<< LM  STANDARD  COLOR  LIBRARY >>";
inline constexpr const char *kStandardPrintDocument = "LM Standard Color Library";
inline constexpr const char *kTextilePrintTitle = "<< LM  TEXTILE  COLOR  LIBRARY >>";
inline constexpr const char *kTextilePrintDocument = "LM Textile Color Library";

// One block as printed: its page number and its colours with their code texts.
struct LibraryStrip
{
    int page = 0;
    std::vector<PrintChip> chips;
};
std::vector<LibraryStrip> LibraryStrips(const TStandardColor &library);
std::vector<LibraryStrip> LibraryStrips(const TTextileColor &library);

// Which blocks a print of an LM library covers.
struct LmPrintRange
{
    int firstBlock = 0;
    int blocksPerPage = 0;
    int pages = 0;
};
// From the block `startBlock` (the library's `SearchPage` of the start page) rounded down to a multiple
// of 5 (with small chips at most blocks − 20), `pageCount` pages (0 or less: to the end), stopping at the
// last block. No pages for an empty library.
LmPrintRange LmLibraryPrintRange(int blocks, int startBlock, ChipSize size, int pageCount);
// Draws page `page` (from 0) of the range: the title and the strips, headed "<  n  >" (`spacedHeading`)
// or "< n >".
void PaintLmLibraryPage(QPainter &painter, const QSize &pageSize, const std::vector<LibraryStrip> &strips,
                        const LmPrintRange &range, int page, const QString &title, bool spacedHeading);

} // namespace wc
