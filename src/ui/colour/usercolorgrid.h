#pragma once

#include "colour/usercolorlibrary.h"

#include <QTableView>

#include <functional>
#include <vector>

class QMimeData;

namespace wc {

class CodePage;
class UserColorGridModel;

// The grid of a user colour library: 7 columns and 50 rows of 100 × 120 pixel cells. A cell holding
// entry i shows a rectangle of its colour (inset 5 pixels, leaving 30 pixels at the bottom) with the
// name below it in black; every other cell shows "Undefined" in red. Cells are selected as a
// rectangle; pressing on a selection of two or more cells and moving the mouse drags the selection.
class TUserColorGrid : public QTableView
{
    Q_OBJECT

public:
    static constexpr int CellWidth = 100;
    static constexpr int CellHeight = 120;

    explicit TUserColorGrid(QWidget *parent = nullptr);
    ~TUserColorGrid() override;

    // The entries shown (not owned; names decoded with the code page). Call `Repaint` after they
    // change.
    void SetEntries(const std::vector<TUserColorEntry> *entries, const CodePage *codePage);
    void Repaint();

    // Selects one entry's cell and scrolls it into view.
    void SelectEntry(int index);
    // The entries of the selected cells, row by row; cells past the last entry are left out.
    std::vector<int> SelectedEntries() const;
    // The centre of a cell in grid (viewport) coordinates.
    QPoint CellCentre(int row, int column) const;

    // Makes the data a drag of the selected entries carries.
    void SetDragData(std::function<QMimeData *(const std::vector<int> &entries)> make)
    {
        m_dragData = std::move(make);
    }
    // What a drag of the selection carries (the caller owns it): nullptr unless two or more cells are
    // selected and one of them holds an entry, since a single cell is chosen, not dragged.
    QMimeData *DragData() const;

Q_SIGNALS:
    // The right button was pressed on a cell.
    void CellRightClicked(int row, int column, QPoint globalPos);
    void EntryDoubleClicked(int index);
    // The mouse points at a cell (-1, -1 when it left the grid).
    void CellPointed(int row, int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    UserColorGridModel *m_model = nullptr;
    std::function<QMimeData *(const std::vector<int> &)> m_dragData;
};

} // namespace wc
