/*
 * Implements the colour chip. Each text setter goes through TakeText, which measures the text in
 * the current font and stores it only when ChipTextFits accepts that size against the control
 * size. Each position setter goes through TakePosition, which stores the value only when the
 * ChipTextXAllowed or ChipTextYAllowed check already passed. Every accepted change calls update(),
 * so paintEvent redraws the outlined rectangle and then both texts. The text colour is worked out
 * again from the brush at each paint.
 */
#include "imaging/kshape.h"

#include "colour/tclrutil.h"
#include "imaging/shapegeometry.h"

#include <QFontMetrics>
#include <QPainter>

namespace wc {

TKShape::TKShape(QWidget *parent) : TLmChipControl(parent)
{
    resize(50, 20);
}

void TKShape::SetFont(const QFont &font)
{
    setFont(font);
    update();
}

bool TKShape::TakeText(QString &field, const QString &text)
{
    const QFontMetrics metrics(font());
    // The height is the font's full line height, not the inked height of these characters, so the
    // vertical check gives the same answer for any text in this font.
    if (!ChipTextFits(QSize(metrics.horizontalAdvance(text), metrics.height()), size()))
        return false;
    field = text;
    update();
    return true;
}

bool TKShape::TakePosition(int &field, int value, bool allowed)
{
    if (!allowed)
        return false;
    field = value;
    update();
    return true;
}

bool TKShape::SetText(const QString &text)
{
    return TakeText(m_text, text);
}

bool TKShape::SetText1(const QString &text)
{
    return TakeText(m_text1, text);
}

bool TKShape::SetTextX(int x)
{
    return TakePosition(m_textX, x, ChipTextXAllowed(x, width()));
}

bool TKShape::SetTextY(int y)
{
    return TakePosition(m_textY, y, ChipTextYAllowed(y, height()));
}

bool TKShape::SetTextX1(int x)
{
    return TakePosition(m_textX1, x, ChipTextXAllowed(x, width()));
}

bool TKShape::SetTextY1(int y)
{
    return TakePosition(m_textY1, y, ChipTextYAllowed(y, height()));
}

QColor TKShape::TextColor() const
{
    const QColor fill = Brush().color();
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Only the red, green and blue bytes of the fill are used, so the brush alpha has no effect.
    // They go through the library's TColor form and TColorToBW, and are then unpacked back to
    // bytes.
    TColor2RGB(TColorToBW(RGB2TColor(uint8_t(fill.red()), uint8_t(fill.green()), uint8_t(fill.blue()))), red, green,
               blue);
    return QColor(red, green, blue);
}

void TKShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Pen());
    painter.setBrush(Brush());
    // With a pen, QPainter's drawRect covers one pixel more in width and height than the rectangle
    // given. Shrinking it by one keeps the outline inside the figure rectangle.
    painter.drawRect(ShapeFigureRect(size(), Pen().width(), TLmShapeType::lmstRectangle).adjusted(0, 0, -1, -1));

    painter.setFont(font());
    painter.setPen(TextColor());
    const QFontMetrics metrics(font());
    const auto write = [&](const QString &text, int x, int y) {
        if (text.isEmpty())
            return;
        const int left = ChipTextLeft(x, width(), metrics.horizontalAdvance(text));
        // drawText takes a baseline point, so adding the ascent puts the top of the text at y.
        painter.drawText(QPoint(left, y + metrics.ascent()), text);
    };
    // An empty text is skipped inside the lambda, so an unset Text1 draws nothing at its default
    // (0, 0).
    write(m_text, m_textX, m_textY);
    write(m_text1, m_textX1, m_textY1);
}

} // namespace wc
