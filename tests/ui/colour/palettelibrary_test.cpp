#include "colour/colorlibrary_f.h"
#include "colour/colourchooser.h"
#include "colour/dtpcolorlibrary_f.h"
#include "colour/guideprint.h"
#include "colour/lmcmy.h"
#include "colour/palette_f.h"
#include "colour/palettelibrary.h"
#include "colour/pickerparts.h"
#include "colour/usercolor_f.h"
#include "imaging/lmshape.h"
#include "ui/colour/colourfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace wc::test {
namespace {

class PaletteLibrary : public ColourWindowTest
{
protected:
    void SetUp() override
    {
        ColourWindowTest::SetUp();
        StartContext();
        form = std::make_unique<TPaletteForm>(*context);
        form->show();
        Click(form.get(), "sbLibrary");
        panel = form->LibraryPanel();
        ASSERT_TRUE(panel->isVisible());
    }
    void TearDown() override
    {
        form.reset();
        ColourWindowTest::TearDown();
    }

    template<class T>
    T *Child(QWidget *parent, const char *name)
    {
        T *found = parent->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Click(QWidget *parent, const char *name)
    {
        QTest::mouseClick(Child<QPushButton>(parent, name), Qt::LeftButton);
    }
    void Mode(const char *button) { Click(panel, button); }
    // Types into the code field as a user does: the field starts empty.
    void TypeCode(const char *keys)
    {
        auto *code = Child<QLineEdit>(panel, "edCode");
        code->clear();
        code->setFocus();
        QTest::keyClicks(code, QString::fromLatin1(keys));
    }
    void Key(const char *field, Qt::Key key) { QTest::keyClick(Child<QLineEdit>(panel, field), key); }
    QString Found() { return Child<QLabel>(panel, "lbFound")->text(); }
    const TColorData &Entry(int entry) { return form->WorkingPalette().GetColorData(entry); }

    std::unique_ptr<TPaletteForm> form;
    TPaletteLibraryPanel *panel = nullptr;
};

TEST_F(PaletteLibrary, SearchesEachFixedLibraryByCodeAndStoresWithOk)
{
    form->SetChoiceIndex(20);
    const struct
    {
        const char *mode;
        const char *keys;
        const char *shown; // the field's text
        uint16_t kind;
        uint16_t page;
        uint8_t number;
    } cases[] = {
        {"sbPrinter", "380112", "38-01:12", ColorKind::Normal, 548, 11}, // the mask puts the literals in
        {"sbStandard", "0062", "0062", ColorKind::LmStandard, 26, 1},
        {"sbTextile", "120000", "12-0000", ColorKind::LmTextile, 1001, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        TypeCode(c.keys);
        EXPECT_EQ(Child<QLineEdit>(panel, "edCode")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Found(), QStringLiteral("Palette"));
        ASSERT_TRUE(Child<QPushButton>(panel, "btSearchOK")->isEnabled());
        Click(panel, "btSearchOK");
        EXPECT_EQ(Entry(20).kind, c.kind);
        EXPECT_EQ(Entry(20).page, c.page);
        EXPECT_EQ(Entry(20).number, c.number);
        EXPECT_TRUE(form->CanUndo());
    }
    // Undo goes back through the three colours stored.
    form->Undo();
    EXPECT_EQ(Entry(20).kind, ColorKind::LmStandard);

    // A half-typed or unknown code finds nothing: "None", a white chip, O.K disabled.
    Mode("sbPrinter");
    TypeCode("3801");
    EXPECT_EQ(Found(), QStringLiteral("None"));
    EXPECT_EQ(Child<TLmShape>(panel, "shFound")->Brush().color(), QColor(Qt::white));
    EXPECT_FALSE(Child<QPushButton>(panel, "btSearchOK")->isEnabled());
}

TEST_F(PaletteLibrary, EnterTakesWhatWasFoundOrEmptiesTheField)
{
    form->SetChoiceIndex(7);
    Mode("sbStandard");
    TypeCode("0011");
    Key("edCode", Qt::Key_Return);
    EXPECT_EQ(Entry(7).kind, ColorKind::LmStandard);
    EXPECT_EQ(Entry(7).page, 21);
    EXPECT_TRUE(form->isVisible()); // Enter never closes the palette with OK

    messages->shown.clear();
    TypeCode("9999");
    Key("edCode", Qt::Key_Return);
    EXPECT_TRUE(Child<QLineEdit>(panel, "edCode")->text().isEmpty());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.startsWith(QStringLiteral("No colour has this code.")))
        << messages->shown[0].text.toStdString();
    EXPECT_EQ(Entry(7).page, 21); // unchanged
}

TEST_F(PaletteLibrary, LmSearchScrollsTheLibraryWindowAndMarksTheChip)
{
    Mode("sbStandard");
    TColorLibraryForm *window = panel->LibraryWindow();
    TypeCode("0062"); // block 5, entry 0
    EXPECT_EQ(window->Position(), 3); // third from the top
    EXPECT_EQ(window->ChipLabel(2, 0)->text(), QStringLiteral("0062"));
    EXPECT_TRUE(window->ChipLabel(2, 0)->styleSheet().contains(QStringLiteral("red")));
    EXPECT_FALSE(window->ChipLabel(2, 1)->styleSheet().contains(QStringLiteral("red")));
    // The print start follows the first block shown.
    EXPECT_EQ(Child<TPickerField>(panel, "edStartPage")->Value(),
              window->StripLabel(0)->text().mid(2).chopped(2).toInt());

    // A click on a chip puts its colour on the chosen entry and closes the window.
    form->SetChoiceIndex(9);
    Child<QCheckBox>(panel, "cbDisplay")->setChecked(true);
    ASSERT_TRUE(window->isVisible());
    QTest::mouseClick(window->Chip(0, 0), Qt::LeftButton, {}, QPoint(32, 32));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Entry(9).kind, ColorKind::LmStandard);
    EXPECT_EQ(Entry(9).page, window->StripLabel(0)->text().mid(2).chopped(2).toInt());
    // The box follows the window; ticking it again shows the window whole, where it was.
    EXPECT_FALSE(Child<QCheckBox>(panel, "cbDisplay")->isChecked());
    Child<QCheckBox>(panel, "cbDisplay")->setChecked(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Position(), 3);
    EXPECT_TRUE(window->Chip(0, 0)->isVisible());
}

TEST_F(PaletteLibrary, LibraryWindowPagesMoveByItsButtons)
{
    TColorLibraryForm *window = panel->LibraryWindow();
    Mode("sbStandard"); // 89 blocks, pages 21 to 109
    const struct
    {
        const char *button;
        int position;
    } moves[] = {{"btNextPage", 5},  {"btNextPage", 10},   {"btCenterPage", 42}, {"btEndPage", 84},
                 {"btNextPage", 84}, {"btBeforePage", 79}, {"btFirstPage", 0},   {"btBeforePage", 0}};
    for (const auto &m : moves) {
        Click(window, m.button);
        EXPECT_EQ(window->Position(), m.position) << m.button;
    }
    // The page field shows the page of the third block and takes a page number.
    EXPECT_EQ(window->PageFieldText(), QStringLiteral("23"));
    auto *page = Child<QLineEdit>(window, "edPage");
    page->setText(QStringLiteral("60"));
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(window->Position(), 37); // page 60 is block 39, shown third
    EXPECT_EQ(window->PageFieldText(), QStringLiteral("60"));

    Mode("sbPrinter"); // one page per group
    const struct
    {
        const char *button;
        int group;
    } groups[] = {{"btCenterPage", 36}, {"btNextPage", 37}, {"btEndPage", 72},
                  {"btNextPage", 72},   {"btFirstPage", 0}, {"btBeforePage", 0}};
    for (const auto &g : groups) {
        Click(window, g.button);
        EXPECT_EQ(window->Group(), g.group) << g.button;
    }
    EXPECT_EQ(window->PrinterTable()->columnCount(), 37);
    EXPECT_EQ(window->PrinterTable()->rowCount(), 16);
    page->setText(QStringLiteral("37"));
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(window->Group(), 36);
    EXPECT_EQ(window->PrinterTable()->rowCount(), 8); // the neutrals: 7 sub-pages
    Click(window, "btNextPage");
    EXPECT_EQ(window->PrinterTable()->columnCount(), 13); // the light groups: 12 steps

    // A double click on a cell stores (group, column − 1 as step, row − 1 as sub-page) and closes.
    form->SetChoiceIndex(4);
    window->ShowWindow();
    window->PrinterCellDoubleClicked(1, 12);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Entry(4).page, 548);
    EXPECT_EQ(Entry(4).number, 11);
    window->PrinterCellDoubleClicked(0, 3); // the header row is no colour
    EXPECT_EQ(Entry(4).page, 548);
}

TEST_F(PaletteLibrary, ColourGuideListsThePaletteWithTheChosenRowSelected)
{
    form->SetChoiceIndex(12);
    Mode("sbGuide");
    Child<QCheckBox>(panel, "cbDisplay")->setChecked(true);
    QTableWidget *table = panel->LibraryWindow()->GuideTable();
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->rowCount(), 251);
    EXPECT_EQ(table->currentRow(), 11);
    EXPECT_EQ(table->item(11, 0)->text(), QStringLiteral("11"));
    const RGBQuad c = Entry(12).rgb;
    EXPECT_EQ(table->item(11, 4)->text(),
              QStringLiteral("%1-%2-%3").arg(255 - c.red).arg(255 - c.green).arg(255 - c.blue));
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("CMY"));
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QStringLiteral("HLS"));
    // A colour changed in the palette shows at once.
    form->StoreColor(12, [] {
        TColorData d;
        d.SetNormal(0, 0, 0);
        return d;
    }());
    EXPECT_EQ(table->item(11, 4)->text(), QStringLiteral("255-255-255"));
    // So does a palette read from a file.
    TPalette file;
    file.SetNormal(12, 255, 255, 255);
    form->TakeFileColours(file, false);
    EXPECT_EQ(table->item(11, 4)->text(), QStringLiteral("0-0-0"));
    // The user mode shows its own window instead.
    Mode("sbUser");
    EXPECT_FALSE(panel->LibraryWindow()->isVisible());
    EXPECT_TRUE(panel->UserWindow()->isVisible());
}

TEST_F(PaletteLibrary, FinderShowsTheNearestColourOfEachMode)
{
    Child<QTabWidget>(panel, "pcLibrary")->setCurrentIndex(1);
    form->SetChoiceIndex(30);
    form->StoreColor(30, SearchLibraryCode(LibraryMode::Standard, "0062", context->Colours())->color);
    const struct
    {
        const char *mode;
        QString text;
    } cases[] = {
        {"sbStandard", QStringLiteral("0062")},
        {"sbPrinter",
         FinderText(LibraryMode::Printer,
                    NearestLibraryHit(LibraryMode::Printer, Entry(30).rgb, context->Colours())->color,
                    context->Colours())},
        {"sbGuide", QStringLiteral("None")},
    };
    for (const auto &c : cases) {
        Mode(c.mode);
        EXPECT_EQ(panel->FinderText(), c.text) << c.mode;
    }
    EXPECT_TRUE(cases[1].text.startsWith(QLatin1Char(' ')));

    // The finder follows the choice.
    Mode("sbTextile");
    form->SetChoiceIndex(31);
    form->StoreColor(31, SearchLibraryCode(LibraryMode::Textile, "13-0000", context->Colours())->color);
    form->SetChoiceIndex(30);
    form->SetChoiceIndex(31);
    EXPECT_EQ(panel->FinderText(), QStringLiteral("13-0000"));

    // User colours: the nearest entry of the libraries at the finder's location, with its base.
    Mode("sbUser");
    form->SetChoiceIndex(30);
    EXPECT_TRUE(panel->FinderText().startsWith(QLatin1Char('['))) << panel->FinderText().toStdString();
}

TEST_F(PaletteLibrary, UserAndPantoneSearches)
{
    // A user colour by name in the location, stored with the library path and its name.
    form->SetChoiceIndex(40);
    Mode("sbUser");
    EXPECT_TRUE(Child<QLineEdit>(panel, "edLocation")->isEnabled());
    TypeCode("harbour navy");
    ASSERT_EQ(Found(), QStringLiteral("Palette"));
    Key("edCode", Qt::Key_Return); // Enter stores only in the fixed and PANTONE modes
    EXPECT_FALSE(Entry(40).IsUserColor());
    Click(panel, "btSearchOK");
    EXPECT_TRUE(Entry(40).IsUserColor());
    EXPECT_EQ(Entry(40).userName2, "Harbour Navy");
    EXPECT_TRUE(context->Decode(Entry(40).userName1).endsWith(QStringLiteral("Demo Colors.ucl")));

    // The PANTONE book through the DTP window, made on first use; Page Down and Page Up step through
    // the matches.
    EXPECT_EQ(panel->DtpWindow(false), nullptr);
    Mode("sbPantone");
    TDTPColorLibraryForm *dtp = panel->DtpWindow(false);
    ASSERT_NE(dtp, nullptr);
    ASSERT_GT(dtp->Library().Count(), 2);
    TypeCode("1");
    ASSERT_EQ(Found(), QStringLiteral("Palette"));
    const int first = dtp->CurrentPosition();
    Key("edCode", Qt::Key_PageDown);
    const int next = dtp->CurrentPosition();
    EXPECT_GT(next, first);
    Key("edCode", Qt::Key_PageUp);
    EXPECT_LT(dtp->CurrentPosition(), next);
    Key("edCode", Qt::Key_Return);
    EXPECT_EQ(Entry(40).kind, ColorKind::PantoneNamed);
    EXPECT_FALSE(Entry(40).pantoneCode.empty());
}

TEST_F(PaletteLibrary, SpecialSearchAndItsColourButton)
{
    form->SetChoiceIndex(50);
    Mode("sbSpecialSearch");
    auto *code = Child<QLineEdit>(panel, "edSpecialCode");
    ASSERT_TRUE(code->isVisible());
    const struct
    {
        const char *typed;
        bool found;
        uint16_t kind;
    } cases[]
        = {{"0111", true, ColorKind::Pantone1000}, {"12-0000", true, ColorKind::PantoneTextile}, {"xx", false, 0}};
    for (const auto &c : cases) {
        code->setText(QString::fromLatin1(c.typed));
        ASSERT_EQ(Child<QPushButton>(panel, "btSpecialOK")->isEnabled(), c.found) << c.typed;
        if (!c.found)
            continue;
        Click(panel, "btSpecialOK");
        EXPECT_EQ(Entry(50).kind, c.kind) << c.typed;
    }

    // The colour button asks with the pickers and stores a PANTONE colour without page and number.
    std::optional<RGBQuad> answer = RGBQuad::FromRGB(10, 20, 30);
    panel->SetColourQuestion([&answer](QWidget *, const RGBQuad &) { return answer; });
    Click(panel, "btSpecialColor");
    EXPECT_EQ(Entry(50).kind, ColorKind::PantoneColor);
    EXPECT_EQ(Entry(50).page, 0);
    EXPECT_EQ(Entry(50).number, 0);
    EXPECT_EQ(Entry(50).rgb, RGBQuad::FromRGB(10, 20, 30));
    answer.reset(); // cancelled: nothing changes
    Click(panel, "btSpecialColor");
    EXPECT_EQ(Entry(50).rgb, RGBQuad::FromRGB(10, 20, 30));

    // The chooser itself: a CMY value typed shows in the HLS wheel and the chip.
    TColourChooser chooser(*context, QStringLiteral("PANTONE Color"), RGBQuad::FromRGB(255, 255, 255));
    auto *cyan = chooser.findChild<QLineEdit *>(QStringLiteral("edCyan"));
    ASSERT_NE(cyan, nullptr);
    cyan->setText(QStringLiteral("255"));
    QTest::keyClick(cyan, Qt::Key_Return);
    EXPECT_EQ(chooser.Color(), RGBQuad::FromRGB(0, 255, 255));
    EXPECT_EQ(chooser.findChild<TLmShape *>(QStringLiteral("shColor"))->Brush().color(), QColor(0, 255, 255));
}

TEST_F(PaletteLibrary, PrintsTheChosenPagesOfEachLibrary)
{
    QTemporaryDir dir;
    auto *start = Child<TPickerField>(panel, "edStartPage");
    auto *pages = Child<TPickerField>(panel, "edPages");
    const struct
    {
        const char *mode;
        const char *size;
        int start;
        int pages;
        int printed;
    } cases[] = {
        {"sbPrinter", "rbLarge", 1, 3, 6}, // hue groups take two pages
        {"sbPrinter", "rbLarge", 36, 3, 4}, // the last hue group, the neutrals, a light group
        {"sbPrinter", "rbLarge", 72, 5, 2}, // stops after the last group
        {"sbStandard", "rbLarge", 21, 2, 2},   {"sbStandard", "rbSmall", 21, 99, 5}, // 89 blocks, 20 a page
        {"sbTextile", "rbLarge", 1130, 99, 3}, // from block 129, rounded down to 125: 11 blocks
        {"sbUser", "rbLarge", 1, 9, 1},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " from " << c.start);
        Mode(c.mode);
        Child<QRadioButton>(panel, c.size)->setChecked(true);
        start->SetValue(c.start);
        pages->SetValue(c.pages);
        const QString path = dir.filePath(QStringLiteral("p%1.pdf").arg(n++));
        QPrinter printer(QPrinter::HighResolution);
        PdfPrinter(printer, path);
        ASSERT_TRUE(panel->PrintTo(printer));
        EXPECT_EQ(PdfPages(path), c.printed);
    }
    // The user library printed is the first of the colour folder: the window had read none.
    EXPECT_EQ(panel->UserWindow()->Entries().size(), 17u);
    // A PANTONE book named by the location prints through the DTP window.
    Mode("sbPantone");
    TDTPColorLibraryForm *dtp = panel->DtpWindow(false);
    ASSERT_NE(dtp, nullptr);
    const QString book = QStringLiteral("Warpcraft Demo Book");
    ASSERT_TRUE(dtp->LibraryNames().contains(book));
    Child<QLineEdit>(panel, "edPrintLocation")->setText(book);
    start->SetValue(1);
    pages->SetValue(99);
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, path);
    ASSERT_TRUE(panel->PrintTo(printer));
    EXPECT_EQ(dtp->LibraryName(), book);
    EXPECT_EQ(PdfPages(path),
              DtpLibraryPageCount(dtp->Library().Count(), LibraryPageSize(printer), ChipSize::Large,
                                  int(dtp->ChooserTags().size())));
    EXPECT_GT(PdfPages(path), 1);

    // "Medium" is offered for user colours only.
    Mode("sbUser");
    EXPECT_FALSE(Child<QRadioButton>(panel, "rbMedium")->isHidden());
    Mode("sbStandard");
    EXPECT_TRUE(Child<QRadioButton>(panel, "rbMedium")->isHidden());
    // The colour guide has no printed form.
    Mode("sbGuide");
    EXPECT_FALSE(Child<QPushButton>(panel, "btStart")->isEnabled());
}

TEST_F(PaletteLibrary, PrintFailuresNameWhereTheyWentWrong)
{
    Mode("sbStandard");
    const QString path = QStringLiteral("/nonexistent-folder/x.pdf");
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, path);
    messages->shown.clear();
    EXPECT_FALSE(panel->PrintTo(printer));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.contains(path)) << messages->shown[0].text.toStdString();
    EXPECT_TRUE(messages->shown[0].text.startsWith(QStringLiteral("Palette:")));
}

TEST_F(PaletteLibrary, PrintedGuidePagesPaintTheirChips)
{
    // A letter page at 160 dots per inch: the top left chip is the group's first sub-page and step.
    QImage image(1280, 1680, QImage::Format_RGB32);
    const TPrinterColor &printer = context->Colours().Printer();
    for (int group : {0, 36, 40}) {
        image.fill(Qt::red);
        {
            QPainter painter(&image);
            PaintPrinterGuidePage(painter, image.size(), printer, PrinterGuidePages(group + 1, 1)[0]);
        }
        const RGBQuad c = printer.ColorAt(group, 0, 0);
        EXPECT_EQ(image.pixel(75, 112), qRgb(c.red, c.green, c.blue)) << group;
        EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255)) << group; // white paper
    }
}

} // namespace
} // namespace wc::test
