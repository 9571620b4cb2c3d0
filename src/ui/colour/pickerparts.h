#pragma once

#include "colour/colourpickers.h"

#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace wc {

// A whole-number field of a colour picker: digits only; Enter applies the typed value, clamped to the
// field's range (a value above the range becomes its top, never wraps). An emptied field shows its
// value again.
class TPickerField : public QLineEdit
{
    Q_OBJECT

public:
    TPickerField(int minimum, int maximum, QWidget *parent = nullptr);
    int Value() const { return m_value; }
    // Shows a value (clamped) without signalling.
    void SetValue(int value);

Q_SIGNALS:
    // The user entered a value (already clamped and shown).
    void ValueEntered(int value);

protected:
    // Enter applies the value and goes no further: in a dialog it never presses the default button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Apply();

    int m_minimum;
    int m_maximum;
    int m_value;
};

// A gradient bar of a picker: the colour of every value along it and a marker at the current value. A
// press or drag picks the value under the mouse. Vertical bars are the CMY gauges (140 pixels high, the
// top is 255); horizontal bars run from the minimum at the left to the maximum at the right.
class TPickerGauge : public QWidget
{
    Q_OBJECT

public:
    using ColourOf = std::function<QColor(int value)>;

    TPickerGauge(Qt::Orientation orientation, int maximum, ColourOf colourOf, QWidget *parent = nullptr);
    int Value() const { return m_value; }
    void SetValue(int value);
    // The colours depend on other values (the hue of a lightness bar): paint again.
    void Refresh();
    // The value a point of the bar stands for.
    int ValueAt(QPoint point) const;

Q_SIGNALS:
    void ValuePicked(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void Pick(QPoint point);

    Qt::Orientation m_orientation;
    int m_maximum;
    int m_value = 0;
    ColourOf m_colourOf;
};

// The HLS wheel: the hue ring around the lightness/saturation triangle of the current hue, with inverted
// markers. A press on the ring drags the hue, a press in the triangle drags lightness and saturation.
class TPickerWheel : public QWidget
{
    Q_OBJECT

public:
    explicit TPickerWheel(QWidget *parent = nullptr);
    const HlsValue &Value() const { return m_value; }
    void SetValue(const HlsValue &value);

Q_SIGNALS:
    void HuePicked(int hue);
    void LightnessSaturationPicked(int lightness, int saturation);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Pick(QPoint point);

    HlsValue m_value;
    WheelPart m_dragging = WheelPart::None;
    QImage m_picture;
    int m_pictureHue = -1;
};

} // namespace wc
