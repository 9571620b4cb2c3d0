/*
 * Builds the print dialog out of radio groups for style, data item, design-image option, chain
 * steps and course print. It restores those choices from the environment settings at construction
 * and writes them back in the destructor. Every style or data click, every showing and every Setup
 * runs RefreshControls, which enables what the selection applies to, relabels the bar buttons and
 * shows the selected sheet's printer. Preview, OK and PDF all call MakeSelectedSheet and hand its
 * sheet to the sheet output functions. The three std::function members stand between the dialog
 * and the machine or user, so each can be replaced before use.
 */
#include "printing/printingform.h"

#include "lapping/chartview.h"
#include "printing/sheetmaker.h"
#include "printing/sheetoutput.h"
#include "printing/sheetpainter.h"
#include "printing/sheettexts.h"
#include "production/metadata_f.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/main_f.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// The id of the third style button, "Standard", which is the only style whose data item chooses
// the sheet. RadioGroup numbers the buttons in the order it adds them, so 0 is Simple and 1 is
// Simple LandScape.
constexpr int kStandard = 2;
// The id of the "Design Window" image option and the fallback whenever no option, or an option for
// a bar the design lacks, is chosen. Ids 3 to 9 are the bar buttons, and a button's bar is its id
// minus 2.
constexpr int kOptionWindow = 1;

} // namespace

// The hooks are set first, so RefreshControls (called through ApplySettings) already finds a
// printer list. The data items must be filled before BuildLayout, which turns them into the rgData
// buttons, and before ReadPrintSettings, which is given their count.
TPrintForm::TPrintForm(AppContext &context, TMain &main)
    : QDialog(&main), m_context(context), m_main(main), m_texts(context.LoadTexts(QStringLiteral("Print")))
{
    setObjectName(QStringLiteral("PrintForm"));
    installedPrinters = [] { return InstalledPrinters(); };
    askPrinter = [this](const QString &current) { return AskPrinter(this, current); };
    askPdfPath = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(this, Tr(TextPdf, "PDF..."), suggested,
                                            Tr(TextPdfFilter, "PDF files (*.pdf)"));
    };

    // The data items by meaning; the customer edition adds its yarn sheet after the yarn data.
    const QString yarnData = Tr(TextYarnData, "Yarn Data");
    // An item's position in m_dataItems is its button id in rgData and the data index kept in the
    // settings. The optional edition item therefore shifts the later items by one: Cost is id 5
    // with it and id 4 without it.
    m_dataItems = {{SheetKind::Simulation, Tr(TextSimulationData, "Simulation Data")},
                   {SheetKind::Design, Tr(TextDesignData, "Design Data")},
                   {SheetKind::DesignImage, Tr(TextDesignImage, "Design Image")},
                   {SheetKind::Composition, yarnData}};
    if (context.IsMarlow())
        m_dataItems.push_back({SheetKind::CompositionMarlow, yarnData + QStringLiteral(" (Marlow)")});
    m_dataItems.push_back({SheetKind::Cost, Tr(TextCostData, "Cost Data")});
    m_dataItems.push_back({SheetKind::Course, Tr(TextCourseData, "Course Data")});
    m_dataItems.push_back({SheetKind::MmRack, Tr(TextMmRackData, "mm/Rack Data")});

    BuildLayout();
    SetWindowCaption(this, m_texts, TextCaption);
    // An empty caption from the language file would leave a blank title bar, so a fixed title
    // takes its place.
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Print"));
    context.ApplyUiFont(this);
    ApplySettings(ReadPrintSettings(context.EnvironmentIni(), static_cast<int32_t>(m_dataItems.size())));
}

TPrintForm::~TPrintForm()
{
    // Cancel only hides the dialog, so the choices made before it are kept and written here as
    // well.
    WritePrintSettings(m_context.EnvironmentIni(), CurrentSettings());
}

QString TPrintForm::Tr(Text n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

// Adds one radio button per item, with the item's index as its id in a new QButtonGroup, and hands
// that group back through `buttons`. The group is parented to the box, so it goes with the box.
// Buttons are named name_index, e.g. rgMode_2 for Standard.
QGroupBox *TPrintForm::RadioGroup(const char *name, const QString &caption, const QStringList &items,
                                  QButtonGroup **buttons)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    *buttons = new QButtonGroup(box);
    auto *column = new QVBoxLayout(box);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        button->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        (*buttons)->addButton(button, static_cast<int>(i));
        column->addWidget(button);
    }
    return box;
}

// Makes nine option buttons with ids 1 to 9. The first two span both columns of rows 0 and 1; the
// bar buttons fill two columns from row 2, so option 3 sits at row 2 column 0, option 4 at row 2
// column 1 and option 9 at row 5 column 0. The bar buttons get their captions later in
// RefreshControls, because those captions follow the bar numbering mode.
QGroupBox *TPrintForm::BuildImageOptions()
{
    m_gbOption = new QGroupBox(Tr(TextImageOption, "Design Image Option"), this);
    m_gbOption->setObjectName(QStringLiteral("gbOption"));
    m_options = new QButtonGroup(m_gbOption);
    auto *grid = new QGridLayout(m_gbOption);
    for (int option = 1; option <= 9; ++option) {
        QString caption;
        if (option == 1)
            caption = Tr(TextDesignWindow, "Design Window");
        else if (option == 2)
            caption = Tr(TextAllBars, "All Layer Separately");
        auto *button = new QRadioButton(caption, m_gbOption);
        button->setObjectName(QStringLiteral("rbOption%1").arg(option));
        m_options->addButton(button, option);
        if (option <= 2)
            grid->addWidget(button, option - 1, 0, 1, 2);
        else
            grid->addWidget(button, 2 + (option - 3) / 2, (option - 3) % 2);
    }
    return m_gbOption;
}

// The two buttons take ids 1 and 2, the same values CurrentSettings stores as coursePrint.
QGroupBox *TPrintForm::BuildCoursePrint()
{
    auto *box = new QGroupBox(Tr(TextCoursePrint, "Course Data"), this);
    box->setObjectName(QStringLiteral("gbCoursePrint"));
    auto *column = new QVBoxLayout(box);
    m_rbCoursePrint1 = new QRadioButton(Tr(TextRepeatForm, "Repeat Form"), box);
    m_rbCoursePrint1->setObjectName(QStringLiteral("rbCoursePrint1"));
    m_rbCoursePrint2 = new QRadioButton(Tr(TextAllCourses, "All Courses"), box);
    m_rbCoursePrint2->setObjectName(QStringLiteral("rbCoursePrint2"));
    // One of the pair is always chosen.
    auto *pair = new QButtonGroup(box);
    pair->addButton(m_rbCoursePrint1, 1);
    pair->addButton(m_rbCoursePrint2, 2);
    column->addWidget(m_rbCoursePrint1);
    column->addWidget(m_rbCoursePrint2);
    return box;
}

// autoDefault is off on every button, so a focused button never becomes the dialog's default. Only
// Setup and OK are kept in members, because RefreshControls enables them by whether a printer
// exists.
QWidget *TPrintForm::BuildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char *name, Text text, const char *fallback, void (TPrintForm::*click)()) {
        auto *b = new QPushButton(Tr(text, fallback), row);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        layout->addWidget(b);
        return b;
    };
    m_btSetup = button("btSetup", TextSetup, "Setup", &TPrintForm::btSetupClick);
    layout->addStretch(1);
    button("btPreview", TextPreview, "Preview", &TPrintForm::btPreviewClick);
    button("btPdf", TextPdf, "PDF...", &TPrintForm::btPdfClick);
    m_btOk = button("btOk", TextOk, "OK", &TPrintForm::btOkClick);
    auto *cancel = new QPushButton(Tr(TextCancel, "Cancel"), row);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(cancel);
    return row;
}

// Style sits top left with Data below it over rows 1 and 2; the image options take rows 0 and 1 on
// the right, with Chain and Course Data below them. The printer line and the buttons span both
// columns. Only style and data clicks are connected, since only they change what is enabled.
void TPrintForm::BuildLayout()
{
    QStringList dataTexts;
    for (const DataItem &item : m_dataItems)
        dataTexts << item.text;
    QGroupBox *rgMode = RadioGroup(
        "rgMode", Tr(TextStyle, "Style"),
        {Tr(TextSimple, "Simple"), Tr(TextSimpleLandscape, "Simple LandScape"), Tr(TextStandard, "Standard")},
        &m_modes);
    m_rgData = RadioGroup("rgData", Tr(TextData, "Data"), dataTexts, &m_data);
    QGroupBox *rgChain = RadioGroup("rgChain", Tr(TextChain, "Chain Display Option"),
                                    {Tr(TextTwoStep, "2 Step"), Tr(TextThreeStep, "3 Step")}, &m_chain);
    m_lbPrinter = new QLabel(this);
    m_lbPrinter->setObjectName(QStringLiteral("lbPrinter"));
    m_lbPrinter->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(rgMode, 0, 0);
    grid->addWidget(m_rgData, 1, 0, 2, 1);
    grid->addWidget(BuildImageOptions(), 0, 1, 2, 1);
    grid->addWidget(rgChain, 2, 1);
    grid->addWidget(BuildCoursePrint(), 3, 1);
    grid->addWidget(m_lbPrinter, 4, 0, 1, 2);
    grid->addWidget(BuildButtons(), 5, 0, 1, 2);

    connect(m_modes, &QButtonGroup::idClicked, this, &TPrintForm::rgModeClick);
    connect(m_data, &QButtonGroup::idClicked, this, &TPrintForm::rgDataClick);
}

// ApplySettings then calls RefreshControls. Example: with 3 bars in the design, a saved option 6
// (bar 4) gives 6 - 2 = 4 > 3, so Design Window is checked instead.
void TPrintForm::ApplySettings(const PrintDialogSettings &s)
{
    m_modes->button(s.style)->setChecked(true);
    m_data->button(s.data)->setChecked(true);
    m_chain->button(s.chain)->setChecked(true);
    (s.coursePrint == 2 ? m_rbCoursePrint2 : m_rbCoursePrint1)->setChecked(true);
    // A bar option comes back only when the design has that bar.
    const int bars = m_main.Data().bars;
    m_options->button(s.option >= 3 && s.option - 2 > bars ? kOptionWindow : s.option)->setChecked(true);
    RefreshControls();
}

// checkedId is -1 when no button is checked. It is clamped to 0, or to Design Window for the
// option, so the written settings name an existing button; coursePrint is always 1 or 2.
PrintDialogSettings TPrintForm::CurrentSettings() const
{
    PrintDialogSettings s;
    s.style = std::max(m_modes->checkedId(), 0);
    s.data = std::max(m_data->checkedId(), 0);
    s.chain = std::max(m_chain->checkedId(), 0);
    s.option = std::max(m_options->checkedId(), kOptionWindow);
    s.coursePrint = m_rbCoursePrint2->isChecked() ? 2 : 1;
    return s;
}

// Example: style Standard with data id 2 gives DesignImage. Under Standard, a data id outside the
// items, or no data item checked, gives Simulation. Style 0 or no style checked gives Simple.
SheetKind TPrintForm::SelectedSheet() const
{
    switch (m_modes->checkedId()) {
    case 1:
        return SheetKind::SimpleLandscape;
    case kStandard: {
        const int data = m_data->checkedId();
        if (data >= 0 && data < static_cast<int>(m_dataItems.size()))
            return m_dataItems[static_cast<size_t>(data)].kind;
        return SheetKind::Simulation;
    }
    default:
        return SheetKind::Simple;
    }
}

// Chain id 1 is "3 Step". repeatForm holds unless All Courses is checked. The bar labels follow
// the main window's mode at the moment the options are read.
PrintOptions TPrintForm::Options() const
{
    PrintOptions o;
    o.threeStepChain = m_chain->checkedId() == 1;
    o.imageOption = std::max(m_options->checkedId(), kOptionWindow);
    o.repeatForm = !m_rbCoursePrint2->isChecked();
    o.barLabels = m_main.BarSelectMode();
    o.customerEdition = m_context.IsMarlow();
    return o;
}

// False both when no hook is set and when the hook lists no printer.
bool TPrintForm::HasPrinter() const
{
    return installedPrinters && !installedPrinters().isEmpty();
}

// Data items apply only to the Standard style, and image options only to its Design Image item.
void TPrintForm::RefreshControls()
{
    const bool standard = m_modes->checkedId() == kStandard;
    m_rgData->setEnabled(standard);
    const bool image = standard && SelectedSheet() == SheetKind::DesignImage;
    m_gbOption->setEnabled(image);
    const int bars = m_main.Data().bars;
    // The bar buttons follow the bar numbering the environment window sets, which may change while the
    // dialog lives.
    const bool guideBars = m_main.BarSelectMode() == BarLabelMode::GuideBar;
    // Captions are GB1, GB2, … in guide-bar mode; otherwise they are the language entries from
    // TextLayer1 on, with BarButtonLabel in Layer mode standing in for an empty entry. Buttons for
    // bars past the design's bar count are disabled.
    for (int bar = 1; bar <= kMaxBars; ++bar) {
        QAbstractButton *button = m_options->button(bar + 2);
        QString caption = guideBars ? QStringLiteral("GB%1").arg(bar) : UiText(m_texts.Get(TextLayer1 + bar - 1));
        if (caption.isEmpty())
            caption = BarButtonLabel(bar, BarLabelMode::Layer);
        button->setText(caption);
        button->setEnabled(bar <= bars);
    }
    // A bar the design no longer has cannot stay chosen.
    if (m_options->checkedId() < kOptionWindow || m_options->checkedId() - 2 > bars)
        m_options->button(kOptionWindow)->setChecked(true);

    // The printer of the selected sheet; without a printer only preview and PDF are offered.
    const bool printer = HasPrinter();
    m_btOk->setEnabled(printer);
    m_btSetup->setEnabled(printer);
    // An empty per-sheet printer means the default printer, so its name is shown instead.
    QString name = PrinterOf(SelectedSheet());
    if (name.isEmpty() && printer)
        name = DefaultPrinterName();
    m_lbPrinter->setText(Tr(TextPrinter, "Printer") + QStringLiteral(" : ")
                         + (printer ? name : Tr(TextNoPrinter, "no printer is installed (preview and PDF only)")));
}

void TPrintForm::rgModeClick()
{
    RefreshControls();
}

void TPrintForm::rgDataClick()
{
    RefreshControls();
}

void TPrintForm::ShowWindow()
{
    ShowWhole(this);
}

// Bars and bar numbering may have changed while the dialog was hidden, so the controls are
// refreshed before it appears.
void TPrintForm::showEvent(QShowEvent *event)
{
    RefreshControls();
    QDialog::showEvent(event);
}

// A Course sheet without EL mode is refused before any work is done. MakeSheet can still report
// NotElMode itself, and both cases give the same message. Every failure status shows a message and
// yields nothing.
std::optional<PrintedSheet> TPrintForm::MakeSelectedSheet()
{
    const SheetKind kind = SelectedSheet();
    if (kind == SheetKind::Course && !m_main.Design().chart.elModeFlag) {
        m_context.Msg().Inform(QStringLiteral("Set EL mode to print."));
        return std::nullopt;
    }
    // The sheets take the production data as the meta-data window holds them.
    if (TMetaDataForm *meta = m_context.Windows().metaData)
        meta->Collect();
    DesignData &design = m_main.Design();
    ChartPrintSettings chart;
    chart.zoom = design.chart.zoom;
    chart.maxNeedles = m_main.ChartMaxNeedles();
    chart.cellPicture = QImage(m_context.DataFile(ChartCellPictureName(design.chart.backgroundIndex)));
    const SheetTexts texts = SheetTexts::Load(m_context.LanguageTexts(), QDate::currentDate());
    // The wait cursor is restored before any message box opens, so the message appears with the
    // normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MadeSheet made = MakeSheet(kind, design, Options(), texts, chart);
    QApplication::restoreOverrideCursor();
    switch (made.status) {
    case SheetStatus::Ok:
        return std::move(made.sheet);
    case SheetStatus::NotElMode:
        m_context.Msg().Inform(QStringLiteral("Set EL mode to print."));
        break;
    case SheetStatus::NotThisEdition:
    case SheetStatus::NoSuchBar:
        m_context.Msg().Warn(Tr(TextNoSuchBar, "The design does not have the chosen bar."));
        break;
    case SheetStatus::ChartTooLarge:
        m_context.Msg().Warn(Tr(TextChartTooLarge, "The chart is too large to print."));
        break;
    case SheetStatus::OutOfMemory:
        m_context.Msg().Error(Tr(TextOutOfMemory, "There is not enough memory for the sheet."));
        break;
    }
    return std::nullopt;
}

// Checks for a printer again, because the slot is public and callable while the button is
// disabled. The sheet goes to its own printer, and an empty name leaves the default printer.
void TPrintForm::btOkClick()
{
    if (!HasPrinter())
        return;
    std::optional<PrintedSheet> sheet = MakeSelectedSheet();
    if (!sheet)
        return;
    QString error;
    if (!PrintSheet(*sheet, PrinterOf(SelectedSheet()), &error))
        m_context.Msg().Error(Tr(TextPrintFailed, "The sheet could not be printed:") + QLatin1Char(' ') + error);
}

// The sheet moves into a shared_ptr because the preview does not wait: it outlives this call and
// repaints the sheet whenever asked.
void TPrintForm::btPreviewClick()
{
    std::optional<PrintedSheet> sheet = MakeSelectedSheet();
    if (!sheet)
        return;
    PreviewSheet(this, std::make_shared<const PrintedSheet>(std::move(*sheet)), PrinterOf(SelectedSheet()),
                 m_context.Msg(), Tr(TextPrintFailed, "The sheet could not be printed:"));
}

// The path is asked for before the sheet is made, so cancelling costs no work. The suggested file
// is designname-command.pdf in the data folder, with "Noname" when the design has no name. ".pdf"
// is added only when the chosen name has no suffix: "report" becomes "report.pdf", but "a.txt"
// stays as it is.
void TPrintForm::btPdfClick()
{
    const SheetKind kind = SelectedSheet();
    QString name = DesignName(m_main.FilePath());
    if (name.isEmpty())
        name = QStringLiteral("Noname");
    const QString suggested
        = QDir(m_context.DataFolder())
              .filePath(name + QLatin1Char('-') + SheetCommandName(kind) + QStringLiteral(".pdf"));
    QString path = askPdfPath ? askPdfPath(suggested) : QString();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    std::optional<PrintedSheet> sheet = MakeSelectedSheet();
    if (!sheet)
        return;
    QString error;
    if (!WriteSheetPdf(*sheet, path, &error))
        m_context.Msg().Error(Tr(TextPdfFailed, "The PDF file could not be written:") + QLatin1Char(' ') + path
                              + QStringLiteral(": ") + error);
}

// The chosen printer is stored for the selected sheet kind only; cancelling keeps the earlier
// choice. RefreshControls then shows the new name.
void TPrintForm::btSetupClick()
{
    if (!HasPrinter() || !askPrinter)
        return;
    const SheetKind kind = SelectedSheet();
    if (const std::optional<QString> chosen = askPrinter(PrinterOf(kind)))
        m_printers[static_cast<size_t>(kind)] = *chosen;
    RefreshControls();
}

} // namespace wc
