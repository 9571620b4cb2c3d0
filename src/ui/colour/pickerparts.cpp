/*
 * Implements three picker widgets: a whole-number field that clamps typed input and emits
 * ValueEntered on Enter, a gauge that paints a colour ramp and emits ValuePicked on press or drag,
 * and an HLS wheel that emits HuePicked or LightnessSaturationPicked as a drag moves. Each widget
 * keeps its own clamped value; SetValue changes it without emitting, so only user input raises the
 * signals.
 */
#include "colour/pickerparts.h"

#include "shell/numberedit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace wc {

namespace {

// Pixel size of the horizontal bar; the vertical gauge takes its height from kCmyGaugeHeight
// instead.
constexpr int kBarLength = 181;
constexpr int kBarThickness = 16;
constexpr int kGaugeWidth = 20;

} // namespace

TPickerField::TPickerField(int minimum, int maximum, QWidget *parent)
    : QLineEdit(parent), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    AcceptNumbers(this, NumberKind::Whole);
    // Up to nine characters may be typed though the field is sized for five digits; Apply clamps
    // the result.
    setMaxLength(9);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    setText(QString::number(m_value));
}

void TPickerField::keyPressEvent(QKeyEvent *event)
{
    // Enter is handled here and not passed on to QLineEdit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Apply();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TPickerField::SetValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    setText(QString::number(m_value));
}

void TPickerField::Apply()
{
    bool ok = false;
    // Text that is not a number restores the last value and emits nothing; a number is clamped as
    // 64-bit first, so with a range of 0..255 typing 300 shows 255 and emits 255, even when that
    // value is unchanged.
    const qlonglong typed = text().toLongLong(&ok);
    if (!ok) {
        SetValue(m_value);
        return;
    }
    SetValue(int(std::clamp<qlonglong>(typed, m_minimum, m_maximum)));
    selectAll();
    Q_EMIT ValueEntered(m_value);
}

TPickerGauge::TPickerGauge(Qt::Orientation orientation, int maximum, ColourOf colourOf, QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_maximum(maximum), m_colourOf(std::move(colourOf))
{
    if (orientation == Qt::Vertical)
        setFixedSize(kGaugeWidth, kCmyGaugeHeight + 1);
    else
        setFixedSize(kBarLength, kBarThickness);
}

void TPickerGauge::SetValue(int value)
{
    value = std::clamp(value, 0, m_maximum);
    // An unchanged value skips the repaint.
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void TPickerGauge::Refresh()
{
    update();
}

// Vertically the CmyGaugeValue scale of 0..255 is rescaled to 0..maximum; horizontally 181 pixels
// span the range, so with maximum 100, x 90 gives 90*100/180 = 50. Positions past either end
// clamp, so a drag beyond the edge pins the value.
int TPickerGauge::ValueAt(QPoint point) const
{
    if (m_orientation == Qt::Vertical)
        return std::clamp(CmyGaugeValue(point.y()) * m_maximum / 255, 0, m_maximum);
    return std::clamp(point.x() * m_maximum / (kBarLength - 1), 0, m_maximum);
}

void TPickerGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_orientation == Qt::Vertical) {
        for (int y = 0; y <= kCmyGaugeHeight; ++y) {
            painter.setPen(m_colourOf(ValueAt(QPoint(0, y))));
            painter.drawLine(0, y, kGaugeWidth - 1, y);
        }
        // The marker uses the inverse mapping; std::max(1, …) avoids dividing by zero when the
        // maximum is 0.
        const int y = CmyGaugeY(m_value * 255 / std::max(1, m_maximum));
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(0, y, kGaugeWidth - 1, y);
    } else {
        for (int x = 0; x < kBarLength; ++x) {
            painter.setPen(m_colourOf(ValueAt(QPoint(x, 0))));
            painter.drawLine(x, 0, x, kBarThickness - 1);
        }
        const int x = m_value * (kBarLength - 1) / std::max(1, m_maximum);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(x, 0, x, kBarThickness - 1);
    }
}

void TPickerGauge::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Pick(event->position().toPoint());
}

void TPickerGauge::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Pick(event->position().toPoint());
}

void TPickerGauge::Pick(QPoint point)
{
    const int value = ValueAt(point);
    // Only a change emits, so a drag across pixels that give the same value emits once.
    if (value == m_value)
        return;
    SetValue(value);
    Q_EMIT ValuePicked(value);
}

TPickerWheel::TPickerWheel(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kWheelSize, kWheelSize);
}

void TPickerWheel::SetValue(const HlsValue &value)
{
    const HlsValue v = ClampHls(value);
    if (v == m_value)
        return;
    m_value = v;
    update();
}

void TPickerWheel::paintEvent(QPaintEvent *)
{
    // The wheel image depends only on hue, so it is rendered again only when the hue changes;
    // lightness and saturation only move a marker.
    if (m_pictureHue != m_value.hue) {
        m_picture = RenderHlsWheel(m_value.hue);
        m_pictureHue = m_value.hue;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    // Markers in inverted colours stay visible on any colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(WheelHueMarker(m_value.hue), 4, 4);
    painter.drawEllipse(WheelTriangleMarker(m_value.lightness, m_value.saturation), 3, 3);
}

void TPickerWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // The part under the press decides what the whole drag changes until the button is released.
    m_dragging = WheelPartAt(p.x(), p.y());
    Pick(p);
}

void TPickerWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Pick(event->position().toPoint());
}

void TPickerWheel::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = WheelPart::None;
}

void TPickerWheel::Pick(QPoint p)
{
    // A drag keeps changing what its press began with, wherever the mouse goes.
    if (m_dragging == WheelPart::Ring) {
        // The exact centre has no direction, so no hue is taken from it.
        if (p == QPoint(kWheelCentre, kWheelCentre))
            return;
        const int hue = WheelHue(p.x(), p.y());
        if (hue == m_value.hue)
            return;
        m_value.hue = hue;
        update();
        Q_EMIT HuePicked(hue);
    } else if (m_dragging == WheelPart::Triangle) {
        // WheelLightnessSaturation receives the current value, and the result is emitted only if
        // it differs from that value.
        const HlsValue v = WheelLightnessSaturation(p.x(), p.y(), m_value);
        if (v == m_value)
            return;
        m_value = v;
        update();
        Q_EMIT LightnessSaturationPicked(v.lightness, v.saturation);
    }
}

} // namespace wc
