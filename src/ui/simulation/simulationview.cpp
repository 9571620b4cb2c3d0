#include "simulation/simulationview.h"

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
    const QRect dirty = event->rect();
    const QImage *shown = picture ? picture() : nullptr;
    if (!shown || shown->isNull()) {
        painter.fillRect(dirty, palette().color(QPalette::Window));
        return;
    }
    // The picture is made of whole repeats of the fabric, so it repeats seamlessly: a view made larger
    // than the picture (a maximised window) is filled with it to its edges. Only the pictures' parts
    // inside the rectangle being repainted are read.
    const QSize tile = shown->size();
    const auto firstTile = [](int from, int offset, int length) {
        const int at = from + offset;
        return (at >= 0 ? at / length : (at - length + 1) / length) * length - offset;
    };
    for (int y = firstTile(dirty.top(), m_offset.y(), tile.height()); y <= dirty.bottom(); y += tile.height()) {
        for (int x = firstTile(dirty.left(), m_offset.x(), tile.width()); x <= dirty.right(); x += tile.width()) {
            const QRect target = QRect(QPoint(x, y), tile).intersected(dirty);
            painter.drawImage(target.topLeft(), *shown, target.translated(-x, -y));
        }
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
