#pragma once

#include "imaging/imageview.h"
#include "imaging/lmgraphiccontrol.h"
#include "imaging/lmmemory.h"

#include <QColor>
#include <QImage>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

#include <climits>
#include <memory>
#include <optional>

namespace wc {

// The base of the image views of the yarn and colour windows: a control that shows a window of a
// picture at a rational zoom (one picture pixel is zoomIn ÷ zoomOut control pixels wide and high),
// scrolled to a position (the picture pixel at the control's top-left corner), with an optional grid,
// and converts between control and picture coordinates. The picture is drawn from the top-left
// corner; the control area it does not cover is filled with `Color`.
//
// Derived views say which picture they show (`Image`) and build the painted surface: `TLmLayerImage`
// (a stack of masked layers with a selection outline) and `TLmSelectImage` (a single picture it owns).
// The geometry rules themselves are in `LmView` (core), so they can be tested without a widget. The
// mouse, click and drag signals are those of `TLmGraphicControl`; with `CoordinationTransfer` their
// points are picture points. The mouse wheel scrolls a tenth of the visible picture a notch, down and
// up, or sideways with Shift.
//
// Painting: the view keeps the last painted surface and repaints from it when only its selection
// outline moves. After changing pixels of the picture, call `Invalidate`. Only one view paints at a
// time: a view paint that would start inside another view's paint (a drawing hook repainting another
// view) is put off until that paint is over.
class TLmImage : public TLmGraphicControl
{
    Q_OBJECT

public:
    explicit TLmImage(QWidget *parent = nullptr);
    ~TLmImage() override;

    // The picture shown: the active layer's picture of a layered view, the own picture of a single
    // view. None in the base.
    virtual TLumoraBitmap *Image() const { return nullptr; }
    // The geometry now: control size, picture size, zoom (the parent's when there is a parent) and
    // position.
    LmView View() const;

    // --- Zoom and position ------------------------------------------------------------------------
    // The factors; with a parent image, the parent's.
    int GetZoomIn() const;
    int GetZoomOut() const;
    // Zooms keeping the picture pixel under the anchor (control coordinates; the control centre when
    // none is given) in place unless the position has to be clamped; notifies `OnPositionChange` and
    // repaints. Refused (false, nothing changes) for factors outside 1 .. kMaxZoomFactor and with a
    // parent image (which decides the zoom); unchanged factors change nothing (true).
    bool SetZoom(int zoomIn, int zoomOut, std::optional<QPoint> anchor = std::nullopt);

    // The largest position at the current zoom, for the maximum of a scroll bar: the picture size less
    // the visible part (in whole blocks when the view shrinks); (0, 0) without a picture.
    QPoint MaxPosition() const { return View().ClampedPosition(QPoint(INT_MAX, INT_MAX)); }
    int PositionX() const { return m_x; }
    int PositionY() const { return m_y; }
    QPoint Position() const { return {m_x, m_y}; }
    // Scrolls: the position is clamped into the picture (`LmView::ClampedPosition`) and stored; when
    // the view changed, `OnPositionChange` is notified and the view repaints. With a parent image the
    // position is not clamped (only kept at 0 or more), so the view can follow its parent.
    void SetPositionX(int x);
    void SetPositionY(int y);
    void SetPosition(int x, int y);

    // Picture <-> control coordinates (truncating towards zero, as `LmView`).
    int BitmapToCanvasX(int x) const { return View().BitmapToCanvasX(x); }
    int BitmapToCanvasY(int y) const { return View().BitmapToCanvasY(y); }
    int CanvasToBitmapX(int x) const { return View().CanvasToBitmapX(x); }
    int CanvasToBitmapY(int y) const { return View().CanvasToBitmapY(y); }
    QPoint BitmapToCanvas(QPoint p) const { return View().BitmapToCanvas(p); }
    QPoint CanvasToBitmap(QPoint p) const { return View().CanvasToBitmap(p); }

    // --- Appearance -------------------------------------------------------------------------------
    // The colour of the control area the picture does not cover (the button face unless set).
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    // When set, the mouse signals (`OnMouseDown`, `OnMouseMove`, `OnMouseUp`) hand over picture
    // coordinates instead of control coordinates (as long as there is a picture).
    bool CoordinationTransfer() const { return m_coordinationTransfer; }
    void SetCoordinationTransfer(bool transfer) { m_coordinationTransfer = transfer; }

    // The grid: lines every GridGapX × GridGapY picture pixels in GridColor, every GridMark-th line
    // again in GridMarkColor (none when GridMark ≤ 0). A grid whose lines would be less than 5 control
    // pixels apart is not drawn. The setters are ignored with a parent image and for unchanged values;
    // gaps of 0 or less are refused.
    bool Grid() const { return m_grid.visible; }
    void SetGrid(bool grid);
    QColor GridColor() const { return QColor::fromRgb(m_grid.colour); }
    void SetGridColor(const QColor &color);
    double GridGapX() const { return m_grid.gapX; }
    void SetGridGapX(double gap);
    double GridGapY() const { return m_grid.gapY; }
    void SetGridGapY(double gap);
    int GridMark() const { return m_grid.mark; }
    void SetGridMark(int mark);
    QColor GridMarkColor() const { return QColor::fromRgb(m_grid.markColour); }
    void SetGridMarkColor(const QColor &color);
    const LmGrid &GridSettings() const { return m_grid; }

    // A view whose zoom this one follows (the full-view strip under the part picture of the yarn design
    // window, for instance); none by default. A parent that would follow this view back is refused.
    TLmImage *ParentImage() const { return m_parentImage.data(); }
    void SetParentImage(TLmImage *parent);

    // A cross of a full-width and a full-height line through a control point, drawn by inverting the
    // pixels; `TLmSelectImage` draws it when it is both enabled and visible.
    bool CrossLineEnabled() const { return m_crossEnabled; }
    void SetCrossLineEnabled(bool enabled);
    bool CrossLineVisible() const { return m_crossVisible; }
    void SetCrossLineVisible(bool visible);
    QPoint CrossPos() const { return m_cross; }
    // Stores the cross position from a picture point (converted to control coordinates).
    void SetCrossPos(QPoint picturePoint);

    // --- Drawing on the control -------------------------------------------------------------------
    // A painter on a transparent sheet over the view, in control coordinates, for drawings that
    // follow the mouse (guide lines, a rubber-band rectangle). The sheet keeps what is drawn until
    // `ClearCanvas`; `ReleaseCanvas` ends the painter and shows the drawing. None while one is out.
    QPainter *GetCanvas();
    void ReleaseCanvas();
    void ClearCanvas();

    // Repaints the view from the picture (after its pixels were changed).
    void Invalidate();

Q_SIGNALS:
    void OnMouseEnter();
    void OnMouseLeave();
    // After the position, the zoom or the view's size changed.
    void OnPositionChange();
    // After every completed paint.
    void OnPaint();
    // Drawing hooks of a layered view: on the picture surface (display size) before and after the grid
    // is drawn, and on the control after the picture is copied to it (with the display size).
    void OnPaintRange(QPainter *surface);
    void OnPaintVector(QPainter *surface);
    void OnPaintDirectly(QPainter *control, QSize displaySize);

protected:
    // Whether the view geometry differs from the one last reported; remembers the current one.
    virtual bool PositionChange();
    // Called when the shown picture reports a change (size or content): the position is clamped into
    // the picture again, `OnPositionChange` notified when the view changed, and the view repainted.
    virtual void PropertyChange();
    // Builds the surface the view shows: the picture window at display size with the grid. False when
    // there is nothing to show (no picture, an empty control).
    virtual bool RenderSurface(QImage &surface);
    // Whether the control area right of and below the picture is filled with `Color`.
    virtual bool FillsOutside() const { return true; }
    // Draws over the picture at every paint, after the drawing sheet (the selection outline).
    virtual void PaintOver(QPainter &painter) { Q_UNUSED(painter); }

    // Repaints region of the control from the kept surface, without building it again.
    void UpdateFromSurface(const QRegion &region);
    // Notifies `OnPositionChange` and repaints when the geometry changed.
    void GeometryMayHaveChanged();
    // The position clamped into the picture at the current zoom (not clamped with a parent image).
    QPoint ClampPosition(QPoint position) const;
    // The size of the picture area of the last paint.
    QSize DisplaySize() const { return m_surfaceValid ? m_surface.size() : QSize(0, 0); }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QPoint MousePoint(const QMouseEvent *event) const override;
    // Runs a drawing hook on the surface when something listens to it.
    template<typename View>
    void RunSurfaceHook(void (View::*hook)(QPainter *), QImage &surface);

    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ApplyPosition(QPoint position);
    template<typename T>
    void SetGridValue(T LmGrid::*field, T value);

    int m_zoomIn = 1;
    int m_zoomOut = 1;
    int m_x = 0;
    int m_y = 0;
    QColor m_color;
    bool m_coordinationTransfer = false;
    LmGrid m_grid;
    QPointer<TLmImage> m_parentImage;
    QMetaObject::Connection m_parentConnection;
    bool m_crossEnabled = false;
    bool m_crossVisible = false;
    QPoint m_cross;

    std::optional<LmView> m_reported;
    QImage m_surface;
    bool m_surfaceValid = false;
    QRegion m_surfaceOnly; // what is pending repaint from the kept surface alone
    QImage m_sheet;
    std::unique_ptr<QPainter> m_sheetPainter;
};

template<typename View>
void TLmImage::RunSurfaceHook(void (View::*hook)(QPainter *), QImage &surface)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(hook)))
        return;
    QPainter painter(&surface);
    Q_EMIT(static_cast<View *>(this)->*hook)(&painter);
}

} // namespace wc
