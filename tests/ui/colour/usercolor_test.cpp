/*
 * Exercises the user colour library window: reading .ucl libraries from the colour folder into a
 * grid, editing entries in its editor form, putting entries on a palette, dragging cells, its file
 * modes, searches by name and nearest colour, the status text and printing. The fixture links the
 * window to a FakePalette, which records each entry stored with its index, and answers name
 * questions from the `names` queue, while warnings and yes/no/cancel answers go through the
 * fixture's message record. Library writes a file and refreshes the browser before a test reads
 * it. The grid has seven columns, so the cell at row r and column c holds entry 7r + c.
 */
#include "colour/dib256s.h"
#include "colour/libraryfilebrowser.h"
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/pickerparts.h"
#include "colour/usercolor_f.h"
#include "colour/usercolordata_f.h"
#include "colour/usercolorgrid.h"
#include "ui/colour/colourfixture.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace wc::test {
namespace {

// Entry i is named "Colour i+1", one-based, with red i*20, green 255 - i*20 and blue 128, so tests
// can check positions by name.
std::vector<TUserColorEntry> Plain(int count)
{
    std::vector<TUserColorEntry> entries;
    for (int i = 0; i < count; ++i) {
        TUserColorEntry e;
        e.name = "Colour " + std::to_string(i + 1);
        e.rgb = RGBQuad::FromRGB(uint8_t(i * 20), uint8_t(255 - i * 20), 128);
        entries.push_back(e);
    }
    return entries;
}

class UserColorWindow : public ColourWindowTest
{
protected:
    void SetUp() override
    {
        ColourWindowTest::SetUp();
        StartContext();
        form = std::make_unique<TUserColorLibForm>(*context);
        // The fake palette records what the window stores and which entry is selected, so no
        // palette form is needed.
        form->SetPaletteLink(&palette);
        // Name questions from New, Make Folder and Rename take the next string a test puts in
        // `names`.
        form->SetNameQuestion(Answers(&names));
    }
    void TearDown() override
    {
        form.reset();
        ColourWindowTest::TearDown();
    }

    // Writes entries as a library in the colour folder and refreshes the browser so the file is
    // listed before it is read or double clicked.
    QString Library(const QString &name, const std::vector<TUserColorEntry> &entries)
    {
        const QString path = ColorFolder() + "/" + name;
        EXPECT_TRUE(SaveUserColorLibrary(path, entries));
        form->Browser()->Refresh();
        return path;
    }

    template<class T>
    T *Child(const char *name)
    {
        // Unlike the other fixtures' lookups this one records no failure when the child is
        // missing; callers get the null pointer.
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    std::unique_ptr<TUserColorLibForm> form;
    FakePalette palette;
    std::deque<QString> names;
};

TEST_F(UserColorWindow, ShowsTheFirstLibraryOfTheColorFolder)
{
    // No library has been read yet, so showing the window loads the first library of the colour
    // folder, which has 17 entries, and shows no message.
    form->ShowWindow();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QFileInfo(form->LibraryPath()).fileName(), "Demo Colors.ucl");
    EXPECT_EQ(form->windowTitle(), QDir::toNativeSeparators(form->LibraryPath()) + "[*]"); // "*" when changed
    EXPECT_EQ(form->Entries().size(), 17u);
    EXPECT_TRUE(messages->shown.empty());
    // Closing hides; showing again brings it back whole.
    form->close();
    EXPECT_FALSE(form->isVisible());
    form->ShowWindow();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Entries().size(), 17u);
}

TEST_F(UserColorWindow, RightClickOpensTheEditorOnAnEntryOrTheCellAfterTheLast)
{
    // Seven entries fill row 0, so row 1 column 0 (entry 7) is the cell just after the last.
    ASSERT_TRUE(form->ReadLibrary(Library("seven.ucl", Plain(7))));
    TUserColorDataForm *editor = form->Editor();
    // Row 1 column 1 is entry 8, two past the last entry 6, so no editor opens.
    form->CellRightClicked(1, 1, QPoint(10, 10));
    EXPECT_FALSE(editor->isVisible()); // two cells after the last entry
    form->CellRightClicked(1, 0, QPoint(10, 10));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->IsNew());
    // A new entry starts with the name "Undefined".
    EXPECT_EQ(editor->findChild<QLineEdit *>("edName")->text(), "Undefined");
    editor->hide();
    form->CellRightClicked(0, 3, QPoint(10, 10));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->IsNew());
    EXPECT_EQ(editor->findChild<QLineEdit *>("edName")->text(), "Colour 4");
}

TEST_F(UserColorWindow, EditorChecksNamesAndAppendsAndDeletes)
{
    ASSERT_TRUE(form->ReadLibrary(Library("lib.ucl", Plain(3))));
    TUserColorDataForm *editor = form->Editor();
    auto *name = editor->findChild<QLineEdit *>("edName");
    // With three entries, row 0 column 3 is the cell after the last, so this opens a new entry.
    form->CellRightClicked(0, 3, QPoint(0, 0));
    // The default name counts as no name, and names are compared with other entries ignoring case;
    // an exact "undefined" in lower case is accepted.
    const struct
    {
        const char *typed;
        const char *refusal; // the warning refusing it, or nullptr
    } cases[] = {
        {"Undefined", "Please enter a name."},
        {"", "Please enter a name."},
        {"colour 2", "This name already exists."}, // another entry's name in other case
        {"undefined", nullptr}, // lower case passes
    };
    for (const auto &c : cases) {
        messages->shown.clear();
        name->setText(QString::fromLatin1(c.typed));
        // Accept returns whether the entry was stored; a refusal shows one warning and clears the
        // name field.
        const bool accepted = editor->Accept();
        EXPECT_EQ(accepted, c.refusal == nullptr) << c.typed;
        if (c.refusal) {
            ASSERT_EQ(messages->shown.size(), 1u) << c.typed;
            EXPECT_EQ(messages->shown[0].text, QString::fromUtf8(c.refusal)) << c.typed;
            EXPECT_EQ(messages->shown[0].kind, MessageKind::Warning) << c.typed;
            EXPECT_TRUE(name->text().isEmpty()) << c.typed; // the refused name is cleared
        }
    }
    // Only the accepted name was appended, as entry 3 with kind 16, and the window is marked
    // modified.
    ASSERT_EQ(form->Entries().size(), 4u);
    EXPECT_EQ(form->Entries()[3].name, "undefined");
    EXPECT_EQ(form->Entries()[3].kind, 16);
    EXPECT_TRUE(form->IsModified());

    // A name longer than 21 bytes is cut to 21.
    form->CellRightClicked(0, 0, QPoint(0, 0));
    name->setText(QStringLiteral("A very long colour name indeed"));
    ASSERT_TRUE(editor->Accept());
    EXPECT_EQ(form->Entries()[0].name, "A very long colour na");

    // Delete asks first.
    form->CellRightClicked(0, 1, QPoint(0, 0));
    messages->answers = {ButtonNo};
    // With No the entry stays; with Yes entry 1 is removed, so the former entry 2, "Colour 3",
    // moves to index 1.
    editor->Delete();
    EXPECT_EQ(form->Entries().size(), 4u);
    form->CellRightClicked(0, 1, QPoint(0, 0));
    messages->answers = {ButtonYes};
    editor->Delete();
    ASSERT_EQ(form->Entries().size(), 3u);
    EXPECT_EQ(form->Entries()[1].name, "Colour 3");
}

// A click on a picker's bar where it stands for `value`.
void ClickBar(TPickerGauge *bar, int value)
{
    // Scans the bar at mid height for the first x whose value is `value` and clicks there, so the
    // test does not depend on the bar's width or scale.
    ASSERT_NE(bar, nullptr);
    for (int x = 0; x < bar->width(); ++x) {
        if (bar->ValueAt(QPoint(x, bar->height() / 2)) == value) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
            return;
        }
    }
    ADD_FAILURE() << "no point of the bar stands for " << value;
}

TEST_F(UserColorWindow, PlainColoursComeFromTheHlsBarsAndTheCmyGauges)
{
    // One entry, so row 0 column 1 is the new cell.
    ASSERT_TRUE(form->ReadLibrary(Library("lib.ucl", Plain(1))));
    TUserColorDataForm *editor = form->Editor();
    form->CellRightClicked(0, 1, QPoint(0, 0)); // a new entry: white
    ASSERT_TRUE(editor->isVisible());
    auto *hls = editor->findChild<TLmHLS *>();
    auto *cmy = editor->findChild<TLmCMY *>();
    ASSERT_TRUE(hls && cmy);
    EXPECT_EQ(hls->GetKind(), TLmHLS::Kind::Bars);
    EXPECT_FALSE(hls->isHidden());
    EXPECT_TRUE(cmy->isHidden());
    // A new entry is white: hue 0, lightness 100, saturation 0, shown on the HLS bars with the CMY
    // gauges hidden.
    EXPECT_EQ(hls->Value(), (HlsValue {0, 100, 0}));

    // Lightness and saturation on their bars, then a hue typed: Enter in an HLS field is OK.
    editor->findChild<QLineEdit *>("edName")->setText("Green");
    // Lightness 50 and saturation 100 with the hue 120 typed next give pure green, 0, 255, 0.
    ClickBar(editor->findChild<TPickerGauge *>("pbLig"), 50);
    ClickBar(editor->findChild<TPickerGauge *>("pbSat"), 100);
    auto *hue = editor->findChild<QLineEdit *>("edHue");
    hue->setText("120");
    // Return in an HLS field accepts the editor, hiding it and appending the entry.
    QTest::keyClick(hue, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(form->Entries().size(), 2u);
    EXPECT_EQ(form->Entries()[1].name, "Green");
    EXPECT_EQ(form->Entries()[1].rgb, RGBQuad::FromRGB(0, 255, 0));
    EXPECT_EQ(form->Entries()[1].kind, 16);

    // The switch shows the CMY gauges with the entry's values; Enter there applies without closing.
    form->CellRightClicked(0, 1, QPoint(0, 0));
    // The switch hides the bars and shows the gauges; green 0, 255, 0 reads as CMY 255, 0, 255.
    editor->findChild<QPushButton *>("btSwitch")->click();
    EXPECT_TRUE(hls->isHidden());
    EXPECT_FALSE(cmy->isHidden());
    EXPECT_EQ(cmy->Value(), (CMY {255, 0, 255}));
    auto *magenta = editor->findChild<QLineEdit *>("edMagenta");
    // Magenta 55 makes green 255 - 55 = 200; Return in a CMY field applies the value but leaves
    // the editor open until OK.
    magenta->setText("55");
    QTest::keyClick(magenta, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->CurrentColor(), RGBQuad::FromRGB(0, 200, 0));
    editor->findChild<QPushButton *>("btOK")->click();
    EXPECT_EQ(form->Entries()[1].rgb, RGBQuad::FromRGB(0, 200, 0));
}

TEST_F(UserColorWindow, EditorTakesColoursFromTheBooks)
{
    // An empty library, so row 0 column 0 is the new cell.
    ASSERT_TRUE(form->ReadLibrary(Library("lib.ucl", {})));
    TUserColorDataForm *editor = form->Editor();
    auto *search = editor->findChild<QLineEdit *>("edSearch");
    form->CellRightClicked(0, 0, QPoint(0, 0));
    editor->findChild<QLineEdit *>("edName")->setText("Printer");
    editor->SetBook(TUserColorDataForm::Printer);
    // The printer code needs two-digit fields, so "38-1:12" finds nothing and Accept is refused
    // with one message.
    search->setText("38-1:12"); // not two-digit fields
    EXPECT_FALSE(editor->Found());
    messages->shown.clear();
    EXPECT_FALSE(editor->Accept()); // the code was not found
    EXPECT_EQ(messages->shown.size(), 1u);
    search->setText("38-01:12");
    ASSERT_TRUE(editor->Found());
    ASSERT_TRUE(editor->Accept());
    const TUserColorEntry printer = form->Entries()[0];
    EXPECT_EQ(printer.kind, 16);
    EXPECT_EQ(printer.page, 548); // group 38 (37 from 0), sub-page 1
    EXPECT_EQ(printer.number, 11);

    // A colour of the demo colour book.
    form->CellRightClicked(0, 1, QPoint(0, 0));
    editor->findChild<QLineEdit *>("edName")->setText("From the book");
    // A book colour is stored as kind 22 with its code and the book's name.
    editor->SetBook(TUserColorDataForm::PantoneBook);
    search->setText("13-0320");
    ASSERT_TRUE(editor->Found());
    ASSERT_TRUE(editor->Accept());
    const TUserColorEntry book = form->Entries()[1];
    EXPECT_EQ(book.kind, 22);
    EXPECT_EQ(book.pantoneCode, "13-0320");
    EXPECT_EQ(book.pantoneName, "Warpcraft Demo Book");

    // Opening the entry again shows its book and code.
    form->CellRightClicked(0, 0, QPoint(0, 0));
    EXPECT_EQ(editor->CurrentBook(), TUserColorDataForm::Printer);
    EXPECT_EQ(search->text(), "38-01:12");
    EXPECT_TRUE(editor->Found());
}

TEST_F(UserColorWindow, PaletteTakesOneOrAllEntries)
{
    const QString path = Library("ten.ucl", Plain(10));
    ASSERT_TRUE(form->ReadLibrary(path));
    // From entry 245, ten entries are stored only up to entry 251, so seven land on the palette,
    // with one snapshot recorded per store.
    palette.selected = 245;
    form->LoadAllOnPalette();
    ASSERT_EQ(palette.stored.size(), 7u); // 245 .. 251
    EXPECT_EQ(palette.stored.begin()->first, 245);
    EXPECT_EQ(palette.stored.rbegin()->first, 251);
    EXPECT_EQ(palette.snapshots.size(), 7u);

    palette.stored.clear();
    palette.selected = 9;
    // Entry 2, "Colour 3", goes to the selected palette entry 9 as kind 16, with the library path
    // and its name as the two user names.
    form->PutOnPalette(2);
    ASSERT_EQ(palette.stored.count(9), 1u);
    const TColorData &c = palette.stored[9];
    EXPECT_EQ(c.kind, 16);
    EXPECT_EQ(c.userName1, path.toStdString());
    EXPECT_EQ(c.userName2, "Colour 3");
}

TEST_F(UserColorWindow, TwoOrMoreSelectedCellsAreDraggedOntoThePaletteControl)
{
    const QString path = Library("lib.ucl", Plain(14));
    ASSERT_TRUE(form->ReadLibrary(path));
    form->ShowWindow();
    TUserColorGrid *grid = form->Grid();
    // One cell is chosen, not dragged.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellCentre(0, 5));
    EXPECT_EQ(grid->DragData(), nullptr);
    // A rectangle of cells rows 0-1, columns 5-6: entries 5, 6, 12 and 13, row by row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, grid->CellCentre(1, 6));
    ASSERT_EQ(grid->SelectedEntries(), (std::vector<int> {5, 6, 12, 13}));
    // The unique_ptr takes ownership of the drag data returned.
    std::unique_ptr<QMimeData> data(grid->DragData());
    ASSERT_NE(data, nullptr);
    std::string library;
    std::vector<TUserColorEntry> dragged;
    ASSERT_TRUE(ReadUserColorDrag(data.get(), &library, &dragged));
    EXPECT_EQ(QString::fromStdString(library), path);
    ASSERT_EQ(dragged.size(), 4u);
    // Entry 5 is named "Colour 6" because names are one-based; entry 13 is "Colour 14".
    EXPECT_EQ(dragged[0].name, "Colour 6");
    EXPECT_EQ(dragged[3].name, "Colour 14");

    // Dropped on the palette control, the drag names the entry under the drop point.
    TPalette shown;
    // A palette control seven squares wide and four high, each square 24 pixels, with 16 extra
    // pixels of width.
    TDIB256Palette control;
    control.resize(16 + 7 * 24, 4 * 24);
    control.SetXSquares(7);
    control.SetYSquares(4);
    control.SetPalette(&shown);
    int droppedOn = -1;
    std::vector<TUserColorEntry> received;
    // Records the entry the drop reports and decodes the entries it carries.
    QObject::connect(&control, &TDIB256Palette::OnDropColors, [&](int entry, const QMimeData *carried) {
        droppedOn = entry;
        std::string ignored;
        ReadUserColorDrag(carried, &ignored, &received);
    });
    const QPoint square = control.Grid().Square(10).center(); // entry 12: third square of the second row
    QDragEnterEvent enter(square, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &enter);
    // The control accepts drag data made by the grid when the drag enters.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(square), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &drop);
    EXPECT_EQ(droppedOn, 12);
    EXPECT_EQ(received, dragged);
}

TEST_F(UserColorWindow, DraggedCellsCarryTheirEntries)
{
    const std::vector<TUserColorEntry> entries = Plain(3);
    // Round trip through the drag format: the library path and the entries come back equal.
    std::unique_ptr<QMimeData> data(MakeUserColorDrag("/lib.ucl", entries));
    std::string path;
    std::vector<TUserColorEntry> back;
    ASSERT_TRUE(ReadUserColorDrag(data.get(), &path, &back));
    EXPECT_EQ(path, "/lib.ucl");
    EXPECT_EQ(back, entries);
    QMimeData other;
    other.setText("x");
    // Mime data with plain text only is not a user colour drag.
    EXPECT_FALSE(ReadUserColorDrag(&other, &path, &back));
}

TEST_F(UserColorWindow, FailedReadsNameTheFileAndKeepTheList)
{
    ASSERT_TRUE(form->ReadLibrary(Library("good.ucl", Plain(2))));
    // A DTP library is refused by the user library reader like a missing file.
    const QString dtp = ColorFolder() + "/Pantone/Demo DTP Colors.ucl";
    const QString missing = ColorFolder() + "/missing.ucl";
    // Each failed read shows one message naming the native path and keeps the two entries read
    // before.
    for (const QString &path : {dtp, missing}) {
        messages->shown.clear();
        EXPECT_FALSE(form->ReadLibrary(path));
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_TRUE(messages->shown[0].text.startsWith("Unknown Error in UserColorLibForm"));
        EXPECT_TRUE(messages->shown[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(form->Entries().size(), 2u);
    }
    // The message left from the missing file includes text 25 of the context's message table.
    EXPECT_TRUE(messages->shown[0].text.contains(context->MessageTexts().Get(25)));
}

TEST_F(UserColorWindow, UnsavedChangesAreNotLostByAnotherRead)
{
    ASSERT_TRUE(form->ReadLibrary(Library("a.ucl", Plain(2))));
    const QString other = Library("b.ucl", Plain(5));
    // Row 0 column 2 is the cell after the two entries; accepting it leaves an unsaved third
    // entry.
    form->CellRightClicked(0, 2, QPoint(0, 0));
    form->Editor()->findChild<QLineEdit *>("edName")->setText("New");
    ASSERT_TRUE(form->Editor()->Accept());
    // Cancel at the unsaved-changes question refuses the read and keeps the three entries.
    messages->answers = {ButtonCancel};
    EXPECT_FALSE(form->ReadLibrary(other));
    EXPECT_EQ(form->Entries().size(), 3u);
    // Yes writes a.ucl before reading b.ucl, so the saved file has three entries.
    messages->answers = {ButtonYes}; // save first
    EXPECT_TRUE(form->ReadLibrary(other));
    std::vector<TUserColorEntry> saved;
    ASSERT_EQ(LoadUserColorLibrary(ColorFolder() + "/a.ucl", &saved), LibraryReadStatus::Ok);
    EXPECT_EQ(saved.size(), 3u);
}

TEST_F(UserColorWindow, FileModes)
{
    const QString path = Library("lib.ucl", Plain(2));
    ASSERT_TRUE(form->ReadLibrary(path));
    // Save As: names typed are one plain name.
    form->SetMode(TUserColorLibForm::Mode::SaveAs);
    auto *field = Child<QLineEdit>("edFileName");
    EXPECT_TRUE(field->text().isEmpty());
    // An empty name, a parent path, a backslash and ".." are each refused with one message.
    for (const char *bad : {"", "../escape", "a\\b", ".."}) {
        messages->shown.clear();
        field->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(form->FileSave()) << bad;
        EXPECT_EQ(messages->shown.size(), 1u) << bad;
    }
    // A refused name writes nothing outside the colour folder.
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "/escape.ucl"));
    // A plain name gets ".ucl" appended, and saving returns the window to Read mode.
    field->setText("copy");
    ASSERT_TRUE(form->FileSave());
    EXPECT_TRUE(QFileInfo::exists(ColorFolder() + "/copy.ucl"));
    EXPECT_EQ(form->CurrentMode(), TUserColorLibForm::Mode::Read);

    // Save over an existing file asks first; Cancel writes nothing.
    form->SetMode(TUserColorLibForm::Mode::Save);
    const QString other = Library("other.ucl", Plain(5));
    // Cancel at the overwrite question leaves the file's five entries and still returns to Read
    // mode.
    messages->answers = {ButtonCancel};
    form->FileDoubleClicked(other);
    std::vector<TUserColorEntry> read;
    ASSERT_EQ(LoadUserColorLibrary(other, &read), LibraryReadStatus::Ok);
    EXPECT_EQ(read.size(), 5u);
    EXPECT_EQ(form->CurrentMode(), TUserColorLibForm::Mode::Read);

    // Rename: a name that is not plain is asked again; ".ucl" is appended; an existing name is refused.
    form->SetMode(TUserColorLibForm::Mode::Rename);
    // "../up" is refused with one message and asked again, then "renamed" is taken with ".ucl"
    // appended.
    names = {"../up", "renamed"};
    messages->shown.clear();
    form->FileDoubleClicked(other);
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(ColorFolder() + "/renamed.ucl"));
    EXPECT_FALSE(QFileInfo::exists(other));
    form->SetMode(TUserColorLibForm::Mode::Rename);
    // Renaming onto an existing file fails with the generic error and leaves the file where it
    // was.
    names = {"copy.ucl"};
    messages->shown.clear();
    form->FileDoubleClicked(ColorFolder() + "/renamed.ucl");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.startsWith("Unknown Error in UserColorLibForm"));
    EXPECT_TRUE(QFileInfo::exists(ColorFolder() + "/renamed.ucl"));

    // New makes an empty library; Make Folder a folder; Delete moves to the trash.
    names = {"fresh"};
    form->NewLibrary();
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(ColorFolder() + "/fresh.ucl", &bytes));
    // A new empty library is exactly four zero bytes.
    EXPECT_EQ(bytes, QByteArray(4, '\0'));
    names = {"mine"};
    form->MakeFolder();
    EXPECT_TRUE(QFileInfo(ColorFolder() + "/mine").isDir());
    form->SetMode(TUserColorLibForm::Mode::Delete);
    // The deleted file leaves the folder and the browser's listing.
    form->FileDoubleClicked(ColorFolder() + "/fresh.ucl");
    EXPECT_FALSE(QFileInfo::exists(ColorFolder() + "/fresh.ucl"));
    EXPECT_FALSE(form->Browser()->FileNames().contains("fresh.ucl"));
}

TEST_F(UserColorWindow, FindByNameAndNearestShowTheFile)
{
    ASSERT_TRUE(QDir().mkpath(ColorFolder() + "/sub"));
    std::vector<TUserColorEntry> entries = Plain(4);
    entries[3].name = "Deep Sea";
    entries[3].rgb = RGBQuad::FromRGB(0, 30, 80);
    const QString path = ColorFolder() + "/sub/sea.ucl";
    ASSERT_TRUE(SaveUserColorLibrary(path, entries));
    // The library lies in a sub folder: with false the search fails, and with true it finds the
    // name, ignoring case.
    EXPECT_FALSE(form->FindByName("deep sea", ColorFolder(), false));
    ASSERT_TRUE(form->FindByName("deep sea", ColorFolder(), true));
    // The find opens that library, selects entry 3 and passes the library path to the palette
    // link.
    EXPECT_EQ(QFileInfo(form->LibraryPath()), QFileInfo(path));
    EXPECT_EQ(form->Grid()->SelectedEntries(), std::vector<int>({3}));
    EXPECT_EQ(QFileInfo(palette.libraryPath), QFileInfo(path));

    TUserColorEntry nearest;
    // 2, 28, 84 is nearest to the 0, 30, 80 of "Deep Sea" among the entries searched.
    ASSERT_TRUE(form->FindNearest(RGBQuad::FromRGB(2, 28, 84), ColorFolder(), true, &nearest));
    EXPECT_EQ(nearest.name, "Deep Sea");
}

TEST_F(UserColorWindow, StatusBarNamesKindAndCode)
{
    form->ShowWindow();
    const auto &entries = form->Entries();
    ASSERT_EQ(entries[0].name, "Harbour Navy");
    // Entries are numbered from 1 in the status text, so entry 0 shows "1"; a printer colour shows
    // its code instead of three numbers.
    EXPECT_EQ(form->PointText(0), QStringLiteral("1   Harbour Navy   Normal Color  231 - 215 - 163"));
    EXPECT_EQ(form->PointText(3), QStringLiteral("4   Printer Sun   Printer Color 6-4:21"));
    EXPECT_TRUE(form->PointText(8).startsWith("9   Book Madder    ")); // a book colour: no kind, no code
}

TEST_F(UserColorWindow, PrintsPagesOfEachChipSize)
{
    ASSERT_TRUE(form->ReadLibrary(Library("hundred.ucl", [] {
        std::vector<TUserColorEntry> entries = Plain(1);
        // A hundred copies of one entry, renamed C0 to C99 so each name differs.
        entries.resize(100, entries[0]);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].name = "C" + std::to_string(i);
        return entries;
    }())));
    const struct
    {
        ChipSize size;
        int pages;
    } cases[] = {{ChipSize::Small, 1}, {ChipSize::Medium, 1}, {ChipSize::Large, 3}};
    QTemporaryDir out;
    for (const auto &c : cases) {
        const QString pdf = out.filePath(QStringLiteral("lib%1.pdf").arg(int(c.size)));
        QPrinter printer(QPrinter::HighResolution);
        PdfPrinter(printer, pdf);
        ASSERT_TRUE(form->PrintLibraryTo(printer, c.size));
        EXPECT_EQ(PdfPages(pdf), c.pages) << int(c.size);
    }
    // A range of pages.
    const QString pdf = out.filePath("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, pdf);
    // The page range 1 to 1 prints a single page of the three.
    ASSERT_TRUE(form->PrintLibraryTo(printer, ChipSize::Large, 1, 1));
    EXPECT_EQ(PdfPages(pdf), 1);
}

} // namespace
} // namespace wc::test
