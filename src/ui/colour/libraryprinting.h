#pragma once

#include "colour/libraryprint.h"

#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace wc {

// Print through the print dialog (which also writes PDF files without a printer), or show the
// preview.
enum class LibraryPrintMode { Print, Preview };

// Paints one page of a library on a page of the given size (units of 1/160 inch).
using LibraryPagePainter = std::function<void(QPainter &painter, const QSize &pageSize, int page)>;
// The number of pages of a library on pages of the given size.
using LibraryPageCounter = std::function<int(const QSize &pageSize)>;

// The printer's printable area in units of 1/160 inch.
QSize LibraryPageSize(const QPrinter &printer);

// Paints pages first .. first + count − 1 (count −1: to the last page) on the printer, scaled from
// 1/160 inch to the printer's resolution. False when the printer cannot be painted on.
bool PaintLibraryPages(QPrinter &printer, const LibraryPageCounter &pages, const LibraryPagePainter &paint,
                       int firstPage = 0, int pageCount = -1);

// Asks the print dialog and prints, or shows the preview, with the given copies and document title.
// False when printing failed; cancelling is no failure.
bool RunLibraryPrint(QWidget *parent, LibraryPrintMode mode, int copies, const QString &documentTitle,
                     const LibraryPageCounter &pages, const LibraryPagePainter &paint, int firstPage = 0,
                     int pageCount = -1);

} // namespace wc
