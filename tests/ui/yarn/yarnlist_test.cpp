// The yarn list driven as a user would, offscreen: the Window menu's "Yarn", typing into selected rows,
// clicks on material and colour, Add and Delete, yarn files and yarn design files, and the arrangement
// window.
#include "yarn/yarnlist_f.h"

#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "document/yarnlist.h"
#include "lapping/guidebar_f.h"
#include "ui/shell/shellfixture.h"
#include "yarn/yarnarrange.h"
#include "yarn/yarnarrange_f.h"
#include "yarn/yarntable_f.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace wc::test {
namespace {

class YarnListTest : public ShellTest
{
protected:
    void StartWithYarns(int yarns)
    {
        Start();
        form = main->findChild<TYarnListForm *>();
        ASSERT_NE(form, nullptr);
        main->Document().yarns.assign(size_t(yarns), Yarn());
        for (int i = 0; i < yarns; ++i)
            main->Document().yarns[size_t(i)].count = 10 + i;
        main->MarkDesignStored();
        main->ClearUndoHistory();
        Find<QAction>("mYarnList")->trigger();
        form->askPath = [this](bool save, const QString &, const QString &) {
            asked.push_back(save);
            return path;
        };
    }
    std::vector<Yarn> &Yarns() { return main->Document().yarns; }
    void Type(const QString &text) { Enter(form->Input(), text); }

    TYarnListForm *form = nullptr;
    QString path;
    std::vector<bool> asked;
    QTemporaryDir files;
};

TEST_F(YarnListTest, YarnCommandShowsTheListAndClosingHidesIt)
{
    StartWithYarns(2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Yarn List");
    QTableView *grid = form->Grid();
    EXPECT_EQ(grid->model()->columnCount(), 15);
    EXPECT_EQ(grid->model()->rowCount(), 29); // 30 grid rows with the header
    EXPECT_EQ(grid->columnWidth(6), 100);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), "Count");
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "B");
    EXPECT_EQ(grid->model()->index(1, 4).data().toString(), "11.00");
    EXPECT_EQ(form->Input()->text(), "0");
    EXPECT_TRUE(form->findChild<QPushButton *>("sbYarnTable")->isEnabled());

    form->close();
    EXPECT_FALSE(form->isVisible());
    QAction *item = Find<QAction>("mYarnList");
    item->trigger();
    EXPECT_TRUE(form->isVisible());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(form->isVisible());
    // The guide-bar window's "Yarn List" shows it too.
    context->Windows().guideBar->findChild<QPushButton *>("sbYarnList")->click();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(YarnListTest, TypedValuesGoIntoEverySelectedRowAndCanBeUndone)
{
    StartWithYarns(4);
    // Grid rows 3 to 6 (yarns C and D, then two new ones) in the count column.
    form->SelectCells(2, 5, YarnColumn::Count);
    Type("55");
    ASSERT_EQ(Yarns().size(), 6u);
    EXPECT_EQ(Yarns()[1].count, 11);
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(Yarns()[i].count, 55) << i;
    EXPECT_TRUE(form->Input()->text().isEmpty());
    EXPECT_EQ(form->CurrentRow(), 6); // moved below the selection
    EXPECT_TRUE(main->HasUnsavedChanges());
    EXPECT_EQ(form->Grid()->model()->index(5, 4).data().toString(), "55.00");

    // A refused text stays where it was typed and changes nothing.
    form->SelectCells(0, 0, YarnColumn::Filaments);
    Type("2.5");
    EXPECT_EQ(Yarns()[0].filaments, 20);
    EXPECT_EQ(form->Input()->text(), "2.5");
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_EQ(messages->shown.back().text, "Please enter a whole number.");
    Type("0");
    EXPECT_EQ(messages->shown.back().text, "0 is out of range (1 to 100000)");

    form->SelectCells(0, 0, YarnColumn::Percent);
    Type("150");
    EXPECT_EQ(form->Grid()->model()->index(0, YarnColumn::Percent).data().toString(), "150.00%");

    ASSERT_TRUE(main->Undo().Undo(main->Document()));
    EXPECT_EQ(Yarns()[0].extraWeight, 0);
    ASSERT_TRUE(main->Undo().Undo(main->Document()));
    EXPECT_EQ(Yarns().size(), 4u);

    // The arrow keys move the current cell while the box has the focus.
    form->SelectCells(1, 1, YarnColumn::Count);
    QTest::keyClick(form->Input(), Qt::Key_Right);
    QTest::keyClick(form->Input(), Qt::Key_Down);
    EXPECT_EQ(form->CurrentRow(), 2);
    EXPECT_EQ(form->CurrentColumn(), YarnColumn::Filaments);
}

TEST_F(YarnListTest, ClicksStepMaterialAndPickColours)
{
    StartWithYarns(1);
    form->StringGridClick(0, YarnColumn::Material);
    EXPECT_EQ(Yarns()[0].material, 1); // P -> N
    form->StringGridClick(0, YarnColumn::Property);
    EXPECT_EQ(Yarns()[0].property, 1); // SD -> FD
    form->StringGridClick(1, YarnColumn::Material); // the new-yarn row: a new default yarn
    ASSERT_EQ(Yarns().size(), 2u);
    EXPECT_EQ(Yarns()[1].material, 0);
    form->SelectCells(1, 1, YarnColumn::Material);
    form->findChild<QMenu *>("PopupMenuStringGridMaterial")->actions().at(3)->trigger();
    EXPECT_EQ(Yarns()[1].material, 3); // SPANDEX

    std::vector<int32_t> presets;
    form->askColor = [&](int32_t preset) {
        presets.push_back(preset);
        return std::optional<int32_t>(0x123456);
    };
    Yarns()[0].color = 0x00FF00;
    form->StringGridClick(0, YarnColumn::Color);
    EXPECT_EQ(Yarns()[0].color, 0x123456);
    form->StringGridClick(2, YarnColumn::Color); // the new-yarn row
    ASSERT_EQ(Yarns().size(), 3u);
    EXPECT_EQ(Yarns()[2].color, 0x123456);
    EXPECT_EQ(presets, (std::vector<int32_t> {0x00FF00, 0xFFFFFF}));

    // A yarn with an image is recoloured through the arrangement window.
    Yarn &imaged = Yarns()[1];
    imaged.hasImage = 1;
    imaged.image.assign(300, 255);
    for (size_t i = 150; i < 153; ++i)
        imaged.image[i] = 10; // one coloured pixel in the middle row
    form->askArrangement = [this](const QImage &image) {
        TYarnArrangeForm window(form, *context, image);
        EXPECT_EQ(window.Average(), 0x0A0A0A); // the one coloured pixel: blue, green and red 10
        window.SetChosen(0x0A0A1E); // red + 20
        return std::optional<std::pair<QImage, int32_t>>({window.Edited(), window.Chosen()});
    };
    form->StringGridClick(1, YarnColumn::Color);
    EXPECT_EQ(Yarns()[1].color, 0x0A0A1E);
    EXPECT_EQ(Yarns()[1].image[150], 10);
    EXPECT_EQ(Yarns()[1].image[152], 30);
    EXPECT_EQ(Yarns()[1].image[0], 255); // white stays white
}

TEST_F(YarnListTest, ArrangementWindowStartsAtTheAverageAndClicksBack)
{
    Start();
    QImage image(3, 100, QImage::Format_BGR888);
    image.fill(Qt::white);
    image.setPixelColor(0, 10, QColor(100, 50, 50));
    TYarnArrangeForm window(nullptr, *context, image);
    EXPECT_EQ(window.windowTitle(), "Yarn Color Change");
    auto *cmy = window.findChild<TLmCMY *>();
    auto *hls = window.findChild<TLmHLS *>();
    ASSERT_TRUE(cmy && hls);
    EXPECT_EQ(hls->GetKind(), TLmHLS::Kind::Wheel);
    EXPECT_EQ(hls->Value(), (HlsValue {0, 29, 33})); // the average (100, 50, 50)
    EXPECT_EQ(cmy->Value(), (CMY {155, 205, 205}));
    // The HLS picker is shown first; "CMY" switches to the CMY picker, where a cyan of 135 gives red 120.
    EXPECT_TRUE(cmy->isHidden());
    window.findChild<QPushButton *>("sbPicker")->click();
    EXPECT_FALSE(cmy->isHidden());
    Enter(window.findChild<QLineEdit *>("edCyan"), "135");
    EXPECT_EQ(window.Chosen(), 120 | 50 << 8 | 50 << 16);
    EXPECT_EQ(window.Edited().pixelColor(0, 10), QColor(120, 50, 50));
    EXPECT_EQ(hls->Value(), (HlsValue {0, 33, 41})); // the HLS picker follows
    // A lightness typed in the HLS picker moves every coloured pixel by the same amount.
    window.findChild<QPushButton *>("sbPicker")->click();
    Enter(window.findChild<QLineEdit *>("edLig"), "50");
    const RGBQuad lighter = HlsColour(HlsValue {0, 50, 41});
    EXPECT_EQ(window.Chosen(), lighter.red | lighter.green << 8 | lighter.blue << 16);
    // The only coloured pixel is the average itself, so it becomes the chosen colour.
    EXPECT_EQ(window.Edited().pixelColor(0, 10), QColor(lighter.red, lighter.green, lighter.blue));
    EXPECT_EQ(cmy->Cyan(), 255 - lighter.red);
    EXPECT_EQ(window.Edited().pixelColor(1, 10), QColor(Qt::white)); // white stays white
    window.Reset();
    EXPECT_EQ(window.Edited().pixelColor(0, 10), QColor(100, 50, 50));
    EXPECT_EQ(window.Chosen(), window.Average());
}

TEST_F(YarnListTest, AddAndDeleteKeepEveryBarOnItsYarn)
{
    StartWithYarns(3);
    Tex &bar = main->Document().bars[0];
    bar.threading = {{0, 1, true, false}, {1, 1, true, false}, {2, 1, true, false}};
    bar.ExpandThreading();
    form->SelectCells(1, 1, YarnColumn::Spec);
    form->findChild<QAction *>("miDelete")->trigger();
    ASSERT_EQ(Yarns().size(), 2u);
    EXPECT_EQ(Yarns()[1].count, 12);
    EXPECT_EQ(main->Document().bars[0].threading[1].yarnIndex, 0);
    EXPECT_EQ(main->Document().bars[0].threading[2].yarnIndex, 1);
    // The first yarn is never deleted.
    form->SelectCells(0, 0, YarnColumn::Spec);
    form->DeleteClick();
    EXPECT_EQ(Yarns().size(), 2u);

    form->SelectCells(1, 1, YarnColumn::Spec);
    form->AddClick();
    ASSERT_EQ(Yarns().size(), 3u);
    EXPECT_EQ(Yarns()[1].count, 40);
    EXPECT_EQ(Yarns()[2].count, 12);
    EXPECT_EQ(main->Document().bars[0].threading[2].yarnIndex, 2);
}

TEST_F(YarnListTest, YarnFilesAndYarnDesignFiles)
{
    StartWithYarns(2);
    Yarns()[1].color = 0x0000FF;
    SetYarnText(Yarns()[1].code, "R-1");
    // Save with no yarn row current says so.
    form->SelectCells(2, 2, YarnColumn::Spec);
    form->SaveClick();
    EXPECT_EQ(messages->shown.back().text, "Please choose the row of a yarn to save.");
    EXPECT_TRUE(asked.empty());

    form->SelectCells(1, 1, YarnColumn::Spec);
    path = files.filePath("red");
    form->SaveClick();
    ASSERT_TRUE(QFileInfo::exists(files.filePath("red.yn")));

    // Loading into the new-yarn row appends the yarn.
    form->SelectCells(2, 2, YarnColumn::Spec);
    path = files.filePath("red.yn");
    form->LoadClick();
    ASSERT_EQ(Yarns().size(), 3u);
    EXPECT_EQ(Yarns()[2], Yarns()[1]);
    // A damaged file is refused and changes nothing.
    ASSERT_TRUE(WriteFileAtomically(files.filePath("bad.yn"), QByteArray("\x04\x00\x00\x00garbage", 11)));
    const size_t shown = messages->shown.size();
    EXPECT_FALSE(form->LoadYarnFile(files.filePath("bad.yn")));
    EXPECT_EQ(messages->shown.size(), shown + 1);
    EXPECT_EQ(Yarns().size(), 3u);

    // A yarn design file gives the current yarn its image and the image's average colour.
    form->SelectCells(0, 0, YarnColumn::Spec);
    auto *table = main->findChild<TYarnTableForm *>();
    ASSERT_NE(table, nullptr);
    form->findChild<QAction *>("miLoadYan")->trigger();
    EXPECT_TRUE(table->isVisible());
    ASSERT_TRUE(table->SetFolder(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples/yarn")));
    int plainAt = -1;
    for (size_t i = 0; i < table->Entries().size(); ++i)
        if (table->Entries()[i].name == "plain.yan")
            plainAt = int(i);
    ASSERT_GE(plainAt, 0);
    table->ChooseFile(plainAt);
    const Yarn &plain = Yarns()[0];
    EXPECT_EQ(YarnText(plain.spec), "plain.yan");
    EXPECT_EQ(plain.hasImage, 1);
    ASSERT_GT(plain.ImageSize(), 0);
    EXPECT_EQ(plain.ImageSize() % 300, 0);
    EXPECT_EQ(plain.plainYarn, 1);
    EXPECT_EQ(plain.color, AverageYarnColor(YarnImageFromBytes(plain.image)));
    EXPECT_NE(plain.color, 0xFFFFFF);
    EXPECT_FALSE(form->TakeYarnDesignFile(files.filePath("none.yan")));
    EXPECT_EQ(Yarns().size(), 3u);
}

TEST_F(YarnListTest, YarnTableShowsTheFolderAndMakesFolders)
{
    StartWithYarns(1);
    auto *table = main->findChild<TYarnTableForm *>();
    ASSERT_NE(table, nullptr);
    form->findChild<QPushButton *>("sbYarnTable")->click();
    EXPECT_TRUE(table->isVisible());
    // Only Read is the yarn list's action.
    EXPECT_TRUE(table->findChild<QPushButton *>("sbRead")->isEnabled());
    EXPECT_FALSE(table->findChild<QPushButton *>("sbRename")->isEnabled());

    ASSERT_TRUE(QDir().mkpath(files.filePath("yans")));
    const QString examples = QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples/yarn/");
    ASSERT_TRUE(QFile::copy(examples + "dyed.yan", files.filePath("yans/dyed.yan")));
    ASSERT_TRUE(QFile::copy(examples + "melange.yan", files.filePath("yans/melange.yan")));
    ASSERT_TRUE(WriteFileAtomically(files.filePath("yans/broken.yan"), QByteArray("KQ")));
    ASSERT_TRUE(table->SetFolder(files.filePath("yans")));
    // The unreadable file is left out.
    ASSERT_EQ(table->Entries().size(), 2u);
    EXPECT_EQ(table->Cells()->count(), 2);
    EXPECT_EQ(table->Entries()[0].name, "dyed.yan");
    const QStringList status = table->StatusTexts(0);
    ASSERT_EQ(status.size(), 7);
    EXPECT_EQ(status[5], "Dyed");

    EXPECT_FALSE(table->NewFolder("a/b")); // one plain name only
    EXPECT_FALSE(QFileInfo::exists(files.filePath("yans/a")));
    EXPECT_TRUE(table->NewFolder("more"));
    EXPECT_TRUE(QFileInfo(files.filePath("yans/more")).isDir());
    EXPECT_FALSE(table->NewFolder("more")); // taken
    table->ChooseFolder("more");
    EXPECT_EQ(table->Folder(), QFileInfo(files.filePath("yans/more")).absoluteFilePath());
    table->ChooseFolder("..");
    EXPECT_EQ(table->Entries().size(), 2u);

    form->findChild<QPushButton *>("sbYarnTable")->click(); // shown for the list: hidden
    EXPECT_FALSE(table->isVisible());
}

} // namespace
} // namespace wc::test
