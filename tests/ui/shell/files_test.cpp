#include "shell/settings.h"
#include "shellfixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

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
    // A main window whose open and save services only record the path and, as the real ones do,
    // enter it into the header and the recent list.
    void StartScripted()
    {
        Start();
        scripted = std::make_unique<ScriptedMain>(*context);
        auto service = [this](std::vector<QString> *calls) {
            return [this, calls](const QString &path) {
                calls->push_back(path);
                scripted->Data().filePath = context->Encode(path);
                scripted->UpdateRecentList();
                return true;
            };
        };
        scripted->SetDesignFileServices(service(&opened), service(&saved));
    }
    void TearDown() override
    {
        scripted.reset();
        ShellTest::TearDown();
    }
    QStringList MenuPaths() const
    {
        QStringList paths;
        for (QAction *item : scripted->findChild<QMenu *>("mReopen")->actions())
            paths << item->data().toString();
        return paths;
    }

    std::unique_ptr<ScriptedMain> scripted;
    std::vector<QString> opened;
    std::vector<QString> saved;
};

TEST_F(FilesTest, WithoutServicesDesignFilesAreNotAvailable)
{
    Start();
    EXPECT_FALSE(main->OpenDesignFile("/d/a.trc"));
    EXPECT_FALSE(main->SaveDesignFile("/d/a.trc"));
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Information);
    EXPECT_TRUE(messages->shown[0].text.contains("/d/a.trc"));
    EXPECT_TRUE(main->RecentEntries().isEmpty());
}

TEST_F(FilesTest, SameFileTwiceGivesOneEntryAtTheTop)
{
    StartScripted();
    scripted->OpenDesignFile("/d/a.trc");
    scripted->OpenDesignFile("/d/b & c.trc");
    scripted->OpenDesignFile("/d/a.trc");
    EXPECT_EQ(MenuPaths(), (QStringList {"/d/a.trc", "/d/b & c.trc"}));
    // The caption shows the path as it is (no accelerator made from "&").
    QAction *second = scripted->findChild<QMenu *>("mReopen")->actions().at(1);
    EXPECT_EQ(second->text(), "/d/b && c.trc");
    EXPECT_EQ(scripted->findChild<QLabel *>("stFileName")->text(), "a.trc");
    const QStringList stored = RegistrySettings().RecentFiles();
    EXPECT_EQ(stored.mid(0, 3), (QStringList {"/d/a.trc", "/d/b & c.trc", ""}));

    second->trigger();
    EXPECT_EQ(opened.back(), "/d/b & c.trc");
    EXPECT_EQ(MenuPaths().first(), "/d/b & c.trc");
}

TEST_F(FilesTest, EleventhFilePushesTheOldestOut)
{
    StartScripted();
    for (int i = 0; i < 11; ++i)
        scripted->OpenDesignFile(QStringLiteral("/d/%1.trc").arg(i));
    const QStringList menu = MenuPaths();
    ASSERT_EQ(menu.size(), 10);
    EXPECT_EQ(menu.first(), "/d/10.trc");
    EXPECT_EQ(menu.last(), "/d/1.trc");
    const QStringList stored = RegistrySettings().RecentFiles();
    EXPECT_EQ(stored, menu);
    EXPECT_FALSE(stored.contains("/d/0.trc"));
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
    scripted->action = ScriptedMain::DesignFileAction::Save;
    scripted->savePath = "/d/lace";
    scripted->DesignFileDialog();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], "/d/lace.trc");

    scripted->savePath = "/d/lace.v2";
    scripted->DesignFileDialog();
    EXPECT_EQ(saved.back(), "/d/lace.v2");

    scripted->action = ScriptedMain::DesignFileAction::Open;
    scripted->openPath = "/d/net.trc";
    scripted->DesignFileDialog();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "/d/net.trc");

    scripted->openPath.clear(); // the file dialog was cancelled
    scripted->DesignFileDialog();
    scripted->action = ScriptedMain::DesignFileAction::Cancel;
    scripted->DesignFileDialog();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(FilesTest, YesToNewOrCloseRunsTheDialogFirst)
{
    StartScripted();
    scripted->action = ScriptedMain::DesignFileAction::Save;
    scripted->savePath = "/d/before-new.trc";
    messages->answers = {ButtonYes};
    scripted->findChild<QAction *>("mNew")->trigger();
    EXPECT_EQ(saved, std::vector<QString> {"/d/before-new.trc"});
    // The new design has no file; the saved one stays in the list.
    EXPECT_TRUE(scripted->FilePath().isEmpty());
    EXPECT_EQ(scripted->findChild<QLabel *>("stFileName")->text(), "");
    EXPECT_EQ(MenuPaths(), QStringList {"/d/before-new.trc"});

    scripted->show();
    scripted->savePath = "/d/before-close.trc";
    messages->answers = {ButtonYes};
    EXPECT_TRUE(scripted->close());
    EXPECT_EQ(saved.back(), "/d/before-close.trc");
    EXPECT_EQ(scripted->dialogs, 2);
}

} // namespace
} // namespace wc::test
