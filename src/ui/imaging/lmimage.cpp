/*
 * Implements the view base. Zoom factors and position are kept in four fields and combined with
 * the control and picture sizes into an LmView, which does the clamping, zoom anchoring and
 * coordinate conversion. Every geometry change ends in GeometryMayHaveChanged, which compares the
 * new view with the last one reported, so OnPositionChange fires once per real change. Painting
 * keeps a rendered surface that RenderSurface rebuilds only after Invalidate, plus a separate
 * drawing sheet handed out by GetCanvas. A parent view supplies the zoom, and its changes trigger
 * repaints here.
 */
#include "imaging/lmimage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace wc {

TLmImage::TLmImage(QWidget *parent) : TLmGraphicControl(parent)
{
    resize(105, 105);
    // The colour is read once from the palette at construction; later palette changes do not
    // update it.
    m_color = palette().color(QPalette::Button);
}

TLmImage::~TLmImage()
{
    if (m_sheetPainter)
        m_sheetPainter->end();
}

LmView TLmImage::View() const
{
    LmView view;
    view.control = size();
    // Without an allocated picture, the picture size stays empty. Clamping and the wheel handler
    // rely on that.
    if (const TLumoraBitmap *picture = Image(); picture && picture->Allocated())
        view.picture = QSize(picture->Width(), picture->Height());
    // The getters are used, not the fields, so a child view reports its parent's zoom.
    view.zoomIn = GetZoomIn();
    view.zoomOut = GetZoomOut();
    view.x = m_x;
    view.y = m_y;
    return view;
}

int TLmImage::GetZoomIn() const
{
    return m_parentImage ? m_parentImage->GetZoomIn() : m_zoomIn;
}

int TLmImage::GetZoomOut() const
{
    return m_parentImage ? m_parentImage->GetZoomOut() : m_zoomOut;
}

bool TLmImage::SetZoom(int zoomIn, int zoomOut, std::optional<QPoint> anchor)
{
    if (m_parentImage || !ZoomFactorsAllowed(zoomIn, zoomOut))
        return false;
    if (zoomIn == m_zoomIn && zoomOut == m_zoomOut)
        return true;
    // LmView works out the position that keeps the anchored picture pixel in place. The stored
    // factors and position are all taken from its result.
    const LmView zoomed = View().Zoomed(zoomIn, zoomOut, anchor);
    m_zoomIn = zoomed.zoomIn;
    m_zoomOut = zoomed.zoomOut;
    m_x = zoomed.x;
    m_y = zoomed.y;
    GeometryMayHaveChanged();
    Invalidate();
    return true;
}

QPoint TLmImage::ClampPosition(QPoint position) const
{
    if (m_parentImage)
        return QPoint(std::max(position.x(), 0), std::max(position.y(), 0));
    return View().ClampedPosition(position);
}

void TLmImage::ApplyPosition(QPoint position)
{
    const QPoint next = ClampPosition(position);
    m_x = next.x();
    m_y = next.y();
    GeometryMayHaveChanged();
}

void TLmImage::SetPositionX(int x)
{
    ApplyPosition(QPoint(x, m_y));
}

void TLmImage::SetPositionY(int y)
{
    ApplyPosition(QPoint(m_x, y));
}

void TLmImage::SetPosition(int x, int y)
{
    ApplyPosition(QPoint(x, y));
}

bool TLmImage::PositionChange()
{
    const LmView now = View();
    // On the first call nothing has been reported yet, so any geometry counts as a change.
    if (m_reported && *m_reported == now)
        return false;
    m_reported = now;
    return true;
}

void TLmImage::GeometryMayHaveChanged()
{
    if (!PositionChange())
        return;
    Q_EMIT OnPositionChange();
    Invalidate();
}

void TLmImage::PropertyChange()
{
    // The picture may have shrunk, so the current position is clamped again under the new picture
    // size.
    ApplyPosition(Position());
    Invalidate();
}

bool TLmImage::RenderSurface(QImage &surface)
{
    // The base has nothing to render. Returning false leaves only the outside fill, the hooks, the
    // sheet and PaintOver on screen.
    surface = QImage();
    return false;
}

void TLmImage::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

template<typename T>
void TLmImage::SetGridValue(T LmGrid::*field, T value)
{
    // Equal values return early, so setting a grid property to its current value does not rebuild
    // the surface.
    if (m_parentImage || m_grid.*field == value)
        return;
    m_grid.*field = value;
    Invalidate();
}

void TLmImage::SetGrid(bool grid)
{
    SetGridValue(&LmGrid::visible, grid);
}

void TLmImage::SetGridColor(const QColor &color)
{
    // QColor::rgb() returns an opaque value, so the grid colour keeps no alpha.
    SetGridValue(&LmGrid::colour, color.rgb());
}

void TLmImage::SetGridGapX(double gap)
{
    // isfinite rejects infinity, and NaN already fails the comparison, so the gap stays positive
    // and finite.
    if (gap > 0 && std::isfinite(gap))
        SetGridValue(&LmGrid::gapX, gap);
}

void TLmImage::SetGridGapY(double gap)
{
    if (gap > 0 && std::isfinite(gap))
        SetGridValue(&LmGrid::gapY, gap);
}

void TLmImage::SetGridMark(int mark)
{
    // The value's type must match the field's type for T to be deduced from both arguments.
    SetGridValue(&LmGrid::mark, int32_t(mark));
}

void TLmImage::SetGridMarkColor(const QColor &color)
{
    SetGridValue(&LmGrid::markColour, color.rgb());
}

void TLmImage::SetParentImage(TLmImage *parent)
{
    // The chain is walked up from the proposed parent. Meeting this view (including a parent equal
    // to this) would form a loop, so the call is refused.
    for (TLmImage *p = parent; p; p = p->ParentImage()) {
        if (p == this)
            return;
    }
    if (parent == m_parentImage)
        return;
    // The repaint link to the old parent is dropped before the new one is made, so only one
    // parent's changes trigger repaints.
    disconnect(m_parentConnection);
    m_parentImage = parent;
    // The parent's zoom is this view's zoom: repaint with it.
    if (parent)
        m_parentConnection = connect(parent, &TLmImage::OnPositionChange, this, &TLmImage::Invalidate);
    // The position is clamped again under the new rule: only non-negative with a parent, into the
    // picture without one.
    ApplyPosition(Position());
    Invalidate();
}

void TLmImage::SetCrossLineEnabled(bool enabled)
{
    if (enabled == m_crossEnabled)
        return;
    m_crossEnabled = enabled;
    Invalidate();
}

void TLmImage::SetCrossLineVisible(bool visible)
{
    if (visible == m_crossVisible)
        return;
    m_crossVisible = visible;
    Invalidate();
}

void TLmImage::SetCrossPos(QPoint picturePoint)
{
    // The cross is stored in control coordinates at the current zoom and position. It does not
    // follow later scrolling or zooming until it is set again.
    const QPoint cross = View().BitmapToCanvas(picturePoint);
    if (cross == m_cross)
        return;
    m_cross = cross;
    if (m_crossEnabled && m_crossVisible)
        Invalidate();
}

QPainter *TLmImage::GetCanvas()
{
    // Refused while a painter is out, and for a zero-size control, where no sheet image can be
    // made.
    if (m_sheetPainter || width() < 1 || height() < 1)
        return nullptr;
    // The sheet is reused while the size is unchanged, so drawings build up across GetCanvas calls
    // until ClearCanvas. A new sheet starts transparent.
    if (m_sheet.size() != size()) {
        m_sheet = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        if (m_sheet.isNull())
            return nullptr;
        m_sheet.fill(Qt::transparent);
    }
    m_sheetPainter = std::make_unique<QPainter>();
    if (!m_sheetPainter->begin(&m_sheet)) {
        m_sheetPainter.reset();
        return nullptr;
    }
    return m_sheetPainter.get();
}

void TLmImage::ReleaseCanvas()
{
    if (!m_sheetPainter)
        return;
    m_sheetPainter->end();
    m_sheetPainter.reset();
    // Only the sheet changed, so the whole control is repainted from the kept surface without
    // rendering the picture again.
    UpdateFromSurface(rect());
}

void TLmImage::ClearCanvas()
{
    // Does nothing while a painter is drawing on the sheet, because it would replace the image
    // under that painter.
    if (m_sheet.isNull() || m_sheetPainter)
        return;
    m_sheet = QImage();
    UpdateFromSurface(rect());
}

void TLmImage::Invalidate()
{
    // Marking the surface stale makes the next paint call RenderSurface, whatever region is
    // repainted.
    m_surfaceValid = false;
    update();
}

void TLmImage::UpdateFromSurface(const QRegion &region)
{
    if (region.isEmpty())
        return;
    // Requested regions build up until the next paint, which checks whether its region lies wholly
    // inside them.
    m_surfaceOnly += region;
    update(region);
}

void TLmImage::paintEvent(QPaintEvent *event)
{
    LmPaintGuard guard;
    if (!guard.Entered()) {
        // Another view is painting: paint once it is done.
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
        return;
    }
    // For example, moving the selection outline calls UpdateFromSurface on its rectangle, and the
    // paint of that rectangle reuses the surface. If the window system also exposes another area,
    // that part is not covered and the surface is rendered again.
    const bool fromSurface = m_surfaceValid && event->region().subtracted(m_surfaceOnly).isEmpty();
    // Cleared at every paint, so surface-only requests never carry over to a later paint.
    m_surfaceOnly = QRegion();
    if (!fromSurface)
        m_surfaceValid = RenderSurface(m_surface);

    QPainter painter(this);
    const QSize display = DisplaySize();
    if (FillsOutside()) {
        // Fills the area right of and below the display size. When the surface is invalid, the
        // display size is 0 × 0 and the whole control is filled.
        for (const QRect &outside : QRegion(rect()).subtracted(QRect(QPoint(0, 0), display)))
            painter.fillRect(outside, m_color);
    }
    if (m_surfaceValid)
        painter.drawImage(0, 0, m_surface);
    Q_EMIT OnPaintDirectly(&painter, display);
    // While a painter is still out, the half-done drawing on the sheet is not shown.
    if (!m_sheet.isNull() && !m_sheetPainter)
        painter.drawImage(0, 0, m_sheet);
    PaintOver(painter);
    painter.end();
    if (m_surfaceValid)
        Q_EMIT OnPaint();
}

void TLmImage::resizeEvent(QResizeEvent *event)
{
    TLmGraphicControl::resizeEvent(event);
    // The sheet matches the control size, so it is dropped on resize unless a painter is drawing
    // on it.
    if (!m_sheetPainter && m_sheet.size() != size())
        m_sheet = QImage();
    // The visible part changed with the size, so the largest allowed position changed too. The
    // position is clamped again.
    ApplyPosition(Position());
    Invalidate();
}

QPoint TLmImage::MousePoint(const QMouseEvent *event) const
{
    const QPoint point = event->position().toPoint();
    const TLumoraBitmap *picture = Image();
    // Picture coordinates are handed over only with transfer set and an allocated picture;
    // otherwise control points are used.
    if (m_coordinationTransfer && picture && picture->Allocated())
        return View().CanvasToBitmap(point);
    return point;
}

void TLmImage::wheelEvent(QWheelEvent *event)
{
    // A notch scrolls a tenth of the visible picture: down and up, or sideways with Shift.
    const LmView view = View();
    // One notch is 120 units of angleDelta, and integer division drops smaller steps. An event
    // under one notch is ignored and passes to the parent. For example, a delta of 240 with a
    // visible height of 55 moves y up by 2 × 5 = 10.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || view.picture.isEmpty()) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        SetPositionX(m_x - notches * std::max(1, view.VisibleWidth() / 10));
    else
        SetPositionY(m_y - notches * std::max(1, view.VisibleHeight() / 10));
    event->accept();
}

void TLmImage::enterEvent(QEnterEvent *event)
{
    TLmGraphicControl::enterEvent(event);
    Q_EMIT OnMouseEnter();
}

void TLmImage::leaveEvent(QEvent *event)
{
    TLmGraphicControl::leaveEvent(event);
    Q_EMIT OnMouseLeave();
}

} // namespace wc
