/*
 * Lays out and paints the printed printer colour guide and the printed LM standard and textile
 * libraries, one page per call on a QPainter. PrinterGuidePages turns a 1-based group range into
 * page descriptors, and PaintPrinterGuidePage draws each descriptor from a TPrinterColor. For an
 * LM library, LibraryStrips converts its blocks into strips once. LmLibraryPrintRange then fixes
 * the first block, the blocks per page and the page count. PaintLmLibraryPage reads that range to
 * pick the strips of page n. Both page painters share the margin constants and the title drawing
 * of the library print helpers.
 */
#include "colour/guideprint.h"

#include "shell/codepage.h"

#include <QPainter>

#include <algorithm>

namespace wc {

namespace {

constexpr int kGridTop = 70; // below the title
constexpr int kGridBottom = 50; // above the page's bottom edge: room for "Page n"
constexpr int kMargin = 24;
constexpr int kHeader = 36; // the header row and column of the printer guide
constexpr int kHeadingWidth = 130; // the page heading left of an LM strip

// A font whose pixel size fits a text into a cell: at most `pixels` high, shrunk until `sample` fits.
QFont FittingFont(const QString &sample, int pixels, int width)
{
    // Only the family and other properties of the 8-point print font are kept; the pixel size is
    // set afresh below.
    QFont font = LibraryPrintFont(8);
    // Sizes are never below 5 pixels: a smaller `pixels` is raised to 5, and the loop stops at 5
    // even when the sample is still wider than `width`.
    int size = std::max(5, pixels);
    font.setPixelSize(size);
    while (size > 5 && QFontMetrics(font).horizontalAdvance(sample) > width) {
        --size;
        font.setPixelSize(size);
    }
    return font;
}

QString CmyOf(const RGBQuad &c, const QString &separator)
{
    // Each value is the complement of a channel: RGB (255, 128, 0) with "-" gives "0-127-255".
    return QString::number(255 - c.red) + separator + QString::number(255 - c.green) + separator
        + QString::number(255 - c.blue);
}

void FrameChip(QPainter &painter, const QRect &chip, const QColor &colour)
{
    painter.fillRect(chip, colour);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(chip.adjusted(0, 0, -1, -1));
}

// The guide's page number of a group's first page: hue groups take two pages each.
int FirstPageNumber(int group)
{
    // Hue groups before the neutrals take pages 2g+1 and 2g+2, so group 0 starts at 1 and group 35
    // at 71. With the neutrals as group 36, that group starts at 73, and each later group takes
    // one page: group 37 starts at 74.
    return group <= TPrinterColor::kNeutralGroup ? 2 * group + 1
                                                 : 2 * TPrinterColor::kNeutralGroup + 1 + group - 36;
}

// Any library type with BlockCount, Blocks (each block having page and entries with red, green and
// blue) and a static Code for an entry can be turned into strips.
template<class Library>
std::vector<LibraryStrip> StripsOf(const Library &library)
{
    std::vector<LibraryStrip> strips;
    strips.reserve(size_t(library.BlockCount()));
    for (const auto &block : library.Blocks()) {
        LibraryStrip strip;
        strip.page = block.page;
        for (const auto &e : block.entries)
            strip.chips.push_back({QColor(e.red, e.green, e.blue), {CodePage().Decode(Library::Code(e))}});
        strips.push_back(std::move(strip));
    }
    return strips;
}

} // namespace

std::vector<PrinterGuidePage> PrinterGuidePages(int startGroup, int groups)
{
    std::vector<PrinterGuidePage> pages;
    if (startGroup < 1 || startGroup > TPrinterColor::kGroups)
        return pages;
    // The index of the last 0-based group, capped at the final group. Start 3 with 2 groups runs g
    // = 2 … 3. With zero or negative groups, last is below startGroup − 1, so the loop adds
    // nothing.
    const int last = std::min(TPrinterColor::kGroups - 1, startGroup - 1 + std::max(groups, 0) - 1);
    for (int g = startGroup - 1; g <= last; ++g) {
        const int subPages = TPrinterColor::SubPageCount(g);
        // Only the hue groups before the neutrals are split over two pages.
        if (g < TPrinterColor::kNeutralGroup) {
            // The first page takes the larger half: 15 sub-pages give 8 and 7.
            const int half = (subPages + 1) / 2;
            pages.push_back({g, 0, half, FirstPageNumber(g)});
            pages.push_back({g, half, subPages - half, FirstPageNumber(g) + 1});
        } else {
            pages.push_back({g, 0, subPages, FirstPageNumber(g)});
        }
    }
    return pages;
}

void PaintPrinterGuidePage(QPainter &painter, const QSize &pageSize, const TPrinterColor &printer,
                           const PrinterGuidePage &page)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), pageSize), Qt::white);
    DrawLibraryTitle(painter, pageSize, QString::fromLatin1(kPrinterGuideTitle));
    const int steps = TPrinterColor::StepCount(page.group);
    // Groups after the neutrals are the light groups, whose chip texts use the spaced separator.
    const bool light = page.group > TPrinterColor::kNeutralGroup;
    const QString separator = light ? QStringLiteral(" - ") : QStringLiteral("-");
    const int width = pageSize.width() - 2 * kMargin - kHeader;
    const int height = pageSize.height() - kGridTop - kGridBottom - kHeader;
    // Both divisors and results are kept at least 1, so a page with no sub-pages or a group with
    // no steps cannot divide by zero or give empty cells.
    const int cellW = std::max(1, width / std::max(1, page.subPages));
    const int cellH = std::max(1, height / std::max(1, steps));
    const int left = kMargin + kHeader;
    const int top = kGridTop + kHeader;

    // Header row: the 1-based group and sub-page of each column; header column: the lightness steps.
    painter.setPen(Qt::black);
    // The column headings are sized by a sample of the widest form, and the row numbers by a
    // two-digit sample.
    painter.setFont(FittingFont(QStringLiteral("73-15"), kHeader / 2, cellW - 4));
    for (int s = 0; s < page.subPages; ++s)
        painter.drawText(QRect(left + s * cellW, kGridTop, cellW, kHeader), Qt::AlignCenter,
                         QStringLiteral("%1-%2").arg(page.group + 1).arg(page.firstSubPage + s + 1));
    painter.setFont(FittingFont(QStringLiteral("36"), std::min(kHeader / 2, cellH / 2), kHeader - 4));
    for (int n = 0; n < steps; ++n)
        painter.drawText(QRect(kMargin, top + n * cellH, kHeader, cellH), Qt::AlignCenter, QString::number(n + 1));

    // The chip fills 3/5 of the cell height; the CMY text goes in the band below it.
    const int chipH = std::max(1, cellH * 3 / 5);
    const QFont chipFont
        = FittingFont(QStringLiteral("255") + separator + QStringLiteral("255") + separator + QStringLiteral("255"),
                      std::max(5, cellH - chipH - 2), cellW - 4);
    painter.setFont(chipFont);
    for (int s = 0; s < page.subPages; ++s) {
        for (int n = 0; n < steps; ++n) {
            const RGBQuad c = printer.ColorAt(page.group, page.firstSubPage + s, n);
            const QRect cell(left + s * cellW, top + n * cellH, cellW, cellH);
            FrameChip(painter, QRect(cell.left() + 2, cell.top() + 1, cellW - 4, chipH),
                      QColor(c.red, c.green, c.blue));
            painter.setPen(Qt::black);
            painter.drawText(QRect(cell.left(), cell.top() + chipH + 1, cellW, cellH - chipH - 1), Qt::AlignCenter,
                             CmyOf(c, separator));
        }
    }
    painter.setFont(LibraryPrintFont(12));
    painter.drawText(QRect(0, pageSize.height() - kGridBottom, pageSize.width(), kGridBottom - 10), Qt::AlignCenter,
                     QStringLiteral("Page %1").arg(page.number));
    painter.restore();
}

std::vector<LibraryStrip> LibraryStrips(const TStandardColor &library)
{
    return StripsOf(library);
}

std::vector<LibraryStrip> LibraryStrips(const TTextileColor &library)
{
    return StripsOf(library);
}

LmPrintRange LmLibraryPrintRange(int blocks, int startBlock, ChipSize size, int pageCount)
{
    LmPrintRange range;
    range.blocksPerPage = size == ChipSize::Small ? 20 : 5;
    if (blocks <= 0)
        return range;
    // The clamped start is rounded down to a multiple of 5: start 13 gives 10, and start 99 with
    // 50 blocks gives 49, then 45.
    range.firstBlock = std::clamp(startBlock, 0, blocks - 1) / 5 * 5;
    if (size == ChipSize::Small)
        range.firstBlock = std::max(0, std::min(range.firstBlock, blocks - range.blocksPerPage));
    const int left = blocks - range.firstBlock;
    // The page count rounds up: 23 blocks left at 20 a page give 2 pages.
    range.pages = (left + range.blocksPerPage - 1) / range.blocksPerPage;
    if (pageCount > 0)
        range.pages = std::min(range.pages, pageCount);
    return range;
}

void PaintLmLibraryPage(QPainter &painter, const QSize &pageSize, const std::vector<LibraryStrip> &strips,
                        const LmPrintRange &range, int page, const QString &title, bool spacedHeading)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), pageSize), Qt::white);
    DrawLibraryTitle(painter, pageSize, title);
    // The page reads the per-page figure from the range, so a page index matches the count that
    // LmLibraryPrintRange gave.
    const int perPage = std::max(1, range.blocksPerPage);
    const int stripH = std::max(1, (pageSize.height() - kGridTop - kGridBottom) / perPage);
    const int chipW = std::max(1, (pageSize.width() - 2 * kMargin - kHeadingWidth) / 7);
    const int chipH = std::max(1, stripH * 3 / 5);
    const QFont headingFont
        = FittingFont(QStringLiteral("<  0000  >"), std::min(24, stripH / 2), kHeadingWidth - 8);
    const QFont codeFont = FittingFont(QStringLiteral("00-0000"), std::min(20, stripH - chipH - 6), chipW - 6);
    for (int k = 0; k < perPage; ++k) {
        const int b = range.firstBlock + page * perPage + k;
        // The last page stops at the final strip, which leaves the rest of that page empty.
        if (b < 0 || b >= int(strips.size()))
            break;
        const LibraryStrip &strip = strips[size_t(b)];
        const int top = kGridTop + k * stripH;
        painter.setPen(Qt::black);
        painter.setFont(headingFont);
        const QString heading = spacedHeading ? QStringLiteral("<  %1  >") : QStringLiteral("< %1 >");
        painter.drawText(QRect(kMargin, top, kHeadingWidth, chipH), Qt::AlignLeft | Qt::AlignVCenter,
                         heading.arg(strip.page));
        painter.setFont(codeFont);
        // A strip shows at most 7 chips, the columns that the chip width was divided into.
        for (int j = 0; j < int(strip.chips.size()) && j < 7; ++j) {
            const PrintChip &chip = strip.chips[size_t(j)];
            const int x = kMargin + kHeadingWidth + j * chipW;
            FrameChip(painter, QRect(x + 3, top + 2, chipW - 6, chipH), chip.color);
            painter.setPen(Qt::black);
            painter.drawText(QRect(x, top + chipH + 3, chipW, stripH - chipH - 4), Qt::AlignHCenter | Qt::AlignTop,
                             chip.texts.value(0));
        }
    }
    painter.restore();
}

} // namespace wc
