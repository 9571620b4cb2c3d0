/*
 * Tool window that lists the open design's yarns in a table, with an input box and popup menus for
 * editing them. YarnListModel owns no rows: it reads m_main.Document().yarns whenever a view asks,
 * so Refresh only resets the model. YarnCellDelegate paints the colour and image cells. Each edit
 * follows the same order: BeforeChange takes an undo snapshot, the document is changed, and
 * Changed tells the main window, whose refresh signals reload this list. Model rows count from 0,
 * while ApplyYarnInput and DeleteYarnRows receive them plus one. Editing the row past the last
 * yarn appends an empty yarn.
 */
#include "yarn/yarnlist_f.h"

#include "document/yarnlist.h"
#include "lapping/guidebar_f.h"
#include "shell/appcontext.h"
#include "shell/main_f.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"
#include "yarn/yarnarrange.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace wc {

namespace {
constexpr int kYarnListNotStored = 69; // "Message": the change could not be stored
} // namespace

namespace {

constexpr int kRowHeight = 25;
constexpr int kColumnWidths[YarnColumn::kCount] = {38, 120, 70, 60, 60, 65, 100, 90, 90, 95, 65, 60, 70, 95, 80};

} // namespace

// The cells of the list, read from the open design's yarns whenever they are painted. Model row r is
// grid row r + 1: yarn r, then the new-yarn row.
class YarnListModel : public QAbstractTableModel
{
public:
    // Keeps references only; the context and main window must outlive the model.
    YarnListModel(AppContext &context, TMain &main, QObject *parent)
        : QAbstractTableModel(parent), m_context(context), m_main(main)
    { }

    void SetHeaders(QStringList headers, QString priceHint, QString preview)
    {
        m_headers = std::move(headers);
        m_priceHint = std::move(priceHint);
        m_preview = std::move(preview);
        // Tells attached views to re-read all header sections after the texts change.
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, YarnColumn::kCount - 1);
    }
    void Reload()
    {
        // An empty reset is enough because every count and cell is read from the document again
        // afterwards.
        beginResetModel();
        endResetModel();
    }
    int Yarns() const { return static_cast<int>(m_main.Document().yarns.size()); }
    const Yarn *YarnOf(int row) const
    {
        // The extra row past the last yarn has no yarn, so it yields null.
        return row >= 0 && row < Yarns() ? &m_main.Document().yarns[static_cast<size_t>(row)] : nullptr;
    }
    const QString &PreviewText() const { return m_preview; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The count comes from YarnListRows for the current number of yarns, minus one for the
        // grid-row offset noted above the class.
        return parent.isValid() ? 0 : YarnListRows(Yarns()) - 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : YarnColumn::kCount;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return section >= 0 && section < m_headers.size() ? m_headers[section] : QString();
        if (role == Qt::ToolTipRole && section == YarnColumn::Price)
            return m_priceHint;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells can be selected but never edited in place; all changes go through the input box,
        // clicks and menus.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const Yarn *yarn = index.isValid() ? YarnOf(index.row()) : nullptr;
        switch (role) {
        case Qt::DisplayRole:
            // The letter column is filled even on the new-yarn row, which has no yarn.
            if (index.column() == YarnColumn::Letter)
                return YarnLetter(index.row());
            // Colour and image are painted; their text is for readers of the model.
            return yarn && index.column() != YarnColumn::Image
                ? YarnCellText(*yarn, index.row() + 1, index.column(), m_context.Codepage())
                : QVariant();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::ToolTipRole:
            return index.column() == YarnColumn::Price ? QVariant(m_priceHint) : QVariant();
        case Qt::BackgroundRole:
            return index.column() == YarnColumn::Letter ? QVariant(QColor(Qt::lightGray)) : QVariant();
        default:
            return {};
        }
    }

private:
    AppContext &m_context;
    TMain &m_main;
    QStringList m_headers;
    QString m_priceHint;
    QString m_preview;
};

namespace {

// Paints the colour swatch (on grey, with its CMY text) and the yarn image (scaled into the cell, or
// "Preview" for a yarn without one).
class YarnCellDelegate : public QStyledItemDelegate
{
public:
    YarnCellDelegate(const YarnListModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Yarn *yarn = m_model.YarnOf(index.row());
        // Rows without a yarn, and columns other than colour and image, get the default painting
        // of the model's text.
        if (!yarn || (index.column() != YarnColumn::Color && index.column() != YarnColumn::Image)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        const QRect cell = option.rect;
        if (index.column() == YarnColumn::Color) {
            painter->fillRect(cell, Qt::gray);
            // The colour value keeps red in its lowest byte, then green, then blue. For example,
            // 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF.
            const QColor colour(yarn->color & 0xFF, yarn->color >> 8 & 0xFF, yarn->color >> 16 & 0xFF);
            painter->fillRect(cell.adjusted(3, 3, -3, -3), colour);
            // The text colour is picked against the swatch's grey level: below 128 it uses white,
            // otherwise black.
            painter->setPen(qGray(colour.rgb()) < 128 ? Qt::white : Qt::black);
            painter->drawText(cell, Qt::AlignCenter, CmyText(yarn->color));
        } else {
            // Only hasImage equal to 1 decodes the stored bytes. A failed decode gives a null
            // image and shows the preview text.
            const QImage image = yarn->hasImage == 1 ? YarnImageFromBytes(yarn->image) : QImage();
            painter->fillRect(cell, Qt::white);
            if (image.isNull())
                painter->drawText(cell, Qt::AlignCenter, m_model.PreviewText());
            else
                painter->drawImage(cell.adjusted(1, 1, -1, -1), image, image.rect());
        }
        // The custom painting replaces the default highlight, so selected cells get a translucent
        // blue wash instead.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(cell, QColor(0, 0, 255, 48));
        painter->restore();
    }

private:
    const YarnListModel &m_model;
};

} // namespace

TYarnListForm::TYarnListForm(AppContext &context, TMain &main)
    : QDialog(&main, Qt::Tool | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("YarnListForm"));
    setWindowTitle(QStringLiteral("Yarn List"));
    m_texts = context.LoadTexts(QStringLiteral("YarnList"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_edInput = new QLineEdit(QStringLiteral("0"), this);
    m_edInput->setObjectName(QStringLiteral("edInput"));
    // The filter lets the arrow keys in the input box move the grid's current cell.
    m_edInput->installEventFilter(this);
    connect(m_edInput, &QLineEdit::returnPressed, this, &TYarnListForm::edInputKeyPress);
    top->addWidget(m_edInput, 1);
    m_sbYarnTable = new QPushButton(QStringLiteral("Yarn Table"), this);
    m_sbYarnTable->setObjectName(QStringLiteral("sbYarnTable"));
    connect(m_sbYarnTable, &QPushButton::clicked, this, &TYarnListForm::LoadYanClick);
    top->addWidget(m_sbYarnTable);
    layout->addLayout(top);

    m_model = new YarnListModel(context, main, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new YarnCellDelegate(*m_model, this));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->horizontalHeader()->setFixedHeight(kRowHeight);
    int width = 0;
    for (int c = 0; c < YarnColumn::kCount; ++c) {
        m_grid->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    // The minimum size is the sum of the column widths, capped at 900, by 12 rows.
    m_grid->setMinimumSize(std::min(width, 900), 12 * kRowHeight);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { StringGridClick(index.row(), index.column()); });
    connect(m_grid, &QTableView::customContextMenuRequested, this, &TYarnListForm::GridContextMenu);
    layout->addWidget(m_grid, 1);
    resize(std::min(width + 40, 1150), 16 * kRowHeight);

    BuildMenus();
    SetTexts();
    context.ApplyUiFont(this);
    ConnectMain();
    // Starts at the first row in the Count column, the same default CurrentColumn uses when
    // nothing is current.
    m_grid->setCurrentIndex(m_model->index(0, YarnColumn::Count));
}

TYarnListForm::~TYarnListForm() = default;

QString TYarnListForm::Tr(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TYarnListForm::BuildMenus()
{
    auto menu = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    m_popupMaterial = menu("PopupMenuStringGridMaterial");
    int item = 0;
    // A caption's position in this list is the number handed to MaterialMenuClick, so reordering
    // the captions changes the value chosen.
    for (const char *caption : {" - ", "P", "N", "SPANDEX", "COTTON", "Direct Input"}) {
        connect(m_popupMaterial->addAction(QString::fromLatin1(caption)), &QAction::triggered, this,
                [this, item] { MaterialMenuClick(item); });
        ++item;
    }
    m_popupProperty = menu("PopupMenuStringGridOpticalProperty");
    item = 0;
    // As above, the list position is the item number PropertyMenuClick receives.
    for (const char *caption : {" - ", "SD", "FD", "CD", "SPK", "BRT", "PDD", "SDY", "AMT", "Direct Input"}) {
        connect(m_popupProperty->addAction(QString::fromLatin1(caption)), &QAction::triggered, this,
                [this, item] { PropertyMenuClick(item); });
        ++item;
    }
    m_popupGrid = menu("PopupMenuStringGrid");
    const struct
    {
        const char *name;
        const char *caption;
        void (TYarnListForm::*slot)();
    } items[] = {
        {"miAdd", "&Add", &TYarnListForm::AddClick},   {"miDelete", "&Delete", &TYarnListForm::DeleteClick},
        {"miLoad", "Load", &TYarnListForm::LoadClick}, {"miLoadYan", "Load (yan)", &TYarnListForm::LoadYanClick},
        {"miSave", "Save", &TYarnListForm::SaveClick},
    };
    for (const auto &i : items) {
        QAction *action = m_popupGrid->addAction(QString::fromLatin1(i.caption));
        action->setObjectName(QString::fromLatin1(i.name));
        connect(action, &QAction::triggered, this, i.slot);
    }
}

void TYarnListForm::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    SetCaption(m_sbYarnTable, m_texts, TextYarnTable);
    SetHint(m_edInput, m_texts, TextInputHint);
    // Passes one header per column, blank for the first and last. The price hint and preview text
    // go to the model for the tooltip and for empty image cells.
    m_model->SetHeaders({QString(), Tr(TextSpec, "Spec."), Tr(TextCode, "Code"), Tr(TextMaker, "Maker"),
                         Tr(TextCount, "Count"), Tr(TextFilaments, "Filaments"), Tr(TextColor, "Colour (CMY)"),
                         Tr(TextPercent, "Weight %"), Tr(TextShadeA, "Shade A"), Tr(TextShadeB, "Shade B"),
                         Tr(TextMaterial, "Material"), Tr(TextProperty, "Property"), Tr(TextPrice, "Price"),
                         Tr(TextRemark, "Remark"), QString()},
                        Tr(TextPriceHint, "Price per kilogram"), Tr(TextPreview, "Preview"));
}

void TYarnListForm::ConnectMain()
{
    // The menu item and the guide bar button are found by object name. When either is missing,
    // that hookup is skipped without error.
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mYarnList"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TYarnListForm::ToggleWindow);
    }
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // The check mark is synced each time the Window menu opens, since the window can be closed
        // in other ways.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mYarnList")))
                item->setChecked(isVisible());
        });
    }
    if (TGuideBar_F *guideBar = m_context.Windows().guideBar)
        if (auto *button = guideBar->findChild<QPushButton *>(QStringLiteral("sbYarnList"))) {
            button->setEnabled(true);
            connect(button, &QPushButton::clicked, this, &TYarnListForm::ToggleWindow);
        }
    // Replacing the document and the main window's refresh both reload the grid, and Changed
    // relies on this path.
    connect(&m_main, &TMain::documentReplaced, this, &TYarnListForm::Refresh);
    connect(&m_main, &TMain::refreshRequested, this, &TYarnListForm::Refresh);
}

void TYarnListForm::ToggleWindow()
{
    // A minimised window counts as hidden, so the command restores it instead of hiding it.
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    Refresh();
    ShowWhole(this);
}

void TYarnListForm::showEvent(QShowEvent *event)
{
    // Reloads before showing, so the grid never appears with stale rows.
    Refresh();
    QDialog::showEvent(event);
}

void TYarnListForm::Refresh()
{
    const int row = CurrentRow();
    const int column = CurrentColumn();
    m_model->Reload();
    // Keeps the current cell across the reload, clamped to the new row count. For example, row 7
    // becomes row 4 when only 5 rows remain.
    m_grid->setCurrentIndex(m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), column));
}

int TYarnListForm::CurrentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

int TYarnListForm::CurrentColumn() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.column() : YarnColumn::Count;
}

void TYarnListForm::SelectCells(int topRow, int bottomRow, int column)
{
    // Both rows are clamped into the grid and the column into range, so arrow keys at an edge stay
    // put. The selection is always a single column.
    const int last = m_model->rowCount() - 1;
    topRow = std::clamp(topRow, 0, last);
    bottomRow = std::clamp(bottomRow, 0, last);
    column = std::clamp(column, 0, YarnColumn::kCount - 1);
    m_grid->setCurrentIndex(m_model->index(topRow, column));
    m_grid->selectionModel()->select(
        QItemSelection(m_model->index(topRow, column), m_model->index(bottomRow, column)),
        QItemSelectionModel::ClearAndSelect);
}

Yarn *TYarnListForm::YarnOfRow(int row)
{
    std::vector<Yarn> &yarns = m_main.Document().yarns;
    return row >= 0 && row < static_cast<int>(yarns.size()) ? &yarns[static_cast<size_t>(row)] : nullptr;
}

Yarn &TYarnListForm::TargetYarn()
{
    // On the new-yarn row an empty yarn is appended and returned. The reference belongs to the
    // vector and is invalidated by any later growth.
    if (Yarn *yarn = YarnOfRow(CurrentRow()))
        return *yarn;
    m_main.Document().yarns.emplace_back();
    return m_main.Document().yarns.back();
}

void TYarnListForm::BeforeChange()
{
    // A failed snapshot shows a message, but the edit still goes ahead.
    if (!m_main.Undo().Snapshot(m_main.Document()))
        m_context.ShowMessage(MessageKind::Error, kYarnListNotStored);
}

void TYarnListForm::Changed()
{
    // The list, the composition window and the chart all follow the main window's refresh.
    m_main.DesignEdited();
}

bool TYarnListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edInput && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only the four arrow keys are consumed; every other key reaches the line edit.
        int dr = 0, dc = 0;
        if (key == Qt::Key_Left)
            dc = -1;
        else if (key == Qt::Key_Right)
            dc = 1;
        else if (key == Qt::Key_Up)
            dr = -1;
        else if (key == Qt::Key_Down)
            dr = 1;
        if (dr != 0 || dc != 0) {
            const int row = CurrentRow() + dr, column = CurrentColumn() + dc;
            SelectCells(row, row, column);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TYarnListForm::edInputKeyPress()
{
    // Targets the current row, or the top-to-bottom span of all selected cells when any are
    // selected.
    const int column = CurrentColumn();
    int top = CurrentRow(), bottom = top;
    const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
        top = bottom = selected.front().row();
        for (const QModelIndex &index : selected) {
            top = std::min(top, index.row());
            bottom = std::max(bottom, index.row());
        }
    }
    const QString typed = m_edInput->text().trimmed();
    const YarnInput check = CheckYarnInput(column, typed);
    // Refused input returns before any snapshot, so the undo history and document stay untouched.
    switch (check) {
    case YarnInput::Ignored:
        return;
    case YarnInput::NotANumber:
    case YarnInput::NotAWholeNumber:
    case YarnInput::OutOfRange: {
        // Refused where it was typed: the text stays in the box, selected for correction.
        const QString why = check == YarnInput::NotANumber ? Tr(TextNotANumber, "Please enter a number.")
            : check == YarnInput::NotAWholeNumber          ? Tr(TextNotAWholeNumber, "Please enter a whole number.")
                                                           : YarnInputRangeText(column, typed);
        m_context.Msg().Warn(why);
        m_edInput->selectAll();
        m_edInput->setFocus();
        return;
    }
    case YarnInput::Applied:
        break;
    }
    // The snapshot is taken only after the input passed the check.
    BeforeChange();
    ApplyYarnInput(m_main.Document(), top + 1, bottom + 1, column, typed, m_context.Codepage());
    m_edInput->clear();
    Changed();
    // Moves to the row below the edited span in the same column, clamped at the last row, so
    // values can be entered one row after another.
    SelectCells(bottom + 1, bottom + 1, column);
}

void TYarnListForm::StringGridClick(int row, int column)
{
    Yarn *yarn = YarnOfRow(row);
    // A click on a colour cell goes to ColorClick for any row, including the new-yarn row.
    if (column == YarnColumn::Color) {
        ColorClick(row);
        return;
    }
    if (column != YarnColumn::Material && column != YarnColumn::Property)
        return;
    // Each click on a material or property cell cycles to the next value. On the new-yarn row it
    // only appends an empty yarn.
    BeforeChange();
    if (!yarn)
        m_main.Document().yarns.emplace_back();
    else if (column == YarnColumn::Material)
        yarn->material = NextMaterial(yarn->material);
    else
        yarn->property = NextProperty(yarn->property);
    Changed();
}

void TYarnListForm::MaterialMenuClick(int item)
{
    BeforeChange();
    // On the new-yarn row the chosen item is not applied; an empty yarn is appended instead.
    if (Yarn *yarn = YarnOfRow(CurrentRow()))
        yarn->material = MaterialOfMenuItem(item);
    else
        m_main.Document().yarns.emplace_back();
    Changed();
}

void TYarnListForm::PropertyMenuClick(int item)
{
    BeforeChange();
    if (Yarn *yarn = YarnOfRow(CurrentRow()))
        yarn->property = PropertyOfMenuItem(item);
    else
        m_main.Document().yarns.emplace_back();
    Changed();
}

void TYarnListForm::GridContextMenu(const QPoint &at)
{
    // A right click inside the selection keeps the selection, so the menus act on the whole span.
    const QModelIndex index = m_grid->indexAt(at);
    // The menus act on the current row: a right click outside the selection makes its cell current.
    if (index.isValid() && !m_grid->selectionModel()->isSelected(index))
        SelectCells(index.row(), index.row(), index.column());
    // The material and property columns get their value menus; any other cell, or empty space,
    // gets the grid menu.
    QMenu *menu = m_popupGrid;
    if (index.isValid() && index.column() == YarnColumn::Material)
        menu = m_popupMaterial;
    else if (index.isValid() && index.column() == YarnColumn::Property)
        menu = m_popupProperty;
    menu->popup(m_grid->viewport()->mapToGlobal(at));
}

void TYarnListForm::AddClick()
{
    BeforeChange();
    // InsertYarn returns the row of the new yarn, which is then selected in the current column.
    const int at = InsertYarn(m_main.Document(), CurrentRow());
    Changed();
    SelectCells(at, at, CurrentColumn());
}

void TYarnListForm::DeleteClick()
{
    // The span always includes the current row along with every selected cell.
    int top = CurrentRow(), bottom = top;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedIndexes()) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    // The first yarn and rows past the last yarn are never deleted.
    const int yarns = static_cast<int>(m_main.Document().yarns.size());
    // Clamps the span to rows 1..yarns−1. For example, with 5 yarns a span of 0..7 deletes rows
    // 1..4, while a span of just row 0 deletes nothing.
    if (std::max(top, 1) > std::min(bottom, yarns - 1))
        return;
    BeforeChange();
    // Rows are passed one higher, matching the grid numbering.
    DeleteYarnRows(m_main.Document(), top + 1, bottom + 1);
    Changed();
}

} // namespace wc
