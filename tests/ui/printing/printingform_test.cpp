// The print dialog on a machine without a printer: preview and PDF work, the dialog says why it cannot
// print, and its choices are kept in Environment.ini.
#include "printing/printingform.h"

#include "core/printing/fixtures.h"
#include "shell/inifile.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace wc::test {
namespace {

class PrintingTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        main->show();
    }

    // The "Print" command, on a machine without printers; returns the dialog.
    TPrintForm *OpenDialog()
    {
        QAction *item = Find<QAction>("mPrint");
        EXPECT_TRUE(item && item->isEnabled());
        item->trigger();
        TPrintForm *form = context->Windows().print;
        if (form) {
            form->installedPrinters = [] { return QStringList(); };
            form->askPdfPath = [this](const QString &) { return pdfPath; };
            form->hide();
            item->trigger(); // shown again whole, with the printer shown afresh
        }
        return form;
    }
    template<class T>
    static T *Child(QWidget *form, const char *name)
    {
        T *child = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Click(QWidget *form, const char *name) { Child<QAbstractButton>(form, name)->click(); }

    QString pdfPath;
};

TEST_F(PrintingTest, WithoutPrinterPreviewAndPdfStillWork)
{
    EXPECT_TRUE(Find<QToolButton>("sbPrint")->isEnabled());
    TPrintForm *form = OpenDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Child<QLabel>(form, "lbPrinter")->text().contains(QStringLiteral("no printer")));
    EXPECT_FALSE(Child<QPushButton>(form, "btOk")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form, "btSetup")->isEnabled());

    // Data and the design-image options apply to the standard style only; bar buttons by bar count.
    EXPECT_FALSE(Child<QGroupBox>(form, "rgData")->isEnabled());
    Click(form, "rgMode_2");
    EXPECT_TRUE(Child<QGroupBox>(form, "rgData")->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>(form, "gbOption")->isEnabled());
    Click(form, "rgData_2");
    EXPECT_EQ(form->SelectedSheet(), SheetKind::DesignImage);
    EXPECT_TRUE(Child<QGroupBox>(form, "gbOption")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(form, "rbOption4")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(form, "rbOption5")->isEnabled());

    // The cost statement as a PDF file, its Korean title read back as text.
    Click(form, "rgData_4");
    ASSERT_EQ(form->SelectedSheet(), SheetKind::Cost);
    pdfPath = DataFolder() + QStringLiteral("/cost.pdf");
    Click(form, "btPdf");
    const QString text = PdfText(pdfPath);
    EXPECT_TRUE(text.contains(QString::fromUtf8("가공 원단 원가 계산서(예상)"))) << text.toStdString();
    EXPECT_TRUE(messages->shown.empty());

    // A PDF that cannot be written says so, with the file and the cause.
    pdfPath = DataFolder() + QStringLiteral("/missing/cost.pdf");
    Click(form, "btPdf");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown.back().text.contains(pdfPath));

    // Course data of lapping not typed in the repeat form.
    Click(form, "rgData_5");
    ASSERT_EQ(form->SelectedSheet(), SheetKind::Course);
    pdfPath = DataFolder() + QStringLiteral("/course.pdf");
    Click(form, "btPdf");
    EXPECT_EQ(messages->shown.back().text, "Set EL mode to print.");
    EXPECT_FALSE(QFileInfo::exists(pdfPath));

    // The preview opens over the dialog and draws the sheet.
    Click(form, "rgData_1");
    const size_t before = messages->shown.size();
    Click(form, "btPreview");
    QDialog *preview = form->findChild<QDialog *>(QStringLiteral("PrintPreview"));
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(messages->shown.size(), before);
    preview->close();

    // Closing hides the dialog; the command shows it again.
    form->close();
    EXPECT_FALSE(form->isVisible());
    Find<QAction>("mPrint")->trigger();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PrintingTest, ChoicesAreKeptInEnvironmentIni)
{
    TPrintForm *form = OpenDialog();
    ASSERT_NE(form, nullptr);
    Click(form, "rgMode_2");
    Click(form, "rgData_2");
    Click(form, "rbOption4");
    Click(form, "rgData_3");
    Click(form, "rgChain_1");
    Click(form, "rbCoursePrint2");
    EXPECT_FALSE(Child<QRadioButton>(form, "rbCoursePrint1")->isChecked());
    EXPECT_TRUE(form->Options().threeStepChain);
    EXPECT_FALSE(form->Options().repeatForm);
    context.reset(); // the program ends

    const IniFile ini(EnvironmentIni());
    const QString section = QStringLiteral("Printer");
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Style"), -1), 2);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Data"), -1), 3);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Chain"), -1), 1);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Option"), -1), 4);

    // With guide-bar numbering the bar buttons read GB1..GB7.
    IniFile environment;
    ASSERT_TRUE(environment.Load(EnvironmentIni()));
    environment.WriteInteger(QStringLiteral("Environment"), QStringLiteral("LayerMode"), 1);
    ASSERT_TRUE(environment.Save());

    Start();
    form = OpenDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SelectedSheet(), SheetKind::Composition);
    EXPECT_TRUE(Child<QRadioButton>(form, "rbOption4")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(form, "rbCoursePrint2")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(form, "rbOption3")->text(), "GB1");
    EXPECT_EQ(Child<QRadioButton>(form, "rbOption9")->text(), "GB7");
}

} // namespace
} // namespace wc::test
