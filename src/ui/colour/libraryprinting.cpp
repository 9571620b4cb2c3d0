/*
 * Prints or previews library pages laid out in units of 1/kLibraryPrintDpi inch. The printable
 * area is converted into those units, and the painter is scaled back up to the printer's
 * resolution while each page is painted. RunLibraryPrint chooses between the preview and the print
 * dialog, and both routes end in PaintLibraryPages.
 */
#include "colour/libraryprinting.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace wc {

QSize LibraryPageSize(const QPrinter &printer)
{
    // Guards against division by zero for a printer that reports no resolution.
    const int dpi = std::max(1, printer.resolution());
    const QRect area = printer.pageLayout().paintRectPixels(dpi);
    // For example, at 600 dpi a 4800-pixel-wide area becomes 4800 × 160 / 600 = 1280 units.
    return QSize(area.width() * kLibraryPrintDpi / dpi, area.height() * kLibraryPrintDpi / dpi);
}

bool PaintLibraryPages(QPrinter &printer, const LibraryPageCounter &pages, const LibraryPagePainter &paint,
                       int firstPage, int pageCount)
{
    const QSize pageSize = LibraryPageSize(printer);
    const int total = pages(pageSize);
    // With no pages, first is 0 and last is −1, so nothing is painted, though the painter still
    // begins and ends. For a total of 10, first 3 and count 4, last becomes 6.
    const int first = std::clamp(firstPage, 0, std::max(0, total - 1));
    const int last = pageCount < 0 ? total - 1 : std::min(total - 1, first + pageCount - 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = double(std::max(1, printer.resolution())) / kLibraryPrintDpi;
    for (int page = first; page <= last; ++page) {
        // A new sheet is started before every page except the first.
        if (page > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        paint(painter, pageSize, page);
        painter.restore();
    }
    return painter.end();
}

bool RunLibraryPrint(QWidget *parent, LibraryPrintMode mode, int copies, const QString &documentTitle,
                     const LibraryPageCounter &pages, const LibraryPagePainter &paint, int firstPage, int pageCount)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentTitle);
    printer.setCopyCount(std::max(1, copies));
    bool ok = true;
    if (mode == LibraryPrintMode::Preview) {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(documentTitle);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *p) {
            // The preview may request painting more than once. "&& ok" keeps any earlier failure.
            ok = PaintLibraryPages(*p, pages, paint, firstPage, pageCount) && ok;
        });
        preview.exec();
        return ok;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(documentTitle);
    if (dialog.exec() != QDialog::Accepted)
        return true;
    return PaintLibraryPages(printer, pages, paint, firstPage, pageCount);
}

} // namespace wc
