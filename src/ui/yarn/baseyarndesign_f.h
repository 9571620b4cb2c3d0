#pragma once

#include "colour/colordata.h"
#include "shell/stringtable.h"
#include "yarn/yarn.h"
#include "yarn/yarntexts.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace wc {

class TDIB256Palette;
class TLmCMY;
class TLmHLS;
class TPalette;

// The ply dialog: edits one ply of the yarn design window and writes it back only on OK. "Melange" and
// "Rainbow" keep their own colour lists while the dialog is open, so switching the type back restores
// the other list. Colours are typed as RRGGBB or picked in the palette window (the "..." button); the
// palette control shows the working palette (a double click takes a colour); the CMY and HLS buttons open
// a picker (one at a time; pressing the open one again closes it) that edits the selected entry's colour.
class TBaseYarnDesignForm : public QDialog
{
    Q_OBJECT
public:
    // Texts of the "BaseYarnDesign" section: 0 caption, 1 "Unit", 2 "Type", 3 "Color", 4 "Count",
    // 5 "Twist", 6 "Hair Effect", 7 "Density", 8 "Length", 9 "None", 10 "OK", 11 "Cancel", 12 the S
    // text, 13 the Z text. `pickerTexts`: the "ColourPicker" section for the CMY and HLS pickers.
    explicit TBaseYarnDesignForm(QWidget *parent = nullptr, TextLookup texts = {},
                                 const TStringTable &pickerTexts = {});

    // The ply to edit (kept until OK writes it back) and the dialog's controls set from it.
    void SetPly(TInfor *ply);
    // The working palette: new colours are taken from it (entries 2, 3, ... in turn) and it is shown in the
    // dialog's palette control, where a double click puts a colour into the selected entry; may be null.
    void SetPalette(TPalette *palette);
    // The yarn design window's length unit, used for "Rainbow" stretches.
    void SetLengthInCm(bool cm);
    // What the "..." button asks for a colour (the yarn design window hands in the palette window's pick;
    // tests answer without a window). Without one the button is disabled. An invalid colour: cancelled.
    void SetColorChooser(std::function<QColor(const QColor &)> chooser);

    // What the dialog shows and holds (for the yarn design window and tests).
    int SelectedEntry() const { return m_selected; }
    int EntryValue(int entry) const;
    int EntryCount() const;
    RGBQuad EntryColor(int entry) const;

    void accept() override;

protected:
    // Enter applies the edit it is pressed in (count, twist, value, colour); it never closes the dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct ColorEntry
    {
        int value = 0;
        TColorData color;
        bool setByUser = false;
    };

    void BuildControls();
    std::vector<ColorEntry> &Entries();
    const std::vector<ColorEntry> &Entries() const;
    void ShowType();
    void ShowEntries();
    void ShowValue();
    void ShowTwist();
    void ShowCount();

    void cbUnitChange(int index);
    void rgTypeClick(int type);
    void seColorCountChange(int count);
    void edTwistKeyPress();
    void edCountKeyPress();
    void lbTwistClick();
    void lbTPIClick();
    void edValueKeyPress();
    void edColorKeyPress();
    void sbColorDialogClick();
    void sgColorSelectCell(int row);
    void SetSelectedColor(const RGBQuad &rgb);
    // The selected entry takes a palette colour whole (its kind and code too).
    void SetSelectedColorData(const TColorData &color);
    // The CMY and HLS pickers: one shown at a time, showing the selected entry's colour.
    void sbPickerClick(bool cmy);
    void LoadPicker();
    void Rebalance();
    TColorData NextPaletteColor();

    TextLookup m_texts;
    TInfor *m_ply = nullptr;
    TPalette *m_palette = nullptr;
    bool m_lengthInCm = true;
    std::function<QColor(const QColor &)> m_chooseColor;

    uint8_t m_unit = CountUnit::Tex;
    int m_type = YarnNormal;
    uint8_t m_twistDir = 0;
    bool m_tpiMode = true;
    int32_t m_count = 5;
    int32_t m_twist = 5;
    TColorData m_normalColor;
    std::vector<ColorEntry> m_melange;
    std::vector<ColorEntry> m_rainbow;
    int m_selected = 0;
    int m_nextPaletteIndex = 2;
    bool m_updating = false;
    bool m_pickerEditing = false; // the colour comes from the open picker: it is not loaded back

    QComboBox *m_cbUnit = nullptr;
    QLabel *m_lbUnit = nullptr;
    QButtonGroup *m_types = nullptr;
    QGroupBox *m_rgType = nullptr;
    QSpinBox *m_seColorCount = nullptr;
    QPushButton *m_lbTwist = nullptr;
    QPushButton *m_lbTPI = nullptr;
    QLineEdit *m_edTwist = nullptr;
    QCheckBox *m_cbHair = nullptr;
    QLineEdit *m_edCount = nullptr;
    QLabel *m_lbCount = nullptr;
    QGroupBox *m_tsValue = nullptr;
    QLineEdit *m_edValue = nullptr;
    QLabel *m_lbValueUnit = nullptr;
    QTableWidget *m_sgColor = nullptr;
    QLineEdit *m_edColor = nullptr;
    QPushButton *m_sbColorDialog = nullptr;
    QFrame *m_palettePanel = nullptr;
    TDIB256Palette *m_dpPalette = nullptr;
    QPushButton *m_sbCMY = nullptr;
    QPushButton *m_sbHLS = nullptr;
    QFrame *m_pnPicker = nullptr;
    TLmCMY *m_cmy = nullptr;
    TLmHLS *m_hls = nullptr;
};

} // namespace wc
