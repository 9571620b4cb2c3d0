/*
 * Edits one ply of yarn in a modal dialog: its count and unit, twist, hair effect, and its colours
 * as a single colour (normal), a melange of percentages or a rainbow of lengths. SetPly copies the
 * ply into working members; every control edits only those members, and the Show* methods redraw
 * the controls from them, with m_updating keeping that redraw from reacting to its own signals.
 * Melange and rainbow keep separate colour lists, chosen by Entries() from the current type, so
 * switching type keeps each list. The colour of the selected row comes from the hex field, a
 * colour chooser, the CMY or HLS picker, or a double-click on the palette. Only accept() validates
 * the fields again and writes everything back into the ply.
 */
#include "yarn/baseyarndesign_f.h"

#include "colour/dib256s.h"
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/palettes.h"
#include "shell/displaytext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

// Entries of the language section "BaseYarnDesign".
enum PlyText {
    TextCaption = 0,
    TextUnit = 1,
    TextType = 2,
    TextColor = 3,
    TextCount = 4,
    TextTwist = 5,
    TextHair = 6,
    TextDensity = 7,
    TextLength = 8,
    TextNone = 9,
    TextOk = 10,
    TextCancel = 11,
    TextSTwist = 12,
    TextZTwist = 13,
};

// The upper bound is exclusive in the count checks, which accept values below kMaxCount + 1 and
// truncate them, so 32767.9 still stores 32767.
constexpr int kMaxCount = 32767; // the diameter rule takes a 16-bit count
constexpr int kMaxTwist = 99999;
constexpr double kInchesPerCm = 0.39370078740157477;

// The colour value as exactly six upper-case hex digits, zero-padded, so a value of 0xff gives
// "0000FF"; the same text fills the grid cells and the hex field.
QString HexText(const RGBQuad &c)
{
    return QStringLiteral("%1").arg(c.Value(), 6, 16, QLatin1Char('0')).toUpper();
}

QColor ToQColor(const RGBQuad &c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace

// The picker panel is created after BuildControls because it is inserted into the layout that
// BuildControls built. The final Show* calls fill the controls from the default state: a normal
// black ply with no ply attached.
TBaseYarnDesignForm::TBaseYarnDesignForm(QWidget *parent, TextLookup texts, const TStringTable &pickerTexts)
    : QDialog(parent), m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("BaseYarnDesignForm"));
    setWindowTitle(TextOr(m_texts, TextCaption, "Ply"));
    BuildControls();
    // The pickers, below the colour row; hidden until CMY or HLS opens one.
    m_pnPicker = new QFrame(this);
    m_pnPicker->setObjectName(QStringLiteral("pnPicker"));
    m_pnPicker->setFrameShape(QFrame::StyledPanel);
    auto *pickers = new QHBoxLayout(m_pnPicker);
    m_cmy = new TLmCMY(pickerTexts, m_pnPicker);
    m_hls = new TLmHLS(pickerTexts, TLmHLS::Kind::Wheel, m_pnPicker);
    pickers->addWidget(m_cmy);
    pickers->addWidget(m_hls);
    m_pnPicker->hide();
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The insert index is the palette panel's current position, so the pickers sit just above the
    // palette.
    layout->insertWidget(layout->indexOf(m_palettePanel), m_pnPicker);
    // m_pickerEditing stays set while the picker's own colour is applied. LoadPicker then leaves
    // the picker untouched, so it keeps the values the user is dragging instead of reloading them
    // from the rounded RGB.
    const auto edited = [this](const RGBQuad &colour) {
        m_pickerEditing = true;
        SetSelectedColor(colour);
        m_pickerEditing = false;
    };
    connect(m_cmy, &TLmCMY::OnColorChange, this, edited);
    connect(m_hls, &TLmHLS::OnColorChange, this, edited);
    connect(m_sbCMY, &QPushButton::clicked, this, [this] { sbPickerClick(true); });
    connect(m_sbHLS, &QPushButton::clicked, this, [this] { sbPickerClick(false); });
    m_normalColor.SetNormal(0, 0, 0);
    cbUnitChange(0);
    ShowTwist();
    ShowCount();
    ShowType();
}

// Builds all controls top to bottom: unit, count, type, twist, colour count, the value box, the
// colour grid, the hex row, the palette and the buttons. Each line edit is committed on Return
// through its own handler.
void TBaseYarnDesignForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_cbUnit = new QComboBox(this);
    m_cbUnit->setObjectName(QStringLiteral("cbUnit"));
    for (int i = 0; i < CountUnit::kCount; ++i)
        m_cbUnit->addItem(UnitNameOfCode(UnitCodeOfIndex(i)));
    form->addRow(TextOr(m_texts, TextUnit, "Unit"), m_cbUnit);
    connect(m_cbUnit, &QComboBox::currentIndexChanged, this, &TBaseYarnDesignForm::cbUnitChange);

    auto *countRow = new QHBoxLayout;
    m_edCount = new QLineEdit(this);
    m_edCount->setObjectName(QStringLiteral("edCount"));
    m_edCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_edCount));
    m_lbUnit = new QLabel(this);
    m_lbUnit->setObjectName(QStringLiteral("lbUnit"));
    m_lbCount = new QLabel(this);
    m_lbCount->setObjectName(QStringLiteral("lbCount"));
    countRow->addWidget(m_edCount);
    countRow->addWidget(m_lbUnit);
    countRow->addWidget(m_lbCount);
    form->addRow(TextOr(m_texts, TextCount, "Count"), countRow);
    connect(m_edCount, &QLineEdit::returnPressed, this, &TBaseYarnDesignForm::edCountKeyPress);

    m_rgType = new QGroupBox(TextOr(m_texts, TextType, "Type"), this);
    m_rgType->setObjectName(QStringLiteral("rgType"));
    auto *typeLayout = new QHBoxLayout(m_rgType);
    m_types = new QButtonGroup(this);
    const char *typeNames[3] = {"rbNormal", "rbMelange", "rbRainbow"};
    for (int t = 0; t < 3; ++t) {
        auto *rb = new QRadioButton(YarnTypeName(uint8_t(t)), m_rgType);
        rb->setObjectName(QString::fromLatin1(typeNames[t]));
        // The button id is the yarn type number, so idClicked hands rgTypeClick the type directly
        // and ShowType finds the button by m_type.
        m_types->addButton(rb, t);
        typeLayout->addWidget(rb);
    }
    layout->addWidget(m_rgType);
    connect(m_types, &QButtonGroup::idClicked, this, &TBaseYarnDesignForm::rgTypeClick);

    auto *twistRow = new QHBoxLayout;
    m_lbTwist = new QPushButton(this);
    m_lbTwist->setObjectName(QStringLiteral("lbTwist"));
    m_lbTwist->setFlat(true);
    m_lbTPI = new QPushButton(this);
    m_lbTPI->setObjectName(QStringLiteral("lbTPI"));
    m_lbTPI->setFlat(true);
    m_edTwist = new QLineEdit(this);
    m_edTwist->setObjectName(QStringLiteral("edTwist"));
    m_edTwist->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edTwist));
    m_cbHair = new QCheckBox(TextOr(m_texts, TextHair, "Hair Effect"), this);
    m_cbHair->setObjectName(QStringLiteral("cbHair"));
    twistRow->addWidget(m_lbTwist);
    twistRow->addWidget(m_lbTPI);
    twistRow->addWidget(m_edTwist);
    twistRow->addWidget(m_cbHair);
    form->addRow(TextOr(m_texts, TextTwist, "Twist"), twistRow);
    connect(m_lbTwist, &QPushButton::clicked, this, &TBaseYarnDesignForm::lbTwistClick);
    connect(m_lbTPI, &QPushButton::clicked, this, &TBaseYarnDesignForm::lbTPIClick);
    connect(m_edTwist, &QLineEdit::returnPressed, this, &TBaseYarnDesignForm::edTwistKeyPress);

    m_seColorCount = new QSpinBox(this);
    m_seColorCount->setObjectName(QStringLiteral("seColorCount"));
    m_seColorCount->setRange(1, TInfor::kMaxColors);
    form->addRow(TextOr(m_texts, TextColor, "Color"), m_seColorCount);
    connect(m_seColorCount, &QSpinBox::valueChanged, this, &TBaseYarnDesignForm::seColorCountChange);

    m_tsValue = new QGroupBox(this);
    m_tsValue->setObjectName(QStringLiteral("tsValue"));
    auto *valueLayout = new QHBoxLayout(m_tsValue);
    m_edValue = new QLineEdit(m_tsValue);
    m_edValue->setObjectName(QStringLiteral("edValue"));
    m_edValue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_edValue));
    m_lbValueUnit = new QLabel(m_tsValue);
    m_lbValueUnit->setObjectName(QStringLiteral("lbValueUnit"));
    valueLayout->addWidget(m_edValue);
    valueLayout->addWidget(m_lbValueUnit);
    layout->addWidget(m_tsValue);
    connect(m_edValue, &QLineEdit::returnPressed, this, &TBaseYarnDesignForm::edValueKeyPress);

    m_sgColor = new QTableWidget(0, 2, this);
    m_sgColor->setObjectName(QStringLiteral("sgColor"));
    m_sgColor->horizontalHeader()->hide();
    m_sgColor->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sgColor->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. A click selects the row, and the colour and value are
    // changed through the fields below.
    m_sgColor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgColor->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_sgColor);
    connect(m_sgColor, &QTableWidget::cellClicked, this, [this](int row, int) { sgColorSelectCell(row); });

    auto *colorRow = new QHBoxLayout;
    m_edColor = new QLineEdit(this);
    m_edColor->setObjectName(QStringLiteral("edColor"));
    m_edColor->setInputMask(QStringLiteral("HHHHHH"));
    m_sbColorDialog = new QPushButton(QStringLiteral("..."), this);
    m_sbColorDialog->setObjectName(QStringLiteral("sbColorDialog"));
    m_sbCMY = new QPushButton(QStringLiteral("CMY"), this);
    m_sbCMY->setObjectName(QStringLiteral("sbCMY"));
    m_sbCMY->setCheckable(true);
    m_sbHLS = new QPushButton(QStringLiteral("HLS"), this);
    m_sbHLS->setObjectName(QStringLiteral("sbHLS"));
    m_sbHLS->setCheckable(true);
    colorRow->addWidget(m_edColor);
    colorRow->addWidget(m_sbColorDialog);
    colorRow->addWidget(m_sbCMY);
    colorRow->addWidget(m_sbHLS);
    layout->addLayout(colorRow);
    connect(m_edColor, &QLineEdit::returnPressed, this, &TBaseYarnDesignForm::edColorKeyPress);
    // Stays disabled until SetColorChooser hands in a chooser.
    m_sbColorDialog->setEnabled(false);
    connect(m_sbColorDialog, &QPushButton::clicked, this, &TBaseYarnDesignForm::sbColorDialogClick);

    // The working palette of the palette window, once one is handed in.
    m_palettePanel = new QFrame(this);
    m_palettePanel->setObjectName(QStringLiteral("PalettePanel"));
    m_palettePanel->setFrameShape(QFrame::StyledPanel);
    m_palettePanel->setEnabled(false);
    m_dpPalette = new TDIB256Palette(m_palettePanel);
    m_dpPalette->setObjectName(QStringLiteral("dpPalette"));
    m_dpPalette->SetXSquares(10);
    m_dpPalette->SetYSquares(3);
    m_dpPalette->setFixedSize(16 + 10 * 20, 3 * 20);
    auto *paletteLayout = new QHBoxLayout(m_palettePanel);
    paletteLayout->addWidget(m_dpPalette);
    layout->addWidget(m_palettePanel);
    connect(m_dpPalette, &TDIB256Palette::OnDblClick, this, [this] {
        // The palette panel is disabled until a palette is set, so m_palette is normally present
        // here. Index 0 is never copied; only a choice of 1 or above is applied to the selected
        // row.
        if (m_palette && m_dpPalette->ChoiceIndex() >= 1)
            SetSelectedColorData(m_palette->GetColorData(m_dpPalette->ChoiceIndex()));
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(TextOr(m_texts, TextOk, "OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    QPushButton *cancel = buttons->addButton(TextOr(m_texts, TextCancel, "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // With autoDefault off, these buttons never take over the dialog's default button when they
    // get focus.
    for (QPushButton *b : {m_lbTwist, m_lbTPI, m_sbColorDialog, m_sbCMY, m_sbHLS})
        b->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &TBaseYarnDesignForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// A null ply only detaches the form and leaves the controls as they are. An unknown yarn type
// falls back to normal. For melange and rainbow at most kMaxColors colours are read, and at least
// one. A colour without a stored segment gets a default value: for three melange colours, 100 / 3
// = 33 each, and 1 for rainbow.
void TBaseYarnDesignForm::SetPly(TInfor *ply)
{
    m_ply = ply;
    if (!ply)
        return;
    // Guards against cbUnitChange reacting to setCurrentIndex below before the count and type are
    // loaded. cbUnitChange is then called explicitly once m_updating is cleared.
    m_updating = true;
    m_unit = ply->unit;
    m_type = ply->yarnType <= YarnRainbow ? int(ply->yarnType) : int(YarnNormal);
    m_twistDir = ply->twistDir ? 1 : 0;
    m_tpiMode = ply->TpiIsPrimary();
    m_twist = m_tpiMode ? ply->TpiMagnitude() : ply->TpmMagnitude();
    m_count = ply->count;
    m_normalColor.SetNormal(ply->colors[0].red, ply->colors[0].green, ply->colors[0].blue);
    m_melange.clear();
    m_rainbow.clear();
    m_selected = 0;
    // New colours added by seColorCountChange are taken from the palette starting at this index.
    m_nextPaletteIndex = 2;
    if (m_type != YarnNormal) {
        const int n = std::clamp<int>(ply->colorCount, 1, TInfor::kMaxColors);
        std::vector<ColorEntry> &entries = Entries();
        for (int i = 0; i < n; ++i) {
            ColorEntry e;
            const RGBQuad &c = ply->colors[size_t(i)];
            e.color.SetNormal(c.red, c.green, c.blue);
            if (size_t(i) < ply->segments.size())
                e.value = ply->segments[size_t(i)].value;
            else
                e.value = m_type == YarnMelange ? 100 / n : 1;
            entries.push_back(e);
        }
    }
    m_cbUnit->setCurrentIndex(UnitIndexOfCode(m_unit));
    m_cbHair->setChecked(ply->hairEffect != 0);
    m_updating = false;
    cbUnitChange(m_cbUnit->currentIndex());
    ShowTwist();
    ShowCount();
    ShowType();
}

void TBaseYarnDesignForm::SetLengthInCm(bool cm)
{
    m_lengthInCm = cm;
    ShowType();
}

// For a normal yarn this returns the melange list. Callers that must treat normal differently
// check m_type first, as EntryCount, EntryValue and EntryColor do.
std::vector<TBaseYarnDesignForm::ColorEntry> &TBaseYarnDesignForm::Entries()
{
    return m_type == YarnRainbow ? m_rainbow : m_melange;
}

const std::vector<TBaseYarnDesignForm::ColorEntry> &TBaseYarnDesignForm::Entries() const
{
    return m_type == YarnRainbow ? m_rainbow : m_melange;
}

// A normal yarn always shows as one row, holding m_normalColor.
int TBaseYarnDesignForm::EntryCount() const
{
    return m_type == YarnNormal ? 1 : int(Entries().size());
}

// Out-of-range rows and normal yarns give 0 instead of failing, so display code can ask about any
// row.
int TBaseYarnDesignForm::EntryValue(int entry) const
{
    if (m_type == YarnNormal || entry < 0 || entry >= int(Entries().size()))
        return 0;
    return Entries()[size_t(entry)].value;
}

RGBQuad TBaseYarnDesignForm::EntryColor(int entry) const
{
    if (m_type == YarnNormal)
        return m_normalColor.rgb;
    if (entry < 0 || entry >= int(Entries().size()))
        return RGBQuad {};
    return Entries()[size_t(entry)].color.rgb;
}

// m_updating is held while the radio button and spin box are set. Otherwise the spin box's
// valueChanged would reach seColorCountChange and resize the list it is only showing.
void TBaseYarnDesignForm::ShowType()
{
    m_updating = true;
    if (QAbstractButton *b = m_types->button(m_type))
        b->setChecked(true);
    const bool normal = m_type == YarnNormal;
    m_seColorCount->setEnabled(!normal);
    m_tsValue->setEnabled(!normal);
    if (normal) {
        m_seColorCount->setValue(1);
        m_tsValue->setTitle(TextOr(m_texts, TextNone, "None"));
        m_lbValueUnit->clear();
    } else {
        m_seColorCount->setValue(int(Entries().size()));
        if (m_type == YarnMelange) {
            m_tsValue->setTitle(TextOr(m_texts, TextDensity, "Density"));
            m_lbValueUnit->setText(QStringLiteral("%"));
        } else {
            m_tsValue->setTitle(TextOr(m_texts, TextLength, "Length"));
            // The unit label follows SetLengthInCm, but the stored rainbow values are always in
            // dots of 1/160 inch.
            m_lbValueUnit->setText(m_lengthInCm ? QStringLiteral("Cm") : QStringLiteral("Inch"));
        }
    }
    m_updating = false;
    ShowEntries();
    ShowValue();
}

void TBaseYarnDesignForm::ShowEntries()
{
    const int n = EntryCount();
    m_sgColor->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        auto *swatch = new QTableWidgetItem(HexText(EntryColor(i)));
        swatch->setBackground(ToQColor(EntryColor(i)));
        swatch->setForeground(QColor::fromRgb(
            TColorToRGB(TColorToBW(RGB2TColor(EntryColor(i).red, EntryColor(i).green, EntryColor(i).blue)))));
        m_sgColor->setItem(i, 0, swatch);
        QString value;
        if (m_type == YarnMelange)
            value = QStringLiteral("%1 %").arg(EntryValue(i));
        else if (m_type == YarnRainbow)
            value = m_lengthInCm ? QString::asprintf("%.2f Cm", EntryValue(i) * 2.54 * 0.00625)
                                 : QString::asprintf("%.2f Inch", EntryValue(i) * 0.00625);
        m_sgColor->setItem(i, 1, new QTableWidgetItem(value));
    }
    // The selection is pulled back into range after the row count changes, so shrinking from five
    // rows to three while row 4 is selected moves the selection to row 2.
    m_selected = std::clamp(m_selected, 0, n - 1);
    m_sgColor->selectRow(m_selected);
    m_edColor->setText(HexText(EntryColor(m_selected)));
    LoadPicker();
}

// CMY and HLS are exclusive: pressing one unchecks the other, and the panel shows only the picker
// whose button is still checked. Pressing a checked button again closes the panel.
void TBaseYarnDesignForm::sbPickerClick(bool cmy)
{
    QPushButton *pressed = cmy ? m_sbCMY : m_sbHLS;
    QPushButton *other = cmy ? m_sbHLS : m_sbCMY;
    other->setChecked(false);
    const bool open = pressed->isChecked();
    m_cmy->setVisible(open && cmy);
    m_hls->setVisible(open && !cmy);
    m_pnPicker->setVisible(open);
    LoadPicker();
}

void TBaseYarnDesignForm::LoadPicker()
{
    // A colour the picker itself made is not loaded back: its values stay as the user set them.
    if (m_pickerEditing || !m_pnPicker)
        return;
    if (m_sbCMY->isChecked())
        m_cmy->SetColor(EntryColor(m_selected));
    else if (m_sbHLS->isChecked())
        m_hls->SetColor(EntryColor(m_selected));
}

// Melange shows the whole percentage; rainbow shows the dots as inches or centimetres with two
// decimals, as in the grid.
void TBaseYarnDesignForm::ShowValue()
{
    if (m_type == YarnNormal) {
        m_edValue->clear();
        return;
    }
    const int v = EntryValue(m_selected);
    if (m_type == YarnMelange)
        m_edValue->setText(QString::number(v));
    else
        m_edValue->setText(QString::asprintf("%.2f", m_lengthInCm ? v * 2.54 * 0.00625 : v * 0.00625));
}

// Takes the typed twist only when it is a whole number no larger than kMaxTwist and IsUsableTwist
// accepts it for the current TPI or TPM mode. Otherwise it beeps. ShowTwist then rewrites the
// field, so a rejected entry reverts to the last accepted twist.
void TBaseYarnDesignForm::edTwistKeyPress()
{
    int value = 0;
    if (ParseWholeNumber(m_edTwist->text(), &value) && value <= kMaxTwist && IsUsableTwist(value, m_tpiMode))
        m_twist = value;
    else
        QApplication::beep();
    ShowTwist();
}

// Accepts 1 up to just under 32768 and truncates, so 12.7 stores 12. Anything else beeps, and
// ShowCount restores the field.
void TBaseYarnDesignForm::edCountKeyPress()
{
    double value = 0;
    if (ParseRealNumber(m_edCount->text(), &value) && value >= 1 && value < kMaxCount + 1)
        m_count = int32_t(value);
    else
        QApplication::beep();
    ShowCount();
}

void TBaseYarnDesignForm::ShowTwist()
{
    m_edTwist->setText(QString::number(m_twist));
    m_lbTwist->setText(m_twistDir == 0 ? TextOr(m_texts, TextSTwist, "S Twist")
                                       : TextOr(m_texts, TextZTwist, "Z Twist"));
    m_lbTPI->setText(m_tpiMode ? QStringLiteral("TPI :") : QStringLiteral("TPM :"));
}

void TBaseYarnDesignForm::ShowCount()
{
    m_edCount->setText(QString::number(m_count));
    m_lbCount->setText(CountLabelText(m_count, m_unit));
}

// Ignored while SetPly is loading. A negative index, which the combo reports when it has no
// current item, is ignored too. Only the unit labels are redrawn; the count value is not
// converted.
void TBaseYarnDesignForm::cbUnitChange(int index)
{
    if (m_updating || index < 0)
        return;
    m_unit = UnitCodeOfIndex(index);
    m_lbUnit->setText(UnitNameOfCode(m_unit));
    m_lbCount->setText(CountLabelText(m_count, m_unit));
}

// The first colour carries over to the new type. Going to normal copies it into m_normalColor.
// Going to a type whose list is empty starts that list with this colour at 100 % for melange or 1
// dot for rainbow. A list that already has entries is kept as it was, so switching away and back
// loses nothing.
void TBaseYarnDesignForm::rgTypeClick(int type)
{
    if (m_updating || type == m_type)
        return;
    const RGBQuad first = EntryColor(0);
    m_type = type;
    if (m_type == YarnNormal) {
        m_normalColor.SetNormal(first.red, first.green, first.blue);
    } else if (Entries().empty()) {
        ColorEntry e;
        e.value = m_type == YarnMelange ? 100 : 1;
        e.color.SetNormal(first.red, first.green, first.blue);
        Entries().push_back(e);
    }
    m_selected = 0;
    ShowType();
}

// Returns the palette colour at m_nextPaletteIndex, held at the palette's last index, and advances
// the index even without a palette. Without a palette the colour is a default TColorData.
TColorData TBaseYarnDesignForm::NextPaletteColor()
{
    TColorData c;
    if (m_palette)
        c.Copy(m_palette->GetColorData(std::min(m_nextPaletteIndex, TPalette::kSize - 1)));
    ++m_nextPaletteIndex;
    return c;
}

// Shrinking drops colours from the end and growing appends palette colours. The new last row
// becomes selected, and the values are spread again so melange still sums to 100.
void TBaseYarnDesignForm::seColorCountChange(int count)
{
    if (m_updating || m_type == YarnNormal)
        return;
    count = std::clamp(count, 1, TInfor::kMaxColors);
    std::vector<ColorEntry> &entries = Entries();
    if (int(entries.size()) == count)
        return;
    while (int(entries.size()) > count)
        entries.pop_back();
    while (int(entries.size()) < count) {
        ColorEntry e;
        e.color = NextPaletteColor();
        entries.push_back(e);
    }
    m_selected = count - 1;
    Rebalance();
    ShowEntries();
    ShowValue();
}

// Only values the user has not typed are changed. For rainbow each such entry is reset to one
// inch.
void TBaseYarnDesignForm::Rebalance()
{
    std::vector<ColorEntry> &entries = Entries();
    if (m_type == YarnRainbow) {
        for (ColorEntry &e : entries)
            if (!e.setByUser)
                e.value = 160; // one inch
        return;
    }
    if (m_type != YarnMelange)
        return;
    const int n = int(entries.size());
    int s = 0, u = 0, total = 0;
    for (const ColorEntry &e : entries) {
        total += e.value;
        if (e.setByUser) {
            s += e.value;
            ++u;
        }
    }
    const int c = std::clamp(m_selected, 0, n - 1);
    // This is the overflow case: the typed values exceed 100, or every value was typed. The
    // selected entry keeps its value and the others shrink in proportion. For example, with two
    // typed entries, 70 selected and 50, the total is 120 and the excess is 20, so the 50 loses 50
    // * 20 / 50 and becomes 30.
    if (s > 100 || u == n) {
        // Take the excess over 100 from the other entries in proportion to their values.
        int t = total - entries[size_t(c)].value;
        const int excess = total - 100;
        // With every other entry at zero there is nothing to take from, and the sum is left above
        // 100.
        if (t == 0)
            return;
        for (int i = 0; i < n; ++i)
            if (i != c)
                entries[size_t(i)].value -= entries[size_t(i)].value * excess / t;
        return;
    }
    // Otherwise the untyped entries share what the typed ones leave, and the last of them takes
    // the remainder of the integer division. With typed 41 and three untyped entries, the share is
    // 19 and the last gets 21, so 41 + 19 + 19 + 21 = 100.
    const int k = n - u;
    const int share = (100 - s) / k;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (!entries[size_t(i)].setByUser) {
            entries[size_t(i)].value = share;
            last = i;
        }
    }
    if (last >= 0)
        entries[size_t(last)].value = 100 - (s + k * share) + share;
}

// Melange accepts up to 100 and truncates. Rainbow converts the length into dots at 160 per inch,
// with centimetres first turned into inches, so 2.5 cm gives 157.48 and stores 157. An accepted
// value is marked as typed, which keeps it fixed in later rebalancing. Rejected input changes
// nothing, and ShowValue restores the field.
void TBaseYarnDesignForm::edValueKeyPress()
{
    if (m_type == YarnNormal || Entries().empty())
        return;
    double v = 0;
    bool accepted = ParseRealNumber(m_edValue->text(), &v);
    int stored = 0;
    if (accepted && m_type == YarnMelange) {
        accepted = v <= 100;
        stored = int(v);
    } else if (accepted) {
        const double dots = m_lengthInCm ? v * kInchesPerCm * 160 : v * 160;
        // A stretch of no length would leave the rainbow without a repeat.
        accepted = std::floor(dots + 0.5) <= TInfor::kRainbowMaxDots && dots >= 1.0;
        stored = int(dots);
    }
    if (accepted) {
        ColorEntry &e = Entries()[size_t(m_selected)];
        e.value = stored;
        e.setByUser = true;
        Rebalance();
        ShowEntries();
    }
    ShowValue();
}

// Sets only the RGB of the selected row, or of the normal colour. ShowEntries then redraws the
// grid and hex field, and reloads an open picker unless the picker made the change.
void TBaseYarnDesignForm::SetSelectedColor(const RGBQuad &rgb)
{
    if (m_type == YarnNormal)
        m_normalColor.SetNormal(rgb.red, rgb.green, rgb.blue);
    else if (m_selected >= 0 && m_selected < int(Entries().size()))
        Entries()[size_t(m_selected)].color.SetNormal(rgb.red, rgb.green, rgb.blue);
    ShowEntries();
}

// Used for palette colours: the whole TColorData is copied into the row, not only its RGB.
void TBaseYarnDesignForm::SetSelectedColorData(const TColorData &color)
{
    if (m_type == YarnNormal)
        m_normalColor.Copy(color);
    else if (m_selected >= 0 && m_selected < int(Entries().size()))
        Entries()[size_t(m_selected)].color.Copy(color);
    ShowEntries();
}

// A null palette disables the palette panel, which keeps double-clicks away from a missing
// palette. NextPaletteColor then yields default colours.
void TBaseYarnDesignForm::SetPalette(TPalette *palette)
{
    m_palette = palette;
    m_dpPalette->SetPalette(palette);
    m_palettePanel->setEnabled(palette != nullptr);
}

// The input mask lets the field hold fewer than six digits. Such text, or text that does not parse
// as hex, is refused, and the field shows the row's colour again.
void TBaseYarnDesignForm::edColorKeyPress()
{
    bool ok = false;
    const uint32_t value = m_edColor->text().toUInt(&ok, 16);
    if (ok && m_edColor->text().size() == 6)
        SetSelectedColor(RGBQuad::FromValue(value));
    else
        m_edColor->setText(HexText(EntryColor(m_selected)));
}

// An empty chooser disables the "..." button.
void TBaseYarnDesignForm::SetColorChooser(std::function<QColor(const QColor &)> chooser)
{
    m_chooseColor = std::move(chooser);
    m_sbColorDialog->setEnabled(bool(m_chooseColor));
}

void TBaseYarnDesignForm::sbColorDialogClick()
{
    if (!m_chooseColor)
        return;
    // The chooser starts from the selected row's colour. An invalid QColor result counts as
    // cancelled and changes nothing.
    const QColor chosen = m_chooseColor(ToQColor(EntryColor(m_selected)));
    if (chosen.isValid())
        SetSelectedColor(RGBQuad::FromRGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
}

// Moves the selection without redrawing the grid. Only the hex field, an open picker and the value
// field follow the new row.
void TBaseYarnDesignForm::sgColorSelectCell(int row)
{
    if (row < 0 || row >= EntryCount())
        return;
    m_selected = row;
    m_edColor->setText(HexText(EntryColor(row)));
    LoadPicker();
    ShowValue();
}

void TBaseYarnDesignForm::lbTwistClick()
{
    m_twistDir = m_twistDir ? 0 : 1;
    m_lbTwist->setText(m_twistDir == 0 ? TextOr(m_texts, TextSTwist, "S Twist")
                                       : TextOr(m_texts, TextZTwist, "Z Twist"));
}

// Only the mode flips; the number is kept and read as the other unit, so a twist of 20 TPI becomes
// 20 TPM.
void TBaseYarnDesignForm::lbTPIClick()
{
    m_tpiMode = !m_tpiMode;
    m_lbTPI->setText(m_tpiMode ? QStringLiteral("TPI :") : QStringLiteral("TPM :"));
}

// Return and Enter are swallowed here, so they never trigger the dialog's default button. Line
// edits see the key first and commit through returnPressed, and only OK closes the dialog.
void TBaseYarnDesignForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBaseYarnDesignForm::accept()
{
    // A count of no yarn or a twist below one whole turn per inch is refused: the field gets the last
    // good value back and the dialog stays open.
    double count = 0;
    // The text is checked, not m_count, because a count typed without pressing Return has never
    // been committed. The accepted value is then the one written to the ply.
    if (!ParseRealNumber(m_edCount->text(), &count) || count < 1 || count >= kMaxCount + 1) {
        QApplication::beep();
        m_edCount->setText(QString::number(m_count));
        m_edCount->setFocus();
        return;
    }
    int twist = 0;
    if (!ParseWholeNumber(m_edTwist->text(), &twist) || twist > kMaxTwist || !IsUsableTwist(twist, m_tpiMode)) {
        QApplication::beep();
        m_edTwist->setText(QString::number(m_twist));
        m_edTwist->setFocus();
        return;
    }
    // Without a ply the dialog still closes as accepted, but nothing is written.
    if (m_ply) {
        TInfor &p = *m_ply;
        p.unit = m_unit;
        p.yarnType = uint8_t(m_type);
        p.hairEffect = m_cbHair->isChecked() ? 1 : 0;
        p.count = int32_t(count);
        p.twistDir = m_twistDir;
        if (m_tpiMode)
            p.SetTwistByTpi(twist);
        else
            p.SetTwistByTpm(twist);
        const int n = EntryCount();
        p.colorCount = n;
        // Every slot up to kMaxColors is written, and slots past the used colours are zeroed, so
        // no colour from an earlier, longer list stays behind.
        for (int i = 0; i < TInfor::kMaxColors; ++i)
            p.colors[size_t(i)] = i < n ? EntryColor(i) : RGBQuad {};
        for (RGBQuad &c : p.colors)
            c.reserved = 0;
        p.segments.clear();
        // Each segment pairs a colour index with its percentage or dot length. A normal yarn gets
        // no segments and a segment count of 0.
        if (m_type != YarnNormal) {
            for (int i = 0; i < n; ++i)
                p.segments.push_back(TSegment {int16_t(i), int16_t(EntryValue(i))});
        }
        p.segmentCount = int32_t(p.segments.size());
    }
    QDialog::accept();
}

} // namespace wc
