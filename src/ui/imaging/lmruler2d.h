#pragma once

#include "imaging/rulerscale.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace wc {

// An L-shaped pair of ruler strips around a picture (the design chart and the design view number
// needles and courses with it). The coordinate system says where the strips lie and where counting
// starts; the square where they meet stays empty.
class TLmRuler2D : public QWidget
{
    Q_OBJECT

public:
    explicit TLmRuler2D(QWidget *parent = nullptr);

    int DPI() const { return m_dpi; }
    int StartX() const { return m_startX; }
    int StartY() const { return m_startY; }
    double Zoom() const { return m_zoom; }
    int Thick() const { return m_thick; }
    RulerUnit AUnit() const { return m_unit; }
    RulerCoordinateSystem CoordinateSystem() const { return m_system; }
    bool Degree() const { return m_degree; }
    QColor Color() const { return m_color; }

    // Each setter stores a changed value and repaints; an unchanged value does nothing.
    void SetDPI(int dpi);
    void SetStartX(int start);
    void SetStartY(int start);
    void SetZoom(double zoom);
    void SetThick(int thick);
    void SetUnit(RulerUnit unit);
    void SetCoordinateSystem(RulerCoordinateSystem system);
    // With false only the labels are drawn, no tick marks.
    void SetDegree(bool degree);
    // The colour of the control outside the strips (the button face unless set).
    void SetColor(const QColor &color);

    // The strips in control coordinates.
    QRect HorizontalStrip() const;
    QRect VerticalStrip() const;

    QSize sizeHint() const override { return {200, 200}; }

Q_SIGNALS:
    void mouseDown(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PaintHorizontal(QPainter &painter, const RulerScale &scale);
    void PaintVertical(QPainter &painter, const RulerScale &scale);

    int m_dpi = 160;
    int m_startX = 0;
    int m_startY = 0;
    double m_zoom = 1.0;
    int m_thick = 24;
    RulerUnit m_unit = RulerUnit::uDot;
    RulerCoordinateSystem m_system = RulerCoordinateSystem::csTopLeft;
    bool m_degree = true;
    QColor m_color;
    bool m_pressed = false;
};

// The font, or a smaller one, in which each of the texts is at most `width` pixels wide (never below
// 6 pixels).
QFont FontFitting(const QFont &font, const QStringList &texts, int width);

} // namespace wc
