#pragma once

#include "design/designchanges.h"
#include "design/designfile.h"
#include "document/texlayer.h"
#include "document/undo.h"
#include "shell/displaytext.h"
#include "shell/recentfiles.h"
#include "shell/stringtable.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace wc {

class AppContext;
class DesignThumbnailCache;
class TFileManagerForm;

// The main window: a multiple-document frame that owns the open design and its machine basics,
// offers the commands of the system in its menu and in the side panel on its right edge (machine
// basics, bar selection, shortcut buttons), keeps the recent-file list and asks before a design is
// dropped. Other windows reach it through the application context and follow its signals.
class TMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMain(AppContext &context, QWidget *parent = nullptr);
    ~TMain() override;

    AppContext &Context() const { return m_context; }
    // The open design and its machine basics. New and open replace the document: never keep a
    // reference to it across them.
    TexLayer &Document() { return m_design.document; }
    MainData &Data() { return m_design.mainData; }
    // Everything that is stored with the design: the document, the machine basics and the records of
    // the windows that keep their settings in the design file.
    DesignData &Design() { return m_design; }
    // The undo store of the document.
    undodata &Undo() { return *m_undo; }
    const TStringTable &Texts() const { return m_texts; }
    QMdiArea *MdiArea() const { return m_mdi; }

    // The bar being edited: 0 <= CurrentBar() < bars.
    int CurrentBar() const { return m_currentBar; }
    // Selects a bar (clamped into range) as its bar button would.
    void SetCurrentBar(int bar);
    // How the bar buttons number the bars: "Layer 1".."Layer 7" or "GB 1".."GB 7" (GB 1 the last bar).
    BarLabelMode BarSelectMode() const { return m_barSelectMode; }
    // The widest lapping chart in needles (`TexMaxWidth` of Environment.ini).
    int ChartMaxNeedles() const { return m_chartMaxNeedles; }
    // Set by New: the next bar selection resets the lapping editor. Returns the flag and clears it.
    bool TakeEditorReset();

    // Design files. Open replaces the design by the file's (a file that cannot be read changes nothing;
    // files of versions 1 to 99 are converted); save writes the design through a temporary file on a
    // worker thread under the progress window, so a failed or cancelled save leaves the old file as it
    // was. Both show their messages and return whether they succeeded.
    bool OpenDesignFile(const QString &path);
    bool SaveDesignFile(const QString &path);
    // A file handed over by a later start of the program (the file manager, `warpcraft FILE`): brings
    // the window forward and, when a file is named, opens it after asking about unsaved changes.
    void OpenHandedFile(const QString &path);
    // Called before a save writes the file, so that windows can put their latest values into the design
    // (and the simulation window can offer to simulate first). Returning false cancels the save.
    std::function<bool()> beforeSave;
    // How the simulated picture is stored: 0 plain, 2 compressed (the file manager's "Compression").
    uint8_t imageMode = 0;
    // The "&Open/Save" command: the file manager, through which the user opens and saves design files.
    void DesignFileDialog();

    // Empties the undo store: when the bar or course count changes, by New, and by every open and save.
    // clearUndoHistory is told afterwards.
    std::function<void()> clearUndoHistory;
    void ClearUndoHistory();
    // Asks the simulation window to take the changed machine basics; false when it refuses them.
    // Without it the change always succeeds.
    std::function<bool()> reapplySimulationSettings;

    // A new design with the default machine basics, without asking (steps after the question of New).
    void NewDesign();
    // Puts an opened design in place of the open one.
    void ReplaceDesign(DesignData design);
    // The edits show the machine basics.
    void ShowMainData();
    // After start-up, New, open and save: the edits, the status bar, the recent list and its
    // settings.
    void UpdateRecentList();
    void UpdateBarButtons();
    // The press of bar button n (1..7) of a kind; nothing when the design has fewer than n bars.
    void SelectBar(int buttonNumber, BarLabelMode kind);
    // Asks every window to show the open design again.
    void RefreshAllWindows();
    // A window changed the design (an edit, undo or redo): it now holds unsaved changes, and every
    // window shows it again.
    void DesignEdited();
    // Whether the design holds changes its file does not (since the last open, save or New). Open, New
    // and closing ask before they drop such a design.
    bool HasUnsavedChanges() const;
    // The design as the windows show it now holds no unsaved changes: once every window exists at
    // start-up.
    void MarkDesignStored();

    // The path of the open design (the header's file path in the UI language's code page).
    QString FilePath() const;
    const QStringList &RecentEntries() const { return m_recent.Entries(); }

Q_SIGNALS:
    // The bar count changed: bars were added or removed at the end; the current bar is the last.
    void barCountChanged(int bars);
    // The course count was set (the document's bars were resized).
    void courseCountChanged(int courses);
    // Gauge, courses per centimetre or width changed.
    void machineBasicsChanged();
    // A bar was selected through button `buttonNumber` of `kind`; resetEditor once after New.
    void currentBarChanged(int bar, int buttonNumber, wc::BarLabelMode kind, bool resetEditor);
    // New or open replaced the document: windows drop what they knew about the old one.
    void documentReplaced();
    void refreshRequested();
    // The client area changed size: windows that place themselves in it re-arrange.
    void clientAreaResized();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Shows the file manager of the design file dialog modally; tests work its controls here instead.
    virtual void RunFileManager(TFileManagerForm &manager);

private:
    void BuildMenu();
    QWidget *BuildSidePanel();
    QWidget *BuildShortcutButtons(QWidget *parent);
    QWidget *BuildMachineEdits(QWidget *parent);
    QWidget *BuildBarButtons(QWidget *parent);
    void SetTexts();
    void FillReopenMenu();
    // Before the open design is dropped: when it holds unsaved changes, asks whether to save it (Yes
    // saves it first, No drops it, Cancel keeps it). True when the caller may go on.
    bool MayDropDesign();
    // Selects "Layer 1" as opening and New do, keeping which bars the chart shows.
    void SelectFirstBarKeepingView();
    // Shows why a design file could not be opened.
    void ShowOpenFailure(const QString &path, OpenStatus status, const QString &fault);
    // The folder the file manager starts in: that of the last open or save, else that of the design's
    // file; empty when neither exists (the file manager's remembered folder then applies).
    QString StartFolder() const;
    // The file manager with the main window's services. Without withOpen it only saves, and closes after
    // the first save (the save before a design is dropped); returns whether a design was saved.
    bool ShowFileManager(bool withOpen);

    // Commands.
    void mNewClick();
    void mOpenSaveClick();
    void mExitClick();
    void mEnvironmentClick();
    void mAboutClick();
    void ReopenClick(QAction *item);
    // Enter in the side-panel edits.
    void edBarKeyPress();
    void edCourseKeyPress();
    void edMGaugeKeyPress();
    void edMCPCKeyPress();
    void edMWidthKeyPress();
    bool ReapplySimulationSettings();
    void SplashTimerTimer();

    AppContext &m_context;
    TStringTable m_texts;
    DesignData m_design;
    std::unique_ptr<undodata> m_undo;
    int m_currentBar = 0;
    bool m_editorNeedsReset = false;
    int m_chartMaxNeedles = 150;
    BarLabelMode m_barSelectMode = BarLabelMode::Layer;
    RecentFiles m_recent;
    DesignChanges m_changes;
    // The folder of the last design file opened or saved.
    QString m_fileFolder;
    // Previews of design files read by the file manager, kept for its next use.
    std::unique_ptr<DesignThumbnailCache> m_thumbnails;

    QMdiArea *m_mdi = nullptr;
    QWidget *m_sidePanel = nullptr;
    QMenu *m_reopen = nullptr;
    QLabel *m_statusFile = nullptr;
    QTimer *m_splashTimer = nullptr;
    QLineEdit *m_edBar = nullptr;
    QLineEdit *m_edCourse = nullptr;
    QLineEdit *m_edGauge = nullptr;
    QLineEdit *m_edCpc = nullptr;
    QLineEdit *m_edWidth = nullptr;
    QStackedWidget *m_barPanels = nullptr;
    QWidget *m_layerPanel = nullptr;
    QWidget *m_guideBarPanel = nullptr;
    std::array<QToolButton *, kMaxBars> m_layerButtons {};
    std::array<QToolButton *, kMaxBars> m_guideBarButtons {};
};

} // namespace wc
