#pragma once

#include "imaging/lmmemory.h"
#include "lapping/designview.h"
#include "shell/stringtable.h"

#include <QCursor>
#include <QWidget>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace wc {

class AppContext;
class TLmRuler2D;
class TPictureBox;
class TMain;

// The design view: the lapping chart on a screen-sized window that stays on top, with its own rulers
// and scroll bars. Small designs scroll over several repeats of their width and height. The chart's
// "Enlarge" button shows and hides it; its zoom items show it at another zoom of the chart and leave
// the chart at its own zoom. Only the visible part of the chart is drawn.
class TDesignView_F : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "DesignViewer".
    enum Text {
        TextCaption = 0,
        TextCopy = 1,
        TextSave = 2,
        TextZoom = 3,
        TextSaveFilter = 4,
    };

    TDesignView_F(AppContext &context, TMain &main);
    ~TDesignView_F() override;

    // The chart's "Enlarge" button: a shown view is hidden; a hidden one checks the zoom item of the
    // chart's zoom, is loaded with the chart's point paper and cell size, and shows.
    void Toggle();
    // A zoom item (zoom 1 "X 1/4", 2 "X 1/2", 4 "X 1"): the chart is set to that zoom for a moment, the
    // view is loaded with it and shown, and the chart goes back to its own zoom.
    void ZoomCommand(int32_t zoom);
    // Takes a copy of the chart's point paper and sizes the view for the open design at that cell size:
    // its scroll ranges, rulers and the picture, scrolled to the bottom right. False (nothing changes)
    // without a background or when the copy cannot be made.
    bool Load(const TLumoraBitmap &background, int32_t cellHeight, int32_t cellWidth);
    bool Loaded() const { return m_loaded; }
    // Draws the visible part of the chart at the scroll positions.
    void Render();

    const DesignViewLayout &Layout() const { return m_layout; }
    // The picture shown (the visible part of the chart).
    const QImage &Picture() const { return m_buffer.Image(); }
    // The view the picture was drawn with last.
    const ChartView &View() const { return m_view; }

    void CopyCommand();
    void SaveCommand();
    bool SavePicture(const QString &path, bool jpeg) const;

protected:
    // What the window asks the user; tests answer in their place.
    virtual QString AskSavePath(bool *jpeg);
    virtual void ShowPopup(const QPoint &globalPos);

private:
    void BuildPopupMenu();
    void SetTexts();
    void ConnectMain();
    void LayOut();
    void CheckZoomItem(int32_t zoom);
    void ScrollChanged();
    void DragPress(QMouseEvent *event);
    void DragMove(QMouseEvent *event);
    void DragRelease(QMouseEvent *event);
    void Reload();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;

    bool m_loaded = false;
    TLumoraBitmap m_background; // one cell of the chart's point paper: the paper repeats every cell
    TLumoraBitmap m_buffer;
    DesignViewLayout m_layout;
    ChartView m_view;

    TPictureBox *m_image = nullptr;
    TLmRuler2D *m_rulerX = nullptr;
    TLmRuler2D *m_rulerY = nullptr;
    QScrollBar *m_scHori = nullptr;
    QScrollBar *m_vScroll = nullptr;
    QLineEdit *m_focusEater = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_pmdmZoom = nullptr;
    QActionGroup *m_zoomGroup = nullptr;
    QAction *m_pmdmToClipBoard = nullptr;
    QAction *m_pmdmSave = nullptr;

    // The drag: pointer (screen coordinates) and scroll positions at the press, and the cursor to
    // restore.
    bool m_dragging = false;
    QPoint m_dragStart;
    int m_dragH = 0;
    int m_dragV = 0;
    QCursor m_savedCursor;
};

} // namespace wc
