/*
 * Shows the open design's yarn composition in a dialog with two grids. The first has ten columns
 * of composition rows, of which only the Use, Beam and Total counts can be edited. The second is a
 * fixed 3 by 6 grid of machine and finished gauge, courses per cm, width and weight.
 * CompositionModel reads every cell from the design's yarnUses when asked; Refresh first
 * recalculates those rows with UpdateComposition, then resets the model and refills the totals.
 * Typed counts reach the design only through EntryDelegate's Enter handler,
 * YarnStringGridKeyPress. Main-window signals refresh the dialog only while it is visible,
 * showEvent catches up when it opens, and the beforeSave hook recalculates the rows before each
 * save.
 */
#include "production/yarncompositiondata_f.h"

#include "lapping/guidebar_f.h"
#include "production/yarncompositiondata.h"
#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/main_f.h"
#include "shell/numberedit.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace wc {

namespace {

// Sets the row height and header height of both grids; the yarn grid is 9 such rows tall, its
// header included.
constexpr int kRowHeight = 25;
constexpr int kFontSize = 10;
constexpr int kYarnGridWidth = 740;
constexpr int kTotalGridWidth = 720;
// Widths of the ten columns from Bar to mm/RACK, which add up to 713 pixels within the grid's
// fixed 740.
constexpr int kYarnColumnWidths[] = {53, 80, 150, 50, 50, 70, 60, 60, 60, 80};
// The grid's fixed colour 0x58443E (blue-green-red): a dark slate blue.
const QColor kFixedColour(0x3E, 0x44, 0x58);

QFont CellFont(const QFont &base)
{
    // A copy of the given font with only the point size set to 10.
    QFont font = base;
    font.setPointSize(kFontSize);
    return font;
}

// The in-cell editor of the count columns. Only Enter applies what was typed; leaving the cell
// otherwise drops it (the cell shows the row's value again).
class EntryDelegate : public QStyledItemDelegate
{
public:
    // The Enter handler is given at construction; the dialog passes YarnStringGridKeyPress.
    EntryDelegate(std::function<void(const QString &)> onEnter, QObject *parent)
        : QStyledItemDelegate(parent), m_onEnter(std::move(onEnter))
    { }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("YarnStringGridEditor"));
        editor->setAlignment(Qt::AlignCenter);
        // AcceptNumbers limits typing to whole numbers.
        AcceptNumbers(editor, NumberKind::Whole);
        return editor;
    }
    // setEditorData leaves the editor empty and setModelData writes nothing, so the view never
    // writes a value into the model itself.
    void setEditorData(QWidget *, const QModelIndex &) const override { }
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override { }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The text is copied before the editor is closed, so the handler gets it whatever
                // happens to the editor afterwards; returning true consumes the key.
                const QString text = editor->text();
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_onEnter(text);
                return true;
            }
        }
        // Other keys and events keep the standard delegate behaviour, such as Escape closing the
        // cell without applying.
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(const QString &)> m_onEnter;
};

} // namespace

// The yarn grid's cells, read from the open design's composition rows whenever they are painted.
class CompositionModel : public QAbstractTableModel
{
public:
    // Holds no copy of the rows; a reset is enough to show changed data.
    CompositionModel(AppContext &context, TMain &main, QObject *parent)
        : QAbstractTableModel(parent), m_context(context), m_main(main)
    { }

    void SetHeaders(QStringList headers)
    {
        m_headers = std::move(headers);
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    void Reload()
    {
        beginResetModel();
        endResetModel();
    }
    // The number of real rows; the rows after them are blank filler.
    int CompositionRows() const { return static_cast<int>(m_main.Document().yarnUses.size()); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        // Room for the yarns of the design and more, and always a row for every composition row.
        const int yarns = static_cast<int>(m_main.Document().yarns.size());
        // For example, 3 yarns and 5 composition rows give max(14, 5) = 14 rows, of which rows 5
        // to 13 are blank.
        return std::max(yarns + 11, CompositionRows());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 10; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return section >= 0 && section < m_headers.size() ? m_headers[section] : QString();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int c = index.column();
        // Only cells of real rows in the columns from Use through Total can be edited; other
        // cells, filler rows included, can only be selected.
        if (index.row() < CompositionRows() && c >= TYarnCompositionData_F::ColUse
            && c <= TYarnCompositionData_F::ColTotal)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const bool barColumn = index.column() == TYarnCompositionData_F::ColBar;
        switch (role) {
        case Qt::DisplayRole:
            return Cell(index.row(), index.column());
        case Qt::EditRole:
            return QString(); // a typed value starts from an empty editor
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::FontRole:
            return CellFont(m_main.font());
        case Qt::BackgroundRole:
            // The bar column is painted like the headers: slate background, white text.
            return barColumn ? QVariant(kFixedColour) : QVariant();
        case Qt::ForegroundRole:
            return barColumn ? QVariant(QColor(Qt::white)) : QVariant();
        default:
            return {};
        }
    }

private:
    QString Cell(int row, int column) const
    {
        const TexLayer &document = m_main.Document();
        // Filler rows past the composition rows show empty cells.
        if (row < 0 || row >= CompositionRows())
            return {};
        const YarnUse &use = document.yarnUses[static_cast<size_t>(row)];
        // A yarn index outside the yarn list leaves the Spec cell empty, while the Yarn cell still
        // shows YarnLetter of that index.
        const bool known = use.yarnIndex >= 0 && use.yarnIndex < static_cast<int32_t>(document.yarns.size());
        switch (column) {
        case TYarnCompositionData_F::ColBar:
            return BarShortLabel(use.barIndex);
        case TYarnCompositionData_F::ColYarn:
            return YarnLetter(use.yarnIndex);
        case TYarnCompositionData_F::ColSpec:
            return known ? m_context.Decode(YarnSpecText(document.yarns[static_cast<size_t>(use.yarnIndex)]))
                         : QString();
        case TYarnCompositionData_F::ColUse:
            // Counts are shown as integers, measures through ShownNumber.
            return QString::number(use.use);
        case TYarnCompositionData_F::ColBeam:
            return QString::number(use.beam);
        case TYarnCompositionData_F::ColTotal:
            return QString::number(use.total);
        case TYarnCompositionData_F::ColMeters:
            return ShownNumber(use.metersPerYard);
        case TYarnCompositionData_F::ColGrams:
            return ShownNumber(use.gramsPerYard);
        case TYarnCompositionData_F::ColRatio:
            return ShownNumber(use.ratio);
        case TYarnCompositionData_F::ColRack:
            return QString::number(use.mmRack);
        default:
            return {};
        }
    }

    AppContext &m_context;
    TMain &m_main;
    QStringList m_headers;
};

// The dialog belongs to main and stays on top of it.
TYarnCompositionData_F::TYarnCompositionData_F(AppContext &context, TMain &main)
    : QDialog(&main, Qt::Dialog | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("YarnCompositionData_F"));
    setWindowTitle(QStringLiteral("Composition"));
    m_texts = context.LoadTexts(QStringLiteral("Composition"));
    auto *layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog follow the fixed sizes of the two grids and keeps it from
    // being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString fixedStyle
        = QStringLiteral("QHeaderView::section { background-color: %1; color: white; }").arg(kFixedColour.name());

    m_model = new CompositionModel(context, main, this);
    m_yarnGrid = new QTableView(this);
    m_yarnGrid->setObjectName(QStringLiteral("YarnStringGrid"));
    m_yarnGrid->setModel(m_model);
    m_yarnGrid->setItemDelegate(
        new EntryDelegate([this](const QString &text) { YarnStringGridKeyPress(text); }, this));
    // Any key opens an empty editor, through the empty EditRole and setEditorData; what is typed
    // is applied only on Enter.
    m_yarnGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                | QAbstractItemView::EditKeyPressed);
    m_yarnGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_yarnGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_yarnGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_yarnGrid->verticalHeader()->hide();
    m_yarnGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_yarnGrid->horizontalHeader()->setFixedHeight(kRowHeight);
    m_yarnGrid->horizontalHeader()->setFont(CellFont(font()));
    m_yarnGrid->horizontalHeader()->setStyleSheet(fixedStyle);
    for (int c = 0; c < 10; ++c)
        m_yarnGrid->setColumnWidth(c, kYarnColumnWidths[c]);
    m_yarnGrid->setFixedSize(kYarnGridWidth, 9 * kRowHeight);
    // A click outside Use, Beam and Total moves the current cell to the row's Total column.
    connect(m_yarnGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { YarnStringGridClick(index.row(), index.column()); });
    layout->addWidget(m_yarnGrid);

    m_totalGrid = new QTableWidget(3, 6, this);
    m_totalGrid->setObjectName(QStringLiteral("TotalStringGrid"));
    // The total grid is display only and takes no focus; FillTotalGrid fills it.
    m_totalGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totalGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_totalGrid->setFocusPolicy(Qt::NoFocus);
    m_totalGrid->horizontalHeader()->hide();
    m_totalGrid->verticalHeader()->hide();
    m_totalGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_totalGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The g/m2 column beside the grid's five takes its width from the two middle ones.
    const int totalWidths[] = {105, 150, 150, 105, 105, 105};
    for (int c = 0; c < 6; ++c)
        m_totalGrid->setColumnWidth(c, totalWidths[c]);
    // The column widths add up to 105 + 150 + 150 + 105 + 105 + 105 = 720, kTotalGridWidth; the
    // fixed size adds the frame on both sides.
    m_totalGrid->setFixedSize(kTotalGridWidth + 2 * m_totalGrid->frameWidth(),
                              3 * kRowHeight + 2 * m_totalGrid->frameWidth());
    layout->addWidget(m_totalGrid, 0, Qt::AlignLeft);

    // The total grid stays empty until the first Refresh, which showEvent runs when the dialog
    // opens.
    SetTexts();
    context.ApplyUiFont(this);
    ConnectMain();
}

TYarnCompositionData_F::~TYarnCompositionData_F() = default;

QString TYarnCompositionData_F::Tr(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TYarnCompositionData_F::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    SetHint(m_yarnGrid, m_texts, TextHint);
    // Spec., m/yard, g/yard, % and mm/RACK have no language entries and always show as written
    // here.
    m_model->SetHeaders({Tr(TextBar, "Bar"), Tr(TextYarn, "Yarn"), QStringLiteral("Spec."), Tr(TextUse, "Use"),
                         Tr(TextBeam, "Beam"), Tr(TextTotal, "Total"), QStringLiteral("m/yard"),
                         QStringLiteral("g/yard"), QStringLiteral("%"), QStringLiteral("mm/RACK")});
}

void TYarnCompositionData_F::ConnectMain()
{
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mYarn"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TYarnCompositionData_F::ShowWindow);
    }
    // Changes of the machine basics, the bars, the courses and the design itself; a redraw of the
    // chart asks every window to refresh.
    connect(&m_main, &TMain::barCountChanged, this, &TYarnCompositionData_F::RefreshWhenVisible);
    connect(&m_main, &TMain::courseCountChanged, this, &TYarnCompositionData_F::RefreshWhenVisible);
    connect(&m_main, &TMain::machineBasicsChanged, this, &TYarnCompositionData_F::RefreshWhenVisible);
    connect(&m_main, &TMain::documentReplaced, this, &TYarnCompositionData_F::RefreshWhenVisible);
    connect(&m_main, &TMain::refreshRequested, this, &TYarnCompositionData_F::RefreshWhenVisible);
    // The guide bar window is connected only if it exists when this dialog connects.
    if (TGuideBar_F *guideBar = m_context.Windows().guideBar)
        connect(guideBar, &TGuideBar_F::guideBarChanged, this, &TYarnCompositionData_F::RefreshWhenVisible);
    // A save stores the rows as they follow from the threading.
    m_main.beforeSave = [self = QPointer<TYarnCompositionData_F>(this), previous = m_main.beforeSave] {
        // The rows are recalculated first, even when an earlier hook then refuses the save; the
        // hook returns the earlier hook's answer, or true when there is none. A destroyed dialog
        // is skipped through the QPointer.
        if (self)
            UpdateComposition(self->m_main.Document(), self->m_main.Data(), self->m_main.Design().guideBars);
        return previous ? previous() : true;
    };
}

void TYarnCompositionData_F::ShowWindow()
{
    ShowWhole(this);
}

void TYarnCompositionData_F::showEvent(QShowEvent *event)
{
    // Refreshes before painting, because a hidden dialog ignored the main window's signals.
    Refresh();
    QDialog::showEvent(event);
}

void TYarnCompositionData_F::RefreshWhenVisible()
{
    if (isVisible())
        Refresh();
}

void TYarnCompositionData_F::Refresh()
{
    // The rows are recalculated from the document, the machine data and the guide bars before the
    // model re-reads them.
    UpdateComposition(m_main.Document(), m_main.Data(), m_main.Design().guideBars);
    const QModelIndex current = m_yarnGrid->currentIndex();
    m_model->Reload();
    // Keeps the current cell across the reset, with its row clamped to the new last row: row 20 in
    // a grid now 14 rows long becomes row 13. The row count is at least 11, so the row never goes
    // negative.
    if (current.isValid())
        m_yarnGrid->setCurrentIndex(
            m_model->index(std::min(current.row(), m_model->rowCount() - 1), current.column()));
    FillTotalGrid();
}

void TYarnCompositionData_F::FillTotalGrid()
{
    const MainData &machine = m_main.Data();
    const SimulationSettings &finished = m_main.Design().simulation;
    // The weights come from the composition rows, so they must be computed after
    // UpdateComposition, as Refresh does.
    const FabricWeight weight = ComputeFabricWeight(m_main.Document().yarnUses, machine, finished);
    const QString cells[3][6] = {
        {QString(), Tr(TextGauge, "Gauge"), Tr(TextCoursesPerCm, "Courses / cm"), Tr(TextWidth, "Width"),
         Tr(TextWeightPerYard, "g/yard"), Tr(TextWeightPerSquareMetre, "g/m²")},
        {Tr(TextMachine, "Machine"), QString::number(machine.gauge), ShownNumber(machine.coursesPerCm),
         ShownNumber(machine.width), ShownNumber(weight.gramsPerYard), ShownNumber(weight.greyPerSquareMetre)},
        {Tr(TextFinished, "Finished"), ShownNumber(finished.wpi), ShownNumber(finished.cpc),
         ShownNumber(finished.fabricWidth), QStringLiteral("-"), ShownNumber(weight.finishedPerSquareMetre)},
    };
    // Each call makes new items; setItem replaces the cell's previous item, which the table
    // deletes.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(CellFont(font()));
            // Row 0 and column 0 hold labels and are coloured like the headers.
            if (r == 0 || c == 0) {
                item->setBackground(kFixedColour);
                item->setForeground(Qt::white);
            }
            m_totalGrid->setItem(r, c, item);
        }
}

void TYarnCompositionData_F::YarnStringGridClick(int row, int column)
{
    // Moving to Total lets a following key press start editing in a column that can be edited, as
    // long as the row is a real one.
    if (column < ColUse || column > ColTotal)
        m_yarnGrid->setCurrentIndex(m_model->index(row, ColTotal));
}

void TYarnCompositionData_F::YarnStringGridKeyPress(const QString &text)
{
    const QModelIndex current = m_yarnGrid->currentIndex();
    std::vector<YarnUse> &rows = m_main.Document().yarnUses;
    const int row = current.isValid() ? current.row() : -1;
    if (row >= 0 && row < static_cast<int>(rows.size())) {
        // Enter on an empty editor changes nothing and skips Refresh.
        if (text.isEmpty())
            return;
        int value = 0;
        // A refused value also skips Refresh, so nothing is recalculated.
        if (!ParseWholeNumber(text, &value)) {
            // Refused where it was typed: the cell shows the row's value again and the selection stays.
            m_context.Msg().Warn(Tr(TextWholeNumber, "Please enter a whole number from 0 to 2147483647."));
            return;
        }
        YarnUse &use = rows[static_cast<size_t>(row)];
        // Enter on Use stores it and moves to Beam; Enter on Beam stores it, sets Total with
        // TotalEnds and moves to Total; Enter on Total overwrites that computed value.
        switch (current.column()) {
        case ColUse:
            use.use = value;
            m_yarnGrid->setCurrentIndex(m_model->index(row, ColBeam));
            break;
        case ColBeam:
            use.beam = value;
            use.total = TotalEnds(use.use, use.beam);
            m_yarnGrid->setCurrentIndex(m_model->index(row, ColTotal));
            break;
        case ColTotal:
            use.total = value;
            break;
        default:
            break;
        }
    }
    // Also runs for filler rows; the current cell set above survives because Refresh restores it
    // after the reset.
    Refresh();
}

} // namespace wc
