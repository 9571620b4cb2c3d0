#include "simulation/simulationview.h"

#include "simulation/pictureview.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace wc {

TSimulationView::TSimulationView(QWidget *parent) : QWidget(parent)
{
    // Every pixel is painted here: no background fill by the framework first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(16, 16);
}

void TSimulationView::SetOffset(QPoint offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void TSimulationView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QImage *shown = picture ? picture() : nullptr;
    const QRect part = shown ? VisiblePart(shown->size(), m_offset, size()).translated(-m_offset) : QRect();
    // Around the picture (or without one) the view shows the window colour.
    const QRegion around = QRegion(event->rect()).subtracted(part);
    for (const QRect &r : around)
        painter.fillRect(r, palette().color(QPalette::Window));
    if (shown && !part.isEmpty()) {
        // Only the rectangle being repainted is read from the picture.
        const QRect dirty = event->rect();
        painter.translate(dirty.topLeft());
        PaintVisiblePart(painter, *shown, m_offset + dirty.topLeft(), dirty.size());
    }
}

void TSimulationView::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event);
}

void TSimulationView::wheelEvent(QWheelEvent *event)
{
    if (onWheel)
        onWheel(event);
    else
        QWidget::wheelEvent(event);
}

void TSimulationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (onResize)
        onResize();
}

TColourSwatch::TColourSwatch(QWidget *parent) : QWidget(parent)
{
    setFixedSize(40, 20);
    setCursor(Qt::PointingHandCursor);
}

void TColourSwatch::SetColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void TColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColourSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onClick)
        onClick(event->globalPosition().toPoint());
    else
        QWidget::mousePressEvent(event);
}

} // namespace wc
