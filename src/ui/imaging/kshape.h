#pragma once

#include "imaging/lmgraphiccontrol.h"

#include <QBrush>
#include <QPen>

namespace wc {

// A colour chip with two short texts (the palette window's background, foreground and cursor chips):
// a rectangle drawn with `Pen` and filled with `Brush`, and `Text` and `Text1` written in black or
// white, whichever reads better on the brush colour. 50 × 20 pixels after construction.
class TKShape : public TLmGraphicControl
{
    Q_OBJECT

public:
    explicit TKShape(QWidget *parent = nullptr);

    // Outline (black, 1 pixel), fill (white) and text font (the control's font) unless set; setting
    // copies and repaints. The text colour comes from the fill, never from the font.
    QPen Pen() const { return m_pen; }
    void SetPen(const QPen &pen);
    QBrush Brush() const { return m_brush; }
    void SetBrush(const QBrush &brush);
    QFont Font() const { return font(); }
    void SetFont(const QFont &font);

    // The texts and their top-left positions. A text is taken only when it is narrower and lower than
    // the control (in the current font), a position only inside it (0 < x < width − 1,
    // 0 < y < height − 1); otherwise the old value stays. A text that would run past the right edge is
    // drawn further left, ending one pixel before the edge.
    QString Text() const { return m_text; }
    bool SetText(const QString &text);
    int TextX() const { return m_textX; }
    bool SetTextX(int x);
    int TextY() const { return m_textY; }
    bool SetTextY(int y);
    QString Text1() const { return m_text1; }
    bool SetText1(const QString &text);
    int TextX1() const { return m_textX1; }
    bool SetTextX1(int x);
    int TextY1() const { return m_textY1; }
    bool SetTextY1(int y);

    // The colour the texts are written in: black on light fills, white on dark ones.
    QColor TextColor() const;

    QSize sizeHint() const override { return {50, 20}; }

protected:
    QColor DragColor() const override { return m_brush.color(); }
    void paintEvent(QPaintEvent *event) override;

private:
    bool TakeText(QString &field, const QString &text);
    bool TakePosition(int &field, int value, bool allowed);

    QPen m_pen;
    QBrush m_brush;
    QString m_text;
    int m_textX = 1;
    int m_textY = 1;
    QString m_text1;
    int m_textX1 = 0;
    int m_textY1 = 0;
};

} // namespace wc
