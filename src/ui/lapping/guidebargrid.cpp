/*
 * GuideGrid is a QTableView with a second view laid over its left edge, which shows column 0 of
 * the same model and scrolls with it, so row numbers stay in sight during horizontal scrolling.
 * Its leading fixed columns act as buttons, and Enter, Backspace, typed text, hovering and the
 * context menu are all re-sent as signals rather than handled by the view. An optional QLineEdit
 * sits over the current cell as the in-cell editor. GuideGridModel shows one bar, fetched through
 * its BarSource on every call; ThreadingModel and CourseModel supply its entry count, cell texts,
 * colours and hints. Refresh must be called after the bar's data changes, because the row count is
 * only recomputed there.
 */
#include "lapping/guidebargrid.h"

#include "document/tex.h"
#include "lapping/courseedit.h"
#include "lapping/threadingedit.h"
#include "shell/displaytext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>

namespace wc {

namespace {

// The grid, the number column and both header rows use this height, so that their rows line up.
constexpr int kRowHeight = 25;
const QColor kWhiteTextBackground(0x50, 0x50, 0x50);

} // namespace

GuideGrid::GuideGrid(int fixedColumns, QWidget *parent) : QTableView(parent), m_fixedColumns(fixedColumns)
{
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    // A click on a header cell is a command of the window, not a selection of the column.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GuideGrid::headerClicked);
    // With a contiguous selection, the top-to-bottom span that SelectedRows reports is the one
    // block the user marked.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited by the view itself; values come only from the window's input boxes
    // and the in-cell editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Mouse tracking gives move events without a pressed button, which feed columnHovered for the
    // tooltips.
    setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Fixed-column clicks are already sent from mousePressEvent at the press, which does not
        // hand them on, so this check only keeps the grid from sending a second signal for them.
        if (index.column() >= m_fixedColumns)
            Q_EMIT cellClicked(index.row(), index.column());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() >= m_fixedColumns)
            Q_EMIT cellDoubleClicked(index.row(), index.column());
    });
    // Pixel scrolling keeps the number column and the grid row for row together.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The number column is a separate view of the same model; it covers the grid's own column 0,
    // which keeps the same width underneath it.
    m_numbers = new QTableView(this);
    m_numbers->setObjectName(QStringLiteral("NumberColumn"));
    m_numbers->setFocusPolicy(Qt::NoFocus);
    m_numbers->verticalHeader()->hide();
    m_numbers->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_numbers->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_numbers->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_numbers->horizontalHeader()->setFixedHeight(kRowHeight);
    m_numbers->horizontalHeader()->setHighlightSections(false);
    m_numbers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_numbers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_numbers->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_numbers->setFrameShape(QFrame::NoFrame);
    m_numbers->setSelectionMode(QAbstractItemView::NoSelection);
    m_numbers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_numbers->setWordWrap(false);
    m_numbers->setCornerButtonEnabled(false);
    m_numbers->setMouseTracking(true);
    m_numbers->viewport()->installEventFilter(this);
    // stackUnder keeps the number column drawn above the grid's viewport.
    viewport()->stackUnder(m_numbers);
    // The scroll bars are linked both ways; setValue with an unchanged value emits nothing, so the
    // two connections do not loop.
    connect(m_numbers->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_numbers->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_numbers->horizontalHeader(), &QHeaderView::sectionClicked, this, &GuideGrid::headerClicked);
    // Resizing column 0 of the grid resizes the overlay with it, so the cells under the overlay
    // stay fully covered.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0) {
            m_numbers->setColumnWidth(0, size);
            PlaceNumberColumn();
        }
    });
}

void GuideGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    m_numbers->setModel(model);
    // Only column 0 stays visible in the overlay.
    for (int column = 1; model && column < model->columnCount(); ++column)
        m_numbers->setColumnHidden(column, true);
    m_numbers->setColumnWidth(0, columnWidth(0));
    PlaceNumberColumn();
}

void GuideGrid::PlaceNumberColumn()
{
    if (!m_numbers)
        return;
    // The overlay sits inside the frame and covers both the header row and the viewport. Its
    // scroll position is synced again because the resize may have moved it.
    m_numbers->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                           viewport()->height() + horizontalHeader()->height());
    m_numbers->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GuideGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    // A cell is never left under the number column.
    if (index.isValid() && index.column() > 0) {
        // This is the part of the cell hidden by the overlay. For example, with column 0 40 px
        // wide and the cell's left edge at 15 px, the view is scrolled back by 25 px.
        const int covered = columnWidth(0) - visualRect(index).left();
        if (covered > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
    }
}

void GuideGrid::FitColumns(std::initializer_list<int> widths)
{
    const QFontMetrics header = horizontalHeader()->fontMetrics();
    int column = 0;
    int total = 0;
    for (int width : widths) {
        const QString title = model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
        // A column is never narrower than its title plus two average characters and 8 px. For
        // example, width 60, a title of 50 px and characters of 7 px give max(60, 72) = 72.
        const int wanted = std::max(width, header.horizontalAdvance(title) + 2 * header.averageCharWidth() + 8);
        setColumnWidth(column++, wanted);
        total += wanted;
    }
    m_numbers->setColumnWidth(0, columnWidth(0));
    // The minimum width holds every fitted column, the frame and a vertical scroll bar, so at that
    // width no horizontal scrolling is needed.
    setMinimumWidth(total + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
    PlaceNumberColumn();
}

void GuideGrid::ShowFirstRow()
{
    if (!model())
        return;
    // The first cell to become current is the first editable column, never a fixed one.
    selectionModel()->setCurrentIndex(model()->index(0, m_fixedColumns), QItemSelectionModel::ClearAndSelect);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    PlaceCellEditor();
}

void GuideGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    PlaceNumberColumn();
}

bool GuideGrid::viewportEvent(QEvent *event)
{
    // The viewport changes height when the horizontal scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        PlaceNumberColumn();
    return QTableView::viewportEvent(event);
}

int GuideGrid::CurrentRow() const
{
    // With no current index the row is -1, and it is reported as 0.
    return std::max(currentIndex().row(), 0);
}

int GuideGrid::CurrentColumn() const
{
    const QModelIndex current = currentIndex();
    // Without a current cell, the first editable column stands in for it.
    return current.isValid() ? current.column() : m_fixedColumns;
}

void GuideGrid::SetCurrentCell(int row, int column)
{
    if (!model())
        return;
    // For example, in 10 rows a row of 12 becomes 9, and a column below the fixed ones becomes the
    // first editable column.
    row = std::clamp(row, 0, std::max(model()->rowCount() - 1, 0));
    column = std::clamp(column, m_fixedColumns, std::max(model()->columnCount() - 1, m_fixedColumns));
    const QModelIndex index = model()->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    PlaceCellEditor();
}

void GuideGrid::SelectedRows(int *top, int *bottom) const
{
    *top = *bottom = CurrentRow();
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (selection.isEmpty())
        return;
    *top = INT_MAX;
    *bottom = -1;
    for (const QItemSelectionRange &range : selection) {
        *top = std::min(*top, range.top());
        *bottom = std::max(*bottom, range.bottom());
    }
}

// Other keys return false and leave the cell alone; moves past an edge are clamped by
// SetCurrentCell, so Left stops at the first editable column.
bool GuideGrid::MoveByKey(int key)
{
    int row = CurrentRow(), column = CurrentColumn();
    switch (key) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    default:
        return false;
    }
    SetCurrentCell(row, column);
    return true;
}

void GuideGrid::SetCellEditor(QLineEdit *editor)
{
    m_cellEditor = editor;
    // As a child of the viewport, the editor takes visualRect coordinates directly and is clipped
    // with the cells.
    editor->setParent(viewport());
    editor->hide();
    editor->installEventFilter(this);
}

bool GuideGrid::CellEditorOpen() const
{
    return m_cellEditor && !m_cellEditor->isHidden();
}

void GuideGrid::OpenCellEditor(int row, int column)
{
    if (!m_cellEditor)
        return;
    SetCurrentCell(row, column);
    // The editor opens empty, so the value is typed fresh rather than edited.
    m_cellEditor->clear();
    m_cellEditor->show();
    PlaceCellEditor();
    m_cellEditor->setFocus(Qt::OtherFocusReason);
}

void GuideGrid::PlaceCellEditor()
{
    if (!CellEditorOpen())
        return;
    // Open or not, the editor is moved to the current cell each time the cell or the scroll
    // changes.
    m_cellEditor->setGeometry(visualRect(currentIndex()));
    m_cellEditor->raise();
}

void GuideGrid::mousePressEvent(QMouseEvent *event)
{
    // This fires only on a left press; the press is accepted so the view neither selects the fixed
    // cell nor moves the current cell there.
    const QModelIndex index = indexAt(event->position().toPoint());
    // Fixed cells are buttons: they act on the row without taking the current cell there.
    if (index.isValid() && index.column() < m_fixedColumns) {
        if (event->button() == Qt::LeftButton)
            Q_EMIT cellClicked(index.row(), index.column());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GuideGrid::mouseMoveEvent(QMouseEvent *event)
{
    // columnAt gives -1 past the last column, and that value is emitted as it is.
    const int column = columnAt(event->position().toPoint().x());
    Q_EMIT columnHovered(column);
    QTableView::mouseMoveEvent(event);
}

void GuideGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter and Backspace never reach the view. Printable text without Control is sent as
    // textTyped, so the view's keyboard search never runs, while arrows and other keys fall
    // through to moveCursor.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT enterPressed();
        return;
    case Qt::Key_Backspace:
        Q_EMIT backspaceTyped();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        Q_EMIT textTyped(text);
        return;
    }
    QTableView::keyPressEvent(event);
}

void GuideGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // Row -1 means the menu was opened outside any row.
    Q_EMIT menuRequested(index.isValid() ? index.row() : -1, event->globalPos());
}

QModelIndex GuideGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Keyboard moves never land on a fixed column; such a target is moved to the first editable
    // column of the same row.
    QModelIndex index = QTableView::moveCursor(cursorAction, modifiers);
    if (index.isValid() && index.column() < m_fixedColumns)
        index = model()->index(index.row(), m_fixedColumns);
    return index;
}

void GuideGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling moves the open editor along with its cell.
    PlaceCellEditor();
}

bool GuideGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cellEditor) {
        // Leaving the in-cell editor hides it.
        if (event->type() == QEvent::FocusOut)
            m_cellEditor->hide();
        // Enter in the editor is one entry: it is not handed on to the grid, which would take it again.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Q_EMIT enterPressed();
                return true;
            }
        }
    }
    // The number column acts like the fixed cells under it.
    if (m_numbers && watched == m_numbers->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = m_numbers->indexAt(mouse->position().toPoint());
            if (index.isValid() && mouse->button() == Qt::LeftButton)
                Q_EMIT cellClicked(index.row(), index.column());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::MouseMove)
            Q_EMIT columnHovered(0);
        if (event->type() == QEvent::ContextMenu) {
            auto *menu = static_cast<QContextMenuEvent *>(event);
            const QModelIndex index = m_numbers->indexAt(menu->pos());
            Q_EMIT menuRequested(index.isValid() ? index.row() : -1, menu->globalPos());
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// The first fixedColumns columns are enabled but not selectable. The bar is fetched through the
// BarSource callable each time it is needed, and the model keeps no copy of its data.
GuideGridModel::GuideGridModel(QStringList headers, int fixedColumns, BarSource bar, QObject *parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers)), m_fixedColumns(fixedColumns),
      m_bar(std::move(bar))
{ }

void GuideGridModel::SetHeader(int column, const QString &text)
{
    // A column outside the headers is ignored.
    if (column < 0 || column >= m_headers.size())
        return;
    m_headers[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int GuideGridModel::WantedRows() const
{
    const Tex *bar = Bar();
    // When there is no bar, the entry count is 0. The extra rows added by Enlarge are counted on
    // top, and the sum is capped to fit an int.
    const int64_t rows = GuideGridRowCount(bar ? Entries(*bar) : 0) - 1 + m_extraRows;
    return static_cast<int>(std::min<int64_t>(rows, INT_MAX));
}

void GuideGridModel::Refresh()
{
    const int wanted = WantedRows();
    // Rows are inserted or removed with the model's begin/end notifications. dataChanged then
    // covers every cell, because values can change while the row count stays the same.
    if (wanted > m_rows) {
        beginInsertRows({}, m_rows, wanted - 1);
        m_rows = wanted;
        endInsertRows();
    } else if (wanted < m_rows) {
        beginRemoveRows({}, wanted, m_rows - 1);
        m_rows = wanted;
        endRemoveRows();
    }
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

void GuideGridModel::Enlarge()
{
    // The extra rows stay counted in every later Refresh of this model.
    ++m_extraRows;
    Refresh();
}

int GuideGridModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: any valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int GuideGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant GuideGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    // A header tooltip takes the same hint as the column's cells, so a header without a hint shows
    // no tooltip.
    if (role == Qt::ToolTipRole) {
        const Tex *bar = Bar();
        const QString hint = bar ? Hint(*bar, section) : QString();
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

Qt::ItemFlags GuideGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells can be clicked but not selected, so selections stay inside the editable columns.
    if (index.column() < m_fixedColumns)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GuideGridModel::data(const QModelIndex &index, int role) const
{
    const Tex *bar = Bar();
    if (!bar || !index.isValid())
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return Cell(*bar, row, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // White texts stand on a dark grey whatever the theme; the other fixed cells look like buttons.
        if (WhiteText(*bar, row, column))
            return QBrush(kWhiteTextBackground);
        if (column < m_fixedColumns)
            return QApplication::palette().brush(QPalette::Button);
        return {};
    case Qt::ForegroundRole:
        if (WhiteText(*bar, row, column))
            return QBrush(Qt::white);
        if (column < m_fixedColumns)
            return QApplication::palette().brush(QPalette::ButtonText);
        return {};
    case Qt::ToolTipRole: {
        const QString hint = Hint(*bar, column);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    default:
        return {};
    }
}

// By default there is no white text and no hint; the subclasses override both.
bool GuideGridModel::WhiteText(const Tex &, int, int) const
{
    return false;
}

QString GuideGridModel::Hint(const Tex &, int) const
{
    return {};
}

// Two fixed columns: the number and In/Out. The English titles are defaults that SetHeader can
// replace.
ThreadingModel::ThreadingModel(BarSource bar, QObject *parent)
    : GuideGridModel({QString(), QStringLiteral("In/Out"), QStringLiteral("Needles"), QStringLiteral("Yarn"),
                      QStringLiteral("Mark")},
                     2, std::move(bar), parent)
{ }

// Refresh repaints every cell, so the In/Out column shows the new texts at once.
void ThreadingModel::SetThreadedTexts(const QString &in, const QString &out)
{
    m_in = in;
    m_out = out;
    Refresh();
}

int ThreadingModel::Entries(const Tex &bar) const
{
    // Capped below INT_MAX, so the count always fits an int.
    return static_cast<int>(std::min<size_t>(bar.threading.size(), INT_MAX - 64));
}

QString ThreadingModel::Cell(const Tex &bar, int row, int column) const
{
    // Rows past the entries, such as those added by Enlarge, are blank.
    if (row < 0 || row >= Entries(bar))
        return {};
    const WaleState &run = bar.threading[static_cast<size_t>(row)];
    switch (column) {
    case 0:
        // Runs are shown counted from 1.
        return QString::number(row + 1);
    case 1:
        return run.threaded ? m_in : m_out;
    case 2:
        return QString::number(run.needleCount);
    case 3:
        return YarnLetter(run.yarnIndex);
    case 4:
        // The mark is shown only for threaded runs; the cell of a run that is out stays blank.
        if (!run.threaded)
            return {};
        return run.mark ? QStringLiteral("O") : QStringLiteral("X");
    default:
        return {};
    }
}

bool ThreadingModel::WhiteText(const Tex &bar, int row, int column) const
{
    // The In/Out cell of a run that is out is drawn white on dark grey.
    return column == 1 && row >= 0 && row < Entries(bar) && !bar.threading[static_cast<size_t>(row)].threaded;
}

// Only the course-number column is fixed.
CourseModel::CourseModel(BarSource bar, QObject *parent)
    : GuideGridModel({QStringLiteral("Course"), QStringLiteral("mm/RACK"), QStringLiteral("Proposed Run-in"),
                      QStringLiteral("Ratio"), QStringLiteral("Mark A"), QStringLiteral("Mark B")},
                     1, std::move(bar), parent)
{ }

int CourseModel::Entries(const Tex &bar) const
{
    // The rows follow the longest of the three vectors. For example, 10 course states and 12 A
    // marks give 12 rows, and rows 11 and 12 show a blank run-in.
    const size_t n = std::max({bar.courseStates.size(), bar.courseMarkA.size(), bar.courseMarkB.size()});
    return static_cast<int>(std::min<size_t>(n, INT_MAX - 64));
}

QString CourseModel::Cell(const Tex &bar, int row, int column) const
{
    if (row < 0 || row >= Entries(bar))
        return {};
    const auto r = static_cast<size_t>(row);
    const bool hasState = r < bar.courseStates.size();
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return hasState ? QString::number(bar.courseStates[r].runIn) : QString();
    case 2:
        // While the course states do not match the links, the proposal and ratio columns show only
        // "-".
        if (!CourseStatesMatchLinks(bar))
            return QStringLiteral("-");
        return hasState ? QString::number(bar.courseStates[r].defaultRunIn) : QString();
    case 3:
        if (!CourseStatesMatchLinks(bar))
            return QStringLiteral("-");
        // The ratio carries a "%", which CourseEnter strips again when it restores the cell's
        // value into a field.
        return hasState ? QString::number(bar.courseStates[r].runInRatio) + QLatin1Char('%') : QString();
    case 4:
        return r < bar.courseMarkA.size() ? (bar.courseMarkA[r] ? QStringLiteral("O") : QStringLiteral("X"))
                                          : QString();
    case 5:
        return r < bar.courseMarkB.size() ? (bar.courseMarkB[r] ? QStringLiteral("O") : QStringLiteral("X"))
                                          : QString();
    default:
        return {};
    }
}

bool CourseModel::WhiteText(const Tex &bar, int row, int column) const
{
    // Every course number stands white on the dark grey.
    return column == 0 && row >= 0 && row < Entries(bar);
}

QString CourseModel::Hint(const Tex &bar, int column) const
{
    // The run-in column hints the mean run-in, and the proposal column the mean proposed run-in.
    if (column == 1)
        return QString::number(MeanRunIn(bar));
    if (column == 2)
        return QString::number(MeanDefaultRunIn(bar));
    return {};
}

} // namespace wc
