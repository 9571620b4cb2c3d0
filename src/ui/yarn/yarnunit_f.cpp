/*
 * Builds the yarn unit dialog: one radio button per count unit, in an exclusive group whose ids
 * are the unit indexes, and OK and Cancel wired to accept and reject. SetChoices enables the
 * offered units and checks one of them. SelectedCode turns the checked button's index back into a
 * unit code.
 */
#include "yarn/yarnunit_f.h"

#include "yarn/yarn.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// Entries of the language section "YarnUnit".
enum YarnUnitText {
    TextCaption = 0,
    // Entry 1 + i is the caption of unit index i, so unit index 0 reads entry 1.
    TextFirstUnit = 1, // the units follow in their order
    TextTex = 1,
    TextDenier = 2,
    TextCotton = 3,
    TextWorsted = 4,
    TextWoolen = 5,
    TextLinen = 6,
    TextOk = 7,
    TextCancel = 8,
};

} // namespace

TYarnUnitForm::TYarnUnitForm(QWidget *parent, TextLookup texts) : QDialog(parent)
{
    setObjectName(QStringLiteral("YarnUnitForm"));
    setWindowTitle(TextOr(texts, TextCaption, "Yarn Unit"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("rgUnit"));
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < CountUnit::kCount; ++i) {
        const QString fallback = UnitChoiceCaption(i);
        // A missing or empty entry falls back to UnitChoiceCaption(i), just as TextOr does for the
        // fixed texts.
        const QString text = texts ? texts(TextFirstUnit + i) : QString();
        auto *rb = new QRadioButton(text.isEmpty() ? fallback : text, box);
        rb->setObjectName(QStringLiteral("rb%1").arg(i));
        group->addButton(rb, i);
        boxLayout->addWidget(rb);
        m_choices[size_t(i)] = rb;
    }
    // The first unit starts checked so that SelectedCode has an answer before SetChoices runs.
    m_choices[0]->setChecked(true);
    layout->addWidget(box);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(TextOr(texts, TextOk, "OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_cancel = buttons->addButton(TextOr(texts, TextCancel, "Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TYarnUnitForm::SetChoices(const std::array<bool, 6> &offered, uint8_t current)
{
    int chosen = UnitIndexOfCode(current);
    for (int i = 0; i < CountUnit::kCount; ++i)
        m_choices[size_t(i)]->setEnabled(offered[size_t(i)]);
    // When the current unit is not offered, the lowest offered index wins. For example, with only
    // indexes 2 and 4 offered and current at index 0, index 2 is checked. With none offered, OK is
    // disabled and the old check stays.
    if (!offered[size_t(chosen)]) {
        chosen = -1;
        for (int i = 0; i < CountUnit::kCount && chosen < 0; ++i)
            if (offered[size_t(i)])
                chosen = i;
    }
    m_ok->setEnabled(chosen >= 0);
    if (chosen >= 0)
        m_choices[size_t(chosen)]->setChecked(true);
}

void TYarnUnitForm::OfferAll(uint8_t current)
{
    SetChoices({true, true, true, true, true, true}, current);
}

uint8_t TYarnUnitForm::SelectedCode() const
{
    for (int i = 0; i < CountUnit::kCount; ++i)
        if (m_choices[size_t(i)]->isChecked())
            return UnitCodeOfIndex(i);
    // Reached only when no button is checked; Tex is returned then.
    return CountUnit::Tex;
}

} // namespace wc
