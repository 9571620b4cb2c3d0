#pragma once

#include "shell/stringtable.h"
#include "simulation/simulation.h"
#include "simulation/simulationsettings.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
class QToolButton;

namespace wc {

class AppContext;
class BinaryReader;
class BinaryWriter;
class TColourSwatch;
class TMain;
class TSimulationView;

// The simulation window: runs the fabric simulation of the open design and shows its picture. The
// settings boxes (zoom, finished width, courses per centimetre, fuzz, back view, background) apply and
// run on Enter; the popup menu sets the zoom, copies and saves the picture and hands it to the 3D
// mapping program. The window keeps its settings and the picture in the open design's records (the
// simulation settings and the simulated image sections of the design file).
class TSimulationForm : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Simulation".
    enum Text {
        TextCaption = 0,
        TextRunHint = 1,
        TextZoom = 2,
        TextWidth = 3,
        TextCpc = 4,
        TextFuzz = 5,
        TextBack = 6,
        TextBackground = 7,
        TextAdvanced = 8,
        TextWholeViewer = 9,
        TextCopy = 10,
        TextSave = 11,
        TextStepBuild = 12,
        TextStepRelax = 13,
        TextStepDraw = 14,
        TextStepFinishing = 15,
        TextMapping = 16,
        TextStepSpandex = 17,
        TextSettings = 18,
        TextStepBrightness = 19,
        TextSaveFilter = 20,
        TextEmptyRepeat = 21,
        TextSystemType = 22,
        TextMaker = 23,
    };

    // Entries of the language section "Simulation Live".
    enum LiveEntry {
        LiveCaptionText = 0,
        LiveNoRepeatText = 1,
        LiveCannotText = 2,
        LiveTooLongText = 3,
        LiveBusyText = 4,
        LiveUpToDateText = 5,
        LiveHintText = 6,
    };

    // The exact texts of the box shown for settings that cannot be read.
    static constexpr const char *kCheckSettings = "Please, check the setting menu !";

    TSimulationForm(AppContext &context, TMain &main);
    ~TSimulationForm() override;

    // The MDI child window the form lives in.
    QMdiSubWindow *SubWindow() const { return m_subWindow; }
    // The "Simulation" command: a hidden, minimised or covered window is shown and raised; one already
    // visible on top is minimised.
    void ToggleWindow();
    // Places the window in the main window's client area: the lower half, or the whole height with the
    // information panel when the capture window is hidden (`Capture`/`Visible` of Main.ini).
    void Arrange();

    // Reads the setting boxes into the open design's settings, correcting what the boxes show; shows
    // "Please, check the setting menu !" and returns false when a box cannot be read.
    bool ApplySettings();
    // Applies the settings and runs the simulation under the progress window (which can cancel it).
    // True when a new picture was made; a cancelled or failed run leaves the previous picture.
    bool RunSimulation();
    bool Running() const { return m_running; }
    // The boxes and the advanced window show the open design's settings.
    void SettingsToControls();
    // The scroll bars and the view follow the picture and the view's size.
    void RefreshView();

    // The picture of the open design (null when there is none).
    const QImage &Picture() const;
    const SimulationSettings &Settings() const;

    // The two design-file sections of the window, on the open design's records. Reading shows the
    // settings and the picture; a failed read shows message 71, a failed write message 69.
    bool ReadSettingsSection(BinaryReader &in);
    bool WriteSettingsSection(BinaryWriter &out);
    bool ReadImageSection(BinaryReader &in, int32_t fileVersion);
    bool WriteImageSection(BinaryWriter &out, int32_t fileVersion, uint8_t imageMode);

    // Popup commands.
    void SetZoomCommand(int32_t zoom, int32_t tenths);
    // "Whole Viewer": the picture repeated over the viewer's 1800 x 1500 picture, in a viewer as large
    // as the screen.
    void WholeViewerCommand();
    void CopyCommand();
    void SaveCommand();
    bool SavePicture(const QString &path, bool jpeg) const;
    void BackgroundClick(QPoint globalPos);
    // The 3D mapping program of Environment.ini (`Environment`/`MappingProgram`); empty when not set.
    QString MappingProgram() const;
    void MappingCommand();
    // Sets the checks and the enabled items as opening the popup does.
    void UpdatePopupItems();

    // Live simulation: while "Live" is on and the window is shown, every change to what the simulation
    // reads runs it again in the background after a short pause (a change during a run cancels it and
    // starts over); the picture is the one the "Simulation" button gives. A design estimated to take
    // longer than kLiveSecondsAtMost waits for the button, and the status line says so.
    static constexpr double kLiveSecondsAtMost = 0.5;
    static constexpr int kLivePauseMs = 120;
    bool Live() const;
    void SetLive(bool on);
    // The pause after a change before the live run starts (kLivePauseMs unless set); 0 starts it as soon
    // as the change is seen, which is how the speed of the live path is measured.
    void SetLivePause(int milliseconds);
    // Something may have changed the design: schedules a live run when what the simulation reads is
    // no longer what the picture shows. The windows' change signals call it, and so does a slow timer
    // for the changes no signal names.
    void DesignTouched();
    bool LiveRunning() const { return m_live.worker != nullptr; }
    // Live runs started so far, and those cancelled by a later change.
    int LiveRunsStarted() const { return m_live.started; }
    int LiveRunsCancelled() const { return m_live.cancelled; }
    QString StatusLine() const;

Q_SIGNALS:
    // A run entered a step (the "Simulation" entry of its caption) or reached a percentage; sent on the
    // window's thread while the progress window shows.
    void runProgress(int step, int percent);

protected:
    // What the window asks the user; tests answer in their place.
    virtual std::optional<QColor> AskColour(const QColor &current, QPoint globalPos);
    virtual QString AskSavePath(bool *jpeg);
    virtual void ShowPopup(const QPoint &globalPos);

    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildSettingsPanel();
    QWidget *BuildInfoPanel();
    QWidget *BuildScrollBox();
    void BuildPopupMenu();
    void SetTexts();
    void ConnectMain();
    void ConnectMainButton(const char *actionName, const char *buttonName);

    SimulationSettings &EditSettings();
    QString Text(int n, const char *fallback) const;
    QString StepCaption(SimulationStep step) const;
    void ShowRunStep(SimulationStep step);
    void ShowRunPercent(int percent);
    bool AskSimulateBeforeSave();
    bool LiveActive() const;
    void StartLiveRun();
    void FinishLiveRun();
    void CancelLiveRun(bool wait);
    void ShowStatus(const QString &text);
    QString LiveText(int n, const char *fallback) const;

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    QMdiSubWindow *m_subWindow = nullptr;
    bool m_placed = false;
    bool m_running = false;
    SimulationStep m_step = SimulationStep::Build;

    QToolButton *m_sbSimulation = nullptr;
    QLineEdit *m_edSZoom = nullptr;
    QLineEdit *m_edSWidth = nullptr;
    QLineEdit *m_edSCPC = nullptr;
    QLineEdit *m_edFuzz = nullptr;
    QCheckBox *m_cbBack = nullptr;
    TColourSwatch *m_spBGColor = nullptr;
    QToolButton *m_sbAdvanced = nullptr;
    QWidget *m_infoPanel = nullptr;
    QFrame *m_scrollBox = nullptr;
    TSimulationView *m_view = nullptr;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;

    QCheckBox *m_cbLive = nullptr;
    QLabel *m_lbStatus = nullptr;
    TStringTable m_liveTexts;
    // The live runs: one at a time on a worker thread, with the fingerprint of what it simulates.
    struct LiveState
    {
        QTimer pause; // the debounce after a change
        QTimer watch; // looks for changes no signal names
        QByteArray shown; // what the picture (or the last refusal) was made from
        QByteArray running; // what the running worker simulates
        std::unique_ptr<QThread> worker;
        std::shared_ptr<std::atomic<bool>> cancel;
        struct Result;
        std::shared_ptr<Result> result;
        bool pending = false; // a change arrived while the worker was cancelling
        int started = 0;
        int cancelled = 0;
    } m_live;

    QMenu *m_popup = nullptr;
    QActionGroup *m_zoomGroup = nullptr;
    QAction *m_pmWholeViewer = nullptr;
    QAction *m_pmCopy = nullptr;
    QAction *m_pmSave = nullptr;
    QMenu *m_pmMapping = nullptr;
};

} // namespace wc
