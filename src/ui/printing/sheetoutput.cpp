/*
 * Wraps Qt's printing classes for the sheets: printer lookup through QPrinterInfo, direct
 * printing, a print preview and the printer set-up dialog. Printing and preview both build their
 * printer with MakePrinter and paint through PaintSheet, so a printed page and a previewed page
 * are laid out alike.
 */
#include "printing/sheetoutput.h"

#include "printing/sheetpainter.h"
#include "shell/messages.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace wc {

namespace {

// A printer that paints from the paper's corner, as the sheets are laid out.
std::unique_ptr<QPrinter> MakePrinter(const QString &printerName, const QString &title)
{
    // setFullPage puts the painter's origin at the paper's corner rather than at the printable
    // area. An empty name leaves the printer QPrinter starts with.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer->setPrinterName(printerName);
    printer->setFullPage(true);
    printer->setDocName(title);
    printer->setCreator(QStringLiteral("Warpcraft CAD System"));
    return printer;
}

} // namespace

QStringList InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

bool PrintSheet(const PrintedSheet &sheet, const QString &printerName, QString *error,
                const std::function<void(QPrinter &)> &prepare)
{
    const std::unique_ptr<QPrinter> printer = MakePrinter(printerName, sheet.title);
    if (prepare)
        prepare(*printer);
    // Validity is checked after `prepare`, since prepare may redirect the output.
    if (!printer->isValid()) {
        *error = QStringLiteral("the printer %1 is not available").arg(printer->printerName());
        return false;
    }
    if (!PaintSheet(sheet, *printer, error))
        return false;
    // A printer can fail while printing even after painting succeeds, so its state is checked
    // again afterwards.
    if (printer->printerState() == QPrinter::Error) {
        *error = QStringLiteral("the printer %1 reported an error").arg(printer->printerName());
        return false;
    }
    return true;
}

QWidget *PreviewSheet(QWidget *parent, std::shared_ptr<const PrintedSheet> sheet, const QString &printerName,
                      Messages &messages, const QString &failureText)
{
    // The preview owns its printer: both go when the preview closes.
    QPrinter *printer = MakePrinter(printerName, sheet->title).release();
    auto *preview = new QPrintPreviewDialog(printer, parent);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(preview, &QObject::destroyed, [printer] { delete printer; });
    // The lambda copies the shared_ptr, keeping the sheet alive for every repaint. `messages` is
    // captured by reference and must outlive the preview.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [sheet, &messages, failureText](QPrinter *target) {
                         QString error;
                         if (!PaintSheet(*sheet, *target, &error))
                             messages.Error(failureText + QLatin1Char(' ') + error);
                     });
    preview->open();
    return preview;
}

std::optional<QString> AskPrinter(QWidget *parent, const QString &printerName)
{
    QPrinter printer;
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    QPrintDialog dialog(&printer, parent);
    // Print-to-file is turned off because only the choice of printer is wanted. On acceptance the
    // printer's name is returned even when it is unchanged.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.printerName();
}

} // namespace wc
