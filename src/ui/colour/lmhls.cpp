/*
 * Keeps one HLS value and shows it in three number fields and in either a wheel or three gradient
 * bars. The constructor builds one set or the other from the kind. Each user input (a field's
 * Enter, a wheel pick or a bar pick) copies the stored value, replaces the parts it touched and
 * passes the result to UserChanged. UserChanged clamps the value, redraws and then signals only
 * the parts that differ. The public setters clamp and show through SetValue but emit nothing.
 * ShowValue is the one place that pushes the stored value into the child widgets, so the
 * constructor calls it last, once every child exists.
 */
#include "colour/lmhls.h"

#include "colour/pickerparts.h"
#include "colour/qtcolour.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace wc {

// Delegates to the table constructor with the section's texts loaded from the context, then
// applies the program's UI font to the finished widget.
TLmHLS::TLmHLS(AppContext &context, Kind kind, QWidget *parent)
    : TLmHLS(context.LoadTexts(QStringLiteral("ColourPicker")), kind, parent)
{
    context.ApplyUiFont(this);
}

TLmHLS::TLmHLS(const TStringTable &texts, Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("LmHLS"));
    m_edHue = new TPickerField(0, 359, this);
    m_edLig = new TPickerField(0, 100, this);
    m_edSat = new TPickerField(0, 100, this);
    m_edHue->setObjectName(QStringLiteral("edHue"));
    m_edLig->setObjectName(QStringLiteral("edLig"));
    m_edSat->setObjectName(QStringLiteral("edSat"));
    SetHint(m_edHue, texts, TextHueHint);
    SetHint(m_edLig, texts, TextLigHint);
    SetHint(m_edSat, texts, TextSatHint);
    // Labels fall back to single letters when the table lacks an entry. Names and fields share
    // their index order, so the loops below put row i's label beside row i's field.
    const QString names[3]
        = {TextOr(texts, TextHue, "H"), TextOr(texts, TextLig, "L"), TextOr(texts, TextSat, "S")};
    TPickerField *fields[3] = {m_edHue, m_edLig, m_edSat};

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // In the wheel kind the wheel sits on the left and a two-column grid of labels and fields on
    // the right. The three bar pointers stay null, and ShowValue tests that to skip the bars.
    if (kind == Kind::Wheel) {
        m_wheel = new TPickerWheel(this);
        m_wheel->setObjectName(QStringLiteral("pbWheel"));
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(names[i], this), i, 0);
            grid->addWidget(fields[i], i, 1);
        }
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_wheel);
        row->addLayout(grid);
        // Each handler starts from the stored value, so a hue pick keeps the stored lightness and
        // saturation.
        connect(m_wheel, &TPickerWheel::HuePicked, this, [this](int hue) {
            HlsValue v = m_value;
            v.hue = hue;
            UserChanged(v);
        });
        // One pick sets lightness and saturation together before UserChanged compares with the old
        // value, giving at most two part signals and one colour signal.
        connect(m_wheel, &TPickerWheel::LightnessSaturationPicked, this, [this](int lightness, int saturation) {
            HlsValue v = m_value;
            v.lightness = lightness;
            v.saturation = saturation;
            UserChanged(v);
        });
    } else {
        // The hue gradient is drawn with the fixed arguments 0.5 and 1.0. It does not depend on
        // the stored value, so ShowValue never refreshes it.
        m_hueBar = new TPickerGauge(
            Qt::Horizontal, 359, [](int v) { return ToQColor(HLS2RGBQUAD(v, 0.5, 1.0)); }, this);
        // The lightness and saturation gradients read m_value each time they paint, so they depend
        // on the other two parts; ShowValue refreshes them after every change.
        m_ligBar = new TPickerGauge(
            Qt::Horizontal, 100,
            [this](int v) {
                return ToQColor(HlsColour(HlsValue {m_value.hue, v, m_value.saturation}));
            },
            this);
        m_satBar = new TPickerGauge(
            Qt::Horizontal, 100,
            [this](int v) {
                return ToQColor(HlsColour(HlsValue {m_value.hue, m_value.lightness, v}));
            },
            this);
        m_hueBar->setObjectName(QStringLiteral("pbHue"));
        m_ligBar->setObjectName(QStringLiteral("pbLig"));
        m_satBar->setObjectName(QStringLiteral("pbSat"));
        TPickerGauge *bars[3] = {m_hueBar, m_ligBar, m_satBar};
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(names[i], this), i, 0);
            grid->addWidget(bars[i], i, 1);
            grid->addWidget(fields[i], i, 2);
        }
        // The grid becomes the widget's layout here. In the wheel branch the row layout was
        // installed instead, by passing this to its constructor.
        setLayout(grid);
        connect(m_hueBar, &TPickerGauge::ValuePicked, this, [this](int v) {
            HlsValue h = m_value;
            h.hue = v;
            UserChanged(h);
        });
        connect(m_ligBar, &TPickerGauge::ValuePicked, this, [this](int v) {
            HlsValue h = m_value;
            h.lightness = v;
            UserChanged(h);
        });
        connect(m_satBar, &TPickerGauge::ValuePicked, this, [this](int v) {
            HlsValue h = m_value;
            h.saturation = v;
            UserChanged(h);
        });
    }
    // The fields are connected in both kinds and feed the same UserChanged path as the wheel and
    // bars.
    connect(m_edHue, &TPickerField::ValueEntered, this, [this](int v) {
        HlsValue h = m_value;
        h.hue = v;
        UserChanged(h);
    });
    connect(m_edLig, &TPickerField::ValueEntered, this, [this](int v) {
        HlsValue h = m_value;
        h.lightness = v;
        UserChanged(h);
    });
    connect(m_edSat, &TPickerField::ValueEntered, this, [this](int v) {
        HlsValue h = m_value;
        h.saturation = v;
        UserChanged(h);
    });
    // Fills the freshly built controls with the default-constructed m_value.
    ShowValue();
}

void TLmHLS::SetColor(const RGBQuad &color)
{
    // The hue shown now is passed to HlsOfColour as the hue to keep, and the result takes the
    // silent SetValue path.
    SetValue(HlsOfColour(color, m_value.hue));
}

void TLmHLS::SetHue(int hue)
{
    HlsValue v = m_value;
    v.hue = hue;
    SetValue(v);
}

void TLmHLS::SetLig(int lightness)
{
    HlsValue v = m_value;
    v.lightness = lightness;
    SetValue(v);
}

void TLmHLS::SetSat(int saturation)
{
    HlsValue v = m_value;
    v.saturation = saturation;
    SetValue(v);
}

void TLmHLS::SetValue(const HlsValue &value)
{
    // Clamping here keeps m_value inside its ranges whatever int a caller passes; unlike
    // UserChanged, nothing is emitted.
    m_value = ClampHls(value);
    ShowValue();
}

void TLmHLS::ShowValue()
{
    m_edHue->SetValue(m_value.hue);
    m_edLig->SetValue(m_value.lightness);
    m_edSat->SetValue(m_value.saturation);
    // The constructor sets either m_wheel or the three bars, never both, so these two tests pick
    // the controls that exist.
    if (m_wheel)
        m_wheel->SetValue(m_value);
    if (m_hueBar) {
        m_hueBar->SetValue(m_value.hue);
        m_ligBar->SetValue(m_value.lightness);
        m_satBar->SetValue(m_value.saturation);
        // These two gradients are drawn from m_value, so they must repaint even when their own
        // position stays. For example, a hue change from 0 to 120 recolours both bars.
        m_ligBar->Refresh();
        m_satBar->Refresh();
    }
}

void TLmHLS::UserChanged(const HlsValue &value)
{
    // The value is shown before the equality test. If the user types 150 for lightness while it is
    // already 100, nothing is signalled, but the field still resets to 100.
    const HlsValue old = m_value;
    m_value = ClampHls(value);
    ShowValue();
    if (m_value == old)
        return;
    // Part signals go out in hue, lightness, saturation order and OnColorChange last, so a colour
    // listener finds all three parts already stored.
    if (m_value.hue != old.hue)
        Q_EMIT OnHueChange(m_value.hue);
    if (m_value.lightness != old.lightness)
        Q_EMIT OnLigChange(m_value.lightness);
    if (m_value.saturation != old.saturation)
        Q_EMIT OnSatChange(m_value.saturation);
    Q_EMIT OnColorChange(Color());
}

} // namespace wc
