#pragma once

#include "imaging/lmgraphiccontrol.h"

namespace wc {

// A colour chip with two short texts (the palette window's background, foreground and cursor chips):
// a rectangle drawn with `Pen` and filled with `Brush`, and `Text` and `Text1` written in black or
// white, whichever reads better on the brush colour. 50 × 20 pixels after construction.
class TKShape : public TLmChipControl
{
    Q_OBJECT

public:
    explicit TKShape(QWidget *parent = nullptr);

    // The text font (the control's font unless set); setting copies and repaints. The text colour
    // comes from the fill (`Brush`, see `TLmChipControl`), never from the font.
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
    void paintEvent(QPaintEvent *event) override;

private:
    bool TakeText(QString &field, const QString &text);
    bool TakePosition(int &field, int value, bool allowed);

    QString m_text;
    int m_textX = 1;
    int m_textY = 1;
    QString m_text1;
    int m_textX1 = 0;
    int m_textY1 = 0;
};

} // namespace wc
