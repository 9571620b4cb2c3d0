#pragma once

#include "imaging/rulerscale.h"

#include <QWidget>

namespace wc {

// A single ruler strip beside a picture: horizontal above the yarn images of the yarn windows, or
// vertical. It shows the dots of the picture from `Start` at the zoom, in dots, inches or
// centimetres, with ticks of three lengths and a label at every major tick.
class TRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TRuler(QWidget *parent = nullptr);

    RulerOrientation Orientations() const { return m_orientation; }
    int DPI() const { return m_dpi; }
    double Zoom() const { return m_zoom; }
    int Start() const { return m_start; }
    RulerUnit AUnit() const { return m_unit; }

    // Each setter stores a changed value and repaints; an unchanged value does nothing.
    void SetStart(int dots);
    void SetZoom(double zoom);
    void SetDPI(int dpi);
    void SetUnit(RulerUnit unit);
    void SetOrientations(RulerOrientation orientation);
    void SetVisible(bool visible) { setVisible(visible); }

    QSize sizeHint() const override { return {200, 20}; }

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
    RulerOrientation m_orientation = RulerOrientation::soRHori;
    int m_dpi = 160;
    double m_zoom = 1.0;
    int m_start = 0;
    RulerUnit m_unit = RulerUnit::uDot;
    bool m_pressed = false;
};

} // namespace wc
