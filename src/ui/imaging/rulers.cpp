/*
 * Paints a bevelled ruler strip with ticks and labels for a run of picture dots, and passes mouse
 * presses, moves and releases on as signals. Each setter stores a changed value and schedules a
 * repaint. paintEvent gets the tick spacing from ComputeRulerScale using unit, dpi and zoom, then
 * asks RulerTicks for the ticks that fit the widget's length, counting from m_start. A press
 * followed by a release inside the widget also emits clicked.
 */
#include "imaging/rulers.h"

#include <QMouseEvent>
#include <QPainter>

namespace wc {

TRuler::TRuler(QWidget *parent) : QWidget(parent)
{
    // Starts at 200×20, the same as sizeHint; a layout may resize it.
    resize(200, 20);
}

void TRuler::SetStart(int dots)
{
    if (dots == m_start)
        return;
    m_start = dots;
    update();
}

void TRuler::SetZoom(double zoom)
{
    // An exact double comparison, so any differing zoom, however small the difference, repaints.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

void TRuler::SetDPI(int dpi)
{
    if (dpi == m_dpi)
        return;
    m_dpi = dpi;
    update();
}

void TRuler::SetUnit(RulerUnit unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    update();
}

void TRuler::SetOrientations(RulerOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    update();
}

void TRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QColor shadow = palette().color(QPalette::Dark);
    // Any orientation other than soRHori takes the vertical branches below.
    const bool horizontal = m_orientation == RulerOrientation::soRHori;
    if (horizontal) {
        // A white line on the leading edge, and a shadow line plus a black line on the far edge,
        // give the strip a raised look; the vertical case mirrors this along x.
        painter.setPen(Qt::white);
        painter.drawLine(0, 0, w - 1, 0);
        painter.setPen(shadow);
        painter.drawLine(0, h - 2, w - 1, h - 2);
        painter.setPen(Qt::black);
        painter.drawLine(0, h - 1, w - 1, h - 1);
    } else {
        painter.setPen(Qt::white);
        painter.drawLine(0, 0, 0, h - 1);
        painter.setPen(shadow);
        painter.drawLine(w - 2, 0, w - 2, h - 1);
        painter.setPen(Qt::black);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
    }

    const RulerScale scale = ComputeRulerScale(m_unit, m_dpi, m_zoom);
    const int length = horizontal ? w : h;
    const QFontMetrics metrics(font());
    const double divisor = scale.tickDivisor;
    painter.setPen(palette().color(QPalette::WindowText));
    for (const RulerTick &tick : RulerTicks(scale, m_unit, m_start, m_zoom, length)) {
        const QString label = tick.labelled ? RulerLabel(scale, m_unit, tick.index) : QString();
        if (horizontal) {
            const int x = tick.offset;
            // Ticks rise from the bottom edge to h*level/divisor. For example, with h=20, level 2
            // and divisor 4 the line runs from y=19 up to y=10, so a larger level gives a shorter
            // tick.
            painter.drawLine(x, h - 1, x, int(h * tick.level / divisor));
            if (tick.labelled)
                painter.drawText(x + 3, 1 + metrics.ascent(), label);
        } else {
            // soRVert counts offsets down from the top; the other vertical orientation counts up
            // from the bottom. For example, with h=100 and offset 10, y is 89.
            const int y = m_orientation == RulerOrientation::soRVert ? tick.offset : h - 1 - tick.offset;
            painter.drawLine(w - 1, y, int(w * tick.level / divisor), y);
            if (!tick.labelled)
                continue;
            // The label sits just below its tick when counting from the top and just above it when
            // counting from the bottom.
            const int top = m_orientation == RulerOrientation::soRVert ? y + 2 : y - metrics.height() - 2;
            painter.drawText(1, top + metrics.ascent(), label);
        }
    }
}

void TRuler::mousePressEvent(QMouseEvent *event)
{
    // Remembers that the press began on this ruler, so a release without a matching press never
    // emits clicked.
    m_pressed = true;
    Q_EMIT mouseDown(event);
}

void TRuler::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMove(event);
}

void TRuler::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseUp(event);
    // mouseUp is always emitted first; clicked follows only if the press came here and the release
    // point is still inside the widget.
    if (m_pressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    m_pressed = false;
}

} // namespace wc
