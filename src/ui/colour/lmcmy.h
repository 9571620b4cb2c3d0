#pragma once

#include "colour/tclrutil.h"

#include <QWidget>

namespace wc {

class AppContext;
class TStringTable;
class TPickerField;
class TPickerGauge;

// The CMY colour picker: cyan, magenta and yellow 0 to 255 (255 minus red, green, blue), shown as three
// vertical gauges 140 pixels high with a field each (Enter applies the typed value; values outside the
// range are clamped). Dragging in a gauge sets (140 − y) × 255 div 140.
//
// The setters show a value without signalling; the signals report what the user changed.
class TLmCMY : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "ColourPicker" this control shows.
    enum Text {
        TextCyan = 3,
        TextMagenta = 4,
        TextYellow = 5,
        TextCyanHint = 9,
        TextMagentaHint = 10,
        TextYellowHint = 11
    };

    // The texts come from the program's language section "ColourPicker", or from a table of that section
    // (a dialog that has no application context at hand).
    explicit TLmCMY(AppContext &context, QWidget *parent = nullptr);
    explicit TLmCMY(const TStringTable &texts, QWidget *parent = nullptr);

    int Cyan() const { return m_value.cyan; }
    int Magenta() const { return m_value.magenta; }
    int Yellow() const { return m_value.yellow; }
    const CMY &Value() const { return m_value; }
    // The plain colour of the values shown.
    RGBQuad Color() const;

    void SetColor(const RGBQuad &color);
    void SetCyan(int cyan);
    void SetMagenta(int magenta);
    void SetYellow(int yellow);
    void SetValue(const CMY &value);

Q_SIGNALS:
    void OnCyanChange(int cyan);
    void OnMagentaChange(int magenta);
    void OnYellowChange(int yellow);
    // After any of the three: the new colour.
    void OnColorChange(wc::RGBQuad color);

private:
    void ShowValue();
    void UserChanged(int component, int value);

    CMY m_value;
    TPickerGauge *m_gauges[3] = {};
    TPickerField *m_fields[3] = {};
};

} // namespace wc
