/*
 * Drives the ply dialog and the yarn unit dialog offscreen, the way a user would, and checks the
 * results. Widgets are found by object name. The tests click them, set their text, or emit the
 * signals that Enter or a grid click would send. Results are read back either from the dialog's
 * entry accessors or from the TInfor ply it writes when OK is pressed. Most ply tests follow the
 * same order: build a fresh ply, call SetPalette or SetLengthInCm where it matters, hand the ply
 * over with SetPly, edit, then press OK or Cancel and compare the ply.
 */
#include "yarn/baseyarndesign_f.h"
#include "yarn/yarnunit_f.h"

#include "colour/dib256s.h"
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/palettes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace wc {
namespace {

// EXPECT_NE rather than ASSERT_NE, because gtest's ASSERT macros only work in functions returning
// void. A missing widget is therefore reported by name, but nullptr still comes back to the
// caller.
template<class T>
T *Child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Emits returnPressed directly, so the dialog applies the text as on Enter without being shown or
// focused and without going through key handling.
void Type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    Q_EMIT edit->returnPressed();
}

void ChooseType(TBaseYarnDesignForm &dialog, const char *button)
{
    Child<QRadioButton>(dialog, button)->click();
}

// Column 0 of the colour grid stands for the whole entry; emitting cellClicked selects that entry
// as a click would.
void ChooseEntry(TBaseYarnDesignForm &dialog, int row)
{
    auto *grid = Child<QTableWidget>(dialog, "sgColor");
    Q_EMIT grid->cellClicked(row, 0);
}

TEST(PlyDialog, ShowsTheTwistInItsPrimaryUnit)
{
    TInfor tpi;
    tpi.SetTwistByTpi(5);
    TBaseYarnDesignForm dialog;
    dialog.SetPly(&tpi);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edTwist")->text(), QStringLiteral("5"));
    EXPECT_EQ(Child<QPushButton>(dialog, "lbTPI")->text(), QStringLiteral("TPI :"));

    TInfor tpm;
    tpm.SetTwistByTpm(600);
    tpm.twistDir = 1;
    dialog.SetPly(&tpm);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edTwist")->text(), QStringLiteral("600"));
    EXPECT_EQ(Child<QPushButton>(dialog, "lbTPI")->text(), QStringLiteral("TPM :"));
    EXPECT_EQ(Child<QPushButton>(dialog, "lbTwist")->text(), QStringLiteral("Z Twist"));
}

TEST(PlyDialog, OkWritesTheTwistUnitAndCount)
{
    TInfor ply;
    // The second constructor argument maps a caption number to text; here only number 12 has text,
    // and the test expects it on the twist button.
    TBaseYarnDesignForm dialog(nullptr, [](int n) { return n == 12 ? QStringLiteral("S-Drehung") : QString(); });
    dialog.SetPly(&ply);
    EXPECT_EQ(Child<QPushButton>(dialog, "lbTwist")->text(), QStringLiteral("S-Drehung"));
    Child<QPushButton>(dialog, "lbTPI")->click(); // the field now means TPM
    Child<QLineEdit>(dialog, "edTwist")->setText(QStringLiteral("600"));
    // Toggles the twist direction from the default, so OK later stores twistDir 1.
    Child<QPushButton>(dialog, "lbTwist")->click();
    Child<QComboBox>(dialog, "cbUnit")->setCurrentIndex(3);
    EXPECT_EQ(Child<QLabel>(dialog, "lbUnit")->text(), QStringLiteral("Worsted"));
    Child<QLineEdit>(dialog, "edCount")->setText(QStringLiteral("48.9"));
    Child<QCheckBox>(dialog, "cbHair")->setChecked(true);
    Child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ply.tpm, 600);
    // A twist entered in TPM is stored with a negative tpi: 600 TPM gives -15, and the next test
    // shows 40 giving -1 while 39 is refused.
    EXPECT_EQ(ply.tpi, -15);
    EXPECT_EQ(ply.twistDir, 1);
    EXPECT_EQ(ply.unit, CountUnit::Worsted);
    // The count 48.9 is stored truncated.
    EXPECT_EQ(ply.count, 48);
    EXPECT_EQ(ply.hairEffect, 1);
    EXPECT_EQ(ply.segmentCount, 0);
    // setText alone did not refresh the count label; only applying the field (Enter, as at the end
    // of the Enter test) does.
    EXPECT_EQ(Child<QLabel>(dialog, "lbCount")->text(), QStringLiteral("1/5")); // the count shown so far
}

TEST(PlyDialog, RefusesCountsAndTwistsThatCannotBeUsed)
{
    TInfor ply;
    const TInfor before = ply;
    TBaseYarnDesignForm dialog;
    dialog.SetPly(&ply);
    auto *count = Child<QLineEdit>(dialog, "edCount");
    auto *twist = Child<QLineEdit>(dialog, "edTwist");
    auto *ok = Child<QPushButton>(dialog, "OKButton");

    // A zero count makes OK fail; the field goes back to its previous 5 and the ply stays
    // untouched.
    count->setText(QStringLiteral("0"));
    ok->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(count->text(), QStringLiteral("5"));
    EXPECT_EQ(ply, before);

    Type(count, QStringLiteral("40000")); // beyond a 16-bit count
    EXPECT_EQ(count->text(), QStringLiteral("5"));

    Child<QPushButton>(dialog, "lbTPI")->click();
    twist->setText(QStringLiteral("39")); // TPM giving no whole TPI
    ok->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ply, before);
    // Applying a zero twist restores the field to 5 instead of taking it.
    Type(twist, QStringLiteral("0"));
    EXPECT_EQ(twist->text(), QStringLiteral("5"));
    twist->setText(QStringLiteral("40"));
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ply.tpm, 40);
    EXPECT_EQ(ply.tpi, -1);
}

TEST(PlyDialog, MelangeDensitiesAddUpToOneHundred)
{
    TInfor ply;
    TPalette palette;
    // Palette entry i gets red value i, so an entry's red channel reveals which palette index it
    // came from.
    for (int i = 0; i < TPalette::kSize; ++i)
        palette.SetNormal(i, uint8_t(i), 0, 0);
    TBaseYarnDesignForm dialog;
    dialog.SetPalette(&palette);
    dialog.SetPly(&ply);
    ChooseType(dialog, "rbMelange");
    EXPECT_EQ(Child<QGroupBox>(dialog, "tsValue")->title(), QStringLiteral("Density"));
    ASSERT_EQ(dialog.EntryCount(), 1);
    EXPECT_EQ(dialog.EntryValue(0), 100);

    // Raising the count to 3 adds two entries, selects the last one, and keeps the shares summing
    // to 100.
    Child<QSpinBox>(dialog, "seColorCount")->setValue(3);
    ASSERT_EQ(dialog.EntryCount(), 3);
    EXPECT_EQ(dialog.SelectedEntry(), 2);
    EXPECT_EQ(dialog.EntryColor(1).red, 2); // new colours come from palette entries 2, 3, ...
    EXPECT_EQ(dialog.EntryColor(2).red, 3);
    EXPECT_EQ(dialog.EntryValue(0) + dialog.EntryValue(1) + dialog.EntryValue(2), 100);

    ChooseEntry(dialog, 0);
    // Entry 0 is fixed at 50, so the remaining 50 is split equally between the two other entries:
    // 25 and 25.
    Type(Child<QLineEdit>(dialog, "edValue"), QStringLiteral("50"));
    EXPECT_EQ(dialog.EntryValue(0), 50);
    EXPECT_EQ(dialog.EntryValue(1), 25);
    EXPECT_EQ(dialog.EntryValue(2), 25);

    // Two user values above 100: the others give up the excess in proportion.
    ChooseEntry(dialog, 1);
    // 100 - 70 leaves 30 for entries 0 and 2, shared in the ratio of their previous 50 and 25: 20
    // and 10.
    Type(Child<QLineEdit>(dialog, "edValue"), QStringLiteral("70"));
    EXPECT_EQ(dialog.EntryValue(1), 70);
    EXPECT_EQ(dialog.EntryValue(0), 20);
    EXPECT_EQ(dialog.EntryValue(2), 10);

    // 101 alone exceeds the total, so the value is refused and the field is restored to 70.
    Type(Child<QLineEdit>(dialog, "edValue"), QStringLiteral("101")); // refused
    EXPECT_EQ(dialog.EntryValue(1), 70);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edValue")->text(), QStringLiteral("70"));

    Child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(ply.yarnType, YarnMelange);
    EXPECT_EQ(ply.colorCount, 3);
    ASSERT_EQ(ply.segments.size(), 3u);
    // Each segment pairs a colour index with its share; the third colour keeps the share of 10.
    EXPECT_EQ(ply.segments[2], (TSegment {2, 10}));
    EXPECT_EQ(ply.colors[2].red, 3);
    // Colour slots past colorCount are written as all zero.
    EXPECT_EQ(ply.colors[3], RGBQuad {});
}

TEST(PlyDialog, RainbowLengthsAndTheTwoLists)
{
    TInfor ply;
    TBaseYarnDesignForm dialog;
    // Lengths are shown in inches and stored in dots; 6.4 inches becomes 1024 dots, so one inch is
    // 160.
    dialog.SetLengthInCm(false);
    dialog.SetPly(&ply);
    ChooseType(dialog, "rbMelange");
    Child<QSpinBox>(dialog, "seColorCount")->setValue(2);
    ChooseType(dialog, "rbRainbow");
    EXPECT_EQ(Child<QLabel>(dialog, "lbValueUnit")->text(), QStringLiteral("Inch"));
    ASSERT_EQ(dialog.EntryCount(), 1);
    auto *value = Child<QLineEdit>(dialog, "edValue");
    Type(value, QStringLiteral("7")); // 1120 dots: too long
    EXPECT_EQ(dialog.EntryValue(0), 1);
    Type(value, QStringLiteral("6.4"));
    EXPECT_EQ(dialog.EntryValue(0), 1024);
    // An accepted length is shown again with two decimals.
    EXPECT_EQ(value->text(), QStringLiteral("6.40"));
    Type(value, QStringLiteral("0")); // no length at all
    EXPECT_EQ(dialog.EntryValue(0), 1024);
    Child<QSpinBox>(dialog, "seColorCount")->setValue(2);
    EXPECT_EQ(dialog.EntryValue(1), 160); // not set by the user: one inch

    // Each yarn type keeps its own entry list: the two melange entries set earlier come back.
    ChooseType(dialog, "rbMelange");
    EXPECT_EQ(dialog.EntryCount(), 2); // the melange list came back
    ChooseType(dialog, "rbRainbow");
    // OK writes only the list of the type chosen last, as dot lengths.
    Child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(ply.yarnType, YarnRainbow);
    ASSERT_EQ(ply.segments.size(), 2u);
    EXPECT_EQ(ply.segments[0].value, 1024);
    EXPECT_EQ(ply.segments[1].value, 160);
}

// A melange ply of two colours with their shares in percent.
TInfor TwoColourMelange(const RGBQuad &first, int16_t firstShare, const RGBQuad &second, int16_t secondShare)
{
    TInfor ply;
    ply.yarnType = YarnMelange;
    ply.colorCount = 2;
    ply.colors[0] = first;
    ply.colors[1] = second;
    ply.segments = {{0, firstShare}, {1, secondShare}};
    // segmentCount is kept equal to the size of segments.
    ply.segmentCount = 2;
    return ply;
}

TEST(PlyDialog, NormalPlyHasOneColour)
{
    TInfor ply = TwoColourMelange(RGBQuad::FromRGB(10, 20, 30), 60, RGBQuad::FromRGB(40, 50, 60), 40);
    TBaseYarnDesignForm dialog;
    dialog.SetPly(&ply);
    // SetPly loads the melange shares, so entry 1 shows 40 before the type changes.
    EXPECT_EQ(dialog.EntryValue(1), 40);
    ChooseType(dialog, "rbNormal");
    EXPECT_FALSE(Child<QSpinBox>(dialog, "seColorCount")->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>(dialog, "tsValue")->isEnabled());
    EXPECT_EQ(Child<QGroupBox>(dialog, "tsValue")->title(), QStringLiteral("None"));
    Type(Child<QLineEdit>(dialog, "edColor"), QStringLiteral("FF8000"));
    // The injected chooser stands in for the colour dialog; it checks that it receives the typed
    // hex colour and answers with 1, 2, 3.
    dialog.SetColorChooser([](const QColor &c) {
        EXPECT_EQ(c, QColor(255, 128, 0));
        return QColor(1, 2, 3);
    });
    Child<QPushButton>(dialog, "sbColorDialog")->click();
    // No SetPalette call was made, so the palette panel is disabled while the colour pickers stay
    // usable.
    EXPECT_FALSE(Child<QFrame>(dialog, "PalettePanel")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dialog, "sbHLS")->isEnabled()); // the pickers work without a palette
    Child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(ply.yarnType, YarnNormal);
    EXPECT_EQ(ply.colorCount, 1);
    EXPECT_EQ(ply.colors[0], RGBQuad::FromRGB(1, 2, 3));
    // A normal ply writes one colour, clears the remaining slots and empties the segments.
    EXPECT_EQ(ply.colors[1], RGBQuad {});
    EXPECT_TRUE(ply.segments.empty());
}

TEST(PlyDialog, EnterAppliesAndCancelKeepsThePly)
{
    TInfor ply;
    const TInfor before = ply;
    TBaseYarnDesignForm dialog;
    dialog.SetPly(&ply);
    // Shown, so that the Return key event goes through the dialog's real key handling.
    dialog.show();
    auto *count = Child<QLineEdit>(dialog, "edCount");
    count->setText(QStringLiteral("12"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A real key event, unlike Type, which gives QDialog the chance to treat Return as the default
    // button.
    QApplication::sendEvent(count, &enter);
    EXPECT_TRUE(dialog.isVisible()); // Enter never closes the dialog
    EXPECT_EQ(Child<QLabel>(dialog, "lbCount")->text(), QStringLiteral("12/1"));
    Child<QPushButton>(dialog, "CancelButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel writes nothing back: the ply still equals the copy taken before SetPly.
    EXPECT_EQ(ply, before);
}

TEST(YarnUnitDialog, OffersTheGivenUnits)
{
    TYarnUnitForm dialog;
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(dialog.findChild<QRadioButton *>(QStringLiteral("rb%1").arg(i)), nullptr);
    EXPECT_EQ(Child<QRadioButton>(dialog, "rb3")->text(), QStringLiteral("Worsted, Silk [Worsted]"));
    // Each flag enables one of rb0 to rb5; the unit passed in is selected when it is offered.
    dialog.SetChoices({true, false, true, false, false, false}, CountUnit::Cotton);
    EXPECT_EQ(dialog.SelectedCode(), CountUnit::Cotton);
    EXPECT_FALSE(Child<QRadioButton>(dialog, "rb1")->isEnabled());
    dialog.SetChoices({true, false, true, false, false, false}, CountUnit::Linen); // not offered
    // The unit passed in is not offered, so the selection falls back to Tex.
    EXPECT_EQ(dialog.SelectedCode(), CountUnit::Tex);
    dialog.OfferAll(CountUnit::Woolen);
    EXPECT_EQ(dialog.SelectedCode(), CountUnit::Woolen);
    Child<QRadioButton>(dialog, "rb1")->click();
    EXPECT_EQ(dialog.SelectedCode(), CountUnit::Denier);
}

TEST(PlyDialog, ADoubleClickInThePaletteTakesItsColourIntoTheSelectedEntry)
{
    TInfor ply;
    TPalette palette;
    palette.SetLmStandardColor(5, 42, 1, 9, 8, 7);
    TBaseYarnDesignForm dialog;
    dialog.SetPalette(&palette);
    dialog.SetPly(&ply);
    EXPECT_TRUE(Child<QFrame>(dialog, "PalettePanel")->isEnabled());
    auto *control = Child<TDIB256Palette>(dialog, "dpPalette");
    ASSERT_EQ(control->Palette(), &palette);
    // Entry 5 is the fourth square of the first row.
    QTest::mouseDClick(control, Qt::LeftButton, {}, control->Grid().Square(3).center());
    // The double click landed on palette index 5, and its colour replaced the selected entry,
    // entry 0.
    EXPECT_EQ(control->ChoiceIndex(), 5);
    EXPECT_EQ(dialog.EntryColor(0), RGBQuad::FromRGB(9, 8, 7));
    Child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(ply.colors[0], RGBQuad::FromRGB(9, 8, 7));
}

// A picker field typed into and applied with Enter.
void Enter(QLineEdit *field, const QString &text)
{
    // ASSERT is allowed here because the helper returns void.
    ASSERT_NE(field, nullptr);
    field->setText(text);
    // Goes through the field's key handling rather than emitting returnPressed.
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(PlyDialog, CmyAndHlsPickersEditTheSelectedEntry)
{
    TInfor ply = TwoColourMelange(RGBQuad::FromRGB(255, 0, 0), 50, RGBQuad::FromRGB(0, 0, 255), 50);
    TBaseYarnDesignForm dialog;
    dialog.SetPly(&ply);
    auto *sbCMY = Child<QPushButton>(dialog, "sbCMY");
    auto *sbHLS = Child<QPushButton>(dialog, "sbHLS");
    auto *panel = Child<QFrame>(dialog, "pnPicker");
    auto *cmy = Child<TLmCMY>(dialog, "LmCMY");
    auto *hls = Child<TLmHLS>(dialog, "LmHLS");
    ASSERT_TRUE(sbCMY && sbHLS && panel && cmy && hls);
    EXPECT_TRUE(sbCMY->isEnabled());
    // The picker panel starts hidden; a picker button opens it.
    EXPECT_TRUE(panel->isHidden());

    // CMY shows the selected (first) entry; a cyan of 300 is kept at 255 and the entry turns black.
    sbCMY->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(cmy->isHidden());
    EXPECT_TRUE(hls->isHidden());
    // CMY is 255 minus each RGB channel, so red 255, 0, 0 gives 0, 255, 255.
    EXPECT_EQ(cmy->Value(), (CMY {0, 255, 255}));
    Enter(Child<QLineEdit>(dialog, "edCyan"), "300");
    // A cyan of 300 is clamped to 255; with magenta and yellow already at 255, that gives RGB 0,
    // 0, 0.
    EXPECT_EQ(Child<QLineEdit>(dialog, "edCyan")->text(), "255");
    EXPECT_EQ(dialog.EntryColor(0), RGBQuad::FromRGB(0, 0, 0));
    EXPECT_EQ(Child<QLineEdit>(dialog, "edColor")->text(), "000000");

    // Choosing another entry shows its colour in the open picker.
    ChooseEntry(dialog, 1);
    // The open picker follows the selection: blue 0, 0, 255 shows as 255, 255, 0.
    EXPECT_EQ(cmy->Value(), (CMY {255, 255, 0}));

    // HLS takes the CMY picker's place; a hue of 0 makes the blue entry red, the first stays black.
    sbHLS->click();
    EXPECT_FALSE(sbCMY->isChecked());
    EXPECT_TRUE(cmy->isHidden());
    EXPECT_FALSE(hls->isHidden());
    // Pure blue has hue 240.
    EXPECT_EQ(hls->Hue(), 240);
    Enter(Child<QLineEdit>(dialog, "edHue"), "0");
    EXPECT_EQ(hls->Hue(), 0); // the picker keeps what was typed
    EXPECT_EQ(dialog.EntryColor(1), RGBQuad::FromRGB(255, 0, 0));
    EXPECT_EQ(dialog.EntryColor(0), RGBQuad::FromRGB(0, 0, 0));
    // Only the selected entry changed; the first entry stays black through OK.
    sbHLS->click(); // the open picker's button closes it
    EXPECT_TRUE(panel->isHidden());

    Child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(ply.colors[0], RGBQuad::FromRGB(0, 0, 0));
    EXPECT_EQ(ply.colors[1], RGBQuad::FromRGB(255, 0, 0));
}

} // namespace
} // namespace wc
