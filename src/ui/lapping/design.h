#pragma once

#include "imaging/lmmemory.h"
#include "lapping/chartedit.h"
#include "lapping/chartview.h"
#include "lapping/designchart.h"
#include "shell/displaytext.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QContextMenuEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
class QToolButton;
class QWheelEvent;

namespace wc {

class AppContext;
class BinaryReader;
class BinaryWriter;
class TLmRuler2D;
class TMain;

// The picture of the chart inside the ruler: shows the work picture aligned to its bottom right and
// hands the mouse to the design window.
class ChartCanvas : public QWidget
{
public:
    explicit ChartCanvas(QWidget *parent);

    void SetPicture(const QImage *picture) { m_picture = picture; }
    // Where the picture lies in the canvas (bottom right).
    QPoint PictureOrigin() const;

    std::function<void(QMouseEvent *)> onPress, onMove, onRelease;
    std::function<void(QContextMenuEvent *)> onContextMenu;
    std::function<void(QWheelEvent *)> onWheel;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QImage *m_picture = nullptr;
};

// The design chart: the lapping of every guide bar on point paper, read from the bottom right, where
// lapping is edited with the mouse and the coordinate boxes. Per-bar switches show a bar or repeat it
// across the width; a popup menu repeats, inverts and shifts courses, undoes and redoes, copies and
// saves the chart and sets the zoom. The window owns the chart settings of the design.
class TDesignForm : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Design".
    enum Text {
        TextCaption = 0,
        TextPosition = 1, // the word after "X " and "Y " in the status bar
        TextRepeat = 2,
        TextInvert = 3,
        TextLeftShift = 4,
        TextUndo = 5,
        TextRedo = 6,
        TextCopy = 7,
        TextSave = 8,
        TextZoom = 9,
        TextBlack = 10,
        TextGray = 11,
        TextWhite = 12,
        TextLayerGroup = 13,
        TextRepeatGroup = 14,
        TextEnlarge = 15,
        TextViewText = 16,
        TextY = 17,
        TextX1 = 18,
        TextX2 = 19,
        TextShift = 20,
        TextBackground = 21,
        TextSaveFilter = 22,
    };

    TDesignForm(AppContext &context, TMain &main);
    ~TDesignForm() override;

    // The MDI child window the form lives in.
    QMdiSubWindow *SubWindow() const { return m_subWindow; }
    // The "Design" command: a hidden, minimised or covered window is shown and raised; one already
    // visible on top is minimised.
    void ToggleWindow();

    // Refreshes the chart: rebuilds the point paper when asked (or when zoom, course count or chart
    // width changed) and draws the bars and the cursor.
    void Redraw(bool rebuildBackground = false, bool drawBars = true);
    // Shows the current bar's shift in edShift.
    void RefreshShift();

    // The chart settings of the design: the design-chart record of the open design, kept up to date by
    // the window. Setting them (and reading the section) applies zoom, background and repeat boxes and
    // redraws; reading fails with message 71 when the section cannot be read. Writing takes the boxes
    // as the bars set them; it fails with message 69.
    const DesignChartData &ChartData() const;
    void SetChartData(const DesignChartData &chart);
    // After New or an open: the chart shows the settings that came with the design.
    void ApplyChartData();
    bool ReadSection(BinaryReader &in);
    bool WriteSection(BinaryWriter &out);

    // Background and every bar of the whole chart, for printing; null when it cannot be made.
    QImage FullImage();

    // The visible chart as drawn last.
    const QImage &ChartImage() const { return m_work.Image(); }
    int32_t Zoom() const { return ChartData().zoom; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }
    // The view the chart was drawn with last.
    const ChartView &View() const { return m_view; }
    // The point paper.
    const TLumoraBitmap &Background() const { return m_background; }

    // Menu commands (also reachable from the popup menu).
    void SetZoom(int32_t zoom);
    void SetBackgroundIndex(int32_t index);
    void RepeatCommand(const QPoint &at);
    void InvertCommand();
    void LeftShiftCommand(const QPoint &at);
    void UndoCommand();
    void RedoCommand();
    void CopyCommand();
    void SaveCommand();
    bool SaveChartPicture(const QString &path, bool jpeg);

protected:
    // What the window asks the user; tests answer in their place.
    virtual std::optional<int> AskNumber(const QPoint &lowerLeft);
    virtual void ShowPopup(const QPoint &globalPos);
    // The path to save the chart to and whether as JPEG; empty when cancelled.
    virtual QString AskSavePath(bool *jpeg);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildCheckPanels();
    QWidget *BuildEntries();
    QWidget *BuildChartArea();
    void BuildPopupMenu();
    void BuildShortcuts();
    void SetTexts();
    void ConnectMain();
    void PlaceFirstTime();
    void FitEntries();

    TexLayer &Doc();
    DesignChartData &Chart();
    int32_t CurrentBar() const;
    int32_t Courses() const;
    int32_t MaxNeedles() const;
    bool GuideBarNumbering() const;

    // Chart drawing.
    void RebuildBackground();
    void UpdateScrollRange();
    void UpdateRuler();
    ChartCell CellUnder(const QPoint &canvasPos, bool halfStep) const;
    void ScrollToCourse(int32_t row);
    void ChartWheel(QWheelEvent *event);

    // Mouse on the chart and the ruler.
    void ChartMouseDown(QMouseEvent *event);
    void ChartMouseMove(QMouseEvent *event);
    void ChartMouseUp(QMouseEvent *event);
    void ChartRulerMouseDown(QMouseEvent *event);
    void ShowPosition(ChartCell cell, bool halfStep);

    // Check boxes.
    void UpdateCheckBoxes();
    void CheckBoxClick(int boxNumber, bool repeatGroup, bool guideBarGroup, bool checked);
    void SelectBarBoxes(int bar, int buttonNumber, BarLabelMode kind);

    // Coordinate boxes.
    void edYKeyPress();
    void edXInKeyPress();
    void edXViaKeyPress();
    void edShiftKeyPress();

    // After an edit: redraw here and let the other windows show the change.
    void Changed();
    bool Snapshot();
    void UpdateZoomMarks();
    void UpdateUndoItems();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    QMdiSubWindow *m_subWindow = nullptr;
    bool m_placed = false;
    bool m_ignoreBoxes = false;

    // Drawing state.
    int32_t m_cellWidth = 20;
    int32_t m_cellHeight = 20;
    QImage m_cellPicture;
    TLumoraBitmap m_background;
    TLumoraBitmap m_work;
    // What the background was built for.
    int32_t m_builtCell = 0, m_builtCourses = -1, m_builtNeedles = -1, m_builtIndex = -1;
    ChartScroll m_range;
    ChartView m_view;

    // Controls.
    QWidget *m_layerPanel = nullptr;
    QWidget *m_guideBarPanel = nullptr;
    std::array<QCheckBox *, kMaxBars> m_cbLayer {};
    std::array<QCheckBox *, kMaxBars> m_cbRepeatLayer {};
    std::array<QCheckBox *, kMaxBars> m_cbBar {};
    std::array<QCheckBox *, kMaxBars> m_cbRepeatBar {};
    QLineEdit *m_edY = nullptr;
    QLineEdit *m_edXIn = nullptr;
    QLineEdit *m_edXVia = nullptr;
    QLineEdit *m_edShift = nullptr;
    QComboBox *m_cbChartBGColor = nullptr;
    QToolButton *m_sbEnlarge = nullptr;
    QToolButton *m_sbViewtext = nullptr;
    TLmRuler2D *m_ruler = nullptr;
    ChartCanvas *m_canvas = nullptr;
    QScrollBar *m_hScroll = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QLabel *m_status = nullptr;

    QMenu *m_popup = nullptr;
    QAction *m_pmRepeat = nullptr;
    QAction *m_pmInvert = nullptr;
    QAction *m_pmLeftShift = nullptr;
    QAction *m_pmUndo = nullptr;
    QAction *m_pmRedo = nullptr;
    QAction *m_pmCopy = nullptr;
    QAction *m_pmSave = nullptr;
    QMenu *m_pmZoom = nullptr;
    QActionGroup *m_zoomGroup = nullptr;
    QPoint m_popupAt; // where the popup was opened (screen coordinates)
};

} // namespace wc
