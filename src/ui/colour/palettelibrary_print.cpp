// The library panel's Print tab: the printer colour guide and the LM libraries are painted here; the
// user colour and DTP libraries print through their own windows.
#include "colour/palettelibrary.h"

#include "colour/dtpcolorlibrary_f.h"
#include "colour/guideprint.h"
#include "colour/pickerparts.h"
#include "colour/usercolor_f.h"
#include "shell/appcontext.h"
#include "shell/messages.h"
#include "shell/uitext.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>

namespace wc {

namespace {

// What a print of a fixed library paints: its document title, its pages and how each is drawn.
struct FixedPrintJob
{
    // Passed to RunLibraryPrint as the document title, and used to name the failure when there is
    // no QPrinter.
    QString title;
    // PrintFixedLibrary warns and prints nothing when this is zero or negative.
    int pages = 0;
    LibraryPagePainter paint;
};

// The painter captures `printer` by reference, so the TPrinterColor must outlive the job; the page
// list is captured by value and indexed by `page`, which must be below `pages`.
FixedPrintJob PrinterGuideJob(const TPrinterColor &printer, int startGroup, int groups)
{
    const std::vector<PrinterGuidePage> pages = PrinterGuidePages(startGroup, groups);
    return {QString::fromLatin1(kPrinterGuideDocument), int(pages.size()),
            [&printer, pages](QPainter &painter, const QSize &size, int page) {
                PaintPrinterGuidePage(painter, size, printer, pages[size_t(page)]);
            }};
}

template<class Library>
FixedPrintJob LmJob(const Library &library, int startPage, ChipSize size, int pageCount, const char *title,
                    const char *document, bool spacedHeading)
{
    // The start page is clamped to 0..65535 before the uint16_t cast, so -3 becomes 0 and 70000
    // becomes 65535.
    const LmPrintRange range = LmLibraryPrintRange(
        library.BlockCount(), library.SearchPage(uint16_t(std::clamp(startPage, 0, 65535))), size, pageCount);
    // Held by shared_ptr so every copy of the painter function shares one strip list instead of
    // copying the vector.
    auto strips = std::make_shared<std::vector<LibraryStrip>>(LibraryStrips(library));
    const QString heading = QString::fromLatin1(title);
    return {QString::fromLatin1(document), range.pages,
            [strips, range, heading, spacedHeading](QPainter &painter, const QSize &pageSize, int page) {
                PaintLmLibraryPage(painter, pageSize, *strips, range, page, heading, spacedHeading);
            }};
}

} // namespace

bool TPaletteLibraryPanel::Print(LibraryPrintMode mode)
{
    return PrintFixedLibrary(nullptr, mode);
}

// With a printer, no branch reads the mode: the user and DTP windows take PrintLibraryTo and the
// fixed libraries take PaintLibraryPages.
bool TPaletteLibraryPanel::PrintTo(QPrinter &printer)
{
    return PrintFixedLibrary(&printer, LibraryPrintMode::Print);
}

bool TPaletteLibraryPanel::PrintFixedLibrary(QPrinter *printer, LibraryPrintMode mode)
{
    const ChipSize size = ChosenChipSize();
    // The start page is 1-based: the user and DTP windows are given `start - 1`, while the fixed
    // jobs receive `start` as typed.
    const int start = m_edStartPage->Value();
    const int pages = m_edPages->Value();
    // The user colour and DTP libraries print through their windows (which say why when they fail).
    if (m_mode == LibraryMode::User) {
        const QString location = m_edPrintLocation->text().trimmed();
        // Only a location that is an existing file and differs from the loaded path is read first;
        // an empty or non-file location prints the current library, and a failed read stops the
        // print.
        if (!location.isEmpty() && QFileInfo(location).isFile() && location != m_user->LibraryPath()
            && !m_user->ReadLibrary(location))
            return false;
        return printer ? m_user->PrintLibraryTo(*printer, size, start - 1, pages)
                       : m_user->PrintLibrary(size, 1, mode, start - 1, pages);
    }
    if (m_mode == LibraryMode::Dtp || m_mode == LibraryMode::Pantone) {
        TDTPColorLibraryForm *dtp = DtpWindow(true);
        // The location names the library to print: a book of the PANTONE folder, or a DTP library file.
        const QString location = m_edPrintLocation->text().trimmed();
        if (!location.isEmpty() && location != dtp->LibraryName()) {
            const bool book = m_mode == LibraryMode::Pantone && dtp->LibraryNames().contains(location);
            // A PANTONE-mode name found among the window's library names is chosen as a book;
            // otherwise an existing file is loaded; a location that is neither is ignored and the
            // current library prints.
            if (book                               ? !dtp->ChooseLibrary(location)
                    : QFileInfo(location).isFile() ? !dtp->LoadLibraryFile(location)
                                                   : false)
                return false;
        }
        return printer ? dtp->PrintLibraryTo(*printer, size, start - 1, pages)
                       : dtp->PrintLibrary(size, 1, mode, start - 1, pages);
    }

    const ColourLibraries &libraries = m_context.Colours();
    FixedPrintJob job;
    // Only the printer guide, Standard and Textile are painted here; any other mode returns false
    // with no message.
    switch (m_mode) {
    case LibraryMode::Printer:
        job = PrinterGuideJob(libraries.Printer(), start, pages);
        break;
    case LibraryMode::Standard:
        // The Standard heading is drawn spaced; the Textile heading below is not.
        job = LmJob(libraries.Standard(), start, size, pages, kStandardPrintTitle, kStandardPrintDocument, true);
        break;
    case LibraryMode::Textile:
        job = LmJob(libraries.Textile(), start, size, pages, kTextilePrintTitle, kTextilePrintDocument, false);
        break;
    default:
        return false;
    }
    if (job.pages <= 0) {
        m_context.Msg().Warn(Text(TextEmptyLibrary,
                                  "There is nothing to print: the library has no pages from "
                                  "the start page on."));
        return false;
    }
    const int count = job.pages;
    // The page count is fixed before printing, so the counter ignores the page size it is given.
    const LibraryPageCounter counter = [count](const QSize &) { return count; };
    const bool ok = printer ? PaintLibraryPages(*printer, counter, job.paint)
                            : RunLibraryPrint(this, mode, 1, job.title, counter, job.paint);
    if (!ok) {
        // The failure names the output file when printing to a file, the printer name when a
        // printer has none, and the document title when no printer was given.
        const QString where = printer && !printer->outputFileName().isEmpty() ? printer->outputFileName()
            : printer                                                         ? printer->printerName()
                                                                              : job.title;
        ReportPrintFailure(where);
    }
    return ok;
}

// `cause` fills the message's %1; from PrintFixedLibrary it is a file, printer or title, not an
// error text.
void TPaletteLibraryPanel::ReportPrintFailure(const QString &cause)
{
    m_context.Msg().Error(
        Text(TextPrintFailed, "Palette: the library pages could not be printed (%1).").arg(cause));
}

} // namespace wc
