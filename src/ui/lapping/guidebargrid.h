#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <functional>

class QLineEdit;

namespace wc {

class Tex;

// A grid of the guide-bar window. The header row is the horizontal header; the columns at the left are
// fixed: the current cell never enters them, and a click on them is reported without moving it. The
// first column (the run or course number) stays in place when the grid scrolls sideways. Enter (once,
// whether typed in the grid or in its in-cell editor), typed characters, clicks, double clicks and
// header clicks are handed to the window.
class GuideGrid : public QTableView
{
    Q_OBJECT
public:
    GuideGrid(int fixedColumns, QWidget *parent);

    void setModel(QAbstractItemModel *model) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // Column widths: each at least its given width and wide enough for its header text; the grid asks
    // for room to show every column.
    void FitColumns(std::initializer_list<int> widths);
    // The first row of the first column that takes entries becomes the current cell, and the grid shows
    // its top-left corner.
    void ShowFirstRow();

    int FixedColumns() const { return m_fixedColumns; }
    int CurrentRow() const;
    int CurrentColumn() const;
    void SetCurrentCell(int row, int column);
    // The top and bottom row of the selection; the current row when nothing is selected.
    void SelectedRows(int *top, int *bottom) const;
    // An arrow key typed elsewhere (the input box) moves the current cell, never into the fixed columns.
    bool MoveByKey(int key);

    // The in-cell editor: a line edit over the current cell, shown on a double click and hidden when it
    // loses the focus.
    void SetCellEditor(QLineEdit *editor);
    bool CellEditorOpen() const;
    void OpenCellEditor(int row, int column);
    // Keeps the open editor over the current cell.
    void PlaceCellEditor();

Q_SIGNALS:
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void headerClicked(int column);
    void enterPressed();
    void textTyped(const QString &text);
    void backspaceTyped();
    void columnHovered(int column);
    void menuRequested(int row, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void PlaceNumberColumn();

    int m_fixedColumns = 0;
    QLineEdit *m_cellEditor = nullptr;
    // The number column drawn over the grid's first column, so that it never scrolls away.
    QTableView *m_numbers = nullptr;
};

// The model behind a guide-bar grid: a fixed number of columns, rows for the current bar's entries
// and a few empty rows after them (30 rows with the header while there are at most 20 entries, else
// entries + 10). Cells are read from the bar at paint time, so the grid stays fast for 5000 courses.
class GuideGridModel : public QAbstractTableModel
{
public:
    // The bar shown, or null when the design has none.
    using BarSource = std::function<const Tex *()>;

    GuideGridModel(QStringList headers, int fixedColumns, BarSource bar, QObject *parent);

    void SetHeader(int column, const QString &text);
    // Shows the bar again: rows are added or removed at the end (the current cell stays) and every
    // cell is repainted.
    void Refresh();
    // One more empty row at the end (the grid grows when Enter moves down from its last row).
    void Enlarge();
    // Forgets the rows added by Enlarge (another bar is shown).
    void ResetExtraRows() { m_extraRows = 0; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    // Number of entries of the bar (runs or courses).
    virtual int Entries(const Tex &bar) const = 0;
    virtual QString Cell(const Tex &bar, int row, int column) const = 0;
    // Cells shown in white on a dark background (readable in light and dark themes alike).
    virtual bool WhiteText(const Tex &bar, int row, int column) const;
    virtual QString Hint(const Tex &bar, int column) const;

    const Tex *Bar() const { return m_bar(); }

private:
    int WantedRows() const;

    QStringList m_headers;
    int m_fixedColumns;
    BarSource m_bar;
    int m_rows = 0;
    int m_extraRows = 0;
};

// The threading grid: run number, In/Out, needles, yarn letter, mark.
class ThreadingModel : public GuideGridModel
{
public:
    ThreadingModel(BarSource bar, QObject *parent);

    // What the In/Out column shows for a threaded run and for one that is not.
    void SetThreadedTexts(const QString &in, const QString &out);

protected:
    int Entries(const Tex &bar) const override;
    QString Cell(const Tex &bar, int row, int column) const override;
    bool WhiteText(const Tex &bar, int row, int column) const override;

private:
    QString m_in = QStringLiteral("In");
    QString m_out = QStringLiteral("Out");
};

// The course grid: course number, run-in, proposed run-in, ratio, marks A and B.
class CourseModel : public GuideGridModel
{
public:
    CourseModel(BarSource bar, QObject *parent);

protected:
    int Entries(const Tex &bar) const override;
    QString Cell(const Tex &bar, int row, int column) const override;
    bool WhiteText(const Tex &bar, int row, int column) const override;
    QString Hint(const Tex &bar, int column) const override;
};

} // namespace wc
