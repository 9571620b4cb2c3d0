/*
 * Lays out the palette's colour chart. ChartEntry maps a row and cell to a palette entry, and the
 * label and info helpers give the texts shown for rows and cells. PaintColorChartPage draws the
 * title, then for each row its label and one chip per cell that ChartEntry does not leave empty.
 */
#include "colour/colorchart.h"

#include "colour/libraryprint.h"

#include <QPainter>

#include <algorithm>

namespace wc {

namespace {

constexpr int kLastNumber = 250;
constexpr int kTop = 70; // below the title
constexpr int kLabelWidth = 130;
constexpr int kMargin = 20;

} // namespace

int ChartEntry(int row, int cell)
{
    if (row < 0 || row >= kChartRows || cell < 1 || cell > kChartCells)
        return -1;
    // The chart number is zero-based and the palette entry is one higher. For example, row 15 cell
    // 11 gives number 250, entry 251; row 15 cell 12 gives 251, beyond kLastNumber, so −1.
    const int number = kChartCells * row + cell - 1;
    return number > kLastNumber ? -1 : number + 1;
}

QString ChartRowLabel(int row)
{
    // The upper end is capped at kLastNumber, so row 15 reads "240-250" and not "240-255".
    return QStringLiteral("%1-%2").arg(kChartCells * row).arg(std::min(kChartCells * row + 15, kLastNumber));
}

QString ChartPrintRowLabel(int row)
{
    return QStringLiteral("%1 -> %2").arg(kChartCells * row).arg(std::min(kChartCells * row + 15, kLastNumber));
}

QString ChartCellInfo(int entry, const TColorData &color, const ColourLibraries &libraries)
{
    const ColorInfoLines info = ColorInformation(color, libraries);
    // The chart number shown is the entry less one, matching the numbers printed on the chips.
    return QStringLiteral(" %1 : (%2) : %3").arg(entry - 1).arg(info.kindName, info.code.trimmed());
}

void PaintColorChartPage(QPainter &painter, const QSize &pageSize, const TPalette &palette)
{
    painter.fillRect(QRect(QPoint(0, 0), pageSize), Qt::white);
    DrawLibraryTitle(painter, pageSize, QString::fromLatin1(kChartTitle));
    // The pitches divide the page left after margins and the label column, with a floor of 1 so a
    // tiny page never gives a zero step. Each chip is 8 units smaller than the pitch, leaving a
    // gap between chips.
    const int pitchX = std::max(1, (pageSize.width() - 2 * kMargin - kLabelWidth) / kChartCells);
    const int pitchY = std::max(1, (pageSize.height() - kTop - kMargin) / kChartRows);
    const int chip = std::max(1, std::min(pitchX, pitchY) - 8);
    painter.setFont(LibraryPrintFont(9));
    for (int r = 0; r < kChartRows; ++r) {
        const int y = kTop + r * pitchY;
        painter.setPen(Qt::black);
        painter.drawText(QRect(kMargin, y, kLabelWidth, chip), Qt::AlignVCenter | Qt::AlignLeft,
                         ChartPrintRowLabel(r));
        for (int c = 1; c <= kChartCells; ++c) {
            const int entry = ChartEntry(r, c);
            if (entry < 0)
                continue;
            const RGBQuad &rgb = palette.GetColorData(entry).rgb;
            const QRect box(kMargin + kLabelWidth + (c - 1) * pitchX, y, chip, chip);
            painter.fillRect(box, QColor(rgb.red, rgb.green, rgb.blue));
            painter.setPen(Qt::black);
            painter.drawRect(box);
            // TColorToBW picks the number's colour from the chip colour. The TColor it returns is
            // unpacked with red in the low byte.
            const TColor text = TColorToBW(RGB2TColor(rgb.red, rgb.green, rgb.blue));
            painter.setPen(QColor(text & 0xFF, (text >> 8) & 0xFF, (text >> 16) & 0xFF));
            painter.drawText(box, Qt::AlignCenter, QString::number(entry - 1));
        }
    }
}

} // namespace wc
