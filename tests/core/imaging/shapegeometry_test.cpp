/*
 * Tests the shape-chip geometry. ShapeFigureRect fits a figure into a control's size, inset by a
 * pixel for pens wider than one, and uses a centred square for square shapes. ScissorsEffect takes
 * left, top, exclusive right and bottom, and a tooth size, and returns a zigzag polygon
 * alternating inner and outer points down the left edge, along the bottom, up the right edge and
 * back along the top. The chip text helpers keep text placement and scissors sizes within the
 * control.
 */
#include "imaging/shapegeometry.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// A 65-pixel square with teeth 3 apart gives 20 points on each of the four edges.
TEST(ShapeGeometry, ScissorsChipOfSixtyFivePixelsHasEightyTeeth)
{
    const QRect figure = ShapeFigureRect(QSize(65, 65), 1, TLmShapeType::lmstScissors);
    ASSERT_EQ(figure, QRect(0, 0, 65, 65));
    const QPolygon polygon = ScissorsEffect(figure.left(), figure.top(), figure.left() + figure.width(),
                                            figure.top() + figure.height(), 3);
    ASSERT_EQ(polygon.size(), 80);
    // Down the left edge: inner, outer, inner, ...
    EXPECT_EQ(polygon[0], QPoint(3, 3));
    EXPECT_EQ(polygon[1], QPoint(0, 6));
    EXPECT_EQ(polygon[19], QPoint(0, 60));
    // Along the bottom, up the right edge, back along the top.
    EXPECT_EQ(polygon[20], QPoint(3, 61));
    EXPECT_EQ(polygon[21], QPoint(6, 64));
    EXPECT_EQ(polygon[40], QPoint(61, 61));
    EXPECT_EQ(polygon[41], QPoint(64, 58));
    EXPECT_EQ(polygon[79], QPoint(4, 0));
    // Odd points lie on the rectangle's edges, even ones inside it.
    for (int k = 0; k < polygon.size(); ++k) {
        const QPoint p = polygon[k];
        // Outer points sit on 0 and 64, since the right and bottom passed in are exclusive at 65.
        const bool onEdge = p.x() == 0 || p.x() == 64 || p.y() == 0 || p.y() == 64;
        EXPECT_EQ(onEdge, k % 2 == 1) << k;
    }
}

TEST(ShapeGeometry, ScissorsTeethCountFollowsTheEdgesAndTheSize)
{
    struct Case
    {
        QRect rect;
        int size;
        int points;
    } cases[] = {
        {QRect(0, 0, 65, 65), 3, 80},
        {QRect(0, 0, 65, 65), 1, 80}, // sizes below 3 count as 3
        {QRect(0, 0, 65, 65), 14, 2 * (3 + 3)},
        {QRect(10, 5, 100, 40), 5, 2 * (18 + 6)},
        {QRect(0, 0, 3, 3), 3, 0}, // |2 − 0 − 3| ÷ 3 = 0: too small for a tooth
    };
    for (const Case &c : cases) {
        const QPolygon polygon = ScissorsEffect(c.rect.left(), c.rect.top(), c.rect.left() + c.rect.width(),
                                                c.rect.top() + c.rect.height(), c.size);
        EXPECT_EQ(polygon.size(), c.points) << c.rect.width() << " x " << c.rect.height() << " size " << c.size;
    }
}

TEST(ShapeGeometry, FiguresFillTheControlOrItsCentredSquare)
{
    // The circle's square is 40 wide, centred at (100 − 40) ÷ 2 = 30.
    EXPECT_EQ(ShapeFigureRect(QSize(100, 40), 1, TLmShapeType::lmstCircle), QRect(30, 0, 40, 40));
    EXPECT_EQ(ShapeFigureRect(QSize(100, 40), 1, TLmShapeType::lmstEllipse), QRect(0, 0, 100, 40));
    EXPECT_EQ(ShapeFigureRect(QSize(40, 100), 1, TLmShapeType::lmstSquare), QRect(0, 30, 40, 40));
    // A pen 3 wide: the figure starts 1 pixel in and is 3 − 1 pixels smaller.
    EXPECT_EQ(ShapeFigureRect(QSize(65, 65), 3, TLmShapeType::lmstRectangle), QRect(1, 1, 63, 63));
    // A pen 0 wide: no extra pixel.
    EXPECT_EQ(ShapeFigureRect(QSize(65, 65), 0, TLmShapeType::lmstRoundRect), QRect(0, 0, 65, 65));
    EXPECT_EQ(ShapeCornerSize(QSize(100, 40), 1), 10);
    for (const auto shape : {TLmShapeType::lmstSquare, TLmShapeType::lmstRoundSquare, TLmShapeType::lmstCircle})
        EXPECT_TRUE(ShapeIsSquare(shape));
    EXPECT_FALSE(ShapeIsSquare(TLmShapeType::lmstScissors));
}

TEST(ShapeGeometry, ChipTextsStayInsideTheControl)
{
    EXPECT_EQ(ChipTextLeft(1, 50, 20), 1);
    // A 20-pixel text at 40 would pass the 50-pixel edge, so it moves to 50 − 1 − 20 = 29.
    EXPECT_EQ(ChipTextLeft(40, 50, 20), 29); // ends one pixel before the right edge
    // Text fits only when it is strictly smaller than the control in both width and height.
    EXPECT_TRUE(ChipTextFits(QSize(49, 19), QSize(50, 20)));
    EXPECT_FALSE(ChipTextFits(QSize(50, 10), QSize(50, 20)));
    EXPECT_FALSE(ChipTextFits(QSize(10, 20), QSize(50, 20)));
    // Scissors sizes 4 to 14 are accepted and 3 and 15 refused.
    EXPECT_TRUE(ScissorsSizeAllowed(4));
    EXPECT_TRUE(ScissorsSizeAllowed(14));
    EXPECT_FALSE(ScissorsSizeAllowed(3));
    EXPECT_FALSE(ScissorsSizeAllowed(15));
    // In a 50-pixel control a text x of 0 or 49 is refused and 48 accepted; in a 20-pixel one y 18
    // is accepted and 19 refused.
    EXPECT_FALSE(ChipTextXAllowed(0, 50));
    EXPECT_TRUE(ChipTextXAllowed(48, 50));
    EXPECT_FALSE(ChipTextXAllowed(49, 50));
    EXPECT_TRUE(ChipTextYAllowed(18, 20));
    EXPECT_FALSE(ChipTextYAllowed(19, 20));
}

} // namespace
} // namespace wc
