/*
 * Runs the cost window: a column of number boxes that edit the open design's cost record, beside a
 * read-only sheet of three tables computed from that record. A box applies its value only when
 * Enter is pressed; it writes straight into the design's CostData and recomputes the sheet through
 * ShowSheet. ShowSheet refreshes the composition, computes the sheet, turns it into named text
 * fields and lays those fields out in a heading and the tables. Signals from the main and
 * guide-bar windows redraw the sheet only while the window is visible; a replaced document also
 * reloads the boxes. Load and Save read or write the whole record as a file.
 */
#include "production/cost_f.h"

#include "design/designfile.h"
#include "lapping/guidebar_f.h"
#include "production/costsheet.h"
#include "production/metadata_f.h"
#include "production/yarncompositiondata.h"
#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/filenames.h"
#include "shell/main_f.h"
#include "shell/numberedit.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wc {

namespace {

// Turned into a file-dialog filter by DialogFilter before either dialog uses it.
constexpr const char *kCostFileFilter = "Cost Files(*.cst)|*.cst";
// The minimum width of every number and item box.
constexpr int kBoxWidth = 90;

// One row of the inputs: the edit's object name, the CostData member it edits, whether only values
// above zero are accepted, the label's object name, the default caption, and whether a "%" label
// follows the box.
struct RealBoxSpec
{
    const char *edit;
    double CostData::*field;
    bool aboveZero;
    const char *label;
    const char *caption;
    bool percent;
};

// The boxes of the record's reals, in the order of the window.
const RealBoxSpec kRealBoxes[] = {
    {"cedExchangeRate", &CostData::exchangeRate, true, "lbExchangeRate", "Exchange Rate", false},
    {"edWorkDay", &CostData::workDays, true, "lbWorkDay", "Work Day / Month", false},
    {"edPolyLoss", &CostData::polyLoss, false, "lbPolyLoss", "Poly Loss", true},
    {"edSpanLoss", &CostData::spanLoss, false, "lbSpanLoss", "Span Loss", true},
    {"edNylonLoss", &CostData::nylonLoss, false, "lbNylonLoss", "Nylon Loss", true},
    {"edPolyTreatLoss", &CostData::polyTreatLoss, false, "lbPolyTreatLoss", "Poly Loss (Treatment)", true},
    {"edSpanTreatLoss", &CostData::spanTreatLoss, false, "lbSpanTreatLoss", "Span Loss (Treatment)", true},
    {"edNylonTreatLoss", &CostData::nylonTreatLoss, false, "lbNylonTreatLoss", "Nylon Loss (Treatment)", true},
    {"edCAPA", &CostData::capa, true, "lbCAPA", "CAPA", false},
    {"edMachineCount", &CostData::machineCount, true, "lbMachineCount", "Machine Count", false},
    {"cedCMT_Machine", &CostData::cmtPerMachine, false, "lbCMT_Machine", "CMT / Machine", false},
    {"edRawLoss", &CostData::rawLoss, false, "lbRawLoss", "Raw Fabric Loss", true},
    {"edRawMargin", &CostData::rawMargin, false, "lbRawMargin", "Raw Fabric Margin", true},
    {"cedTreatCost", &CostData::treatCost, false, "lbTreatCost", "Treatment Cost", false},
    {"edTreatLoss", &CostData::treatLoss, false, "lbTreatLoss", "Treated Fabric Loss", true},
    {"edTreatMargin", &CostData::treatMargin, false, "lbTreatMargin", "Treated Fabric Margin", true},
};

// The controls whose captions are entries 1 to 18 of the "Cost" section, in that order.
const char *const kCaptionControls[] = {
    "lbExchangeRate",  "lbPolyLoss",       "lbNylonLoss",     "lbSpanLoss",    "lbCAPA",    "lbMachineCount",
    "lbCMT_Machine",   "lbRawMargin",      "lbTreatLoss",     "lbTreatMargin", "sbLoad",    "sbSave",
    "lbPolyTreatLoss", "lbNylonTreatLoss", "lbSpanTreatLoss", "lbRawLoss",     "lbWorkDay", "lbTreatCost",
};

// A read-only table of the sheet; the column `stretched` takes the room that is left (-1: none).
QTableWidget *SheetTable(const char *name, int columns, int stretched, QWidget *parent)
{
    // Every column fits its contents except `stretched`. The fabric table passes 2 and stretches
    // column 1 as well, so its two value columns share the spare width.
    auto *table = new QTableWidget(0, columns, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(22);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (stretched >= 0)
        table->horizontalHeader()->setSectionResizeMode(stretched, QHeaderView::Stretch);
    return table;
}

// Recreates every cell. A row shorter than the headers gets empty cells, and cells past
// columnCount are dropped; the one-cell knitting-fee row, for example, fills 1 of 4 columns.
// Column 0 holds the row's caption and is left-aligned; the other columns are right-aligned.
void FillTable(QTableWidget *table, const QStringList &headers, const std::vector<QStringList> &rows)
{
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            const QStringList &cells = rows[static_cast<size_t>(r)];
            auto *item = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
}

} // namespace

// BuildLayout gives the controls their default captions, and SetTexts then finds the controls by
// object name and replaces them with language entries, so it must come after BuildLayout.
// ShowValues fills the boxes; the sheet itself is first computed when the window is shown.
TCost_F::TCost_F(AppContext &context, TMain &main)
    : QDialog(&main, Qt::Dialog | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("Cost_F"));
    setWindowTitle(QStringLiteral("Cost_F"));
    m_texts = context.LoadTexts(QStringLiteral("Cost"));
    m_sheetTexts = context.LoadTexts(QStringLiteral("Print_cost"));
    BuildLayout();
    SetTexts();
    context.ApplyUiFont(this);
    ConnectMain();
    ShowValues();
}

TCost_F::~TCost_F() = default;

// The record lives in the open design, so New and Open replace it underneath the window; the
// window keeps no copy.
CostData &TCost_F::Cost()
{
    return m_main.Design().cost;
}

QString TCost_F::Tr(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TCost_F::BuildLayout()
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(BuildInputs());
    layout->addWidget(BuildSheet(), 1);
}

QWidget *TCost_F::BuildInputs()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    int row = 0;
    // One row per spec. The label is the box's buddy, and the RealBox is captured by value, so
    // each box's Enter knows its own field.
    for (const RealBoxSpec &spec : kRealBoxes) {
        auto *label = new QLabel(QString::fromLatin1(spec.caption), box);
        label->setObjectName(QString::fromLatin1(spec.label));
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(spec.edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(kBoxWidth);
        AcceptNumbers(edit, NumberKind::Real);
        label->setBuddy(edit);
        const RealBox realBox {spec.edit, spec.field, spec.aboveZero};
        connect(edit, &QLineEdit::returnPressed, this, [this, realBox, edit] { RealBoxEnter(realBox, edit); });
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (spec.percent)
            grid->addWidget(new QLabel(QStringLiteral("%"), box), row, 2);
        ++row;
    }
    // Seven extra cost items, each a name box (ed1..ed7) and an amount box (ced1..ced7), stretched
    // 2 to 1 in a row.
    for (int i = 0; i < 7; ++i) {
        m_itemNames[static_cast<size_t>(i)] = new QLineEdit(box);
        m_itemNames[static_cast<size_t>(i)]->setObjectName(QStringLiteral("ed%1").arg(i + 1));
        m_itemAmounts[static_cast<size_t>(i)] = new QLineEdit(box);
        m_itemAmounts[static_cast<size_t>(i)]->setObjectName(QStringLiteral("ced%1").arg(i + 1));
        m_itemAmounts[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight);
        m_itemAmounts[static_cast<size_t>(i)]->setMinimumWidth(kBoxWidth);
        m_itemNames[static_cast<size_t>(i)]->setMinimumWidth(kBoxWidth);
        AcceptNumbers(m_itemAmounts[static_cast<size_t>(i)], NumberKind::Real);
        connect(m_itemNames[static_cast<size_t>(i)], &QLineEdit::returnPressed, this,
                [this, i] { ItemNameEnter(i); });
        connect(m_itemAmounts[static_cast<size_t>(i)], &QLineEdit::returnPressed, this,
                [this, i] { ItemAmountEnter(i); });
        grid->addWidget(new QLabel(QStringLiteral("(%1)").arg(i + 1), box), row, 0, Qt::AlignRight);
        auto *pair = new QHBoxLayout;
        pair->addWidget(m_itemNames[static_cast<size_t>(i)], 2);
        pair->addWidget(m_itemAmounts[static_cast<size_t>(i)], 1);
        grid->addLayout(pair, row, 1, 1, 2);
        ++row;
    }
    auto *buttons = new QHBoxLayout;
    m_sbLoad = new QPushButton(QStringLiteral("Load"), box);
    m_sbLoad->setObjectName(QStringLiteral("sbLoad"));
    m_sbSave = new QPushButton(QStringLiteral("Save"), box);
    m_sbSave->setObjectName(QStringLiteral("sbSave"));
    // Enter in a box applies the box; it never presses a button.
    m_sbLoad->setAutoDefault(false);
    m_sbSave->setAutoDefault(false);
    connect(m_sbLoad, &QPushButton::clicked, this, &TCost_F::sbLoadClick);
    connect(m_sbSave, &QPushButton::clicked, this, &TCost_F::sbSaveClick);
    buttons->addWidget(m_sbLoad);
    buttons->addWidget(m_sbSave);
    grid->addLayout(buttons, row, 0, 1, 3);
    // The empty stretching row below the buttons keeps the boxes at the top of the window.
    grid->setRowStretch(row + 1, 1);
    return box;
}

// A selectable heading above three tables: fabric (3 columns, 5 rows), yarns (8 columns) and cost
// lines (4 columns), with the cost lines taking the height that is left.
QWidget *TCost_F::BuildSheet()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_lbSheetHeading = new QLabel(box);
    m_lbSheetHeading->setObjectName(QStringLiteral("lbSheetHeading"));
    m_lbSheetHeading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_lbSheetHeading);
    m_sgFabric = SheetTable("sgCostFabric", 3, 2, box);
    m_sgFabric->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_sgFabric->setMaximumHeight(170);
    column->addWidget(m_sgFabric);
    m_sgYarns = SheetTable("sgCostYarns", 8, 0, box);
    m_sgYarns->setMaximumHeight(150);
    column->addWidget(m_sgYarns);
    m_sgCostLines = SheetTable("sgCostLines", 4, 0, box);
    column->addWidget(m_sgCostLines, 1);
    box->setMinimumWidth(640);
    return box;
}

// Control kCaptionControls[i] gets entry i + 1. A name may belong to a label or to a push button
// (sbLoad and sbSave are entries 11 and 12), and names that are not found are skipped.
void TCost_F::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    for (int i = 0; i < 18; ++i) {
        const QString name = QString::fromLatin1(kCaptionControls[i]);
        if (QLabel *label = findChild<QLabel *>(name))
            SetCaption(label, m_texts, i + 1);
        else if (QPushButton *button = findChild<QPushButton *>(name))
            SetCaption(button, m_texts, i + 1);
    }
}

// The main window's mCost menu item is enabled and opens this window; if no such item exists,
// nothing is connected.
void TCost_F::ConnectMain()
{
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mCost"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TCost_F::ShowWindow);
    }
    // New and open bring their own cost record (and meta data the meta-data window shows itself).
    connect(&m_main, &TMain::documentReplaced, this, [this] {
        ShowValues();
        if (isVisible())
            ShowSheet(false);
    });
    // A hidden window computes nothing; showEvent computes the sheet when the window appears.
    auto sheetWhenVisible = [this] {
        if (isVisible())
            ShowSheet();
    };
    connect(&m_main, &TMain::barCountChanged, this, sheetWhenVisible);
    connect(&m_main, &TMain::courseCountChanged, this, sheetWhenVisible);
    connect(&m_main, &TMain::machineBasicsChanged, this, sheetWhenVisible);
    connect(&m_main, &TMain::refreshRequested, this, sheetWhenVisible);
    // The guide-bar window is connected only if it already exists when this window is built.
    if (TGuideBar_F *guideBar = m_context.Windows().guideBar)
        connect(guideBar, &TGuideBar_F::guideBarChanged, this, sheetWhenVisible);
}

void TCost_F::ShowWindow()
{
    ShowWhole(this);
}

// Changes made while hidden did not redraw the sheet, so it is recomputed each time the window is
// shown.
void TCost_F::showEvent(QShowEvent *event)
{
    ShowSheet();
    QDialog::showEvent(event);
}

// The real boxes are found by the object names in kRealBoxes. The item names are decoded from the
// record's bytes through the context's code page.
void TCost_F::ShowValues()
{
    const CostData &cost = Cost();
    for (const RealBoxSpec &spec : kRealBoxes)
        if (QLineEdit *edit = findChild<QLineEdit *>(QString::fromLatin1(spec.edit)))
            edit->setText(GeneralNumber(cost.*spec.field));
    for (int i = 0; i < 7; ++i) {
        m_itemNames[static_cast<size_t>(i)]->setText(m_context.Decode(cost.ItemName(i)));
        m_itemAmounts[static_cast<size_t>(i)]->setText(GeneralNumber(cost.itemAmounts[static_cast<size_t>(i)]));
    }
}

// An empty box or text that does not parse restores the value in force. Example: entering 0 or -1
// for Exchange Rate (aboveZero) restores the old rate and warns, while -3 for Poly Loss is stored.
// A NaN also fails !(value > 0).
void TCost_F::RealBoxEnter(const RealBox &box, QLineEdit *edit)
{
    const QString text = edit->text();
    double &field = Cost().*box.field;
    // An empty box keeps the value in force.
    if (text.isEmpty()) {
        edit->setText(GeneralNumber(field));
        return;
    }
    double value = 0;
    if (!ParseRealNumber(text, &value)) {
        edit->setText(GeneralNumber(field));
        m_context.Msg().Warn(Tr(TextNumber, "Please enter a number."));
        return;
    }
    if (box.aboveZero && !(value > 0)) {
        // The sheet divides by it.
        edit->setText(GeneralNumber(field));
        m_context.Msg().Warn(Tr(TextAboveZero, "Please enter a number greater than 0."));
        return;
    }
    field = value;
    ShowSheet();
}

// SetItemName returns the text the record kept after encoding. If that differs from what was
// typed, the box shows the kept text and a warning follows; the sheet is redrawn either way.
void TCost_F::ItemNameEnter(int item)
{
    QLineEdit *edit = m_itemNames[static_cast<size_t>(item)];
    const QString kept = Cost().SetItemName(item, edit->text(), m_context.Codepage());
    if (kept != edit->text()) {
        edit->setText(kept);
        m_context.Msg().Warn(Tr(TextItemNameCut, "The name was shortened to the 127 bytes a cost item can hold."));
    }
    ShowSheet();
}

// Unlike the real boxes, an empty amount box is not restored: value stays 0 and is stored.
void TCost_F::ItemAmountEnter(int item)
{
    QLineEdit *edit = m_itemAmounts[static_cast<size_t>(item)];
    double &amount = Cost().itemAmounts[static_cast<size_t>(item)];
    double value = 0;
    // An empty box sets the amount to 0.
    if (!edit->text().isEmpty() && !ParseRealNumber(edit->text(), &value)) {
        edit->setText(GeneralNumber(amount));
        m_context.Msg().Warn(Tr(TextNumber, "Please enter a number."));
        return;
    }
    amount = value;
    ShowSheet();
}

// Creates the folder, with any missing parents, so the file dialogs can open in it.
QString TCost_F::CostFolder() const
{
    const QString folder = m_context.DataFile(QStringLiteral("cost"));
    QDir().mkpath(folder);
    return folder;
}

// The file is read into a separate record. The design's record is replaced only when the read
// succeeds and every value is finite; only then are the boxes and the sheet refreshed.
bool TCost_F::LoadCostFile(const QString &path)
{
    CostData read;
    // A damaged file changes nothing: not even the defaults replace what the boxes hold.
    if (!wc::LoadCostFile(path, &read) || !read.AllFinite()) {
        m_context.Msg().Error(Tr(TextReadFailed, "The cost file could not be read. The inputs are unchanged.")
                              + QLatin1Char('\n') + path);
        return false;
    }
    Cost() = read;
    ShowValues();
    ShowSheet();
    return true;
}

// Writes the record as it stands, so text typed into a box without pressing Enter is not saved.
bool TCost_F::SaveCostFile(const QString &path)
{
    if (!wc::SaveCostFile(path, Cost())) {
        m_context.Msg().Error(Tr(TextWriteFailed, "The cost file could not be written.") + QLatin1Char('\n')
                              + path);
        return false;
    }
    return true;
}

// The askLoadPath hook takes the place of the file dialog when set. An empty path (a cancel) loads
// nothing.
void TCost_F::sbLoadClick()
{
    const QString path = askLoadPath
        ? askLoadPath()
        : QFileDialog::getOpenFileName(this, m_sbLoad->text(), CostFolder(),
                                       DialogFilter(QString::fromLatin1(kCostFileFilter)));
    if (!path.isEmpty())
        LoadCostFile(path);
}

// setDefaultSuffix adds ".cst" to a name typed without a suffix. Cancelling, or having no selected
// file, leaves the path empty so nothing is written.
void TCost_F::sbSaveClick()
{
    QString path;
    if (askSavePath) {
        path = askSavePath();
    } else {
        QFileDialog dialog(this, m_sbSave->text(), CostFolder(),
                           DialogFilter(QString::fromLatin1(kCostFileFilter)));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("cst"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (!path.isEmpty())
        SaveCostFile(path);
}

void TCost_F::ShowSheet()
{
    ShowSheet(true);
}

// UpdateComposition must run before ComputeCostSheet, because the sheet reads the composition. The
// fields are keyed by name in a hash, and a name the sheet does not produce reads as an empty
// string. The date comes from the `today` hook when one is set.
void TCost_F::ShowSheet(bool collectMeta)
{
    // The sheet takes the meta data as the boxes hold them and the composition as the threading gives it.
    if (TMetaDataForm *meta = m_context.Windows().metaData; meta && collectMeta)
        meta->Collect();
    DesignData &design = m_main.Design();
    UpdateComposition(design.document, design.mainData, design.guideBars);
    const CostSheet sheet = ComputeCostSheet(design.cost, design.document, design.mainData, design.simulation);
    const CostSheetTexts texts
        = CostSheetTexts::Make(m_sheetTexts, design.mainData, design.metaData, design.cost, design.document.yarns,
                               m_context.Codepage(), today ? today() : QDate::currentDate());
    QHash<QString, QString> f;
    for (const CostField &field : CostSheetFields(sheet, design.cost, texts))
        f.insert(field.name, field.text);
    auto caption = [&texts](PrintCostText n) { return UiText(texts.captions[static_cast<size_t>(n)]); };

    // Six heading lines: the title with the time, then date, exchange rate, use part, code and
    // name.
    QStringList heading {caption(PrintCostTitle) + QLatin1Char(' ') + f.value(QStringLiteral("qrlTC_Time")),
                         f.value(QStringLiteral("qrlTC_Date")),
                         f.value(QStringLiteral("qrlTC_ExchangeRate")),
                         f.value(QStringLiteral("qrlTC_UsePart")),
                         f.value(QStringLiteral("qrlTC_Code")),
                         f.value(QStringLiteral("qrlTC_Name"))};
    m_lbSheetHeading->setText(heading.join(QLatin1Char('\n')));

    auto pair = [&f](const char *raw, const char *treated) {
        return QStringList {f.value(QString::fromLatin1(raw)), f.value(QString::fromLatin1(treated))};
    };
    // The ratio row has no raw value; its ratio appears only in the treated column.
    FillTable(m_sgFabric, {QString(), caption(PrintCostRawFabric), caption(PrintCostTreatedFabric)},
              {QStringList {caption(PrintCostWeight)} + pair("qrlTC_RawWeight2", "qrlTC_TreatWeight2"),
               QStringList {caption(PrintCostWidth)} + pair("qrlTC_RawWidth2", "qrlTC_TreatWidth2"),
               QStringList {caption(PrintCostGauge)} + pair("qrlTC_RawGauge2", "qrlTC_TreatGauge2"),
               QStringList {caption(PrintCostCourses)} + pair("qrlTC_RawCourse2", "qrlTC_TreatCourse2"),
               QStringList {caption(PrintCostRatio), QString(), f.value(QStringLiteral("qrlTC_Ratio2"))}});

    // One table row per yarn line from CostYarnFields, each field's text becoming one cell.
    std::vector<QStringList> yarnRows;
    for (const std::vector<CostField> &line : CostYarnFields(sheet, texts)) {
        QStringList cells;
        for (const CostField &field : line)
            cells << field.text;
        yarnRows.push_back(cells);
    }
    FillTable(m_sgYarns,
              {caption(PrintCostYarnName), caption(PrintCostBlend), caption(PrintCostNetWeight),
               caption(PrintCostLoss), caption(PrintCostTreatLossHeading), caption(PrintCostPricePerKg),
               caption(PrintCostYarnCost), caption(PrintCostDollars)},
              yarnRows);

    // A cost line: its key, the local amount, the dollars and the share.
    auto line = [&f](const QString &key, const QString &name, const QString &ratio) {
        return QStringList {key, f.value(name), f.value(name + QStringLiteral("US")), f.value(ratio)};
    };
    std::vector<QStringList> rows;
    rows.push_back(line(caption(PrintCostTotalYarnCost), QStringLiteral("qrlTC_TotalYarnCost2"),
                        QStringLiteral("qrlTC_TotalYarnCostRatio")));
    // A one-cell row listing CAPA, machine count and CMT per machine under the knitting-fee
    // caption; FillTable leaves its other three cells empty.
    rows.push_back({caption(PrintCostKnittingFee) + QLatin1Char(' ') + f.value(QStringLiteral("qrlTC_CAPA"))
                    + QStringLiteral("  ") + f.value(QStringLiteral("qrlTC_MachineCount")) + QStringLiteral("  ")
                    + f.value(QStringLiteral("qrlTC_CMT_Machine"))});
    // Items 1 to 7: the first cell joins the item's data and value fields. The local and dollar
    // columns take the fields ending in KR and US, and the share takes the item's Ratio field.
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        rows.push_back({f.value(QStringLiteral("qrlTC_data") + n) + QStringLiteral("  ")
                            + f.value(QStringLiteral("qrlTC_value") + n),
                        f.value(QStringLiteral("qrlTC_value") + n + QStringLiteral("KR")),
                        f.value(QStringLiteral("qrlTC_value") + n + QStringLiteral("US")),
                        f.value(QStringLiteral("qrlTC_data") + n + QStringLiteral("Ratio"))});
    }
    // The production cost total uses the knitting-fee caption again.
    rows.push_back(line(caption(PrintCostKnittingFee), QStringLiteral("qrlTC_ProductionCost2"),
                        QStringLiteral("qrlTC_ProductionCostRatio")));
    // The loss and margin rows take their captions from the sheet's own …1 fields rather than from
    // the language captions.
    rows.push_back(line(f.value(QStringLiteral("qrlTC_RawLoss1")), QStringLiteral("qrlTC_RawLoss2"),
                        QStringLiteral("qrlTC_RawLossRatio")));
    rows.push_back(
        line(caption(PrintCostRawCost), QStringLiteral("qrlTC_RawCost2"), QStringLiteral("qrlTC_RawCostRatio")));
    rows.push_back(line(f.value(QStringLiteral("qrlTC_RawMargin1")), QStringLiteral("qrlTC_RawMargin2"),
                        QStringLiteral("qrlTC_RawMarginRatio")));
    rows.push_back(
        line(caption(PrintCostRawPrice), QStringLiteral("qrlTC_RawPrice2"), QStringLiteral("qrlTC_RawPriceRatio")));
    rows.push_back(
        line(caption(PrintCostTreatFee), QStringLiteral("qrlTC_TreatFee2"), QStringLiteral("qrlTC_TreatFeeRatio")));
    rows.push_back(line(f.value(QStringLiteral("qrlTC_TreatLoss1")), QStringLiteral("qrlTC_TreatLoss2"),
                        QStringLiteral("qrlTC_TreatLossRatio")));
    rows.push_back(line(caption(PrintCostTreatCost), QStringLiteral("qrlTC_TreatCost2"),
                        QStringLiteral("qrlTC_TreatCostRatio")));
    rows.push_back(line(caption(PrintCostTreatedCost), QStringLiteral("qrlTC_TotalTreatCost2"),
                        QStringLiteral("qrlTC_TotalTreatCostRatio")));
    rows.push_back(line(f.value(QStringLiteral("qrlTC_TreatMargin1")), QStringLiteral("qrlTC_TreatMargin2"),
                        QStringLiteral("qrlTC_TreatMarginRatio")));
    rows.push_back(line(caption(PrintCostTreatedPrice), QStringLiteral("qrlTC_TreatPrice2"),
                        QStringLiteral("qrlTC_TreatPriceRatio")));
    FillTable(m_sgCostLines,
              {QString(), caption(PrintCostLocal), caption(PrintCostDollars), caption(PrintCostShare)}, rows);
}

} // namespace wc
