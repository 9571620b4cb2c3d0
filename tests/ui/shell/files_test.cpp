#include "core/design/legacyfixture.h"
#include "design/designfile.h"
#include "shell/filemanager_f.h"
#include "shell/settings.h"
#include "shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include <QToolButton>

#include <cstring>
#include <deque>
#include <functional>

namespace wc::test {
namespace {

// What the user does in one file manager.
using FileManagerStep = std::function<void(TFileManagerForm &)>;

// The main window with the user's work in its file managers given in advance, one step per file manager
// shown; a file manager without a step is left with "Exit".
class ScriptedMain : public TMain
{
public:
    using TMain::TMain;
    std::deque<FileManagerStep> steps;
    int dialogs = 0;

protected:
    void RunFileManager(TFileManagerForm &manager) override
    {
        ++dialogs;
        // Shown as exec() shows it, without its event loop.
        manager.show();
        if (steps.empty()) {
            manager.findChild<QToolButton *>("SpeedButtonExit")->click();
            return;
        }
        const FileManagerStep step = std::move(steps.front());
        steps.pop_front();
        step(manager);
    }
};

// Types a name into the name box and presses the action button of a command mode.
void Act(TFileManagerForm &manager, const char *command, const QString &name)
{
    manager.findChild<QToolButton *>(command)->click();
    auto *edit = manager.findChild<QLineEdit *>("Edit4");
    edit->clear();
    QTest::keyClicks(edit, name);
    manager.findChild<QToolButton *>("SpeedButton4")->click();
}

class FilesTest : public ShellTest
{
protected:
    void StartScripted()
    {
        Start();
        scripted = std::make_unique<ScriptedMain>(*context);
    }
    void TearDown() override
    {
        scripted.reset();
        ShellTest::TearDown();
    }
    QString File(const QString &name) const { return m_files.filePath(name); }
    QStringList MenuPaths() const
    {
        QStringList paths;
        for (QAction *item : scripted->findChild<QMenu *>("mReopen")->actions())
            paths << item->data().toString();
        return paths;
    }
    // "Save As" in the test's folder under the typed name.
    FileManagerStep SaveAsStep(const QString &name) const
    {
        return [this, name](TFileManagerForm &manager) {
            manager.SetStartFolder(m_files.path());
            Act(manager, "SpeedButtonSaveAs", name);
        };
    }
    // The name typed in Read mode and opened with the action button.
    FileManagerStep OpenStep(const QString &name) const
    {
        return [this, name](TFileManagerForm &manager) {
            manager.SetStartFolder(m_files.path());
            Act(manager, "SpeedButtonRead", name);
        };
    }
    // Saves the design scripted holds under the given name through the design file dialog.
    void SaveAs(const QString &name)
    {
        scripted->steps = {SaveAsStep(name)};
        scripted->DesignFileDialog();
    }
    int MessagesWith(const QString &text) const
    {
        int n = 0;
        for (const auto &shown : messages->shown)
            n += shown.text.contains(text) ? 1 : 0;
        return n;
    }

    std::unique_ptr<ScriptedMain> scripted;

private:
    QTemporaryDir m_files;
};

TEST_F(FilesTest, SaveNewAndOpenBringTheDesignBack)
{
    StartScripted();
    Enter(scripted->findChild<QLineEdit *>("edBar"), "3");
    scripted->Document().bars[2].chain[0] = {4, 5, 4};
    scripted->Design().cost.capa = 7;
    SaveAs("net");
    const QString path = File("net.trc");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(scripted->FilePath(), path);
    EXPECT_EQ(scripted->findChild<QLabel *>("stFileName")->text(), "net.trc");

    scripted->NewDesign();
    EXPECT_EQ(scripted->Document().BarCount(), 2);
    EXPECT_TRUE(scripted->FilePath().isEmpty());

    ASSERT_TRUE(scripted->OpenDesignFile(path));
    EXPECT_EQ(scripted->Data().bars, 3);
    EXPECT_EQ(scripted->Document().bars[2].chain[0], (ChainLink {4, 5, 4}));
    EXPECT_EQ(scripted->Design().cost.capa, 7);
    EXPECT_EQ(scripted->findChild<QLineEdit *>("edBar")->text(), "3");
    EXPECT_EQ(scripted->CurrentBar(), 0); // "Layer 1" is selected after an open
    EXPECT_EQ(MenuPaths().first(), path);
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(FilesTest, OpenAndSaveClearTheUndoHistory)
{
    StartScripted();
    SaveAs("a.trc");
    scripted->Undo().Snapshot(scripted->Document());
    ASSERT_TRUE(scripted->Undo().CanUndo());
    SaveAs("a.trc");
    EXPECT_FALSE(scripted->Undo().CanUndo());
    scripted->Undo().Snapshot(scripted->Document());
    ASSERT_TRUE(scripted->OpenDesignFile(File("a.trc")));
    EXPECT_FALSE(scripted->Undo().CanUndo());
}

TEST_F(FilesTest, FailedSaveShowsMessage69AndChangesNothing)
{
    StartScripted();
    SaveAs("kept.trc");
    scripted->Undo().Snapshot(scripted->Document());
    const QStringList before = MenuPaths();
    EXPECT_FALSE(scripted->SaveDesignFile(File("no/such/folder/x.trc")));
    EXPECT_EQ(MessagesWith("could not be written"), 1);
    EXPECT_EQ(scripted->FilePath(), File("kept.trc"));
    EXPECT_EQ(MenuPaths(), before);
    EXPECT_TRUE(scripted->Undo().CanUndo());
}

TEST_F(FilesTest, FilesThatCannotBeReadChangeNothing)
{
    StartScripted();
    SaveAs("good.trc");
    QFile good(File("good.trc"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    good.close();

    QByteArray newer = bytes;
    const int32_t version = 103;
    std::memcpy(newer.data(), &version, 4);
    ASSERT_TRUE(WriteFileAtomically(File("newer.trc"), newer));
    ASSERT_TRUE(WriteFileAtomically(File("junk.trc"), "ab"));
    ASSERT_TRUE(WriteFileAtomically(File("picture.trc"), "\x89PNG\r\n\x1a\n and the rest of a picture"));
    Enter(scripted->findChild<QLineEdit *>("edBar"), "5");
    for (const char *name : {"newer.trc", "junk.trc", "picture.trc", "missing.trc"})
        EXPECT_FALSE(scripted->OpenDesignFile(File(name))) << name;
    EXPECT_EQ(MessagesWith("version error"), 1);
    EXPECT_EQ(MessagesWith("not a design file"), 2); // junk and picture
    EXPECT_EQ(MessagesWith("cannot be read"), 1); // missing
    EXPECT_EQ(scripted->Document().BarCount(), 5);
}

TEST_F(FilesTest, ADamagedFileLeavesTheOpenDesignAsItWas)
{
    StartScripted();
    Enter(scripted->findChild<QLineEdit *>("edBar"), "3");
    scripted->Design().simulation.cpc = 33;
    SaveAs("full.trc");
    QFile full(File("full.trc"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    full.close();

    // The open design: its own bars, picture and file name.
    Enter(scripted->findChild<QLineEdit *>("edBar"), "6");
    scripted->Document().bars[4].chain[1] = {7, 8, 7};
    scripted->Design().picture = QImage(12, 9, QImage::Format_BGR888);
    scripted->Design().picture.fill(Qt::red);
    SaveAs("open.trc");
    scripted->Document().bars[4].chain[2] = {9, 9, 9}; // and an unsaved change
    const DesignData before = scripted->Design();
    const QStringList menu = MenuPaths();

    for (qsizetype cut : {qsizetype(25100), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const QString name = QStringLiteral("cut%1.trc").arg(cut);
        ASSERT_TRUE(WriteFileAtomically(File(name), bytes.left(cut)));
        messages->shown.clear();
        EXPECT_FALSE(scripted->OpenDesignFile(File(name)));
        EXPECT_EQ(MessagesWith("could not be read completely"), 1);
        EXPECT_EQ(EncodeDesign(scripted->Design(), 0), EncodeDesign(before, 0));
        EXPECT_EQ(scripted->Design().picture, before.picture);
        EXPECT_EQ(scripted->FilePath(), File("open.trc"));
        EXPECT_EQ(scripted->findChild<QLabel *>("stFileName")->text(), "open.trc");
        EXPECT_EQ(scripted->findChild<QLineEdit *>("edBar")->text(), "6");
        EXPECT_EQ(MenuPaths(), menu);
        EXPECT_TRUE(scripted->HasUnsavedChanges());
    }
}

TEST_F(FilesTest, SameFileTwiceGivesOneEntryAtTheTop)
{
    StartScripted();
    SaveAs("a.trc");
    SaveAs("b & c.trc");
    ASSERT_TRUE(scripted->OpenDesignFile(File("a.trc")));
    EXPECT_EQ(MenuPaths(), (QStringList {File("a.trc"), File("b & c.trc")}));
    // The caption shows the path as it is (no accelerator made from "&").
    QAction *second = scripted->findChild<QMenu *>("mReopen")->actions().at(1);
    EXPECT_EQ(second->text(), File("b && c.trc"));
    EXPECT_EQ(scripted->findChild<QLabel *>("stFileName")->text(), "a.trc");
    const QStringList stored = RegistrySettings().RecentFiles();
    EXPECT_EQ(stored.mid(0, 3), (QStringList {File("a.trc"), File("b & c.trc"), ""}));

    second->trigger();
    EXPECT_EQ(scripted->FilePath(), File("b & c.trc"));
    EXPECT_EQ(MenuPaths().first(), File("b & c.trc"));
}

TEST_F(FilesTest, EleventhFilePushesTheOldestOut)
{
    StartScripted();
    for (int i = 0; i < 11; ++i)
        SaveAs(QStringLiteral("%1.trc").arg(i));
    const QStringList menu = MenuPaths();
    ASSERT_EQ(menu.size(), 10);
    EXPECT_EQ(menu.first(), File("10.trc"));
    EXPECT_EQ(menu.last(), File("1.trc"));
    const QStringList stored = RegistrySettings().RecentFiles();
    EXPECT_EQ(stored, menu);
    EXPECT_FALSE(stored.contains(File("0.trc")));
}

TEST_F(FilesTest, StartUpFillsReopenFromTheSettings)
{
    RegistrySettings settings;
    ASSERT_TRUE(settings.SetRecentFiles({"/d/x.trc", "", "/d/y.trc"}));
    Start();
    auto *reopen = main->findChild<QMenu *>("mReopen");
    ASSERT_EQ(reopen->actions().size(), 2);
    EXPECT_EQ(reopen->actions().at(1)->data().toString(), "/d/y.trc");
    EXPECT_TRUE(reopen->menuAction()->isEnabled());
    // The empty value is gone from the stored list as well.
    EXPECT_EQ(RegistrySettings().RecentFiles().mid(0, 3), (QStringList {"/d/x.trc", "/d/y.trc", ""}));
}

TEST_F(FilesTest, ReopenIsDisabledWithoutEntries)
{
    Start();
    EXPECT_FALSE(main->findChild<QMenu *>("mReopen")->menuAction()->isEnabled());
}

TEST_F(FilesTest, DesignFileDialogOpensOrSaves)
{
    StartScripted();
    SaveAs("lace");
    EXPECT_TRUE(QFileInfo::exists(File("lace.trc")));
    SaveAs("lace.v2");
    EXPECT_TRUE(QFileInfo::exists(File("lace.v2")));

    // Opening asks first (message 75), then about the unsaved changes.
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "24");
    scripted->steps = {OpenStep("lace.trc")};
    messages->answers = {ButtonOk, ButtonNo}; // the changed course count is dropped
    scripted->DesignFileDialog();
    EXPECT_EQ(scripted->Data().courses, 16);
    EXPECT_EQ(scripted->FilePath(), File("lace.trc"));

    // The file manager left with Exit changes nothing and asks nothing.
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "24");
    const size_t asked = messages->shown.size();
    scripted->DesignFileDialog();
    EXPECT_EQ(scripted->Data().courses, 24);
    EXPECT_EQ(messages->shown.size(), asked);
}

TEST_F(FilesTest, FileManagerStartsInTheFolderOfTheLastOpenOrSave)
{
    StartScripted();
    SaveAs("here.trc");
    // Saved (or reopened) outside the file manager: the next file manager shows that folder, not the
    // one it remembers.
    ASSERT_TRUE(QDir().mkpath(File("elsewhere")));
    ASSERT_TRUE(scripted->SaveDesignFile(File("elsewhere/there.trc")));
    QString shownIn;
    scripted->steps = {[&shownIn](TFileManagerForm &manager) { shownIn = manager.Folder(); }};
    scripted->DesignFileDialog();
    EXPECT_EQ(QDir(shownIn), QDir(File("elsewhere")));
    // "Compression" reaches the save as image mode 2.
    scripted->steps = {[this](TFileManagerForm &manager) {
        manager.findChild<QCheckBox *>("CompressCheckBox")->setChecked(true);
        SaveAsStep("packed")(manager);
    }};
    scripted->DesignFileDialog();
    EXPECT_EQ(scripted->imageMode, 2);
    EXPECT_TRUE(QFileInfo::exists(File("packed.trc")));
}

TEST_F(FilesTest, OldDesignFilesOpenThroughTheFileManager)
{
    StartScripted();
    SaveAs("current.trc");
    LegacyFixture old;
    old.version = 7;
    old.headerBars = 3;
    old.gauge = 32;
    old.bars.resize(3);
    ASSERT_TRUE(WriteFileAtomically(File("old.trc"), old.Bytes()));
    ASSERT_TRUE(WriteFileAtomically(File("cut.trc"), old.Bytes().left(old.Bytes().size() - 3)));

    // A damaged old file: message 71, and the open design stays.
    scripted->steps = {OpenStep("cut.trc")};
    scripted->DesignFileDialog();
    EXPECT_EQ(MessagesWith("could not be read completely"), 1);
    EXPECT_EQ(scripted->FilePath(), File("current.trc"));
    EXPECT_EQ(scripted->Data().bars, 2);

    scripted->steps = {OpenStep("old.trc")};
    scripted->DesignFileDialog();
    EXPECT_EQ(scripted->FilePath(), File("old.trc"));
    EXPECT_EQ(scripted->Data().bars, 3);
    EXPECT_EQ(scripted->Data().gauge, 32);
    EXPECT_EQ(scripted->findChild<QLineEdit *>("edBar")->text(), "3");
    EXPECT_FALSE(scripted->HasUnsavedChanges());
}

TEST_F(FilesTest, YesToNewOrCloseSavesFirst)
{
    StartScripted();
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "20");
    // The file manager shown for the save closes after it.
    scripted->steps = {SaveAsStep("before-new")};
    messages->answers = {ButtonYes};
    scripted->findChild<QAction *>("mNew")->trigger();
    EXPECT_TRUE(QFileInfo::exists(File("before-new.trc")));
    // The new design has no file; the saved one stays in the list.
    EXPECT_TRUE(scripted->FilePath().isEmpty());
    EXPECT_EQ(scripted->Data().courses, 16);
    EXPECT_EQ(scripted->findChild<QLabel *>("stFileName")->text(), "");
    EXPECT_EQ(MenuPaths(), QStringList {File("before-new.trc")});

    scripted->show();
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "22");
    scripted->steps = {SaveAsStep("before-close.trc")};
    messages->answers = {ButtonYes};
    EXPECT_TRUE(scripted->close());
    EXPECT_TRUE(QFileInfo::exists(File("before-close.trc")));
    EXPECT_EQ(scripted->dialogs, 2);
}

TEST_F(FilesTest, OpenNewAndCloseAskOnlyWhenThereAreUnsavedChanges)
{
    StartScripted();
    SaveAs("saved.trc");
    scripted->show();
    auto asked = [this] { return MessagesWith(scripted->Texts().Get(34)); };

    // Nothing changed since start-up or since a save: nothing is asked.
    EXPECT_FALSE(scripted->HasUnsavedChanges());
    scripted->findChild<QAction *>("mNew")->trigger();
    EXPECT_EQ(asked(), 0);
    ASSERT_TRUE(scripted->OpenDesignFile(File("saved.trc")));
    EXPECT_FALSE(scripted->HasUnsavedChanges());

    // Every kind of change counts: an edit of a window, the side panel, an undo.
    const std::function<void()> changes[] = {
        [this] { Enter(scripted->findChild<QLineEdit *>("edCourse"), "24"); },
        [this] { scripted->Design().treatment.method = 1; },
        [this] {
            scripted->Undo().Snapshot(scripted->Document());
            scripted->Document().bars[0].chain[0] = {5, 4, 5};
            scripted->Undo().Undo(scripted->Document());
            scripted->DesignEdited();
        },
    };
    for (const auto &change : changes) {
        ASSERT_TRUE(scripted->OpenDesignFile(File("saved.trc")));
        change();
        EXPECT_TRUE(scripted->HasUnsavedChanges());
        // Cancel keeps the design for New, for Open (after the question before opening) and for close.
        messages->answers = {ButtonCancel, ButtonOk, ButtonCancel, ButtonCancel};
        const int before = asked();
        scripted->findChild<QAction *>("mNew")->trigger();
        scripted->steps = {OpenStep("saved.trc")};
        scripted->DesignFileDialog();
        EXPECT_FALSE(scripted->close());
        EXPECT_EQ(asked(), before + 3);
        EXPECT_TRUE(scripted->HasUnsavedChanges());
        // No drops the changes.
        messages->answers = {ButtonOk, ButtonNo};
        scripted->steps = {OpenStep("saved.trc")};
        scripted->DesignFileDialog();
        EXPECT_FALSE(scripted->HasUnsavedChanges());
        EXPECT_EQ(scripted->Data().courses, 16);
    }

    // Yes with a file manager left without a save keeps the design and its changes.
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "30");
    scripted->steps.clear();
    messages->answers = {ButtonYes};
    scripted->findChild<QAction *>("mNew")->trigger();
    EXPECT_EQ(scripted->Data().courses, 30);
    EXPECT_TRUE(scripted->HasUnsavedChanges());

    // Right after a save, closing asks nothing.
    SaveAs("after.trc");
    const int before = asked();
    EXPECT_TRUE(scripted->close());
    EXPECT_EQ(asked(), before);
}

} // namespace
} // namespace wc::test
