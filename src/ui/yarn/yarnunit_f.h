#pragma once

#include "yarn/yarntexts.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QRadioButton;
class QPushButton;

namespace wc {

// The yarn unit dialog: one choice per count unit (rb0..rb5 in unit index order). The yarn design window
// offers Tex and the units its plies use for the yarn's unit, or every unit when all plies take one.
class TYarnUnitForm : public QDialog
{
    Q_OBJECT
public:
    // Texts of the "YarnUnit" section: 0 caption, 1..6 the unit choices, 7 OK, 8 Cancel.
    explicit TYarnUnitForm(QWidget *parent = nullptr, TextLookup texts = {});

    // Offers the units whose index is flagged (others are disabled) and chooses `current`; when the
    // current unit is not offered the first offered one is chosen.
    void SetChoices(const std::array<bool, 6> &offered, uint8_t current);
    // Every unit offered.
    void OfferAll(uint8_t current);
    // The code of the chosen unit.
    uint8_t SelectedCode() const;

private:
    std::array<QRadioButton *, 6> m_choices {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace wc
