// The yarn design window: printing the yarn (its data, plies and picture) on a printer, in the preview
// or into a PDF file, through the program's sheet printing.
#include "yarn/yarndesign_f.h"

#include "printing/sheetoutput.h"
#include "printing/sheetpainter.h"
#include "printing/yarnsheet.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include <memory>

namespace wc {

QString TYarnDesignForm::PrintText(int n) const
{
    const QString text = m_printTexts.Get(n);
    return text.isEmpty() ? YarnSheetDefault(n) : UiText(text);
}

void TYarnDesignForm::BuildPrintMenu()
{
    installedPrinters = [] { return InstalledPrinters(); };
    execPrintDialog = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(PrintText(YarnSheetTitle));
        return dialog.exec() == QDialog::Accepted;
    };
    askPdfPath = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(this, PrintText(YarnSheetPdf), suggested,
                                            PrintText(YarnSheetPdfFilter));
    };
    m_sbYarnPrint->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_sbYarnPrint);
    menu->setObjectName(QStringLiteral("pmYarnPrint"));
    const struct
    {
        const char *name;
        int text;
        void (TYarnDesignForm::*slot)();
    } items[] = {{"miPrint", YarnSheetPrint, &TYarnDesignForm::PrintCommand},
                 {"miPreview", YarnSheetPreview, &TYarnDesignForm::PreviewCommand}};
    for (const auto &item : items) {
        QAction *action = menu->addAction(PrintText(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this, item.slot);
    }
    QAction *pdf = menu->addAction(PrintText(YarnSheetPdf));
    pdf->setObjectName(QStringLiteral("miPdf"));
    connect(pdf, &QAction::triggered, this, [this] { PdfCommand(); });
    connect(menu, &QMenu::aboutToShow, this, &TYarnDesignForm::sbYarnPrintMenu);
    m_sbYarnPrint->setMenu(menu);
    m_sbYarnPrint->setEnabled(false); // until there is a yarn to print
}

void TYarnDesignForm::sbYarnPrintMenu()
{
    // Without a printer the preview and PDF files still work.
    if (QAction *print = findChild<QAction *>(QStringLiteral("miPrint")))
        print->setEnabled(installedPrinters && !installedPrinters().isEmpty());
}

PrintedSheet TYarnDesignForm::YarnSheet() const
{
    YarnSheetInput input;
    input.yarn = YarnRecord();
    input.picture = FullYarnImage();
    input.scale = m_dyed ? 1.0 : m_geometry.scale;
    input.lengthInCm = m_lengthInCm;
    input.name = m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).fileName();
    return MakeYarnSheet(input, [this](int n) { return PrintText(n); });
}

void TYarnDesignForm::PrintCommand()
{
    if (!HasPictures() || !execPrintDialog)
        return;
    const PrintedSheet sheet = YarnSheet();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(sheet.title);
    printer.setCreator(QStringLiteral("Warpcraft CAD System"));
    if (!execPrintDialog(printer))
        return;
    QString error;
    if (!PaintSheet(sheet, printer, &error))
        m_context.Msg().Error(PrintText(YarnSheetPrintFailed) + QLatin1Char(' ') + error);
}

void TYarnDesignForm::PreviewCommand()
{
    if (!HasPictures())
        return;
    PreviewSheet(this, std::make_shared<const PrintedSheet>(YarnSheet()), QString(), m_context.Msg(),
                 PrintText(YarnSheetPrintFailed));
}

bool TYarnDesignForm::PdfCommand()
{
    if (!HasPictures() || !askPdfPath)
        return false;
    const QString base = m_filePath.isEmpty() ? QStringLiteral("Noname") : QFileInfo(m_filePath).completeBaseName();
    QString path = askPdfPath(QDir(m_folder).filePath(base + QStringLiteral(".pdf")));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    if (!WriteSheetPdf(YarnSheet(), path, &error)) {
        m_context.Msg().Error(PrintText(YarnSheetPrintFailed) + QLatin1Char('\n') + QDir::toNativeSeparators(path)
                              + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

} // namespace wc
