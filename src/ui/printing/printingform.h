#pragma once

#include "printing/printsettings.h"
#include "printing/sheetfields.h"
#include "printing/sheetkind.h"
#include "shell/stringtable.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace wc {

class AppContext;
class TMain;
struct PrintedSheet;

// The print dialog: chooses one of the printed sheets, the printer of each sheet, and previews, prints
// or writes the sheet as a PDF file. Preview and PDF work without a printer; the dialog says when no
// printer is installed. Its choices are kept in section "Printer" of Environment.ini.
class TPrintForm : public QDialog
{
    Q_OBJECT
public:
    // Entries of the language section "Print".
    enum Text {
        TextCaption = 0,
        TextStyle = 1,
        TextSimple = 2,
        TextSimpleLandscape = 3,
        TextStandard = 4,
        TextData = 5,
        TextSimulationData = 6,
        TextDesignData = 7,
        TextDesignImage = 8,
        TextYarnData = 9,
        TextCostData = 10,
        TextCourseData = 11,
        TextMmRackData = 12,
        TextImageOption = 13,
        TextDesignWindow = 14,
        TextAllBars = 15,
        TextChain = 16,
        TextTwoStep = 17,
        TextThreeStep = 18,
        TextPrinter = 19,
        TextSetup = 20,
        TextPreview = 21,
        TextOk = 22,
        TextCancel = 23,
        TextPdf = 24,
        TextLayer1 = 25, // 25..31: Layer 1..7
        TextCoursePrint = 32,
        TextRepeatForm = 33,
        TextAllCourses = 34,
        TextNoPrinter = 35,
        TextPrintFailed = 36,
        TextPdfFailed = 37,
        TextOutOfMemory = 38,
        TextChartTooLarge = 39,
        TextNoSuchBar = 40,
        TextPdfFilter = 41,
    };

    TPrintForm(AppContext &context, TMain &main);
    // Writes the dialog's choices to Environment.ini.
    ~TPrintForm() override;

    // The "&Print" command: shows the dialog whole.
    void ShowWindow();

    // The sheet the selection names, and the choices that change what it shows.
    SheetKind SelectedSheet() const;
    PrintOptions Options() const;
    // Fills and lays out the selected sheet from the open design; shows why and gives nothing when it
    // cannot be made.
    std::optional<PrintedSheet> MakeSelectedSheet();

    void btOkClick();
    void btPreviewClick();
    void btSetupClick();
    void btPdfClick();
    void rgModeClick();
    void rgDataClick();

    // The printer of each sheet, chosen with Setup; empty for the default printer.
    QString PrinterOf(SheetKind kind) const { return m_printers[static_cast<size_t>(kind)]; }

    // What the dialog asks the machine and the user; tests answer in their place.
    std::function<QStringList()> installedPrinters; // the printers of this machine
    std::function<std::optional<QString>(const QString &current)> askPrinter; // printer set-up
    std::function<QString(const QString &suggested)> askPdfPath; // empty when cancelled

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct DataItem
    {
        SheetKind kind;
        QString text;
    };

    void BuildLayout();
    QGroupBox *RadioGroup(const char *name, const QString &caption, const QStringList &items,
                          QButtonGroup **buttons);
    QGroupBox *BuildImageOptions();
    QGroupBox *BuildCoursePrint();
    QWidget *BuildButtons();
    void ApplySettings(const PrintDialogSettings &settings);
    PrintDialogSettings CurrentSettings() const;
    // Enables the data items and the options that apply to the selection and shows its printer.
    void RefreshControls();
    QString Tr(Text n, const char *fallback) const;
    bool HasPrinter() const;

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    std::vector<DataItem> m_dataItems;
    std::array<QString, kSheetKindCount> m_printers;

    QButtonGroup *m_modes = nullptr;
    QButtonGroup *m_data = nullptr;
    QButtonGroup *m_options = nullptr;
    QButtonGroup *m_chain = nullptr;
    QGroupBox *m_rgData = nullptr;
    QGroupBox *m_gbOption = nullptr;
    QRadioButton *m_rbCoursePrint1 = nullptr;
    QRadioButton *m_rbCoursePrint2 = nullptr;
    QLabel *m_lbPrinter = nullptr;
    QPushButton *m_btSetup = nullptr;
    QPushButton *m_btOk = nullptr;
};

} // namespace wc
