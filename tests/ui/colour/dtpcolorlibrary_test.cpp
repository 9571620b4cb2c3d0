/*
 * Tests the DTP colour library window in its two modes. In book mode it shows the shipped demo
 * book through a working copy in the Backup folder. In user DTP mode it loads, edits, saves,
 * renames and deletes .ucl libraries. Each test builds its window with DtpWindow::Open, which
 * wires a FakePalette and two queue-driven answerers, so the `names` and `paths` queues must be
 * filled before the step that asks. Settings and working copies are checked across window
 * lifetimes by resetting `form`, and the recorded messages are cleared before each step whose
 * messages are counted.
 */
#include "colour/colorinfoview_f.h"
#include "colour/dtpcolorlibrary_f.h"
#include "colour/libraryfilebrowser.h"
#include "colour/usercolordata_f.h"
#include "imaging/lmshape.h"
#include "shell/inifile.h"
#include "ui/colour/colourfixture.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace wc::test {
namespace {

// Writes the old library layout: a 32-bit count followed by each colour's own SaveToFile record,
// with no further header. Colour i carries the user name "Old i", which the swatch labels then
// show; its fourth value is i cast to uint8_t, so it wraps past 255.
QByteArray OldFormLibrary(int count)
{
    BinaryWriter w;
    w.I32(count);
    for (int i = 0; i < count; ++i) {
        TColorData c;
        c.SetUserColor(0, 0, 0, uint8_t(i), 100, 200, "old", "Old " + std::to_string(i));
        c.SaveToFile(w);
    }
    return w.Buffer();
}

// Holds one library window at a time, plus the fake palette and answer queues it is wired to.
class DtpWindow : public ColourWindowTest
{
protected:
    void SetUp() override
    {
        ColourWindowTest::SetUp();
        // The context must exist before Open, because the window is built on `*context`.
        StartContext();
    }
    void TearDown() override
    {
        // Destroys the window while the context and data folder still exist. Destruction writes
        // ColorLibrary.ini, as the settings test shows.
        form.reset();
        ColourWindowTest::TearDown();
    }

    void Open(DtpMode mode)
    {
        // The new window is built before the assignment destroys any earlier one, so a second Open
        // in a test replaces the first window.
        form = std::make_unique<TDTPColorLibraryForm>(*context, mode);
        form->SetPaletteLink(&palette);
        form->SetNameQuestion(Answers(&names));
        // Works like Answers from the fixture, with an extra bool argument. An empty queue answers
        // cancel.
        form->SetPathQuestion(
            [this](QWidget *, const QString &, const QString &, const QString &, bool) -> std::optional<QString> {
                if (paths.empty())
                    return std::nullopt;
                QString p = paths.front();
                paths.pop_front();
                return p;
            });
    }

    // The folder that the book-mode and DTP libraries of these tests are read from and written to.
    QString BookFolder() const { return ColorFolder() + "/Pantone"; }

    std::unique_ptr<TDTPColorLibraryForm> form;
    FakePalette palette;
    std::deque<QString> names;
    std::deque<QString> paths;
};

TEST_F(DtpWindow, PantoneModeShowsTheDemoBookThroughItsWorkingCopy)
{
    Open(DtpMode::Pantone);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(form->LibraryNames(), QStringList({"Warpcraft Demo Book"}));
    // The demo book holds 98 colours, which is 98 / 7 = 14 strips of seven. With 5 strips shown,
    // the last scroll position is 14 − 5 = 9.
    EXPECT_EQ(form->Library().Count(), 98);
    // Opening copies the book into its working copy under Backup, which is what the window shows.
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "/Backup/pantonecolorlib.bak"));
    EXPECT_EQ(form->findChild<QLabel *>("lbBookName")->text(), "Warpcraft Demo Book");
    // The chooser offers book order, code and colour name, and chooses its second entry.
    auto *tags = form->findChild<QComboBox *>("cbTag");
    ASSERT_EQ(tags->count(), 3);
    EXPECT_EQ(tags->currentIndex(), 1);
    EXPECT_EQ(tags->itemText(1), QString::fromUtf8("PANTONE® Color"));
    EXPECT_EQ(form->SwatchLabel(0, 2)->text(), "13-0120");
    EXPECT_EQ(form->StripLabel(0)->text(), "< 1 >");
    EXPECT_EQ(form->findChild<QScrollBar *>("sbPage")->maximum(), 9); // 14 strips, 5 shown
    // Save, Save As, Rename and Delete are for DTP mode only.
    EXPECT_FALSE(form->findChild<QPushButton *>("sbSave")->isVisibleTo(form.get()));
    EXPECT_TRUE(form->findChild<QPushButton *>("sbRead")->isVisibleTo(form.get()));

    // Choosing the colour name exchanges it with the first entry.
    form->ChooseTag(2);
    EXPECT_EQ(tags->itemText(0), "PANTONE Color Name");
    EXPECT_EQ(tags->currentIndex(), 0);
    EXPECT_EQ(form->SwatchLabel(0, 2)->text(), "Rich Madder");
}

TEST_F(DtpWindow, PagesScrollSearchAndNearest)
{
    Open(DtpMode::Pantone);
    // End scrolls to the last position, 9, where strip 14 is the fifth shown. Next cannot go past
    // it.
    form->findChild<QPushButton *>("btEndPage")->click();
    EXPECT_EQ(form->Position(), 9);
    EXPECT_EQ(form->StripLabel(4)->text(), "< 14 >");
    form->findChild<QPushButton *>("btNextPage")->click();
    EXPECT_EQ(form->Position(), 9);
    form->findChild<QPushButton *>("btCenterPage")->click();
    EXPECT_EQ(form->Position(), 4);
    auto *page = form->findChild<QLineEdit *>("edPage");
    // Typed page numbers count from 1 and positions from 0, so page 3 is position 2.
    page->setText("3");
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(form->Position(), 2);

    // Find by code and colour name; find next goes on from the selected colour.
    TColorData found;
    // The third argument searches backwards and the fourth goes on from the selected colour.
    // Colour 35 lies in strip 35 / 7 = 5 counting from 0, which is the sixth strip. Position 2
    // shows strips 3 to 7, so that strip is already in view and no scrolling happens.
    ASSERT_TRUE(form->SearchByText("fern", &found, false, false));
    EXPECT_EQ(form->CurrentPosition(), 35); // "Deep Fern": hue 5, step 0
    EXPECT_EQ(found.kind, ColorKind::PantoneNamed);
    EXPECT_EQ(found.pantoneName, "Warpcraft Demo Book");
    EXPECT_EQ(form->Position(), 2); // its strip, 6, is in view
    ASSERT_TRUE(form->SearchByText("fern", &found, false, true));
    EXPECT_EQ(form->CurrentPosition(), 36);
    ASSERT_TRUE(form->SearchByText("fern", &found, true, true)); // find previous
    EXPECT_EQ(form->CurrentPosition(), 35);
    EXPECT_FALSE(form->SearchByText("violet", &found, false, false));

    TColor screen = 0;
    QString label;
    const RGBQuad target = form->Library().colors[60].color.rgb;
    // The exact RGB of colour 60 is given, so the nearest colour is colour 60 itself; the label
    // and screen colour come from that entry.
    ASSERT_TRUE(form->NearestColor(target, &screen, &label));
    EXPECT_EQ(form->CurrentPosition(), 60);
    EXPECT_EQ(label, form->LabelOf(60));
    EXPECT_EQ(screen, form->Library().colors[60].color.GetColor());

    // Double-click and All to Palette hand named colours to the palette, up to entry 250.
    palette.selected = 247;
    // Double-clicking swatch (0, 0) stores the first colour of the top strip shown, index Position
    // × 7, into the palette's selected entry.
    form->SwatchDoubleClicked(0, 0);
    EXPECT_EQ(palette.stored[247].kind, ColorKind::PantoneNamed);
    EXPECT_EQ(palette.stored[247].pantoneCode,
              form->Library().colors[size_t(form->Position() * 7)].color.pantoneCode);
    palette.stored.clear();
    // Starts from the selected colour, 60, and stores into entries 247, 248, 249 and 250 only.
    // That makes four colours, ending at 250.
    form->AllToPalette();
    EXPECT_EQ(palette.stored.size(), 4u); // 247 .. 250 from the selected colour
    EXPECT_EQ(palette.stored[247].pantoneCode, form->Library().colors[60].color.pantoneCode);
}

TEST_F(DtpWindow, OldFormAndShortLibraries)
{
    Open(DtpMode::UserDtp);
    const QString old = BookFolder() + "/old.ucl";
    ASSERT_TRUE(WriteFileAtomically(old, OldFormLibrary(120)));
    ASSERT_TRUE(form->LoadLibraryFile(old));
    EXPECT_EQ(form->Library().Count(), 120);
    auto *tags = form->findChild<QComboBox *>("cbTag");
    // An old-form file has no tag names, so the chooser offers a single default entry.
    ASSERT_EQ(tags->count(), 1);
    EXPECT_EQ(tags->itemText(0), "Default Name");
    EXPECT_EQ(form->SwatchLabel(0, 5)->text(), "Old 5");

    const QString small = BookFolder() + "/small.ucl";
    ASSERT_TRUE(WriteFileAtomically(small, OldFormLibrary(36)));
    ASSERT_TRUE(form->LoadLibraryFile(small));
    // 36 colours make 6 strips, five full and the last holding only colour 35, so the last
    // position is 6 − 5 = 1.
    EXPECT_EQ(form->findChild<QScrollBar *>("sbPage")->maximum(), 1);
    form->SetPosition(1);
    // At position 1, row 4 is strip 5 counting from 0, which holds colours 35 to 41. Only colour
    // 35 exists, so the swatch for colour 36 is hidden.
    EXPECT_TRUE(form->Swatch(4, 0)->isVisibleTo(form.get())); // colour 35
    EXPECT_FALSE(form->Swatch(4, 1)->isVisibleTo(form.get()));

    // A user colour library is no DTP library: a message names the file and the working copy stays.
    messages->shown.clear();
    // A user colour library fails to load. The single message names the file and carries message
    // text 26, and the 36-colour working copy stays.
    EXPECT_FALSE(form->LoadLibraryFile(ColorFolder() + "/Demo Colors.ucl"));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.contains("Demo Colors.ucl"));
    EXPECT_TRUE(messages->shown[0].text.contains(context->MessageTexts().Get(26)));
    EXPECT_EQ(form->Library().Count(), 36);
}

TEST_F(DtpWindow, EditingRewritesTheWholeWorkingCopy)
{
    Open(DtpMode::UserDtp);
    ASSERT_TRUE(form->LoadLibraryFile(BookFolder() + "/Demo DTP Colors.ucl"));
    ASSERT_EQ(form->Library().Count(), 9);
    // The demo DTP colours may be edited: the right button opens the editor.
    form->SwatchMouseDown(0, 1, Qt::RightButton, QPoint(5, 5));
    TUserColorDataForm *editor = form->Editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->findChild<QLineEdit *>("edName")->text(), "Shop Blue");
    editor->findChild<QLineEdit *>("edName")->setText("B");
    // Accepting writes the edited name into userName2 and rewrites the working copy.
    ASSERT_TRUE(editor->Accept());
    EXPECT_EQ(form->Library().colors[1].color.userName2, "B");
    // Written whole: the file is exactly the library, the shorter name leaving no stale bytes.
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(DataFolder() + "/Backup/userdtpcolorlib.bak", &bytes));
    // The working copy equals the serialised library byte for byte. After the shorter name, no
    // longer earlier content survives in the file.
    EXPECT_EQ(bytes, WriteDtpColorLibrary(form->Library()));

    // Book colours may not be edited: the right button shows their information.
    Open(DtpMode::Pantone);
    form->SwatchMouseDown(0, 0, Qt::RightButton, QPoint(5, 5));
    EXPECT_FALSE(form->Editor()->isVisible());
    TColorInfoViewForm *info = form->InfoView();
    ASSERT_TRUE(info->isVisible());
    ASSERT_EQ(info->LineCount(), 3);
    EXPECT_EQ(info->LineName(2), "PANTONE Color Name");
    EXPECT_EQ(info->LineValue(2), "Deep Madder");
    const RGBQuad rgb = form->Library().colors[0].color.rgb;
    // The information view shows the C value as 255 minus the red component.
    EXPECT_EQ(info->findChild<QLineEdit *>("edC")->text(), QString::number(255 - rgb.red));
}

TEST_F(DtpWindow, SaveRenameDeleteInDtpMode)
{
    Open(DtpMode::UserDtp);
    ASSERT_TRUE(form->LoadLibraryFile(BookFolder() + "/Demo DTP Colors.ucl"));
    form->SetFileMode(TDTPColorLibraryForm::FileMode::SaveAs);
    auto *field = form->findChild<QLineEdit *>("edFileName");
    // Save stays disabled while the file name field is empty.
    EXPECT_FALSE(form->findChild<QPushButton *>("btSave")->isEnabled());
    field->setText("../out");
    // A name with a parent-folder part is refused and nothing is saved.
    EXPECT_FALSE(form->SaveToTypedName());
    field->setText("mine");
    EXPECT_TRUE(form->findChild<QPushButton *>("btSave")->isEnabled());
    // The plain name "mine" is saved as mine.ucl in the book folder, with the same bytes as the
    // working copy. The window then returns to Read mode.
    ASSERT_TRUE(form->SaveToTypedName());
    QByteArray saved;
    QByteArray working;
    ASSERT_TRUE(ReadWholeFile(BookFolder() + "/mine.ucl", &saved));
    ASSERT_TRUE(ReadWholeFile(DataFolder() + "/Backup/userdtpcolorlib.bak", &working));
    EXPECT_EQ(saved, working);
    EXPECT_EQ(form->CurrentFileMode(), TDTPColorLibraryForm::FileMode::Read);

    // Saving over a listed file asks with the status message; Cancel keeps the file.
    form->SetFileMode(TDTPColorLibraryForm::FileMode::SaveAs);
    // "MINE.ucl" counts as a listed file. The question offers OK and Cancel, and the queued Cancel
    // answer leaves no MINE.ucl written.
    field->setText("MINE.ucl");
    messages->shown.clear();
    messages->answers = {ButtonCancel};
    EXPECT_FALSE(form->SaveToTypedName());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].buttons, ButtonOk | ButtonCancel);
    EXPECT_FALSE(QFileInfo::exists(BookFolder() + "/MINE.ucl"));

    form->SetFileMode(TDTPColorLibraryForm::FileMode::Rename);
    // The new name comes from the `names` queue. A name that does not end in .ucl gets .ucl
    // appended, giving theirs.pcl.ucl.
    names = {"theirs.pcl"}; // not ".ucl": the extension is added
    form->FileDoubleClicked(BookFolder() + "/mine.ucl");
    EXPECT_TRUE(QFileInfo::exists(BookFolder() + "/theirs.pcl.ucl"));
    form->SetFileMode(TDTPColorLibraryForm::FileMode::Delete);
    // In Delete mode, double-clicking a file removes it.
    form->FileDoubleClicked(BookFolder() + "/theirs.pcl.ucl");
    EXPECT_FALSE(QFileInfo::exists(BookFolder() + "/theirs.pcl.ucl"));
}

TEST_F(DtpWindow, SettingsAndWorkingCopiesLastBetweenRuns)
{
    Open(DtpMode::UserDtp);
    ASSERT_TRUE(form->LoadLibraryFile(BookFolder() + "/Demo DTP Colors.ucl"));
    // Destroying the window writes the DTP file and folder names to ColorLibrary.ini. The
    // book-mode section holds the book's file name even though no book-mode window was opened in
    // this test.
    form.reset();
    const IniFile ini(DataFolder() + "/ColorLibrary.ini");
    EXPECT_EQ(ini.ReadString("UserDTPColor", "FileName"), "Demo DTP Colors.ucl");
    EXPECT_EQ(QDir(ini.ReadString("UserDTPColor", "DirectoryName")), QDir(BookFolder()));
    EXPECT_EQ(ini.ReadString("PantoneColor", "FileName"), "PANTONE f + h paper.pcl");

    // The working copy is shown again at the next run, even when the library file is gone.
    ASSERT_TRUE(QFile::remove(BookFolder() + "/Demo DTP Colors.ucl"));
    Open(DtpMode::UserDtp);
    EXPECT_EQ(form->Library().Count(), 9);
    EXPECT_EQ(form->LibraryName(), "Demo DTP Colors");

    // A working copy that cannot be read says so.
    form.reset();
    // A folder with the working copy's name cannot be read as a file, so opening shows one message
    // naming it and leaves the library empty.
    QFile::remove(DataFolder() + "/Backup/userdtpcolorlib.bak");
    ASSERT_TRUE(QDir().mkpath(DataFolder() + "/Backup/userdtpcolorlib.bak"));
    messages->shown.clear();
    Open(DtpMode::UserDtp);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.contains("userdtpcolorlib.bak"));
    EXPECT_EQ(form->Library().Count(), 0);
}

TEST_F(DtpWindow, WithoutABackupFolderNoSettingIsRead)
{
    // Backup is made a plain file, so the folder cannot be created. The window warns with that
    // text, and the stored setting is neither used nor overwritten.
    ASSERT_TRUE(QDir(DataFolder() + "/Backup").removeRecursively());
    ASSERT_TRUE(WriteFileAtomically(DataFolder() + "/Backup", "in the way"));
    ASSERT_TRUE(WriteFileAtomically(DataFolder() + "/ColorLibrary.ini", "[PantoneColor]\nFileName=x.pcl\n"));
    Open(DtpMode::Pantone);
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_EQ(messages->shown[0].text, "The Directory can not be created.");
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Warning);
    form.reset();
    const IniFile ini(DataFolder() + "/ColorLibrary.ini");
    EXPECT_EQ(ini.ReadString("PantoneColor", "FileName"), "x.pcl"); // nothing written either
}

TEST_F(DtpWindow, BookMakerTurnsATextIntoABook)
{
    Open(DtpMode::Pantone);
    // Each text line holds 21 tab-separated fields; field 4 is the code and field 5 the colour
    // name. Two identical lines make a two-colour book.
    QStringList fields(21, QStringLiteral("0"));
    fields[4] = QStringLiteral("99-0001");
    fields[5] = QStringLiteral("Test Colour");
    fields[18] = QStringLiteral("10");
    const QString text = DataFolder() + "/book.txt";
    ASSERT_TRUE(WriteFileAtomically(text, fields.join('\t').toUtf8() + "\n" + fields.join('\t').toUtf8()));
    // The first path answer is the text to read and the second is the book to write. The book is
    // then listed under "Made Book".
    paths = {text, BookFolder() + "/Made Book"};
    messages->shown.clear();
    ASSERT_TRUE(form->MakeBook());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.contains("holds 2 colours"));
    EXPECT_TRUE(form->LibraryNames().contains("Made Book"));
    ASSERT_TRUE(form->ChooseLibrary("Made Book"));
    EXPECT_EQ(form->Library().Count(), 2);
    EXPECT_EQ(form->findChild<QLabel *>("lbBookName")->text(), "Made Book");

    // A wrong line is named and nothing is written.
    ASSERT_TRUE(WriteFileAtomically(text, fields.join('\t').toUtf8() + "\n1\t2"));
    paths = {text, BookFolder() + "/Wrong.pcl"};
    messages->shown.clear();
    EXPECT_FALSE(form->MakeBook());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.contains("Line 2 "));
    EXPECT_FALSE(QFileInfo::exists(BookFolder() + "/Wrong.pcl"));
}

TEST_F(DtpWindow, PrintsAndSavesPictures)
{
    Open(DtpMode::Pantone);
    QTemporaryDir out;
    const QString pdf = out.filePath("book.pdf");
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, pdf);
    // The same page-count helper computes the expected pages from 98 colours, the printer's page
    // size, large chips and 3. PdfPages counts the page objects in the written file.
    ASSERT_TRUE(form->PrintLibraryTo(printer, ChipSize::Large));
    const int pages = DtpLibraryPageCount(98, LibraryPageSize(printer), ChipSize::Large, 3);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(PdfPages(pdf), pages);

    // The offered formats include bmp, jpg and png but none of the four listed older ones.
    const QStringList formats = TDTPColorLibraryForm::ImageFormats();
    for (const char *f : {"bmp", "jpg", "png"})
        EXPECT_TRUE(formats.contains(QString::fromLatin1(f))) << f;
    for (const char *f : {"pct", "pcx", "psd", "ras"})
        EXPECT_FALSE(formats.contains(QString::fromLatin1(f))) << f;
    const QString png = out.filePath("book.png");
    ASSERT_TRUE(form->SaveLibraryImage(png, ChipSize::Small));
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    // With small chips, the saved picture of the book is taller than it is wide.
    EXPECT_GT(picture.height(), picture.width());
    messages->shown.clear();
    // A pcx name is refused with one message.
    EXPECT_FALSE(form->SaveLibraryImage(out.filePath("book.pcx"), ChipSize::Small));
    EXPECT_EQ(messages->shown.size(), 1u);
}

} // namespace
} // namespace wc::test
