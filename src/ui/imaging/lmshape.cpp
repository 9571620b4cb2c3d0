/*
 * Paints a single figure with the control's pen and brush. The figure rectangle comes from
 * `ShapeFigureRect` for the control size, pen width and shape. Rectangles, rounded rectangles and
 * ellipses are outlined on that rectangle shrunk by one pixel, while scissors gets exclusive right
 * and bottom edges. `SetSciSize` ignores sizes that `ScissorsSizeAllowed` rejects and sizes that
 * are unchanged.
 */
#include "imaging/lmshape.h"

#include <QPainter>

namespace wc {

TLmShape::TLmShape(QWidget *parent) : TLmChipControl(parent)
{
    resize(65, 65);
}

void TLmShape::SetShape(TLmShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void TLmShape::SetSciSize(int size)
{
    if (!ScissorsSizeAllowed(size) || size == m_sciSize)
        return;
    m_sciSize = size;
    update();
}

void TLmShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Pen());
    painter.setBrush(Brush());
    const int penWidth = Pen().width();
    const QRect figure = ShapeFigureRect(size(), penWidth, m_shape);
    // The figure covers figure's pixels; Qt outlines a rectangle one pixel beyond its width.
    const QRect outline = figure.adjusted(0, 0, -1, -1);
    switch (m_shape) {
    case TLmShapeType::lmstRectangle:
    case TLmShapeType::lmstSquare:
        painter.drawRect(outline);
        break;
    case TLmShapeType::lmstRoundRect:
    case TLmShapeType::lmstRoundSquare: {
        // The corner size comes from the control size and the pen width, and the radius is half of
        // it.
        const double radius = ShapeCornerSize(size(), penWidth) / 2.0;
        painter.drawRoundedRect(outline, radius, radius);
        break;
    }
    case TLmShapeType::lmstEllipse:
    case TLmShapeType::lmstCircle:
        painter.drawEllipse(outline);
        break;
    case TLmShapeType::lmstScissors:
        // Right and bottom are passed as left + width and top + height, one past the last pixel.
        painter.drawPolygon(ScissorsEffect(figure.left(), figure.top(), figure.left() + figure.width(),
                                           figure.top() + figure.height(), m_sciSize));
        break;
    }
}

} // namespace wc
