// A laid-out sheet on a printer and in a PDF file: every page arrives, and a failure names its cause and
// leaves an older file as it was.
#include "printing/sheetoutput.h"

#include "printing/sheetmaker.h"
#include "printing/sheetpainter.h"
#include "printing/sheettexts.h"
#include "shell/binaryio.h"

#include "core/printing/fixtures.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

PrintedSheet MmRackSheet()
{
    SheetTexts texts;
    texts.today = QDate(2024, 6, 1);
    DesignData design = test::HandCheckedDesign();
    MadeSheet made = MakeSheet(SheetKind::MmRack, design, PrintOptions {}, texts, {});
    EXPECT_EQ(made.status, SheetStatus::Ok);
    return std::move(made.sheet);
}

TEST(SheetOutput, PrinterGetsEveryPageAndReportsWhatFails)
{
    QTemporaryDir dir;
    const PrintedSheet sheet = MmRackSheet();
    ASSERT_FALSE(sheet.pages.empty());

    // The printer's output sent to a file, as a print-to-file printer would.
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    QString error;
    ASSERT_TRUE(PrintSheet(sheet, QString(), &error, [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    })) << error.toStdString();
    const QString text = test::PdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("mm/Rack Data"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 ~ 2 : 1700"))) << text.toStdString();

    // A printer that cannot take the pages is a failure with a cause, never a silent success.
    error.clear();
    EXPECT_FALSE(PrintSheet(sheet, QString(), &error, [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    }));
    EXPECT_FALSE(error.isEmpty());

    // An empty sheet prints nothing and says so.
    error.clear();
    EXPECT_FALSE(PrintSheet(PrintedSheet {}, QString(), &error,
                            [&](QPrinter &printer) { printer.setOutputFileName(printed); }));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SheetOutput, FailedPdfLeavesTheOlderFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(WriteFileAtomically(path, "older"));
    QString error;
    EXPECT_FALSE(WriteSheetPdf(PrintedSheet {}, path, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("older"));
    file.close();

    ASSERT_TRUE(WriteSheetPdf(MmRackSheet(), path, &error)) << error.toStdString();
    EXPECT_TRUE(test::PdfText(path).contains(QStringLiteral("mm/Rack Data")));
}

} // namespace
} // namespace wc
