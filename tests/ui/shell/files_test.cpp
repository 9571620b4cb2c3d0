#include "design/designfile.h"
#include "shell/settings.h"
#include "shellfixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include <cstring>
#include <functional>

namespace wc::test {
namespace {

// The main window with the user's answers of the design file dialog given in advance.
class ScriptedMain : public TMain
{
public:
    using TMain::DesignFileAction;
    using TMain::TMain;
    DesignFileAction action = DesignFileAction::Cancel;
    QString openPath;
    QString savePath;
    int dialogs = 0;

protected:
    DesignFileAction AskDesignFileAction() override
    {
        ++dialogs;
        return action;
    }
    QString AskOpenPath() override { return openPath; }
    QString AskSavePath() override { return savePath; }
};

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
    // Saves the design scripted holds under the given name (as "Save" in the design file dialog does).
    void SaveAs(const QString &name)
    {
        scripted->action = ScriptedMain::DesignFileAction::Save;
        scripted->savePath = File(name);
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

    Enter(scripted->findChild<QLineEdit *>("edCourse"), "24");
    scripted->action = ScriptedMain::DesignFileAction::Open;
    scripted->openPath = File("lace.trc");
    messages->answers = {ButtonNo}; // the changed course count is dropped
    scripted->DesignFileDialog();
    EXPECT_EQ(scripted->Data().courses, 16);

    Enter(scripted->findChild<QLineEdit *>("edCourse"), "24");
    scripted->openPath.clear(); // the file dialog was cancelled
    messages->answers = {ButtonNo};
    scripted->DesignFileDialog();
    scripted->action = ScriptedMain::DesignFileAction::Cancel;
    scripted->DesignFileDialog();
    EXPECT_EQ(scripted->Data().courses, 24);
}

TEST_F(FilesTest, YesToNewOrCloseSavesFirst)
{
    StartScripted();
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "20");
    scripted->savePath = File("before-new");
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
    scripted->savePath = File("before-close.trc");
    messages->answers = {ButtonYes};
    EXPECT_TRUE(scripted->close());
    EXPECT_TRUE(QFileInfo::exists(File("before-close.trc")));
    EXPECT_EQ(scripted->dialogs, 0);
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
        // Cancel keeps the design for New, for Open (before the file is even asked for) and for close.
        messages->answers = {ButtonCancel, ButtonCancel, ButtonCancel};
        const int before = asked();
        scripted->findChild<QAction *>("mNew")->trigger();
        scripted->action = ScriptedMain::DesignFileAction::Open;
        scripted->openPath = File("saved.trc");
        scripted->DesignFileDialog();
        EXPECT_FALSE(scripted->close());
        EXPECT_EQ(asked(), before + 3);
        EXPECT_TRUE(scripted->HasUnsavedChanges());
        // No drops the changes.
        messages->answers = {ButtonNo};
        scripted->DesignFileDialog();
        EXPECT_FALSE(scripted->HasUnsavedChanges());
        EXPECT_EQ(scripted->Data().courses, 16);
    }

    // Yes with a save dialog left without a name keeps the design and its changes.
    Enter(scripted->findChild<QLineEdit *>("edCourse"), "30");
    scripted->savePath.clear();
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
