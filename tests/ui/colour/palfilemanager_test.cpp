/*
 * Exercises the palette file manager window that a palette form owns: saving the working palette
 * under a typed name, reading and merging palette files into it, and renaming and deleting files
 * in the colour folder. Each test builds a fresh palette form on the fixture's context and shows
 * its file manager, whose name questions are answered from the `names` queue while warnings and
 * yes/no questions go through the fixture's message record. Files are written with Write, which
 * refreshes the browser so a file exists in its listing before a test double clicks it. Numbered
 * palettes let a check tell from an entry's red which file entry it came from.
 */
#include "colour/dib256s.h"
#include "colour/libraryfilebrowser.h"
#include "colour/palette_f.h"
#include "colour/palfilemanager_f.h"
#include "ui/colour/colourfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace wc::test {
namespace {

// Entry i gets red i, the given green and blue 7, so red identifies the file entry and green
// identifies which file was read.
TPalette Numbered(int green)
{
    TPalette p;
    for (int i = 0; i < TPalette::kSize; ++i)
        p.SetNormal(i, uint8_t(i), uint8_t(green), 7);
    return p;
}

// Fixture holding the palette form, the file manager window it owns, and the queue of answers for
// name questions.
class PaletteFiles : public ColourWindowTest
{
protected:
    void SetUp() override
    {
        ColourWindowTest::SetUp();
        StartContext();
        palette = std::make_unique<TPaletteForm>(*context);
        files = palette->FileManager();
        // Rename asks for a name through this question; each call takes the next string a test has
        // put in `names`.
        files->SetNameQuestion(Answers(&names));
        files->show();
    }
    void TearDown() override
    {
        // The form was built on the fixture's context, so it is destroyed before the base fixture
        // tears that context down.
        palette.reset();
        ColourWindowTest::TearDown();
    }

    QString Write(const QString &name, const TPalette &p)
    {
        const QString path = ColorFolder() + "/" + name;
        EXPECT_TRUE(p.SaveToFile(path));
        // Without the refresh the browser would not list the file just written.
        files->Browser()->Refresh();
        return path;
    }

    std::unique_ptr<TPaletteForm> palette;
    TPFMForm *files = nullptr;
    std::deque<QString> names;
};

TEST_F(PaletteFiles, SaveAsWritesATypedPlainNameAndRefusesOthers)
{
    palette->WorkingPalette().SetLmStandardColor(40, 42, 1, 1, 2, 3);
    QTest::mouseClick(files->findChild<QPushButton *>("sbSaveAs"), Qt::LeftButton);
    auto *save = files->findChild<QPushButton *>("btSave");
    // Save stays disabled until a name has been typed.
    EXPECT_FALSE(save->isEnabled());
    QLineEdit *field = files->FileNameField();

    // A name reaching above the colour folder is refused with one warning, nothing is written, and
    // the window stays in Save As.
    Enter(field, QStringLiteral("../outside"));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Warning);
    EXPECT_FALSE(QFileInfo::exists(ColorFolder() + "/../outside.fcr"));
    EXPECT_EQ(files->CurrentMode(), TPFMForm::Mode::SaveAs);

    // A plain name gets ".fcr" appended, and a successful save puts the window back in Read mode.
    Enter(field, QStringLiteral("spring"));
    const QString path = ColorFolder() + "/spring.fcr";
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(files->CurrentMode(), TPFMForm::Mode::Read);
    TPalette back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_TRUE(back.GetColorData(40).Compare(palette->WorkingPalette().GetColorData(40)));

    // Writing over a file asks first; No leaves it as it was.
    palette->WorkingPalette().SetNormal(40, 9, 9, 9);
    QTest::mouseClick(files->findChild<QPushButton *>("sbSaveAs"), Qt::LeftButton);
    // No is the answer to the question about writing over the existing file.
    messages->answers = {ButtonNo};
    Enter(field, QStringLiteral("spring.fcr"));
    ASSERT_TRUE(back.LoadFromFile(path));
    // The file still holds entry 40 as the LmStandard colour of the first save, not the Normal 9,
    // 9, 9 set since.
    EXPECT_EQ(back.GetColorData(40).kind, ColorKind::LmStandard);
}

TEST_F(PaletteFiles, ReadAndMergeTakeTheFileColours)
{
    const QString path = Write("numbered.fcr", Numbered(77));
    TPalette &p = palette->WorkingPalette();
    p.useColor = 10;
    // Storing a colour makes undo available, so the check after the merge shows that loading a
    // file clears the undo history.
    palette->StoreColor(5, TColorData());
    ASSERT_TRUE(palette->CanUndo());

    files->SetMode(TPFMForm::Mode::Merge);
    files->FileDoubleClicked(path);
    EXPECT_EQ(files->CurrentMode(), TPFMForm::Mode::Read);
    // With useColor 10 the merge wrote file entry 2 to entry 11 and file entry 241 to entry 250,
    // left entry 10 alone, and moved useColor to 250.
    EXPECT_EQ(p.GetColorData(11).rgb.red, 2);
    EXPECT_EQ(p.GetColorData(250).rgb.red, 241);
    EXPECT_NE(p.GetColorData(10).rgb.green, 77);
    EXPECT_EQ(p.useColor, 250);
    EXPECT_FALSE(palette->CanUndo());

    p.useColor = 30;
    // Read takes each file entry onto the same index (entry 10 gets red 10, green 77) and leaves
    // useColor as it was.
    files->FileDoubleClicked(path); // Read
    EXPECT_EQ(p.GetColorData(10).rgb.green, 77);
    EXPECT_EQ(p.GetColorData(10).rgb.red, 10);
    EXPECT_EQ(p.useColor, 30);
    // The review palette shows what the working palette holds now.
    EXPECT_EQ(files->Review()->Palette()->GetColorData(10).rgb.green, 77);
    // Entry 10 is shown as number 9 and its colour as 255 minus each channel: 255-10, 255-77,
    // 255-7.
    EXPECT_EQ(files->PointText(10), QStringLiteral("9  245 - 178 - 248"));
}

TEST_F(PaletteFiles, FailuresNameTheFileAndChangeNothing)
{
    TPalette &p = palette->WorkingPalette();
    const TColorData before = p.GetColorData(9);
    const QString missing = ColorFolder() + "/gone.fcr";
    // A missing file fails with one message that names the file and is not the generic unknown
    // error.
    EXPECT_FALSE(files->ReadFile(missing));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.contains(QStringLiteral("gone.fcr")))
        << messages->shown[0].text.toStdString();
    EXPECT_FALSE(messages->shown[0].text.contains(QStringLiteral("Unknown")));
    EXPECT_TRUE(p.GetColorData(9).Compare(before));

    const QString empty = ColorFolder() + "/empty.fcr";
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty file is refused as well, adding a second message, and entry 9 keeps its colour
    // through both failures.
    EXPECT_FALSE(files->MergeFile(empty));
    EXPECT_EQ(messages->shown.size(), 2u);
    EXPECT_TRUE(p.GetColorData(9).Compare(before));
}

TEST_F(PaletteFiles, RenameAndDelete)
{
    const QString path = Write("old.fcr", Numbered(1));
    Write("taken.fcr", Numbered(2));
    // "a/b" is not a plain name and is asked again; "taken" already exists and is refused, so the
    // file keeps its name.
    names = {QStringLiteral("a/b"), QStringLiteral("taken")};
    files->SetMode(TPFMForm::Mode::Rename);
    files->FileDoubleClicked(path);
    EXPECT_TRUE(QFileInfo::exists(path)); // "a/b" asked again, "taken" refused
    EXPECT_GE(messages->shown.size(), 2u);

    names = {QStringLiteral("autumn")};
    files->SetMode(TPFMForm::Mode::Rename);
    files->FileDoubleClicked(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    const QString renamed = ColorFolder() + "/autumn.fcr";
    ASSERT_TRUE(QFileInfo::exists(renamed));
    EXPECT_TRUE(files->Browser()->Lists(QStringLiteral("autumn.fcr")));

    // Delete removes the file from the folder and from the browser's listing.
    files->SetMode(TPFMForm::Mode::Delete);
    files->FileDoubleClicked(renamed);
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_FALSE(files->Browser()->Lists(QStringLiteral("autumn.fcr")));
}

} // namespace
} // namespace wc::test
