#pragma once

#include <QPolygon>
#include <QRect>
#include <QSize>

namespace wc {

// Geometry of the colour chips: the figure a shape control paints inside its area and the zigzag
// outline of a swatch cut with pinking shears. Rectangles are given as (x, y, width, height) and
// cover x .. x + width − 1 and y .. y + height − 1.

// The figures of a shape control, in this order.
enum class TLmShapeType {
    lmstRectangle,
    lmstSquare,
    lmstRoundRect,
    lmstRoundSquare,
    lmstEllipse,
    lmstCircle,
    lmstScissors,
};

// Whether the figure is kept square (square, round square and circle).
bool ShapeIsSquare(TLmShapeType shape);

// The rectangle a figure is drawn in, for a control of size with an outline penWidth pixels wide:
// from (penWidth ÷ 2, penWidth ÷ 2), control width − penWidth wide and control height − penWidth high,
// one pixel more each when penWidth is not 0. Square figures take the S × S square centred in it,
// S being the smaller side.
QRect ShapeFigureRect(QSize control, int penWidth, TLmShapeType shape);

// Width and height of the corner ellipses of the round figures: S ÷ 4.
int ShapeCornerSize(QSize control, int penWidth);

// The zigzag polygon of a swatch on the rectangle from (x1, y1) to (x2, y2) (exclusive) with teeth of
// size pixels (at least 3): the rectangle's edges cut into teeth, outer points on the edge and inner
// points size pixels inside it, running down the left edge, right along the bottom, up the right edge
// and left along the top. With L, R = x1, x2 − 1 and T, B = y1, y2 − 1 (each pair ordered) there are
// |B − T − size| ÷ size points on each side edge and |R − L − size| ÷ size on the top and bottom.
QPolygon ScissorsEffect(int x1, int y1, int x2, int y2, int size);

// Tooth sizes a chip accepts: 4 .. 14.
constexpr bool ScissorsSizeAllowed(int size)
{
    return size > 3 && size < 15;
}

// --- Text chips -----------------------------------------------------------------------------------

// The left edge of a chip text: its own x, moved left so that the text ends one pixel before the
// control's right edge when it would run past it.
int ChipTextLeft(int textX, int controlWidth, int textWidth);
// A text is taken when it is narrower and lower than the control.
bool ChipTextFits(QSize textSize, QSize control);
// Text positions are taken inside the control: 0 < x < width − 1, 0 < y < height − 1.
bool ChipTextXAllowed(int x, int controlWidth);
bool ChipTextYAllowed(int y, int controlHeight);

} // namespace wc
