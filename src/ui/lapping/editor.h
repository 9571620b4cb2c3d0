#pragma once

#include "document/texlayer.h"
#include "lapping/notationfault.h"
#include "lapping/tricoteldata.h"
#include "shell/displaytext.h"
#include "shell/stringtable.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace wc {

class AppContext;
class TInputMode3DataForm;
class TMain;

// The lapping editor: the lapping of the guide bars typed as text in three forms.
// - "Mode 1": the line form of the current bar, one line per course;
// - "Mode 2": the compact form of every bar, one box per bar; Enter applies a box;
// - "Mode 3": the repeat form, one page per bar, with the course total of the text and an input
//   window that appends repeat groups.
// Every page also reads the joined line form "2-3/1-0//". Applying a text changes only the from and to
// positions of the bar's chain links: the design is copied to the undo store first, the exits are
// recomputed and every window refreshes. A text that cannot be read changes nothing; the editor selects
// the place where reading failed and says why.
//
// Pages and boxes are numbered 1..7 like the main window's bar buttons (see EditorPageBar): with
// guide-bar numbering page k edits "GB k". The repeat-form texts are kept with the design.
class TEditorForm : public QWidget
{
    Q_OBJECT
public:
    TEditorForm(AppContext &context, TMain &main);
    ~TEditorForm() override;

    // Refreshes the texts from the bars and brings the window to the front.
    void ShowEditor();
    // Hides the window when it is visible, otherwise ShowEditor.
    void ToggleEditor();

    // Mode 1 := the line form of the main window's current bar (which becomes the Mode-1 bar); each
    // Mode-2 box := the compact form of its bar.
    void WriteTexts();
    // Empties the repeat-form pages: no text, no expansion, total "0".
    void Reset();

    // The bar whose line form Mode 1 shows.
    int LineFormBar() const { return m_lineBar; }
    // The active repeat-form page (1..7) and the bar it edits (-1 when it has none).
    int CurrentPage() const;
    int PageBar(int page) const;
    // Makes page k the active repeat-form page, as a click on its tab would (the main window selects
    // the page's bar).
    void SelectPage(int page);

    // Layer files: the Mode-1 text is written to, or replaced by, the text of a file. False (after a
    // message) when the file could not be written or read.
    bool SaveLayerFile(const QString &path);
    bool LoadLayerFile(const QString &path);
    // The folder the layer file dialogs start in.
    QString LayerFolder() const;

    // The input window of the repeat form while it exists.
    TInputMode3DataForm *InputDialog() const;

    // Controls by page or box number (1..7).
    QPlainTextEdit *RepeatBox(int page) const { return m_pages.at(Index(page)).memo; }
    QLineEdit *CompactBox(int box) const { return m_compact.at(Index(box)).edit; }

    // Repeat-form box commands of the context menu, acting on the box that opened the menu: "Repeat"
    // makes the selection a group repeated n times, "Search" selects the group that holds a course. Both
    // ask the number in the number window.
    void Repeat_courseClick();
    void LocateClick();
    // Opens the context menu of a repeat-form box at a point of that box.
    void OpenRepeatMenu(QPlainTextEdit *box, const QPoint &at);

    // Buttons.
    void sbOKClick(); // Mode 1
    void ApplyRzBitBtnClick(); // Mode 2, every box
    void ApplyCompactBox(int box); // Mode 2, Enter in one box
    void sbELClick(int page); // Mode 3
    void cbELmodeClick(); // shows or closes the input window

Q_SIGNALS:
    // The editor changed bars of the design (after the undo copy; exits recomputed).
    void lappingApplied();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RepeatPage
    {
        QWidget *page = nullptr;
        QPlainTextEdit *memo = nullptr; // ELMemo k
        QLabel *totalCaption = nullptr; // lb3Total k
        QLabel *total = nullptr; // lb3T k
        QLabel *coursesCaption = nullptr; // lb3C k
        QLabel *courses = nullptr; // lb3TT k
        QLabel *expanded = nullptr; // lb3D k, hidden
        QPushButton *apply = nullptr; // sbEL k
    };
    struct CompactRow
    {
        QLabel *label = nullptr; // lbL k
        QLineEdit *edit = nullptr;
    };
    // A bar whose chain a text has rewritten, not yet put into the design.
    struct BarChange
    {
        int bar = -1;
        std::vector<ChainLink> chain;
    };

    static size_t Index(int number) { return static_cast<size_t>(number - 1); }

    // Building (editor.cpp).
    QWidget *BuildLineForm();
    QWidget *BuildCompactForm();
    QWidget *BuildRepeatForm();
    QWidget *BuildRepeatPage(int page);
    void BuildMenus();
    void SetTexts();
    void ConnectMain();

    // Pages and texts (editor_pages.cpp).
    void UpdatePages();
    void FollowCurrentBar();
    void pcLayerChange(int index);
    void tsELShow();
    void ShowCourseCount();
    void WriteCompactBox(int box);
    void ShowLinePosition();
    void LoadStoredTexts();
    void StorePage(int page);
    void UpdateApplyButton(int page);

    // Repeat form (editor_repeat.cpp).
    void ELMemoChange(int page);
    void ParseBox(QPlainTextEdit *box);
    int PageOfBox(const QPlainTextEdit *box) const;
    void ShowInputDialog();
    void CloseInputDialog();
    std::optional<int> AskNumber();

    // Applying (editor_apply.cpp).
    // Puts the changed chains into the design: one undo copy for all of them first. `source` is the
    // box the text came from; it keeps its text, the other views of the changed bars are rewritten.
    bool Commit(const std::vector<BarChange> &changes, const QWidget *source);
    std::optional<BarChange> ReadCompactBox(int box);
    void ReportFault(QWidget *box, const QString &barName, const NotationFault &fault);
    QString BarName(int bar) const;

    // Layer file dialogs (editor_apply.cpp).
    void SaveLayerClick();
    void LoadLayerClick();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts; // "Editor"
    TStringTable m_pathTexts; // "PathData"
    TStringTable m_faultTexts; // "Notation"
    BarLabelMode m_mode = BarLabelMode::Layer;

    QTabWidget *m_pcEditor = nullptr;
    QWidget *m_tsVert = nullptr;
    QWidget *m_tsHorz = nullptr;
    QWidget *m_tsEL = nullptr;
    QPlainTextEdit *m_mmData = nullptr;
    QPushButton *m_sbOK = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_linePanel = nullptr;
    std::array<CompactRow, kMaxBars> m_compact {};
    QPushButton *m_applyAll = nullptr;
    QPushButton *m_cbELmode = nullptr;
    QTabWidget *m_pcLayer = nullptr;
    std::array<RepeatPage, kMaxBars> m_pages {};
    QMenu *m_pmMemo = nullptr;
    QMenu *m_pmELMemo = nullptr;
    QAction *m_repeatCourse = nullptr;
    QAction *m_locate = nullptr;

    int m_lineBar = 0;
    // The repeat-form text last changed or clicked, and the box that opened the context menu.
    std::optional<TricotELData> m_parsed;
    QPlainTextEdit *m_menuBox = nullptr;
    QPoint m_menuPoint;
    QPointer<TInputMode3DataForm> m_inputDialog;
    // The input window was open when the editor was closed: it opens again with the editor.
    bool m_dialogWanted = false;
    // Set while the editor itself changes controls or bars, so that it does not react to its own
    // changes.
    bool m_quiet = false;
    bool m_applying = false;
    bool m_followingMain = false;
};

} // namespace wc
