/*
 * Shows a user colour library as a fixed grid of kUserGridRows by kUserGridColumns cells. The
 * model maps each cell to an entry index through UserGridIndex and holds only a pointer to the
 * vector. Cells past the vector's end show "Undefined" in red, and the delegate paints filled
 * cells as a swatch with the name below it. The model does not watch the vector, so after the
 * vector changes, Repaint must be called; it resets the model and keeps the selection. The view
 * reports right clicks, double clicks and the pointed cell through signals, and it drags only
 * selections of two or more cells, with data made by the m_dragData callback.
 */
#include "colour/usercolorgrid.h"

#include "shell/codepage.h"

#include <QAbstractTableModel>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace wc {

namespace {

// Custom roles through which the model passes the swatch colour and whether the cell holds an
// entry to the delegate.
constexpr int kColorRole = Qt::UserRole + 1;
constexpr int kHasEntryRole = Qt::UserRole + 2;
// Example: a 100 × 80 cell gets a swatch at (5, 5) of 90 × 45 (80 − 5 − 30), and the name goes in
// the bottom 30 pixels.
constexpr int kInset = 5;
constexpr int kNameHeight = 30;

// Paints one cell: the colour and the name, or "Undefined" in red.
class UserColorCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect cell = option.rect;
        painter->fillRect(cell, Qt::white);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.data(kHasEntryRole).toBool()) {
            const QRect swatch(cell.left() + kInset, cell.top() + kInset, cell.width() - 2 * kInset,
                               cell.height() - kInset - kNameHeight);
            painter->fillRect(swatch, index.data(kColorRole).value<QColor>());
            painter->setPen(Qt::black);
            // bottom() is the last pixel row inside the cell, hence the + 1 so that the strip ends
            // exactly at the cell's bottom.
            const QRect name(cell.left(), cell.bottom() - kNameHeight + 1, cell.width(), kNameHeight);
            painter->drawText(name, Qt::AlignCenter,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, name.width()));
        } else {
            painter->setPen(Qt::red);
            painter->drawText(cell, Qt::AlignCenter, text);
        }
        // The selection frame is drawn over the contents in the highlight colour, inset so that
        // the 3-pixel pen stays inside the cell.
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.highlight().color(), 3));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(cell.adjusted(1, 1, -2, -2));
        }
        painter->restore();
    }
};

} // namespace

// The 50 × 7 cells over the entries of a library.
class UserColorGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Only the pointers are stored: the vector and the code page must outlive their use by the
    // model or be replaced by another SetEntries call.
    void SetEntries(const std::vector<TUserColorEntry> *entries, const CodePage *codePage)
    {
        beginResetModel();
        m_entries = entries;
        m_codePage = codePage;
        endResetModel();
    }
    // A full reset, because the model tracks no changes to single cells. The reset also drops the
    // view's selection, which is why Repaint restores it.
    void Changed()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kUserGridRows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : kUserGridColumns;
    }

    const TUserColorEntry *EntryAt(const QModelIndex &index) const
    {
        // Invalid indexes, a missing vector and cells past the end of the vector all yield null,
        // and data and flags treat null as an empty cell.
        const int i = UserGridIndex(index.row(), index.column());
        if (!index.isValid() || !m_entries || i < 0 || i >= int(m_entries->size()))
            return nullptr;
        return &(*m_entries)[size_t(i)];
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const TUserColorEntry *e = EntryAt(index);
        switch (role) {
        case Qt::DisplayRole:
            if (!e)
                return QStringLiteral("Undefined");
            // Without a code page, the stored bytes are read as Latin-1.
            return m_codePage ? m_codePage->Decode(e->name) : QString::fromLatin1(e->name.c_str());
        case kHasEntryRole:
            return e != nullptr;
        case kColorRole:
            return e ? QColor(e->rgb.red, e->rgb.green, e->rgb.blue) : QColor(Qt::white);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only filled cells can start a drag.
        if (EntryAt(index))
            f |= Qt::ItemIsDragEnabled;
        return f;
    }

private:
    const std::vector<TUserColorEntry> *m_entries = nullptr;
    const CodePage *m_codePage = nullptr;
};

TUserColorGrid::TUserColorGrid(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("sgUserColor"));
    m_model = new UserColorGridModel(this);
    setModel(m_model);
    setItemDelegate(new UserColorCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(CellWidth);
    verticalHeader()->setDefaultSectionSize(CellHeight);
    horizontalHeader()->setMinimumSectionSize(CellWidth);
    verticalHeader()->setMinimumSectionSize(CellHeight);
    // Contiguous selection lets a drag carry a block of neighbouring entries.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setMouseTracking(true);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width allows every fixed-width column plus the frame on both sides and a further 20
    // pixels, since the horizontal scroll bar is turned off.
    setMinimumWidth(kUserGridColumns * CellWidth + 2 * frameWidth() + 20);
}

TUserColorGrid::~TUserColorGrid() = default;

void TUserColorGrid::SetEntries(const std::vector<TUserColorEntry> *entries, const CodePage *codePage)
{
    m_model->SetEntries(entries, codePage);
}

void TUserColorGrid::Repaint()
{
    // Keeps the selected cells across the repaint.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Rows and columns are copied because the model indexes become invalid once the model is
    // reset.
    std::vector<std::pair<int, int>> cells;
    for (const QModelIndex &i : selected)
        cells.emplace_back(i.row(), i.column());
    m_model->Changed();
    for (const auto &[row, column] : cells)
        selectionModel()->select(m_model->index(row, column), QItemSelectionModel::Select);
}

void TUserColorGrid::SelectEntry(int index)
{
    if (index < 0 || index >= kMaxUserColors)
        return;
    // The index is split by the column count; with 7 columns, entry 15 is row 2, column 1. Any
    // index below kMaxUserColors is accepted, even if the cell holds no entry yet.
    const QModelIndex cell = m_model->index(index / kUserGridColumns, index % kUserGridColumns);
    selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    scrollTo(cell);
}

std::vector<int> TUserColorGrid::SelectedEntries() const
{
    std::vector<int> entries;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        if (m_model->EntryAt(i))
            entries.push_back(UserGridIndex(i.row(), i.column()));
    // selectedIndexes gives no particular order, so the indexes are sorted ascending.
    std::sort(entries.begin(), entries.end());
    return entries;
}

QPoint TUserColorGrid::CellCentre(int row, int column) const
{
    return visualRect(m_model->index(row, column)).center();
}

void TUserColorGrid::mousePressEvent(QMouseEvent *event)
{
    // A right click does not change the selection. It only reports the cell and the screen point,
    // and a click outside any cell is swallowed without a signal.
    if (event->button() == Qt::RightButton) {
        const QModelIndex cell = indexAt(event->position().toPoint());
        if (cell.isValid())
            Q_EMIT CellRightClicked(cell.row(), cell.column(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TUserColorGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    // Only filled cells report a double click. The base handler is never called, so the view's
    // default double-click behaviour does not run.
    if (event->button() == Qt::LeftButton && m_model->EntryAt(cell))
        Q_EMIT EntryDoubleClicked(UserGridIndex(cell.row(), cell.column()));
    event->accept();
}

void TUserColorGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    // Emitted on every move over a cell, including repeated moves within the same cell; leaveEvent
    // sends (-1, -1) when the pointer leaves.
    if (cell.isValid())
        Q_EMIT CellPointed(cell.row(), cell.column());
    QTableView::mouseMoveEvent(event);
}

void TUserColorGrid::leaveEvent(QEvent *event)
{
    Q_EMIT CellPointed(-1, -1);
    QTableView::leaveEvent(event);
}

QMimeData *TUserColorGrid::DragData() const
{
    const std::vector<int> entries = SelectedEntries();
    // A drag needs two or more selected cells, at least one filled cell and a drag-data callback;
    // a drag of a single cell produces nothing.
    if (selectionModel()->selectedIndexes().size() < 2 || entries.empty() || !m_dragData)
        return nullptr;
    return m_dragData(entries);
}

void TUserColorGrid::startDrag(Qt::DropActions supportedActions)
{
    QMimeData *data = DragData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // A copy is requested whenever copying is among the supported actions; otherwise the supported
    // actions are passed on as they are.
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions);
}

} // namespace wc
