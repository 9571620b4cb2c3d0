/*
 * Tests the palette window, shown on screen, and its parts. It covers the start-up palette, the
 * foreground, background and cursor chips, and the CMY and HLS picker panels with their undo
 * snapshots. It also covers modal picking, user-colour drops and the colour chart window. Modal
 * calls are driven by a QTimer::singleShot(0, …) queued just before the call, so the click runs
 * inside the modal loop. Undo restores snapshots newest first and reselects the entry each one
 * belongs to. The last test starts the whole program and checks that swatch colour questions are
 * answered through the palette window.
 */
#include "colour/colorchart_f.h"
#include "colour/dib256s.h"
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/palette_f.h"
#include "colour/pickerparts.h"
#include "colour/usercolor_f.h"
#include "imaging/kshape.h"
#include "imaging/lmshape.h"
#include "shell/picturecommands.h"
#include "ui/colour/colourfixture.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace wc::test {
namespace {

class PaletteWindow : public ColourWindowTest
{
protected:
    void SetUp() override
    {
        ColourWindowTest::SetUp();
        StartContext();
        // The window is built on the context, so StartContext must come first.
        form = std::make_unique<TPaletteForm>(*context);
        // Shown, so that the panels are laid out where the clicks land.
        form->show();
    }
    void TearDown() override
    {
        // Destroys the window before the base fixture removes the context and data folder.
        form.reset();
        ColourWindowTest::TearDown();
    }

    template<class T>
    T *Child(const char *name, QObject *within = nullptr)
    {
        // Controls of the pickers are looked up in their own picker: the library windows the palette
        // window owns hold pickers with the same control names.
        T *found = (within ? within : form.get())->findChild<T *>(QString::fromLatin1(name));
        // A missing control is recorded as a failure that names it.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void Click(const char *button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<TPaletteForm> form;
};

TEST_F(PaletteWindow, StartsWithTheShippedPaletteOrTheBuiltInOne)
{
    // The shipped Textile.fcr gives entry 2 a textile kind and entry 1 white.
    EXPECT_EQ(form->WorkingPalette().GetColorData(2).kind, ColorKind::LmTextile);
    EXPECT_EQ(form->WorkingPalette().GetColor(1), 0xFFFFFFu);
    EXPECT_EQ(form->ChoiceIndex(), 1);
    EXPECT_TRUE(Child<QPushButton>("sbFile")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("sbChart")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("sbLibrary")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("btUndo")->isEnabled());

    form.reset();
    ASSERT_TRUE(QFile::remove(ColorFolder() + "/Textile.fcr"));
    form = std::make_unique<TPaletteForm>(*context);
    // Without the shipped file, the built-in palette holds plain colours. Entries 3 to 218, 216 =
    // 6 × 6 × 6 of them, run from black to white.
    EXPECT_TRUE(form->WorkingPalette().GetColorData(2).IsPlain());
    EXPECT_EQ(form->WorkingPalette().GetColor(3), 0u); // the cube starts at black
    EXPECT_EQ(form->WorkingPalette().GetColor(218), 0xFFFFFFu); // and ends at white
}

TEST_F(PaletteWindow, ChipsShowForegroundBackgroundAndCursor)
{
    form->SetChoiceIndex(30);
    auto *foreground = Child<TKShape>("shForeground");
    // Chips number colours from 0 while entries count from 1, so entry 30 is shown as 29.
    EXPECT_EQ(foreground->Text(), QStringLiteral("29"));
    EXPECT_EQ(foreground->Text1(), QStringLiteral("29")); // the used count follows the choice
    const RGBQuad c30 = form->WorkingPalette().GetColorData(30).rgb;
    EXPECT_EQ(foreground->Brush().color(), QColor(c30.red, c30.green, c30.blue));

    // Clicking the background chip chooses colour 0: the foreground shows the background.
    QTest::mouseClick(Child<TLmShape>("shBackground"), Qt::LeftButton);
    // The background chip chooses entry 1, which is colour 0. The used count stays at 29.
    EXPECT_EQ(form->ChoiceIndex(), 1);
    EXPECT_EQ(foreground->Text(), QStringLiteral("0"));
    EXPECT_EQ(foreground->Brush().color(), QColor(Qt::white));
    EXPECT_EQ(foreground->Text1(), QStringLiteral("29"));

    form->PaletteControl()->SetCursorIndex(12);
    // Cursor entry 12 is shown as colour 11.
    EXPECT_EQ(Child<TKShape>("shCursor")->Text(), QStringLiteral("11"));
}

TEST_F(PaletteWindow, CmyEditsOfTwoEntriesAreUndoneNewestFirst)
{
    TPalette &p = form->WorkingPalette();
    const TColorData five = p.GetColorData(5);
    const TColorData nine = p.GetColorData(9);

    form->SetChoiceIndex(5);
    Click("sbCMY");
    ASSERT_EQ(form->OpenPanel(), TPaletteForm::Panel::Cmy);
    EXPECT_TRUE(Child<QWidget>("pnCMY")->isVisibleTo(form.get()));
    auto *cyan = Child<TPickerField>("edCyan", form->CmyPicker());
    // 300 is clamped to 255. Cyan 255 gives red 255 − 255 = 0.
    Enter(cyan, QStringLiteral("300"));
    EXPECT_EQ(cyan->text(), QStringLiteral("255"));
    EXPECT_TRUE(form->isVisible()); // Enter applies the value; it does not press OK
    EXPECT_EQ(p.GetColorData(5).rgb.red, 0);
    EXPECT_TRUE(p.GetColorData(5).IsPlain());
    Enter(Child<TPickerField>("edMagenta", form->CmyPicker()),
          QStringLiteral("0")); // the same session: no second snapshot
    // Magenta 0 gives green 255 − 0 = 255.
    EXPECT_EQ(p.GetColorData(5).rgb.green, 255);

    // Closing the panel ends its session, so editing entry 9 in a new session takes a second
    // snapshot.
    Click("sbCMY"); // closes the panel
    EXPECT_EQ(form->OpenPanel(), TPaletteForm::Panel::None);
    form->SetChoiceIndex(9);
    Click("sbCMY");
    Enter(Child<TPickerField>("edYellow", form->CmyPicker()), QStringLiteral("17"));
    // Yellow 17 gives blue 255 − 17 = 238.
    EXPECT_EQ(p.GetColorData(9).rgb.blue, 238);

    auto *undo = Child<QPushButton>("btUndo");
    ASSERT_TRUE(undo->isEnabled());
    // The newest snapshot, entry 9's, is undone first. The choice moves back to 9 and the CMY
    // picker shows its old value.
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_TRUE(p.GetColorData(9).Compare(nine));
    EXPECT_EQ(form->ChoiceIndex(), 9);
    EXPECT_EQ(form->CmyPicker()->Value(), ToCMY(nine.rgb.red, nine.rgb.green, nine.rgb.blue));
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_TRUE(p.GetColorData(5).Compare(five));
    EXPECT_EQ(form->ChoiceIndex(), 5);
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(PaletteWindow, HlsWheelOriginAndLibraryConversion)
{
    TPalette &p = form->WorkingPalette();
    form->SetChoiceIndex(20);
    const RGBQuad before = p.GetColorData(20).rgb;
    Click("sbHLS");
    ASSERT_EQ(form->OpenPanel(), TPaletteForm::Panel::Hls);
    EXPECT_FALSE(Child<QWidget>("pnCMY")->isVisibleTo(form.get()));
    // Picking on the wheel applies the picker's colour to entry 20 at once.
    QTest::mouseClick(Child<TPickerWheel>("pbWheel", form->HlsPicker()), Qt::LeftButton, {}, QPoint(84, 70));
    EXPECT_EQ(form->HlsPicker()->Lig(), 50);
    EXPECT_EQ(p.GetColorData(20).rgb, form->HlsPicker()->Color());
    QTest::mouseClick(Child<TLmShape>("shHlsOrigin"), Qt::LeftButton);
    // The origin chip restores the colour from before the panel opened, expressed in HLS with the
    // picker's current hue.
    EXPECT_EQ(form->HlsPicker()->Value(), HlsOfColour(before, form->HlsPicker()->Hue()));

    // The exit bar closes the panel.
    Click("sbExit");
    EXPECT_EQ(form->OpenPanel(), TPaletteForm::Panel::None);

    Click("sbCMY");
    Enter(Child<TPickerField>("edCyan", form->CmyPicker()), QStringLiteral("10"));
    // Converts the chosen entry into a library colour, giving it one of the two library kinds.
    Click("btToLibrary");
    const uint16_t kind = p.GetColorData(20).kind;
    EXPECT_TRUE(kind == ColorKind::LmStandard || kind == ColorKind::LmTextile) << kind;
    // One snapshot for the whole session: a single undo gives the colour before the panel opened.
    form->Undo();
    form->Undo();
    EXPECT_EQ(p.GetColorData(20).rgb, before);
    EXPECT_FALSE(form->CanUndo());
}

TEST_F(PaletteWindow, OkAndDoubleClickCloseThePickerWithItsColour)
{
    form->SetChoiceIndex(7);
    // Queued before PickColor, so the OK click runs inside its modal loop. OK returns true and
    // hides the window.
    QTimer::singleShot(0, form.get(), [this] { Click("btOK"); });
    EXPECT_TRUE(form->PickColor());
    EXPECT_EQ(form->ForegroundRGB(), form->WorkingPalette().GetColorData(7).rgb);
    EXPECT_FALSE(form->isVisible());

    QTimer::singleShot(0, form.get(), [this] { Click("btCancel"); });
    EXPECT_FALSE(form->PickColor());

    // A double click on the palette control chooses the entry under it, 3 here, and also ends the
    // pick with true.
    QTimer::singleShot(0, form.get(),
                       [this] { QTest::mouseDClick(form->PaletteControl(), Qt::LeftButton, {}, QPoint(30, 5)); });
    EXPECT_TRUE(form->PickColor());
    EXPECT_EQ(form->ChoiceIndex(), 3);
}

TEST_F(PaletteWindow, DroppedUserColoursFillEntriesUpTo251WithUndo)
{
    std::vector<TUserColorEntry> entries(3);
    for (int i = 0; i < 3; ++i) {
        entries[size_t(i)].name = "Drop " + std::to_string(i);
        entries[size_t(i)].rgb = RGBQuad::FromRGB(uint8_t(10 * i), 20, 30);
    }
    std::unique_ptr<QMimeData> data(MakeUserColorDrag("/lib/demo.ucl", entries));
    // Three colours dropped at entry 250 fill only 250 and 251, so 2 is returned. The second
    // dropped colour, "Drop 1", goes to 251 and keeps the source path as userName1.
    EXPECT_EQ(form->DropUserColors(250, data.get()), 2);
    const TColorData &c = form->WorkingPalette().GetColorData(251);
    EXPECT_TRUE(c.IsUserColor());
    EXPECT_EQ(c.userName1, "/lib/demo.ucl");
    EXPECT_EQ(c.userName2, "Drop 1");
    // Each stored entry has its own snapshot, so one undo reverts only 251.
    form->Undo();
    EXPECT_FALSE(form->WorkingPalette().GetColorData(251).IsUserColor());
    EXPECT_TRUE(form->WorkingPalette().GetColorData(250).IsUserColor());
}

TEST_F(PaletteWindow, ColourChartFollowsThePaletteAndReleasesItsButton)
{
    auto *chartButton = Child<QPushButton>("sbChart");
    QTest::mouseClick(chartButton, Qt::LeftButton);
    TColorChartForm *chart = form->Chart();
    ASSERT_TRUE(chart->isVisible());
    EXPECT_EQ(form->OpenPanel(), TPaletteForm::Panel::Chart);
    // Row r starts at colour 16r, and cell c holds colour 16r + c − 1. Row 15 therefore covers 240
    // to 250, and cell 12 would be colour 251, so it has no chip.
    EXPECT_EQ(chart->Chip(15, 12), nullptr); // the last row ends at colour 250
    EXPECT_EQ(chart->findChild<QLabel *>("lbRow15")->text(), QStringLiteral("240-250"));

    // Row 2, cell 9 is colour 40 (entry 41): it follows an edit at once.
    form->StoreColor(41, [] {
        TColorData c;
        c.SetNormal(255, 0, 10);
        return c;
    }());
    // Row 2, cell 9 is colour 32 + 8 = 40, which is entry 41. It shows the stored colour without
    // any refresh call.
    TLmShape *chip = chart->Chip(2, 9);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->Brush().color(), QColor(255, 0, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), chip->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chip, &move);
    // The information text gives the complements of 255, 0 and 10, which are 0, 255 and 245.
    EXPECT_EQ(chart->InfoText(), QStringLiteral(" 40 : (Normal Color) : 0 - 255 - 245"));
    // Clicking a chip chooses its entry in the palette window.
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(form->ChoiceIndex(), 41);

    QTemporaryDir dir;
    QPrinter printer;
    PdfPrinter(printer, dir.filePath("chart.pdf"));
    ASSERT_TRUE(chart->PrintTo(printer));
    // The whole chart prints on one page.
    EXPECT_EQ(PdfPages(dir.filePath("chart.pdf")), 1);

    // Closing the chart releases the button; the button shows it again.
    chart->close();
    EXPECT_FALSE(chart->isVisible());
    // Closing the chart unchecks its button and clears the open panel, so the next click shows the
    // chart again.
    EXPECT_FALSE(chartButton->isChecked());
    EXPECT_EQ(form->OpenPanel(), TPaletteForm::Panel::None);
    QTest::mouseClick(chartButton, Qt::LeftButton);
    EXPECT_TRUE(chart->isVisible());
    QTest::mouseClick(chartButton, Qt::LeftButton);
    EXPECT_FALSE(chart->isVisible());
}

} // namespace
} // namespace wc::test

namespace wc::test {
namespace {

// The program's windows: the palette window is one of them and every colour choice goes through it.
class PaletteHookUps : public ColourWindowTest
{
};

TEST_F(PaletteHookUps, SwatchColoursComeFromThePaletteWindow)
{
    // Starts the whole program, so the palette window is the program's own one rather than a
    // test-built form.
    Start();
    TPaletteForm *palette = wc::PaletteWindow(*context);
    ASSERT_NE(palette, nullptr);
    palette->SetChoiceIndex(12);
    const RGBQuad c = palette->WorkingPalette().GetColorData(12).rgb;

    QTimer::singleShot(0, palette, [palette] { palette->findChild<QPushButton *>("btOK")->click(); });
    // The swatch question opens the palette window modally. OK answers with entry 12's colour.
    const std::optional<QColor> picked = AskSwatchColour(*context, QPoint(20, 20));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QColor(c.red, c.green, c.blue));

    QTimer::singleShot(0, palette, [palette] { palette->findChild<QPushButton *>("btCancel")->click(); });
    // Cancel gives no colour here, and an invalid QColor from PickPaletteColour.
    EXPECT_FALSE(AskSwatchColour(*context, QPoint(20, 20)).has_value());
    QTimer::singleShot(0, palette, [palette] { palette->findChild<QPushButton *>("btCancel")->click(); });
    EXPECT_FALSE(PickPaletteColour(*context).isValid());
}

} // namespace
} // namespace wc::test
