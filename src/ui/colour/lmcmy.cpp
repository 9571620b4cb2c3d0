/*
 * Builds the CMY picker as three columns, each a label, a vertical gauge and a numeric field, and
 * keeps them showing m_value. Setters go through SetValue, which clamps and redisplays without
 * signalling. User input from a gauge or field goes through UserChanged, which clamps and
 * redisplays. Only when the value really changed does it emit the component's signal and then
 * OnColorChange.
 */
#include "colour/lmcmy.h"

#include "colour/colourpickers.h"
#include "colour/pickerparts.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QGridLayout>
#include <QLabel>

namespace wc {

namespace {

int &Component(CMY &cmy, int i)
{
    // Index 0 is cyan, 1 is magenta and any other value is yellow. A reference is returned so that
    // UserChanged can write through it.
    return i == 0 ? cmy.cyan : (i == 1 ? cmy.magenta : cmy.yellow);
}

// A gauge shows its component alone: white at 0, the full ink at 255.
QColor InkColour(int component, int value)
{
    // For example, magenta 200 gives v = 55, so the gauge paints QColor(255, 55, 255).
    const int v = 255 - ClampCmyValue(value);
    return component == 0 ? QColor(v, 255, 255) : (component == 1 ? QColor(255, v, 255) : QColor(255, 255, v));
}

} // namespace

TLmCMY::TLmCMY(AppContext &context, QWidget *parent)
    : TLmCMY(context.LoadTexts(QStringLiteral("ColourPicker")), parent)
{
    context.ApplyUiFont(this);
}

TLmCMY::TLmCMY(const TStringTable &texts, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LmCMY"));
    static const char *const kGauges[3] = {"pbCyan", "pbMagenta", "pbYellow"};
    static const char *const kFields[3] = {"edCyan", "edMagenta", "edYellow"};
    static const char *const kLetters[3] = {"C", "M", "Y"};
    const int labels[3] = {TextCyan, TextMagenta, TextYellow};
    const int hints[3] = {TextCyanHint, TextMagentaHint, TextYellowHint};
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        m_gauges[i] = new TPickerGauge(
            Qt::Vertical, 255, [i](int v) { return InkColour(i, v); }, this);
        m_gauges[i]->setObjectName(QString::fromLatin1(kGauges[i]));
        m_fields[i] = new TPickerField(0, 255, this);
        m_fields[i]->setObjectName(QString::fromLatin1(kFields[i]));
        SetHint(m_fields[i], texts, hints[i]);
        auto *label = new QLabel(TextOr(texts, labels[i], kLetters[i]), this);
        grid->addWidget(label, 0, i, Qt::AlignHCenter);
        grid->addWidget(m_gauges[i], 1, i, Qt::AlignHCenter);
        grid->addWidget(m_fields[i], 2, i, Qt::AlignHCenter);
        connect(m_gauges[i], &TPickerGauge::ValuePicked, this, [this, i](int v) { UserChanged(i, v); });
        connect(m_fields[i], &TPickerField::ValueEntered, this, [this, i](int v) { UserChanged(i, v); });
    }
    ShowValue();
}

RGBQuad TLmCMY::Color() const
{
    return CmyColour(m_value);
}

void TLmCMY::SetColor(const RGBQuad &color)
{
    // The RGB colour is converted through ToCMY; like the other setters, this emits nothing.
    SetValue(ToCMY(color.red, color.green, color.blue));
}

void TLmCMY::SetCyan(int cyan)
{
    CMY v = m_value;
    v.cyan = cyan;
    SetValue(v);
}

void TLmCMY::SetMagenta(int magenta)
{
    CMY v = m_value;
    v.magenta = magenta;
    SetValue(v);
}

void TLmCMY::SetYellow(int yellow)
{
    CMY v = m_value;
    v.yellow = yellow;
    SetValue(v);
}

void TLmCMY::SetValue(const CMY &value)
{
    m_value = ClampCmy(value);
    ShowValue();
}

void TLmCMY::ShowValue()
{
    for (int i = 0; i < 3; ++i) {
        m_gauges[i]->SetValue(Component(m_value, i));
        m_fields[i]->SetValue(Component(m_value, i));
    }
}

void TLmCMY::UserChanged(int component, int value)
{
    value = ClampCmyValue(value);
    // An unchanged value still redisplays. Typing 300 while the value is 255 clamps it to 255,
    // restores the field and emits nothing.
    if (Component(m_value, component) == value) {
        ShowValue();
        return;
    }
    Component(m_value, component) = value;
    ShowValue();
    if (component == 0)
        Q_EMIT OnCyanChange(value);
    else if (component == 1)
        Q_EMIT OnMagentaChange(value);
    else
        Q_EMIT OnYellowChange(value);
    Q_EMIT OnColorChange(Color());
}

} // namespace wc
