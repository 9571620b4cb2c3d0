// The yarn design window: plies, counts and units, length and twist.
#include "yarn/yarndesign_f.h"

#include "colour/palette_f.h"
#include "yarn/baseyarndesign_f.h"
#include "yarn/yarndesign.h"
#include "yarn/yarnunit_f.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace wc {

namespace {

// A ply that was not there: the yarn's unit, count 5, 5 TPI, one colour (all zero).
TInfor NewPly(uint8_t unit)
{
    TInfor ply;
    ply.unit = unit;
    ply.count = 5;
    ply.SetTwistByTpi(5);
    ply.colorCount = 1;
    return ply;
}

} // namespace

// A dyed yarn always counts as one ply, whatever the ply spinner shows.
int TYarnDesignForm::PlyCount() const
{
    return m_dyed ? 1 : m_seYarnNumber->value();
}

std::vector<TInfor> TYarnDesignForm::CurrentPlies() const
{
    // Takes the first PlyCount entries of the fixed ply array. Entries beyond that keep their
    // values but are not part of the yarn.
    return std::vector<TInfor>(m_plies.begin(), m_plies.begin() + PlyCount());
}

double TYarnDesignForm::Resultant() const
{
    return ResultantCount(CurrentPlies(), m_yarnUnit, m_plyCountsInYarnUnit);
}

// Builds the record to save or make from the window's state. The length is clamped to
// 0..kMaxYarnLengthDots. A dyed yarn gets a single placeholder ply of count 1 and a total of 1.
// The colour total adds up the colour counts of all plies. Fancy is always 0 for a dyed yarn.
TYarnData TYarnDesignForm::YarnRecord() const
{
    TYarnData yarn;
    yarn.unit = m_yarnUnit;
    yarn.dotsPerInch = 160;
    yarn.length = static_cast<int16_t>(std::clamp(m_lengthDots, 0, kMaxYarnLengthDots));
    if (m_dyed) {
        TInfor ply = NewPly(m_yarnUnit);
        ply.count = 1;
        yarn.plies = {ply};
        yarn.totalCount = 1;
    } else {
        yarn.plies = CurrentPlies();
        yarn.totalCount = m_seCount->value();
    }
    yarn.plyCount = uint8_t(yarn.plies.size());
    for (const TInfor &ply : yarn.plies)
        yarn.colorTotal += ply.colorCount;
    const int32_t twist = static_cast<int32_t>(m_seTPI->value());
    if (m_tpmMode)
        yarn.SetTwistByTpm(twist);
    else
        yarn.SetTwistByTpi(twist);
    yarn.twistDir = m_twistDir;
    yarn.hairEffect = m_cbHair->isChecked() ? 1 : 0;
    yarn.hairDensity = m_hairDensity;
    yarn.hairLength = m_hairLength;
    yarn.dyed = m_dyed ? 1 : 0;
    yarn.fancy = m_cbFancy->isChecked() && !m_dyed ? 1 : 0;
    yarn.fancyThickness = m_fancyThickness;
    yarn.fancyRepeat = m_fancyRepeat;
    yarn.fancyTop = m_fancyTop;
    yarn.fancyBottom = m_fancyBottom;
    return yarn;
}

// Ply buttons are disabled in dyed mode, but the labels still show the single ply. A ply's unit
// label shows the yarn's unit while counts are still in it, as with files older than version 400.
void TYarnDesignForm::ShowPlies()
{
    const int n = PlyCount();
    for (int i = 0; i < TYarnData::kMaxPlies; ++i) {
        const bool used = i < n;
        m_sbYarn[size_t(i)]->setEnabled(used && !m_dyed);
        m_lbYarn[size_t(i)]->setEnabled(used);
        m_lbYarnUnit[size_t(i)]->setEnabled(used);
        m_lbYarn[size_t(i)]->setText(used ? PlyLineText(i + 1, m_plies[size_t(i)], m_yarnUnit) : QString());
        const uint8_t unit = m_plyCountsInYarnUnit ? m_yarnUnit : m_plies[size_t(i)].unit;
        m_lbYarnUnit[size_t(i)]->setText(used ? PlyUnitText(unit) : QString());
    }
}

void TYarnDesignForm::ShowYarnUnit()
{
    m_lbCountUnit->setText(UnitNameOfCode(m_yarnUnit));
}

void TYarnDesignForm::ShowLength()
{
    const QSignalBlocker block(m_seLength);
    m_seLength->setRange(kMinYarnLengthValue, MaxLengthValue(m_lengthInCm));
    m_lbLengthUnit->setText(m_lengthInCm ? Text(TextCm, "Cm") : Text(TextInch, "Inch"));
}

void TYarnDesignForm::ShowLengthValue()
{
    const QSignalBlocker block(m_seLength);
    m_seLength->setValue(LengthValue(m_lengthDots, m_lengthInCm));
}

void TYarnDesignForm::ShowTwist()
{
    m_lbTPI->setText(m_tpmMode ? Text(TextTpm, "TPM") : Text(TextTpi, "TPI"));
    m_stTwist->setText(m_twistDir == 0 ? Text(TextSTwist, "S Twist") : Text(TextZTwist, "Z Twist"));
}

// Only slots from the last count up to the new count are reset. Going from 2 to 4 plies makes
// slots 2 and 3 new. A slot dropped and brought back therefore loses its old values.
void TYarnDesignForm::seYarnNumberChange(int plies)
{
    // Plies beyond the count are dropped; a ply that comes back is a new one in the yarn's unit.
    for (int i = m_plyRecords; i < plies; ++i)
        m_plies[size_t(i)] = NewPly(m_yarnUnit);
    m_plyRecords = plies;
    ShowPlies();
}

void TYarnDesignForm::sbYarnClick(int ply)
{
    if (ply < 0 || ply >= PlyCount())
        return;
    // The dialog edits the ply in place through the pointer, so the change holds only if
    // execPlyDialog accepts it.
    TBaseYarnDesignForm dialog(this, m_plyTexts, m_pickerTexts);
    dialog.SetLengthInCm(m_lengthInCm);
    dialog.SetPly(&m_plies[size_t(ply)]);
    if (TPaletteForm *palette = PaletteWindow(m_context)) {
        dialog.SetPalette(&palette->WorkingPalette());
        dialog.SetColorChooser([this](const QColor &) { return PickPaletteColour(m_context); });
    }
    QPushButton *button = m_sbYarn[size_t(ply)];
    dialog.move(button->mapToGlobal(QPoint(button->width() + 4, 0)));
    if (!execPlyDialog || !execPlyDialog(dialog))
        return;
    // After an edit, counts are in each ply's own unit. The edited ply's label is shown in navy
    // until the next load.
    m_plyCountsInYarnUnit = false;
    m_lbYarn[size_t(ply)]->setStyleSheet(QStringLiteral("color: navy"));
    // The total count follows the plies.
    const QSignalBlocker block(m_seCount);
    m_seCount->setValue(ShownTotalCount(m_seCount->value(), Resultant(), 0, true));
    ShowPlies();
}

// Spreads the typed total over the current plies, then shows the total that those counts actually
// give at the spinner's step. The blocker stops that correction from calling this handler again.
void TYarnDesignForm::seCountChange(int value)
{
    std::vector<TInfor> plies = CurrentPlies();
    SetPlyCountsFromTotal(plies, m_yarnUnit, value);
    for (size_t i = 0; i < plies.size(); ++i)
        m_plies[i].count = plies[i].count;
    m_plyCountsInYarnUnit = false;
    const int32_t shown = ShownTotalCount(value, Resultant(), m_countStep, false);
    if (shown != value) {
        const QSignalBlocker block(m_seCount);
        m_seCount->setValue(shown);
    }
    ShowPlies();
}

void TYarnDesignForm::sbCountUnitClick()
{
    TYarnUnitForm dialog(this, m_unitTexts);
    dialog.SetChoices(OfferedYarnUnits(CurrentPlies()), m_yarnUnit);
    if (!execUnitDialog || !execUnitDialog(dialog))
        return;
    m_yarnUnit = dialog.SelectedCode();
    const QSignalBlocker block(m_seCount);
    m_seCount->setValue(ShownTotalCount(m_seCount->value(), Resultant(), 0, true));
    ShowYarnUnit();
    ShowPlies();
}

void TYarnDesignForm::cbSameUnitClick()
{
    m_sbSameUnit->setEnabled(m_cbSameUnit->isChecked() && !m_dyed);
    m_lbSameUnit->setEnabled(m_cbSameUnit->isChecked());
}

void TYarnDesignForm::sbSameUnitClick()
{
    TYarnUnitForm dialog(this, m_unitTexts);
    dialog.OfferAll(m_plies[0].unit);
    if (!execUnitDialog || !execUnitDialog(dialog))
        return;
    const uint8_t unit = dialog.SelectedCode();
    // Sets the unit on every slot, unused ones included, so plies added later keep it.
    for (TInfor &ply : m_plies)
        ply.unit = unit;
    m_plyCountsInYarnUnit = false;
    m_lbSameUnit->setText(UnitNameOfCode(unit));
    ShowPlies();
}

void TYarnDesignForm::seLengthChange()
{
    // Editing the length makes a generated yarn unsaved until the next Make, while a dyed yarn
    // stays saveable. The new length is capped at kMaxYarnLengthDots.
    m_lengthDots = std::min(LengthDots(m_seLength->value(), m_lengthInCm), kMaxYarnLengthDots);
    // A new length needs a new Make before the yarn can be saved.
    if (!m_dyed)
        m_made = false;
    // The strip no longer shows the yarn of this length: marks wait for the next Make.
    ForgetStretch(false);
    EnableControls();
}

void TYarnDesignForm::lbLengthUnitClick()
{
    // The repeat stays as it is; only the unit it is shown in changes.
    m_lengthInCm = !m_lengthInCm;
    ShowLength();
    ShowLengthValue();
    RefreshViews();
}

void TYarnDesignForm::seTPIChange()
{
    // TPI is capped at 99, while TPM is not capped here.
    if (!m_tpmMode && m_seTPI->value() > 99) {
        const QSignalBlocker block(m_seTPI);
        m_seTPI->setValue(99);
    }
}

void TYarnDesignForm::lbTPIClick()
{
    // The number stays the same. Only its meaning changes, and switching to TPI caps it at 99.
    m_tpmMode = !m_tpmMode;
    ShowTwist();
    seTPIChange();
}

void TYarnDesignForm::stTwistClick()
{
    // 0 is S twist and 1 is Z twist, as ShowTwist shows them.
    m_twistDir = m_twistDir ? 0 : 1;
    ShowTwist();
}

} // namespace wc
