#pragma once

#include "printing/pagemodel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace wc {

class Messages;

// Printing a laid-out sheet from a window: on a printer, in the print preview, or into a PDF file.
// Every window that prints (the print dialog, the yarn windows) goes through these.

// The printers installed on this machine; empty when there is none.
QStringList InstalledPrinters();
// The default printer's name; empty when there is none.
QString DefaultPrinterName();

// Prints the sheet on the named printer (the default printer when the name is empty). `prepare` may
// change the printer before it prints (tests send the output to a file). False, with the cause, when
// the printer cannot print it.
bool PrintSheet(const PrintedSheet &sheet, const QString &printerName, QString *error,
                const std::function<void(QPrinter &)> &prepare = {});

// Opens the print preview of the sheet over `parent` (window-modal, does not wait). The preview's own
// print button prints on the named printer; a failure there is shown through `messages` with
// `failureText` before the cause.
QWidget *PreviewSheet(QWidget *parent, std::shared_ptr<const PrintedSheet> sheet, const QString &printerName,
                      Messages &messages, const QString &failureText);

// Lets the user choose a printer (and its paper) in the printer set-up, starting from `printerName`.
// The chosen printer's name, or nothing when cancelled.
std::optional<QString> AskPrinter(QWidget *parent, const QString &printerName);

} // namespace wc
