#pragma once

#include "colour/colourpickers.h"

#include <QWidget>

namespace wc {

class AppContext;
class TStringTable;
class TPickerField;
class TPickerGauge;
class TPickerWheel;

// The HLS colour picker: hue 0 to 359, lightness and saturation 0 to 100, shown as the colour wheel with
// its triangle (`Wheel`) or as three gradient bars (`Bars`), each with a field for typing the value
// (Enter applies it; values outside the range are clamped).
//
// The setters show a value without signalling; the signals report what the user changed, so a window
// can store the colour without hearing its own setters back.
class TLmHLS : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Wheel, Bars };
    // Entries of the language section "ColourPicker" this control shows.
    enum Text { TextHue = 0, TextLig = 1, TextSat = 2, TextHueHint = 6, TextLigHint = 7, TextSatHint = 8 };

    // The texts come from the program's language section "ColourPicker", or from a table of that section
    // (a dialog that has no application context at hand).
    TLmHLS(AppContext &context, Kind kind, QWidget *parent = nullptr);
    TLmHLS(const TStringTable &texts, Kind kind, QWidget *parent = nullptr);

    Kind GetKind() const { return m_kind; }
    int Hue() const { return m_value.hue; }
    int Lig() const { return m_value.lightness; }
    int Sat() const { return m_value.saturation; }
    const HlsValue &Value() const { return m_value; }
    // The plain colour of the values shown.
    RGBQuad Color() const { return HlsColour(m_value); }

    // Shows a colour's HLS values (a grey keeps the hue shown).
    void SetColor(const RGBQuad &color);
    void SetHue(int hue);
    void SetLig(int lightness);
    void SetSat(int saturation);
    void SetValue(const HlsValue &value);

Q_SIGNALS:
    void OnHueChange(int hue);
    void OnLigChange(int lightness);
    void OnSatChange(int saturation);
    // After any of the three: the new colour.
    void OnColorChange(wc::RGBQuad color);

private:
    void ShowValue();
    void UserChanged(const HlsValue &value);

    Kind m_kind;
    HlsValue m_value;
    TPickerWheel *m_wheel = nullptr;
    TPickerGauge *m_hueBar = nullptr;
    TPickerGauge *m_ligBar = nullptr;
    TPickerGauge *m_satBar = nullptr;
    TPickerField *m_edHue = nullptr;
    TPickerField *m_edLig = nullptr;
    TPickerField *m_edSat = nullptr;
};

} // namespace wc
