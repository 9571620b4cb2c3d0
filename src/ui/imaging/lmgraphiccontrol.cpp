#include "imaging/lmgraphiccontrol.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace wc {

// Implements the behaviour the painted controls share. The mouse handlers remember whether a press
// is pending and where it happened. They re-emit each event as a signal carrying the point from
// the virtual MousePoint. A pending press becomes a click on release, or an automatic drag when
// the mouse moves far enough. Drag-over and drop events are handed to signal handlers, which must
// accept them. Every hint setter folds the hint state into the widget tooltip through ApplyHint.
TLmGraphicControl::TLmGraphicControl(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    // Mouse tracking delivers move events with no button held, so OnMouseMove also reports
    // hovering.
    setMouseTracking(true);
}

QPoint TLmGraphicControl::MousePoint(const QMouseEvent *event) const
{
    return event->position().toPoint();
}

void TLmGraphicControl::BeginDrag()
{
    Q_EMIT OnStartDrag();
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    if (const QColor colour = DragColor(); colour.isValid())
        data->setColorData(colour);
    drag->setMimeData(data);
    drag->setDragCursor(QCursor(m_dragCursor).pixmap(), Qt::CopyAction);
    // exec runs its own event loop until the drop or cancel. IgnoreAction means the drag was
    // cancelled or no target took it, and that is reported as not dropped.
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    Q_EMIT OnEndDrag(action != Qt::IgnoreAction);
}

void TLmGraphicControl::SetHint(const QString &hint)
{
    m_hint = hint;
    ApplyHint();
}

void TLmGraphicControl::SetShowHint(bool show)
{
    m_showHint = show;
    m_parentShowHint = false;
    ApplyHint();
}

void TLmGraphicControl::SetParentShowHint(bool parentShowHint)
{
    m_parentShowHint = parentShowHint;
    ApplyHint();
}

void TLmGraphicControl::ApplyHint()
{
    // An empty tooltip shows no hint. The hint shows when either flag is set.
    setToolTip(m_parentShowHint || m_showHint ? m_hint : QString());
}

void TLmGraphicControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // The press point is kept in control pixels, not in MousePoint's coordinates, because the drag
    // distance is measured in screen pixels.
    m_pressPoint = event->position().toPoint();
    Q_EMIT OnMouseDown(event->button(), event->modifiers(), MousePoint(event));
}

void TLmGraphicControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    Q_EMIT OnMouseMove(event->buttons(), event->modifiers(), MousePoint(event));
    if (m_pressed && m_dragMode == TDragMode::dmAutomatic && (event->buttons() & Qt::LeftButton)
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // The pending press is cleared before the drag starts. This stops further moves from
        // starting a second drag and stops the later release from counting as a click.
        m_pressed = false;
        BeginDrag();
    }
}

void TLmGraphicControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // A click needs a pending press and a release inside the control. Releasing outside the
    // control, or after an automatic drag, emits OnMouseUp only.
    const bool click = m_pressed && rect().contains(point);
    m_pressed = false;
    Q_EMIT OnMouseUp(event->button(), event->modifiers(), MousePoint(event));
    if (click)
        Q_EMIT OnClick();
}

void TLmGraphicControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click also counts as a press, so its release still produces OnClick and can begin
    // an automatic drag.
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    Q_EMIT OnDblClick();
    Q_EMIT OnMouseDown(event->button(), event->modifiers(), MousePoint(event));
}

void TLmGraphicControl::dragEnterEvent(QDragEnterEvent *event)
{
    // Enter is handled like a move. In Qt, an ignored enter event means no later move or drop
    // events arrive, so the handlers decide from the start.
    dragMoveEvent(event);
}

void TLmGraphicControl::dragMoveEvent(QDragMoveEvent *event)
{
    // The event is ignored first, so the drag is refused unless an OnDragOver handler accepts it.
    event->ignore();
    Q_EMIT OnDragOver(event);
}

void TLmGraphicControl::dropEvent(QDropEvent *event)
{
    Q_EMIT OnDragDrop(event);
}

TLmChipControl::TLmChipControl(QWidget *parent) : TLmGraphicControl(parent)
{ }

void TLmChipControl::SetPen(const QPen &pen)
{
    m_pen = pen;
    update();
}

void TLmChipControl::SetBrush(const QBrush &brush)
{
    m_brush = brush;
    update();
}

} // namespace wc
