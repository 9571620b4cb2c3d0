/*
 * Geometry for the colour chips: ShapeFigureRect and ShapeCornerSize share the pen-reduced area
 * from FigureArea, ScissorsEffect builds the zigzag swatch outline, and the ChipText functions
 * place and accept text inside a control.
 */
#include "imaging/shapegeometry.h"

#include <algorithm>
#include <cstdlib>

namespace wc {

bool ShapeIsSquare(TLmShapeType shape)
{
    return shape == TLmShapeType::lmstSquare || shape == TLmShapeType::lmstRoundSquare
        || shape == TLmShapeType::lmstCircle;
}

namespace {

QSize FigureArea(QSize control, int penWidth)
{
    const int extra = penWidth != 0 ? 1 : 0;
    return QSize(control.width() - penWidth + extra, control.height() - penWidth + extra);
}

} // namespace

QRect ShapeFigureRect(QSize control, int penWidth, TLmShapeType shape)
{
    int x = penWidth / 2;
    int y = penWidth / 2;
    // Control 100 × 60, pen 3: area 98 × 58 from (1, 1); a square figure gets side 58 at (21, 1),
    // and its corner size is 58 ÷ 4 = 14.
    QSize area = FigureArea(control, penWidth);
    if (ShapeIsSquare(shape)) {
        const int side = std::min(area.width(), area.height());
        x += (area.width() - side) / 2;
        y += (area.height() - side) / 2;
        area = QSize(side, side);
    }
    return QRect(QPoint(x, y), area);
}

int ShapeCornerSize(QSize control, int penWidth)
{
    const QSize area = FigureArea(control, penWidth);
    return std::min(area.width(), area.height()) / 4;
}

QPolygon ScissorsEffect(int x1, int y1, int x2, int y2, int size)
{
    size = std::max(size, 3);
    const int left = std::min(x1, x2 - 1);
    const int right = std::max(x1, x2 - 1);
    const int top = std::min(y1, y2 - 1);
    const int bottom = std::max(y1, y2 - 1);
    const int ny = std::abs(bottom - top - size) / size;
    const int nx = std::abs(right - left - size) / size;

    QPolygon polygon;
    polygon.reserve(2 * (nx + ny));
    // k counts points over all four edges and is never reset, so outer and inner points keep
    // alternating around the corners; the reserve equals the exact count 2(nx + ny).
    int k = 0;
    const auto add = [&](int x, int y) {
        polygon << QPoint(x, y);
        ++k;
    };
    for (int m = 1; m <= ny; ++m)
        add(k % 2 ? left : left + size, top + m * size);
    for (int m = 1; m <= nx; ++m)
        add(left + m * size, k % 2 ? bottom : bottom - size);
    for (int m = 1; m <= ny; ++m)
        add(k % 2 ? right : right - size, bottom - m * size);
    for (int m = 1; m <= nx; ++m)
        add(right - m * size, k % 2 ? top : top + size);
    return polygon;
}

int ChipTextLeft(int textX, int controlWidth, int textWidth)
{
    // textX 90, width 100, text 20 wide: min(90, 79) = 79, so the text ends at pixel 98.
    return std::min(textX, controlWidth - textWidth - 1);
}

bool ChipTextFits(QSize textSize, QSize control)
{
    return textSize.width() < control.width() && textSize.height() < control.height();
}

bool ChipTextXAllowed(int x, int controlWidth)
{
    return x > 0 && x < controlWidth - 1;
}

bool ChipTextYAllowed(int y, int controlHeight)
{
    return y > 0 && y < controlHeight - 1;
}

} // namespace wc
