/*
 * Draws an L-shaped pair of ruler strips. Each setter stores a changed value and schedules a
 * repaint. A paint fills the control, draws each strip as a white box, computes the scale once
 * from unit, DPI and zoom, and hands it to the horizontal and then the vertical painter. The
 * coordinate system decides which edges carry the strips and which way counting runs. The
 * horizontal strip counts leftwards only for bottom-right, and the vertical strip counts downwards
 * only for top-left. Mouse press, move and release are passed on as signals, plus `clicked` for a
 * press and a release both inside the control.
 */
#include "imaging/lmruler2d.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

namespace wc {

TLmRuler2D::TLmRuler2D(QWidget *parent) : QWidget(parent)
{
    // The same as `sizeHint`.
    resize(200, 200);
}

void TLmRuler2D::SetDPI(int dpi)
{
    if (dpi == m_dpi)
        return;
    m_dpi = dpi;
    update();
}

void TLmRuler2D::SetStartX(int start)
{
    if (start == m_startX)
        return;
    m_startX = start;
    update();
}

void TLmRuler2D::SetStartY(int start)
{
    if (start == m_startY)
        return;
    m_startY = start;
    update();
}

void TLmRuler2D::SetZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

void TLmRuler2D::SetThick(int thick)
{
    if (thick == m_thick)
        return;
    m_thick = thick;
    update();
}

void TLmRuler2D::SetUnit(RulerUnit unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    update();
}

void TLmRuler2D::SetCoordinateSystem(RulerCoordinateSystem system)
{
    if (system == m_system)
        return;
    m_system = system;
    update();
}

void TLmRuler2D::SetDegree(bool degree)
{
    if (degree == m_degree)
        return;
    m_degree = degree;
    update();
}

void TLmRuler2D::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QRect TLmRuler2D::HorizontalStrip() const
{
    const int w = width();
    const int h = height();
    switch (m_system) {
    case RulerCoordinateSystem::csTopLeft:
        // Example: width 200 and thick 24 give (24, 0, 176, 24), which leaves the 24 × 24 corner
        // at (0, 0) empty.
        return QRect(m_thick, 0, w - m_thick, m_thick);
    case RulerCoordinateSystem::csBottomLeft:
        return QRect(m_thick, h - m_thick, w - m_thick, m_thick);
    case RulerCoordinateSystem::csBottomRight:
        return QRect(0, h - m_thick, w - m_thick, m_thick);
    }
    // An empty rectangle, which `paintEvent` skips.
    return {};
}

QRect TLmRuler2D::VerticalStrip() const
{
    const int w = width();
    const int h = height();
    switch (m_system) {
    case RulerCoordinateSystem::csTopLeft:
        return QRect(0, m_thick, m_thick, h - m_thick);
    case RulerCoordinateSystem::csBottomLeft:
        return QRect(0, 0, m_thick, h - m_thick);
    case RulerCoordinateSystem::csBottomRight:
        return QRect(w - m_thick, 0, m_thick, h - m_thick);
    }
    return {};
}

void TLmRuler2D::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Button));
    for (const QRect &strip : {HorizontalStrip(), VerticalStrip()}) {
        // Skips a strip of zero or negative size, as when the control is no larger than `m_thick`.
        if (strip.width() < 1 || strip.height() < 1)
            continue;
        painter.fillRect(strip, Qt::white);
        painter.setPen(Qt::black);
        // A 1-pixel pen on `drawRect` covers one pixel more in each direction, so the rectangle is
        // shrunk to keep the border inside the strip.
        painter.drawRect(strip.adjusted(0, 0, -1, -1));
    }
    // Labels of the bottom-right system sit over the ticks; the others blank the strip behind them.
    if (m_system != RulerCoordinateSystem::csBottomRight) {
        // With an opaque background, `drawText` fills each label's box with white before drawing
        // the text.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
    }
    painter.setFont(font());
    const RulerScale scale = ComputeRulerScale(m_unit, m_dpi, m_zoom);
    PaintHorizontal(painter, scale);
    PaintVertical(painter, scale);
}

void TLmRuler2D::PaintHorizontal(QPainter &painter, const RulerScale &scale)
{
    const QRect strip = HorizontalStrip();
    const QFontMetrics metrics(painter.font());
    // Each tick level stops `reach` pixels further from the outer edge. With thick 24 and a
    // divisor of 4, reach is 6, so a level-2 tick ends 12 pixels in from the outer edge and a
    // level-0 tick spans the strip.
    const int reach = m_thick / scale.tickDivisor;
    const bool top = m_system == RulerCoordinateSystem::csTopLeft;
    const bool leftward = m_system == RulerCoordinateSystem::csBottomRight;
    // The inner edge faces the picture; ticks run from it towards the outer edge.
    const int inner = top ? strip.bottom() : strip.top();
    const int outer = top ? strip.top() : strip.bottom();
    const int towardsInner = top ? 1 : -1;
    for (const RulerTick &tick : RulerTicks(scale, m_unit, m_startX, m_zoom, strip.width())) {
        // Mirrored systems measure tick offsets from the strip's right edge.
        const int x = leftward ? strip.right() - tick.offset : strip.left() + tick.offset;
        if (m_degree)
            painter.drawLine(x, inner, x, outer + towardsInner * tick.level * reach);
        if (!tick.labelled)
            continue;
        const QString label = RulerLabel(scale, m_unit, tick.index);
        // Labels sit 1 pixel inside the control's top or bottom edge, whichever side the strip is
        // on.
        const int labelTop = top ? 1 : height() - metrics.height() - 1;
        // When counting leftwards, the label is centred on its tick; otherwise it starts 3 pixels
        // right of the tick.
        const int labelLeft = leftward ? x - metrics.horizontalAdvance(label) / 2 : x + 3;
        painter.drawText(labelLeft, labelTop + metrics.ascent(), label);
    }
}

void TLmRuler2D::PaintVertical(QPainter &painter, const RulerScale &scale)
{
    const QRect strip = VerticalStrip();
    // The ticks are computed once because the label pass and the drawing pass both use them.
    const std::vector<RulerTick> ticks = RulerTicks(scale, m_unit, m_startY, m_zoom, strip.height());
    // The labels stand across the strip: a smaller font keeps the longest one whole (course 4990, not
    // "499").
    QStringList labels;
    for (const RulerTick &tick : ticks)
        if (tick.labelled)
            labels << RulerLabel(scale, m_unit, tick.index);
    const QFont font = painter.font();
    // Two pixels are kept free across the strip.
    painter.setFont(FontFitting(font, labels, m_thick - 2));
    const QFontMetrics metrics(painter.font());
    const int reach = m_thick / scale.tickDivisor;
    const bool right = m_system == RulerCoordinateSystem::csBottomRight;
    const bool downward = m_system == RulerCoordinateSystem::csTopLeft;
    const int inner = right ? strip.left() : strip.right();
    const int outer = right ? strip.right() : strip.left();
    const int towardsInner = right ? -1 : 1;
    for (const RulerTick &tick : ticks) {
        // Only top-left counts down from the strip's top; the bottom systems count up from its
        // bottom.
        const int y = downward ? strip.top() + tick.offset : strip.bottom() - tick.offset;
        if (m_degree)
            painter.drawLine(inner, y, outer + towardsInner * tick.level * reach, y);
        if (!tick.labelled)
            continue;
        const QString label = RulerLabel(scale, m_unit, tick.index);
        int labelLeft = 1;
        // A label goes below its tick when counting down and above it when counting up.
        int labelTop = downward ? y + 2 : y - metrics.height() - 2;
        if (right) {
            // On a right-hand strip, labels start just inside the strip and are centred vertically
            // on the tick.
            labelLeft = width() - m_thick + 1;
            labelTop = y - metrics.height() / 2;
        }
        painter.drawText(labelLeft, labelTop + metrics.ascent(), label);
    }
    // Restores the caller's font so later drawing is not shrunk.
    painter.setFont(font);
}

QFont FontFitting(const QFont &font, const QStringList &texts, int width)
{
    int widest = 0;
    const QFontMetrics metrics(font);
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // A width of 0 or less cannot be met, so the font is left as it is.
    if (widest <= width || width <= 0)
        return font;
    QFont smaller = font;
    // Pixel sizes hold for every screen; shrink until the widest text fits, down to a legible floor.
    int pixels = QFontInfo(font).pixelSize();
    // Steps down one pixel at a time and stops at the first size that fits, or at 6 even if the
    // text is still too wide. Example: at 12 px with 30 px needed and 22 px available, it tries
    // 11, 10 and so on. A font that is already 6 px or smaller comes back unchanged.
    while (pixels > 6) {
        smaller.setPixelSize(--pixels);
        const QFontMetrics m(smaller);
        int w = 0;
        for (const QString &text : texts)
            w = std::max(w, m.horizontalAdvance(text));
        if (w <= width)
            break;
    }
    return smaller;
}

void TLmRuler2D::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    Q_EMIT mouseDown(event);
}

void TLmRuler2D::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMove(event);
}

void TLmRuler2D::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseUp(event);
    // `clicked` needs the press to have started in this control and the release to end inside it.
    // The flag is reset on every release.
    if (m_pressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    m_pressed = false;
}

} // namespace wc
