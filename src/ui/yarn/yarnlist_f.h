#pragma once

#include "shell/stringtable.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace wc {

class AppContext;
class TMain;
class YarnListModel;
struct Yarn;

// The yarn list: every yarn of the open design in one grid ("A" for the first), edited through one
// input box whose text goes into the current column of every selected row. Material and property step
// on a click, colours come from a colour picker or, for yarns with an image, the arrangement window;
// single yarns are loaded from and saved to yarn files, and a yarn design file gives a yarn its image.
// The window reads the design's yarns at every paint and keeps nothing across New or open.
class TYarnListForm : public QDialog
{
    Q_OBJECT
public:
    // Entries of the language section "YarnList".
    enum Text {
        TextCaption = 0,
        TextCount = 1,
        TextFilaments = 2,
        TextColor = 3,
        TextMaterial = 4,
        TextProperty = 5,
        TextPercent = 8,
        TextShadeA = 9,
        TextShadeB = 10,
        TextSpec = 11,
        TextCode = 12,
        TextPrice = 13,
        TextPriceHint = 14,
        TextMaker = 15,
        TextRemark = 16,
        TextYarnTable = 17,
        TextNoYarnRow = 19,
        TextNotANumber = 20,
        TextNotAWholeNumber = 21,
        TextReadFailed = 22,
        TextYarnFilter = 24,
        TextYarnDesignFilter = 25,
        TextPreview = 26,
        TextInputHint = 27,
        TextNoCount = 28,
        TextNoLength = 29,
    };

    TYarnListForm(AppContext &context, TMain &main);
    ~TYarnListForm() override;

    // "Yarn" in the Window menu and the guide-bar window's "Yarn List": a hidden or minimised list is
    // shown whole and raised; a shown one is hidden.
    void ToggleWindow();
    // Shows the design's yarns again, keeping the current cell where it still exists.
    void Refresh();

    QTableView *Grid() const { return m_grid; }
    QLineEdit *Input() const { return m_edInput; }
    // Grid rows here are the rows below the header: row r is yarn r, row "yarn count" the new-yarn row.
    int CurrentRow() const;
    int CurrentColumn() const;
    // Makes a cell current and selects rows topRow to bottomRow of its column.
    void SelectCells(int topRow, int bottomRow, int column);

    // Enter in the input box: the text goes into the current column of every selected row.
    void edInputKeyPress();
    // A left click on a cell: colour, material and property act at once.
    void StringGridClick(int row, int column);
    // Items of the material, property and main menus acting on the current row.
    void MaterialMenuClick(int item);
    void PropertyMenuClick(int item);
    void AddClick();
    void DeleteClick();
    void LoadClick();
    void LoadYanClick();
    void SaveClick();

    // The file commands once a file is chosen; each shows its failure and returns whether it succeeded.
    bool LoadYarnFile(const QString &path);
    bool SaveYarnFile(const QString &path);
    bool TakeYarnDesignFile(const QString &path);

    // Questions the window asks; tests answer them in the user's place.
    // A file to open or to save (empty: cancelled); filter in the dialog's form.
    std::function<QString(bool save, const QString &folder, const QString &filter)> askPath;
    // A colour (0x00BBGGRR) starting from `preset`; nothing when cancelled.
    std::function<std::optional<int32_t>(int32_t preset)> askColor;
    // The arrangement window over a yarn image: the edited image and the chosen colour, nothing when
    // cancelled.
    std::function<std::optional<std::pair<QImage, int32_t>>(const QImage &image)> askArrangement;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void SetTexts();
    void ConnectMain();
    void GridContextMenu(const QPoint &at);
    void ColorClick(int row);
    // The yarn of a grid row, or nullptr for the new-yarn row and beyond.
    Yarn *YarnOfRow(int row);
    // Before a change: an undo copy of the document. After it: the design holds unsaved changes and
    // every window shows it again.
    void BeforeChange();
    void Changed();
    // The yarn a command puts its result into: the current row's, or a new default yarn appended.
    Yarn &TargetYarn();
    QString YarnFolder() const;
    QString Tr(int n, const char *fallback) const;

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    YarnListModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_edInput = nullptr;
    QPushButton *m_sbYarnTable = nullptr;
    QMenu *m_popupGrid = nullptr;
    QMenu *m_popupMaterial = nullptr;
    QMenu *m_popupProperty = nullptr;
};

} // namespace wc
