#pragma once

#include "imaging/lmmemory.h"
#include "shell/stringtable.h"
#include "simulation/capturegrid.h"
#include "simulation/capturemeasure.h"
#include "simulation/capturesettings.h"

#include <QCameraDevice>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QAction;
class QCamera;
class QComboBox;
class QImageCapture;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMediaCaptureSession;
class QMediaDevices;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;
class QVideoFrame;
class QVideoSink;

namespace wc {

class AppContext;
class TColourSwatch;
class TPictureBox;
class TMain;

// The capture window: takes a picture of a real fabric from a camera (or a file) and lets the designer
// measure on it in micrometres, or lay a grid of W x C points over its loops and trace the lapping of
// the current bar course by course. The calibration and whether the window is open are kept in the
// section "Capture" of Main.ini. It shares the main window's client area with the simulation window.
class TCaptureForm : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Capture".
    enum Text {
        TextCaption = 0,
        TextCapture = 1,
        TextMeasure = 2,
        TextGrid = 3,
        TextGridMove = 4,
        TextPath = 5,
        TextUndo = 6,
        TextObjectType = 7,
        TextMagnification = 8,
        TextWale = 9,
        TextCourse = 10,
        TextSet = 11,
        TextSize = 12,
        TextGridColor = 13,
        TextTuningHint = 14,
        TextPoint = 15, // .. 19: the object list
        TextWholeViewer = 20,
        TextLoadImage = 21,
        TextSaveImage = 22,
        TextCopy = 23,
        TextZoom = 24,
        TextFilter = 25,
        TextNoCamera = 26,
        TextCameraFailed = 27,
        TextNoFrame = 28,
        TextCamera = 29,
        TextFormat = 30,
        TextTuningPrompt = 31,
        TextTuningTitle = 32,
        TextCaptureWindow = 33,
    };

    enum class Mode { Measure, Grid };
    enum class GridTool { Move, Path };

    TCaptureForm(AppContext &context, TMain &main);
    ~TCaptureForm() override;

    // The MDI child window the form lives in.
    QMdiSubWindow *SubWindow() const { return m_subWindow; }
    // The "Capture" command: a hidden, minimised or covered window is shown and raised, one visible on
    // top is minimised; Main.ini remembers whether it is open, and the capture and simulation windows
    // re-arrange.
    void ToggleWindow();
    // The place of the window: the upper left part of the main window's client area (top 0, height
    // (client height - 4) / 2, width (client width - 211) / 2).
    void Arrange();

    // The picture: a grabbed frame or a loaded file becomes the background (24 bits); the objects and the
    // grid are cleared and the picture commands enabled. A null picture changes nothing.
    void SetPicture(const QImage &picture);
    // Loads a picture file (Windows bitmap, JPEG or any picture format); a file that cannot be read gives
    // a message and changes nothing.
    bool LoadPicture(const QString &path);
    bool HasPicture() const { return m_background.Allocated(); }
    const TLumoraBitmap &Background() const { return m_background; }
    // The picture as shown: the background with the objects or the grid and path drawn over it.
    const QImage &Image() const { return m_image; }
    // Copies the background into the shown picture and draws over it what the mode shows.
    void Redraw();

    // Live video from the camera ("Capture Image" pressed down). Without a camera: a message, and
    // nothing changes. Ending it grabs the current frame into memory and makes it the picture.
    bool StartLive();
    void GrabAndEndLive();
    bool Live() const { return m_live; }

    Mode CurrentMode() const { return m_mode; }
    // "Measure" and "Grid" (ending live video first); the controls of the mode are shown.
    void SetMode(Mode mode);
    void SetGridTool(GridTool tool);
    // The grid from the W and C boxes (sizes bounded to 2 .. 1000; the boxes show what is used): a new
    // size is interpolated from the old grid unless reset is asked.
    void BuildGrid(bool reset);
    const CaptureGrid &Grid() const { return m_grid; }
    const MeasureSession &Measures() const { return m_measures; }
    void UndoCommand();

    const CaptureCalibration &Calibration() const { return m_calibration; }
    // A magnification from the list or typed: 0 or text that is not a number is ignored.
    void SetMagnificationText(const QString &text);
    // "X": asks the calibration constant (micrometres the picture width covers at magnification 1).
    void EditTuning();

    // Popup commands.
    void LoadCommand();
    void SaveCommand();
    bool SavePicture(const QString &path, bool jpeg) const;
    void CopyCommand();
    void WholeViewerCommand();
    void UpdatePopupItems();

protected:
    // What the window asks the system and the user; tests answer in their place.
    virtual QList<QCameraDevice> Cameras() const;
    virtual QString AskOpenPath();
    virtual QString AskSavePath(bool *jpeg);
    virtual std::optional<int> AskTuning(int current);
    virtual std::optional<QColor> AskColour(const QColor &current, QPoint globalPos);
    virtual void ShowPopup(const QPoint &globalPos);

    // The grab has delivered a frame (null when none came): live video ends, the frame becomes the
    // picture.
    void GrabFinished(const QImage &frame);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildToolPanel();
    QWidget *BuildMeasurePanel(QWidget *parent);
    QWidget *BuildGridPanel(QWidget *parent);
    QWidget *BuildScrollBox();
    void BuildPopupMenu();
    void SetTexts();
    void ConnectMain();
    QString Text(int n, const char *fallback) const;
    void ShowModeControls();
    void WriteVisible();

    // Live video.
    // Lists the cameras the system has now; without one the window says so where the camera list is.
    void RefreshCameras();
    void FillCameraList(const QList<QCameraDevice> &cameras);
    void FillFormatList();
    void ConnectCameraLists();
    // The last frame the camera sent, none before the first.
    QImage LastLiveFrame() const;
    void LiveFrame(const QVideoFrame &frame);
    void CameraFailed(const QString &reason);
    void StopCamera();
    void ShowLive(bool live);

    // Mouse on the picture.
    void ImagePress(QMouseEvent *event);
    void ImageMove(QMouseEvent *event);
    void ImageRelease(QMouseEvent *event);
    void PathClick(QPoint p);
    QSize VisibleArea() const;
    void ShowInfo();

    // Boxes.
    void edSizeKeyPress();
    void GridColorClick(QPoint globalPos);

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    QMdiSubWindow *m_subWindow = nullptr;
    bool m_placed = false;

    CaptureCalibration m_calibration;
    TLumoraBitmap m_background;
    QImage m_image;
    MeasureSession m_measures;
    CaptureGrid m_grid;
    Mode m_mode = Mode::Measure;
    GridTool m_gridTool = GridTool::Move;
    std::optional<CaptureGridIndex> m_picked; // the grid point the move tool holds
    int m_dotRadius = 5;
    QColor m_gridColour = QColor(Qt::red);

    // Live video: created when it starts, released when it ends.
    bool m_live = false;
    bool m_grabPending = false;
    bool m_frameArrived = false;
    QImage m_lastFrame;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
    QImageCapture *m_imageCapture = nullptr;
    QTimer *m_grabTimer = nullptr;
    QMediaDevices *m_devices = nullptr; // tells when a camera is plugged in or out

    // Controls.
    QToolButton *m_sbCapture = nullptr;
    QComboBox *m_cbCamera = nullptr;
    QComboBox *m_cbCameraFormat = nullptr;
    QLabel *m_lbNoCamera = nullptr;
    QToolButton *m_sbMeasure = nullptr;
    QToolButton *m_sbGrid = nullptr;
    QWidget *m_pnMeasure = nullptr;
    QWidget *m_pnGrid = nullptr;
    QComboBox *m_comboObjectType = nullptr;
    QComboBox *m_comboMagnification = nullptr;
    QToolButton *m_lbX = nullptr;
    QToolButton *m_sbUndo = nullptr;
    QLabel *m_lbInfo = nullptr;
    QLineEdit *m_edWale = nullptr;
    QLineEdit *m_edCourse = nullptr;
    QToolButton *m_sbSet = nullptr;
    QToolButton *m_sbGridMove = nullptr;
    QToolButton *m_sbPath = nullptr;
    QLineEdit *m_edSize = nullptr;
    TColourSwatch *m_spGridColor = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    TPictureBox *m_imageView = nullptr;

    QMenu *m_popup = nullptr;
    QAction *m_pmWholeViewer = nullptr;
    QAction *m_pmLoadImage = nullptr;
    QAction *m_pmSaveImage = nullptr;
    QAction *m_pmCopy = nullptr;
    QMenu *m_pmZoom = nullptr;
};

} // namespace wc
