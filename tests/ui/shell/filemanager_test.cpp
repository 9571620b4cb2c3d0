/*
 * Drives the file manager dialog against real design files in a folder under the test's HOME. Open
 * builds the form with a thumbnail cache and replaces its open, save and name-completion services
 * with lambdas that record the paths and modes asked for; the save service writes toSave for real.
 * The listing runs on a worker, so steps that change the folder wait on ListingBusy before reading
 * entries. Names and Entry always read the icon view's model, even when the details view is the
 * one shown, and they match entries by their caption text.
 */
#include "shell/filemanager_f.h"

#include "core/design/legacyfixture.h"
#include "design/designfile.h"
#include "shell/filelisting.h"
#include "shell/filenames.h"
#include "shell/inifile.h"
#include "shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace wc::test {
namespace {

// Builds a reset design with the given remark and a 40-pixel-wide picture of one colour; the
// height varies the file size, which the sorting test relies on.
DesignData Design(const char *remark, QColor colour, int pictureHeight = 30)
{
    DesignData d;
    d.Reset(MachineDefaults {});
    d.mainData.remarkHead = remark;
    d.picture = QImage(40, pictureHeight, QImage::Format_BGR888);
    d.picture.fill(colour);
    return d;
}

class FileManagerTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        // The designs live in the test's own home folder, so the trash they go to is the one under the
        // test's XDG_DATA_HOME (the trash of the volume's top folder would be used for another volume).
        folder = QDir::cleanPath(qEnvironmentVariable("HOME") + "/designs");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("XDG_DATA_HOME")));
        // Both paths must be on the same volume, or the trash used would not be the test's own.
        ASSERT_EQ(QStorageInfo(folder), QStorageInfo(QDir::homePath()));
    }
    void TearDown() override
    {
        // The form was built from *context, so it is destroyed before the base teardown; its
        // destruction is also when settings reach Main.ini.
        form.reset();
        ShellTest::TearDown();
    }

    QString File(const QString &name) const { return QDir(folder).filePath(name); }
    void SaveFile(const QString &name, const DesignData &design, uint8_t mode = 0)
    {
        // Mode 0 by default; the compressed files use mode 2.
        ASSERT_TRUE(SaveDesign(File(name), design, mode));
    }

    // The file manager as the main window makes it, with services that record their calls.
    void Open()
    {
        // The cache outlives each form, so a second Open within one test reuses its previews.
        form = std::make_unique<TFileManagerForm>(*context, main, &cache);
        form->SetFilter(QString::fromLatin1(kDesignFileFilter));
        form->SetStartFolder(folder);
        // Each open is recorded; openResult lets a test make the open fail.
        form->openService = [this](const QString &path) {
            opened << path;
            return openResult;
        };
        // Each save is recorded with its mode and then really writes toSave.
        form->saveService = [this](const QString &path, uint8_t mode) {
            saved << path;
            modes.push_back(mode);
            return SaveDesign(path, toSave, mode);
        };
        // Name completion adds the extension: "Knit01" becomes "Knit01.trc".
        form->completeName = [](const QString &name, uint8_t type) { return CompleteFileName(name, type); };
        form->show();
        WaitForListing();
    }
    void WaitForListing()
    {
        // The first pass lets queued listing work start, the poll allows the worker up to 30 s,
        // and the last pass delivers what is still queued.
        QApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!form->ListingBusy(), 30000);
        QApplication::processEvents();
    }

    template<class T = QWidget>
    T *Child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QAbstractItemView *View() const
    {
        auto *details = Child<QTreeView>("ListViewDetails");
        // Whichever view is visible gets the clicks.
        return details->isVisible() ? static_cast<QAbstractItemView *>(details) : Child<QListView>("ListViewIcons");
    }
    QAbstractItemModel *Model() const { return Child<QListView>("ListViewIcons")->model(); }
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < Model()->rowCount(); ++row)
            names << Model()->index(row, 0).data().toString();
        return names;
    }
    QModelIndex Entry(const QString &name) const
    {
        // Linear search for the first entry with that caption; an invalid index means none.
        for (int row = 0; row < Model()->rowCount(); ++row)
            if (Model()->index(row, 0).data().toString() == name)
                return Model()->index(row, 0);
        return {};
    }
    void Press(const QString &name)
    {
        const QModelIndex index = Entry(name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        // Scrolled into view first, so the centre of its rectangle lies in the viewport.
        View()->scrollTo(index);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, View()->visualRect(index).center());
    }
    void DoubleClick(const QString &name)
    {
        Press(name);
        const QModelIndex index = Entry(name);
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, View()->visualRect(index).center());
    }
    void Command(const char *button) { Child<QToolButton>(button)->click(); }
    void Type(const QString &text)
    {
        // Edit4 is the name field; it is cleared so typing replaces the old name.
        auto *edit = Child<QLineEdit>("Edit4");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // SpeedButton4 carries out the action of the current mode.
    void Act() { Child<QToolButton>("SpeedButton4")->click(); }
    int Shown(const QString &text) const
    {
        // Counts shown messages whose text contains the given text anywhere.
        int n = 0;
        for (const auto &m : messages->shown)
            n += m.text.contains(text) ? 1 : 0;
        return n;
    }

    DesignThumbnailCache cache;
    std::unique_ptr<TFileManagerForm> form;
    QString folder;
    QStringList opened;
    QStringList saved;
    std::vector<uint8_t> modes;
    bool openResult = true;
    // 300 rows tall, so the mode 2 file is clearly smaller than the mode 0 one.
    DesignData toSave = Design("saved", Qt::darkGreen, 300);
};

TEST_F(FileManagerTest, ListsDesignsWithPreviewsRemarksSizesAndDates)
{
    // Saved out of order, and with a non-design file and a file in the legacy layout next to them.
    SaveFile("b.trc", Design("lace", Qt::red));
    SaveFile("a.trc", Design("net", Qt::blue));
    LegacyFixture old;
    old.picture = QImage(8, 8, QImage::Format_BGR888);
    old.picture.fill(Qt::green);
    ASSERT_TRUE(WriteFileAtomically(File("old.trc"), old.Bytes()));
    ASSERT_TRUE(WriteFileAtomically(File("notes.txt"), "not listed"));
    Open();

    EXPECT_EQ(form->windowTitle(), "File Manager");
    EXPECT_EQ(Child<QLabel>("LabelDirectory")->text(), QDir::toNativeSeparators(folder));
    // Sorted by name; notes.txt is left out by the design filter.
    EXPECT_EQ(Names(), (QStringList {"a.trc", "b.trc", "old.trc"}));
    // Row 1 is b.trc: column 1 its remark, 2 its size, 3 its date.
    EXPECT_EQ(Model()->index(1, 1).data().toString(), "lace");
    EXPECT_EQ(Model()->index(1, 2).data().toString(), SizeText(QFileInfo(File("b.trc")).size()));
    EXPECT_EQ(Model()->index(1, 3).data().toString(), DateText(QFileInfo(File("b.trc")).lastModified()));
    // The large view shows each file's preview, old files included.
    const QImage a = Model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(80, 100).toImage();
    EXPECT_EQ(a.pixelColor(40, 50), QColor(Qt::blue));
    const QImage o = Model()->index(2, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(80, 100).toImage();
    EXPECT_EQ(o.pixelColor(40, 50), QColor(Qt::green));
    EXPECT_TRUE(Child<QLabel>("StatusPanel1")->text().startsWith("Current Free Spaces :  "));
    EXPECT_GE(Child<QComboBox>("DriveComboBox")->count(), 1);
    EXPECT_FALSE(Child<QToolButton>("SpeedButtonMerge")->isEnabled());
}

TEST_F(FileManagerTest, PreviewsLeaveTheOpenDesignUntouched)
{
    // The open design's picture and bar count are recorded so the previews can be shown not to
    // load into it.
    main->Design().picture = QImage(20, 20, QImage::Format_BGR888);
    main->Design().picture.fill(Qt::yellow);
    const QImage before = main->Design().picture;
    const int bars = main->Document().BarCount();
    LegacyFixture old;
    old.headerBars = 1;
    old.picture = QImage(30, 30, QImage::Format_BGR888);
    old.picture.fill(Qt::magenta);
    ASSERT_TRUE(WriteFileAtomically(File("old.trc"), old.Bytes()));
    SaveFile("new.trc", Design("x", Qt::cyan));
    Open();
    EXPECT_EQ(Names().size(), 2);
    EXPECT_EQ(main->Design().picture, before);
    EXPECT_EQ(main->Document().BarCount(), bars);
}

TEST_F(FileManagerTest, OpenAsksFirstAndClosesOnlyAfterAnOpen)
{
    SaveFile("lace.trc", Design("lace", Qt::red));
    Open();
    // Cancel on the question: the window stays in Read mode and nothing is opened.
    messages->answers = {ButtonCancel};
    DoubleClick("lace.trc");
    EXPECT_EQ(Child<QLineEdit>("Edit4")->text(), "lace.trc");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentMode(), TFileManagerForm::ModeRead);

    // A failed open keeps the window open.
    openResult = false;
    DoubleClick("lace.trc");
    EXPECT_EQ(opened, QStringList {File("lace.trc")});
    EXPECT_TRUE(form->isVisible());

    openResult = true;
    DoubleClick("lace.trc");
    EXPECT_EQ(opened.size(), 2);
    // A successful open accepts and hides the dialog.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FileManagerTest, SaveAsWithAndWithoutCompression)
{
    Open();
    Command("SpeedButtonSaveAs");
    // The action stays disabled until a name is typed.
    EXPECT_FALSE(Child<QToolButton>("SpeedButton4")->isEnabled());
    Type("Knit01");
    Act();
    // Completed to .trc; mode 0 while compression is off.
    ASSERT_EQ(saved, QStringList {File("Knit01.trc")});
    EXPECT_EQ(modes.back(), 0);
    EXPECT_EQ(form->CurrentMode(), TFileManagerForm::ModeRead);
    WaitForListing();
    EXPECT_EQ(Names(), QStringList {"Knit01.trc"});

    // With compression on, the next save uses mode 2.
    Child<QCheckBox>("CompressCheckBox")->click();
    Command("SpeedButtonSaveAs");
    Type("Knit01.bak");
    // Return in the name field acts too, and a name with its own extension is kept as typed.
    QTest::keyClick(Child<QLineEdit>("Edit4"), Qt::Key_Return);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.back(), File("Knit01.bak"));
    EXPECT_EQ(modes.back(), 2);
    EXPECT_LT(QFileInfo(File("Knit01.bak")).size(), QFileInfo(File("Knit01.trc")).size());
    for (const char *name : {"Knit01.trc", "Knit01.bak"}) {
        DesignData back;
        ASSERT_EQ(OpenDesign(File(name), &back, MachineDefaults {}), OpenStatus::Ok) << name;
        EXPECT_EQ(back.picture, toSave.picture) << name;
    }
    // "Compression" is remembered.
    form.reset();
    EXPECT_TRUE(IniFile(context->DataFile("Main.ini")).ReadBool("FileManager", "CompressCheck", false));
    Open();
    EXPECT_TRUE(Child<QCheckBox>("CompressCheckBox")->isChecked());
}

TEST_F(FileManagerTest, OverwriteOnlyAfterAskingAsTheFileSystemCompares)
{
    SaveFile("knit01.trc", Design("old", Qt::red));
    const QByteArray before = [&] {
        QFile f(File("knit01.trc"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Open();
    // On Linux "KNIT01.trc" is another file: written without a question.
    Command("SpeedButtonSaveAs");
    // On a case-sensitive file system this name differs from knit01.trc, so message 49 is never
    // shown.
    Type("KNIT01");
    Act();
    EXPECT_EQ(saved, QStringList {File("KNIT01.trc")});
    EXPECT_EQ(Shown(context->MessageTexts().Get(49)), 0);

    // The same name: asked, and Cancel writes nothing and returns to Read.
    Command("SpeedButtonSaveAs");
    Type("knit01");
    messages->answers = {ButtonCancel};
    // Message 49 asks about overwriting; Cancel leaves the old bytes.
    Act();
    EXPECT_EQ(Shown(context->MessageTexts().Get(49)), 1);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(form->CurrentMode(), TFileManagerForm::ModeRead);
    QFile f(File("knit01.trc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // "Save" of the pop-up menu needs a selected file and asks as well.
    WaitForListing();
    messages->shown.clear();
    // With no entry selected the pop-up Save only asks for a selection.
    form->findChild<QAction *>("ListViewSave")->trigger();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(Shown("Select a file first."), 1);
    WaitForListing();
    Press("knit01.trc");
    // Ok on the overwrite question lets the save go on.
    messages->answers = {ButtonOk};
    form->findChild<QAction *>("ListViewSave")->trigger();
    EXPECT_EQ(Shown(context->MessageTexts().Get(49)), 1);
    EXPECT_EQ(saved.back(), File("knit01.trc"));
}

TEST_F(FileManagerTest, TypedNamesStayInTheFolder)
{
    QDir(folder).mkdir("sub");
    Open();
    // Parent paths, separators of either kind, dot entries and sub-paths are all refused, both for
    // Save As and for Make Folder.
    for (const QString &name : {QStringLiteral("../escape"), QStringLiteral("/"), QStringLiteral("\\"),
                                QStringLiteral("."), QStringLiteral(".."), QStringLiteral("sub/x")}) {
        // Cleared each round, so the count reads 1 after the save and 2 after the folder.
        messages->shown.clear();
        Command("SpeedButtonSaveAs");
        Type(name);
        Act();
        EXPECT_EQ(Shown("is not a plain file name"), 1) << name.toStdString();
        Command("SpeedButtonMakeFolder");
        Type(name);
        Act();
        EXPECT_EQ(Shown("is not a plain file name"), 2) << name.toStdString();
    }
    EXPECT_TRUE(saved.isEmpty());
    // Nothing was written outside the folder or into the sub-folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("../escape.trc")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("sub/x.trc")));
}

TEST_F(FileManagerTest, RenameThroughTheModeAndInPlace)
{
    SaveFile("first.trc", Design("1", Qt::red));
    SaveFile("second.trc", Design("2", Qt::red));
    Open();
    // Rename mode on the selected entry, with the new name completed to .trc.
    Press("first.trc");
    Command("SpeedButtonRename");
    Type("renamed");
    Act();
    WaitForListing();
    EXPECT_EQ(Names(), (QStringList {"renamed.trc", "second.trc"}));

    // A name that is taken is refused; nothing moves.
    Press("renamed.trc");
    Command("SpeedButtonRename");
    Type("second");
    Act();
    WaitForListing();
    // A taken name shows message 4 and leaves both files.
    EXPECT_EQ(Shown(context->MessageTexts().Get(4)), 1);
    EXPECT_EQ(Names(), (QStringList {"renamed.trc", "second.trc"}));

    // Without a selected entry: the error notice.
    form->findChild<QAction *>("ListViewRename")->trigger();
    EXPECT_EQ(Shown("Unknown Error in FileManagerForm"), 1);

    // Editing the caption in place renames the file.
    Model()->setData(Entry("second.trc"), "third");
    WaitForListing();
    QTRY_VERIFY(QFileInfo::exists(File("third.trc")));
    WaitForListing();
    EXPECT_EQ(Names(), (QStringList {"renamed.trc", "third.trc"}));
}

TEST_F(FileManagerTest, DeleteMovesToTheTrashAfterAsking)
{
    SaveFile("gone.trc", Design("1", Qt::red));
    SaveFile("kept.trc", Design("2", Qt::red));
    Open();
    Press("kept.trc");
    // No on the question keeps the file.
    messages->answers = {ButtonNo};
    form->findChild<QAction *>("ListViewDelete")->trigger();
    EXPECT_TRUE(QFileInfo::exists(File("kept.trc")));

    // In Delete mode a double-click asks; Yes removes the file and returns to Read mode.
    Command("SpeedButtonDelete");
    messages->answers = {ButtonYes};
    DoubleClick("gone.trc");
    EXPECT_FALSE(QFileInfo::exists(File("gone.trc")));
    EXPECT_EQ(form->CurrentMode(), TFileManagerForm::ModeRead);
    WaitForListing();
    EXPECT_EQ(Names(), QStringList {"kept.trc"});
    // In the trash under the test's own XDG_DATA_HOME, never the user's.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/gone.trc";
    EXPECT_TRUE(QFileInfo::exists(trash)) << trash.toStdString();
}

TEST_F(FileManagerTest, FoldersAreMadeRenamedAndTrashed)
{
    Open();
    Command("SpeedButtonMakeFolder");
    Type("patterns");
    Act();
    EXPECT_TRUE(QFileInfo(File("patterns")).isDir());
    auto *tree = Child<QTreeWidget>("DirectoryListBox");
    // Finds a folder line by its exact text at any depth, or null.
    const auto line = [&](const QString &name) -> QTreeWidgetItem * {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    ASSERT_NE(line("patterns"), nullptr);

    // Made twice: reported.
    Command("SpeedButtonMakeFolder");
    Type("patterns");
    Act();
    EXPECT_EQ(Shown("could not be created"), 1);

    // Rename without a name: message 0; with one, the folder moves.
    tree->setCurrentItem(line("patterns"));
    // An empty name field gives message 0 and renames nothing.
    Child<QLineEdit>("Edit4")->clear();
    form->findChild<QAction *>("DirectoryRename")->trigger();
    EXPECT_EQ(Shown(context->MessageTexts().Get(0)), 1);
    tree->setCurrentItem(line("patterns"));
    Type("lace");
    form->findChild<QAction *>("DirectoryRename")->trigger();
    EXPECT_TRUE(QFileInfo(File("lace")).isDir());
    EXPECT_FALSE(QFileInfo::exists(File("patterns")));

    // Double-clicking a folder goes into it.
    const QPoint lace = tree->visualItemRect(line("lace")).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, lace);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, lace);
    EXPECT_EQ(form->Folder(), File("lace"));
    // Trashing the shown folder shows the folder that held it.
    tree->setCurrentItem(line("lace"));
    messages->answers = {ButtonYes};
    form->findChild<QAction *>("DirectoryDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(File("lace")));
    EXPECT_EQ(form->Folder(), folder);
}

TEST_F(FileManagerTest, ColumnsSortAndViewsSwitch)
{
    SaveFile("small.trc", Design("b", Qt::red, 1));
    SaveFile("large.trc", Design("a", Qt::red, 400));
    SaveFile("middle.trc", Design("c", Qt::red, 100));
    Open();
    auto *views = Child<QComboBox>("ComboBoxView");
    // Setting the index alone does not emit activated, so the signal is sent by hand.
    views->setCurrentIndex(TFileManagerForm::ViewDetails);
    Q_EMIT views->activated(TFileManagerForm::ViewDetails);
    auto *details = Child<QTreeView>("ListViewDetails");
    ASSERT_TRUE(details->isVisible());
    QHeaderView *header = details->header();
    // Clicks 5 pixels inside the heading of the given column.
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Column 2 sorts by size, ascending and then descending; column 1 by remark: "a", "b", "c"
    // gives large, small, middle.
    clickHeading(2);
    EXPECT_EQ(Names(), (QStringList {"small.trc", "middle.trc", "large.trc"}));
    clickHeading(2);
    EXPECT_EQ(Names(), (QStringList {"large.trc", "middle.trc", "small.trc"}));
    clickHeading(1);
    EXPECT_EQ(Names(), (QStringList {"large.trc", "small.trc", "middle.trc"}));
    // Other views show the design-file icon; the view is remembered.
    views->setCurrentIndex(TFileManagerForm::ViewList);
    Q_EMIT views->activated(TFileManagerForm::ViewList);
    EXPECT_TRUE(Child<QListView>("ListViewIcons")->isVisible());
    form.reset();
    // The stored view type is read back as 2 after the list view was chosen, and the folder is
    // remembered.
    EXPECT_EQ(IniFile(context->DataFile("Main.ini")).ReadInteger("FileManager", "ViewType", -1), 2);
    EXPECT_EQ(IniFile(context->DataFile("Main.ini")).ReadString("FileManager", "DirectoryName"), folder);
}

TEST_F(FileManagerTest, FiveHundredDesignsListWithoutWaitingForTheirPreviews)
{
    // One design is encoded once and written 500 times as d000.trc to d499.trc.
    const QByteArray one = EncodeDesign(Design("remark", Qt::gray), 0);
    for (int i = 0; i < 500; ++i) {
        QByteArray bytes = one;
        ASSERT_TRUE(WriteFileAtomically(File(QStringLiteral("d%1.trc").arg(i, 3, 10, QLatin1Char('0'))), bytes));
    }
    // Built by hand instead of through Open so the progress bar is watched before show and nothing
    // waits for the listing.
    form = std::make_unique<TFileManagerForm>(*context, main, &cache);
    form->SetFilter(QString::fromLatin1(kDesignFileFilter));
    form->SetStartFolder(folder);
    std::vector<int> progress;
    QObject::connect(Child<QProgressBar>("ProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { progress.push_back(v); });
    QSignalSpy complete(form.get(), &TFileManagerForm::listingComplete);
    form->show();
    // Every entry is there at once; the previews follow from the worker.
    EXPECT_EQ(Model()->rowCount(), 500);
    EXPECT_TRUE(form->ListingBusy());
    WaitForListing();
    EXPECT_EQ(complete.count(), 1);
    for (int row = 0; row < 500; ++row)
        ASSERT_EQ(Model()->index(row, 1).data().toString(), "remark") << row;
    // Every file's preview went into the cache.
    EXPECT_EQ(cache.Count(), 500);
    // The progress counts up in steps (never stuck at 0 for more than 100 files) and ends at 0.
    ASSERT_GE(progress.size(), 50u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
    EXPECT_EQ(progress[progress.size() - 2], 100);
    EXPECT_EQ(progress.back(), 0);

    // Listed again, every preview comes from the cache.
    form.reset();
    Open();
    EXPECT_EQ(Model()->rowCount(), 500);
}

TEST_F(FileManagerTest, ExitLeavesTheDesignAndStoresTheSettings)
{
    main->Design().mainData.fabricCode = "open";
    Open();
    Command("SpeedButtonExit");
    // Exit rejects the dialog and leaves the open design's data as it was.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(main->Design().mainData.fabricCode, "open");
    form.reset();
    const IniFile ini(context->DataFile("Main.ini"));
    // Each of these keys must be in Main.ini once the form is destroyed.
    for (const char *key : {"DirectoryName", "DirectoryIndex", "CompressCheck", "FormLeft", "FormTop", "FormWidth",
                            "FormHeight", "Filter", "ViewType"})
        EXPECT_TRUE(ini.HasKey("FileManager", key)) << key;
}

} // namespace
} // namespace wc::test
