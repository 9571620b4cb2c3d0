/*
 * Paints the pages of the user and DTP library prints. It also supplies the title, point-sized
 * font and footer that the printer guide and LM prints reuse. Page geometry is fixed per chip
 * size: UserPrintLayout for user libraries and DtpStripLayout for DTP strips of 7 swatches. Each
 * page count and its paint function derive the same per-page figure, so page n of a count selects
 * the matching slice of chips. Every page is painted between save and restore of the painter, on a
 * white background, with the blue title at the top and the blue footer at the bottom.
 */
#include "colour/libraryprint.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

constexpr UserPrintLayout kSmall {10, 14, 115, 114, 24, 100, 65, 84};
constexpr UserPrintLayout kMedium {10, 10, 120, 168, 24, 100, 50, 130};
constexpr UserPrintLayout kLarge {5, 7, 231, 241, 24, 211, 50, 211};

constexpr int kLabelHeight = 35;
constexpr int kTitleTop = 15; // the title's top below the page top
constexpr int kFooterBottom = 20; // the footer's bottom above the page bottom

// The DTP strips: swatch size and pitch, heights of the strip heading and of a text line.
struct DtpStripLayout
{
    // Left edge of the first swatch and of the strip heading.
    int swatchLeft;
    int swatchWidth;
    int swatchHeight;
    // Distance between the left edges of neighbouring swatches; a text line is 4 narrower.
    int columnPitch;
    // Height of the "< n >" heading above the swatches.
    int heading;
    int line;
    // Space left below the text lines before the next strip.
    int gap;
    // Point size of the chip texts.
    int fontSize;
};
constexpr DtpStripLayout kDtpLarge {24, 150, 100, 170, 32, 24, 14, 15};
constexpr DtpStripLayout kDtpSmall {24, 110, 60, 125, 28, 20, 10, 13};
constexpr int kDtpTop = 70; // below the title
constexpr int kDtpBottom = 60; // above the footer's bottom edge

const DtpStripLayout &DtpLayout(ChipSize size)
{
    return size == ChipSize::Small ? kDtpSmall : kDtpLarge;
}

int StripHeight(const DtpStripLayout &l, int textLines)
{
    // Zero text lines count as one. Large chips with 2 lines give 32 + 100 + 4 + 48 + 14 = 198.
    return l.heading + l.swatchHeight + 4 + std::max(textLines, 1) * l.line + l.gap;
}

// A font of a size in points as the library pages have always given them: points of a 96 dots per
// inch canvas, so that size 12 is 16 dots high on the 160 dots per inch page.
QFont PrintFont(int points)
{
    QFont font;
    // The size is rounded to the nearest pixel: 15 points give 20 pixels and 14 give 19.
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    return font;
}

// A text that fits the width, with an ellipsis in the middle when it does not.
QString Fitted(const QPainter &painter, const QString &text, int width, Qt::TextElideMode mode)
{
    return painter.fontMetrics().elidedText(text, mode, width);
}

void DrawTitle(QPainter &painter, const QSize &pageSize, const QString &title)
{
    painter.setFont(PrintFont(15));
    painter.setPen(Qt::blue);
    const int h = painter.fontMetrics().height();
    painter.drawText(QRect(0, kTitleTop, pageSize.width(), h), Qt::AlignHCenter | Qt::AlignTop, title);
}

void DrawFooter(QPainter &painter, const QSize &pageSize, const QString &name, int page)
{
    painter.setFont(PrintFont(15));
    painter.setPen(Qt::blue);
    const int h = painter.fontMetrics().height();
    // The footer shows the page number counted from 1.
    const QString pageText = QStringLiteral("       << %1 >>").arg(page + 1);
    // The width left for the name once the dashes and page text are measured. The name is still
    // given at least 40 pixels when the page is narrower.
    const int room
        = pageSize.width() - painter.fontMetrics().horizontalAdvance(QStringLiteral("---      ---") + pageText);
    const QString text
        = QStringLiteral("---   %1   ---").arg(Fitted(painter, name, std::max(room, 40), Qt::ElideMiddle))
        + pageText;
    painter.drawText(QRect(0, pageSize.height() - kFooterBottom - h, pageSize.width(), h),
                     Qt::AlignHCenter | Qt::AlignBottom, text);
}

} // namespace

QFont LibraryPrintFont(int points)
{
    return PrintFont(points);
}

void DrawLibraryTitle(QPainter &painter, const QSize &pageSize, const QString &title)
{
    DrawTitle(painter, pageSize, title);
}

const UserPrintLayout &UserLibraryLayout(ChipSize size)
{
    switch (size) {
    case ChipSize::Small:
        return kSmall;
    case ChipSize::Medium:
        return kMedium;
    case ChipSize::Large:
        return kLarge;
    }
    // Reached only for a value outside the three chip sizes.
    return kSmall;
}

int UserLibraryPageCount(int entries, ChipSize size)
{
    const int perPage = UserLibraryLayout(size).PerPage();
    // An empty library still gives one page, which prints the title and footer. At 24 a page, 25
    // entries give 2 pages.
    return std::max(1, (std::max(entries, 0) + perPage - 1) / perPage);
}

QRect UserLibrarySwatch(ChipSize size, int i)
{
    const UserPrintLayout &l = UserLibraryLayout(size);
    // Swatches fill a page row by row; `i` counts from the page's first swatch.
    const int column = i % l.columns;
    const int row = i / l.columns;
    return QRect(column * l.columnPitch + l.swatchLeft, row * l.rowPitch + l.swatchTop, l.swatchWidth,
                 l.swatchHeight);
}

void PaintUserLibraryPage(QPainter &painter, const QSize &pageSize, const std::vector<PrintChip> &chips,
                          ChipSize size, int page, const QString &libraryPath)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), pageSize), Qt::white);
    DrawTitle(painter, pageSize, QStringLiteral("<< USER  COLOR  LIBRARY >>"));
    const int perPage = UserLibraryLayout(size).PerPage();
    const int first = page * perPage;
    const int last = std::min(int(chips.size()), first + perPage);
    painter.setFont(PrintFont(12));
    for (int i = first; i < last; ++i) {
        const PrintChip &chip = chips[size_t(i)];
        const QRect swatch = UserLibrarySwatch(size, i - first);
        painter.fillRect(swatch, chip.color);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        const QRect label(swatch.left(), swatch.bottom() + 1, swatch.width(), kLabelHeight);
        // The label band is cleared to white before its text is drawn.
        painter.fillRect(label, Qt::white);
        painter.drawText(label, Qt::AlignCenter,
                         Fitted(painter, chip.texts.value(0), label.width(), Qt::ElideRight));
    }
    DrawFooter(painter, pageSize, libraryPath, page);
    painter.restore();
}

QString UserLibraryDocumentTitle(const QString &libraryPath)
{
    return QStringLiteral("User Color Library - ") + libraryPath;
}

int DtpStripsPerPage(const QSize &pageSize, ChipSize size, int textLines)
{
    const int available = pageSize.height() - kDtpTop - kDtpBottom;
    // At least one strip per page, even when a strip is taller than the room.
    return std::max(1, available / StripHeight(DtpLayout(size), textLines));
}

int DtpLibraryPageCount(int colors, const QSize &pageSize, ChipSize size, int textLines)
{
    // Seven colours to a strip, rounded up: 15 colours make 3 strips.
    const int strips = (std::max(colors, 0) + 6) / 7;
    const int perPage = DtpStripsPerPage(pageSize, size, textLines);
    return std::max(1, (strips + perPage - 1) / perPage);
}

void PaintDtpLibraryPage(QPainter &painter, const QSize &pageSize, const std::vector<PrintChip> &chips,
                         ChipSize size, int page, const QString &libraryName)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), pageSize), Qt::white);
    DrawTitle(painter, pageSize, QStringLiteral("DTP  COLOR  LIBRARY - ") + libraryName);
    // The line count of the first chip sets every strip's height. DtpLibraryPageCount gives the
    // same page split only when it is called with this same number of lines.
    const int textLines = chips.empty() ? 1 : int(chips.front().texts.size());
    const DtpStripLayout &l = DtpLayout(size);
    const int perPage = DtpStripsPerPage(pageSize, size, textLines);
    const int stripHeight = StripHeight(l, textLines);
    const int stripCount = (int(chips.size()) + 6) / 7;
    for (int k = 0; k < perPage; ++k) {
        const int strip = page * perPage + k;
        if (strip >= stripCount)
            break;
        const int top = kDtpTop + k * stripHeight;
        painter.setFont(PrintFont(14));
        painter.setPen(Qt::black);
        painter.drawText(QRect(l.swatchLeft, top, 7 * l.columnPitch, l.heading), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("< %1 >").arg(strip + 1));
        painter.setFont(PrintFont(l.fontSize));
        for (int j = 0; j < 7; ++j) {
            const int i = strip * 7 + j;
            if (i >= int(chips.size()))
                break;
            const PrintChip &chip = chips[size_t(i)];
            const QRect swatch(l.swatchLeft + j * l.columnPitch, top + l.heading, l.swatchWidth, l.swatchHeight);
            painter.fillRect(swatch, chip.color);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            for (int t = 0; t < int(chip.texts.size()); ++t) {
                const QRect line(swatch.left(), swatch.bottom() + 4 + t * l.line, l.columnPitch - 4, l.line);
                painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                                 Fitted(painter, chip.texts[t], line.width(), Qt::ElideRight));
            }
        }
    }
    DrawFooter(painter, pageSize, libraryName, page);
    painter.restore();
}

QString DtpLibraryDocumentTitle(const QString &libraryName)
{
    return QStringLiteral("DTP Color Library - ") + libraryName;
}

} // namespace wc
