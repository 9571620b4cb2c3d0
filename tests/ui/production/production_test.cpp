#include "production/cost_f.h"
#include "production/metadata_f.h"
#include "production/yarncompositiondata_f.h"

#include "design/designfile.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace wc::test {
namespace {

class ProductionTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        main->show();
    }

    template<class T = QLineEdit>
    static T *ChildOf(QWidget *window, const char *name)
    {
        T *child = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QAction *Item(const char *name) const { return main->findChild<QAction *>(QString::fromLatin1(name)); }
    size_t MessageCount() const { return messages->shown.size(); }

    // Saves the open design through the main window (no simulation first) and reads it back.
    DesignData SaveAndRead()
    {
        const QString path = DataFolder() + "/saved.trc";
        messages->answers.push_back(ButtonCancel); // "simulate first?"
        EXPECT_TRUE(main->SaveDesignFile(path));
        DesignData read;
        EXPECT_EQ(OpenDesign(path, &read, MachineDefaults {}), OpenStatus::Ok);
        return read;
    }
};

TEST_F(ProductionTest, PropertyWindowCollectsBeforeEverySave)
{
    TMetaDataForm *window = context->Windows().metaData;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Item("mProperty")->isEnabled());
    Item("mProperty")->trigger();
    EXPECT_TRUE(window->isVisible());
    // Right after start-up the record holds the boxes' first values: 1770 RPM at 20 courses per cm.
    EXPECT_EQ(main->Design().metaData.speed, 1770);
    EXPECT_EQ(main->Design().metaData.quota, 2369);
    EXPECT_EQ(ChildOf(window, "edQuota")->text(), "2369");
    EXPECT_EQ(ChildOf(window, "edMGauge")->text(), "28");

    // Letters never enter a whole-number box; an empty box is refused where it was typed.
    QLineEdit *rpm = ChildOf(window, "edRPM");
    rpm->clear();
    QTest::keyClicks(rpm, "88a5");
    EXPECT_EQ(rpm->text(), "885");
    QTest::keyClick(rpm, Qt::Key_Return);
    EXPECT_EQ(ChildOf(window, "edQuota")->text(), "1185");
    const size_t before = MessageCount();
    Enter(rpm, "");
    EXPECT_EQ(MessageCount(), before + 1);
    EXPECT_EQ(rpm->text(), "885");

    Enter(ChildOf(window, "edCode"), "FX-100");
    ChildOf<QPlainTextEdit>(window, "mmDetail")->setPlainText("first line\nsecond line");
    // A box holding a non-number (put there past the typing rule) gets its last number back.
    ChildOf(window, "edHours")->setText("x");
    const DesignData read = SaveAndRead();
    EXPECT_EQ(read.mainData.fabricCode, "FX-100");
    EXPECT_EQ(read.mainData.remarkHead, "first line");
    ASSERT_EQ(read.metaData.remarks.size(), 1u);
    EXPECT_EQ(read.metaData.remarks[0], "first line\r\nsecond line");
    EXPECT_EQ(read.metaData.speed, 885);
    EXPECT_EQ(read.metaData.hours, 24.0);
    EXPECT_EQ(ChildOf(window, "edHours")->text(), "24");
    // The command shows the window with the name of the file saved last.
    Item("mProperty")->trigger();
    EXPECT_EQ(ChildOf(window, "edName")->text(), "SAVED");

    // New shows the defaults again; an open shows the file's values.
    main->NewDesign();
    EXPECT_EQ(rpm->text(), "0");
    EXPECT_EQ(ChildOf(window, "edTestWeight")->text(), "0");
    EXPECT_EQ(ChildOf(window, "edCutYard")->text(), "100");
    EXPECT_EQ(ChildOf<QPlainTextEdit>(window, "mmDetail")->toPlainText(), "");
    ASSERT_TRUE(main->OpenDesignFile(DataFolder() + "/saved.trc"));
    EXPECT_EQ(rpm->text(), "885");
    EXPECT_EQ(ChildOf(window, "edCode")->text(), "FX-100");
    EXPECT_EQ(ChildOf<QPlainTextEdit>(window, "mmDetail")->toPlainText(), "first line\nsecond line");
}

TEST_F(ProductionTest, LogoFromAnyPictureOrAMessage)
{
    TMetaDataForm *window = context->Windows().metaData;
    const QString png = DataFolder() + "/logo.png";
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(png));
    QString chosen = png;
    window->askLogoPath = [&chosen] { return chosen; };
    ChildOf<QPushButton>(window, "btnLogoImage")->click();
    EXPECT_EQ(LogoPicture(main->Design().metaData.logo).size(), QSize(266, 200));
    EXPECT_FALSE(ChildOf<QLabel>(window, "imgLogoImage")->pixmap().isNull());

    const QByteArray logo = main->Design().metaData.logo;
    chosen = DataFolder() + "/Environment.ini"; // not a picture
    const size_t before = MessageCount();
    ChildOf<QPushButton>(window, "btnLogoImage")->click();
    EXPECT_EQ(MessageCount(), before + 1);
    EXPECT_EQ(main->Design().metaData.logo, logo);
}

TEST_F(ProductionTest, CompositionGridTakesUseBeamAndTotal)
{
    TYarnCompositionData_F *window = context->Windows().composition;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Item("mYarn")->isEnabled());
    Item("mYarn")->trigger();
    ASSERT_TRUE(window->isVisible());
    QTableView *grid = window->YarnGrid();
    QAbstractItemModel *model = grid->model();
    auto cell = [model](int row, int column) { return model->index(row, column).data().toString(); };
    // A new design: L1/A and L2/A.
    ASSERT_EQ(main->Document().yarnUses.size(), 2u);
    EXPECT_EQ(cell(0, 0), "L1");
    EXPECT_EQ(cell(1, 0), "L2");
    EXPECT_EQ(cell(0, 1), "A");
    EXPECT_EQ(cell(0, 2), "P/F 40/20 SD");
    EXPECT_EQ(cell(0, 9), "1700");
    EXPECT_EQ(cell(2, 0), ""); // rows beyond the composition stay empty

    auto type = [&](const QString &text) {
        QTest::keyClicks(grid, text.left(1));
        QLineEdit *editor = grid->findChild<QLineEdit *>("YarnStringGridEditor");
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The closed editor goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    grid->setCurrentIndex(model->index(0, 3));
    type("2");
    EXPECT_EQ(grid->currentIndex().column(), 4);
    type("10");
    EXPECT_EQ(grid->currentIndex().column(), 5);
    EXPECT_EQ(cell(0, 5), "20");
    EXPECT_EQ(main->Document().yarnUses[0].total, 20);
    EXPECT_NE(cell(0, 7), "0"); // the row weighs something now
    EXPECT_EQ(cell(0, 8), "100");
    // The total alone: use and beam stay.
    type("35");
    EXPECT_EQ(main->Document().yarnUses[0].total, 35);
    EXPECT_EQ(main->Document().yarnUses[0].use, 2);
    // A number too large for the count is refused where it was typed.
    const size_t before = MessageCount();
    type("99999999999");
    EXPECT_EQ(MessageCount(), before + 1);
    EXPECT_EQ(main->Document().yarnUses[0].total, 35);
    EXPECT_EQ(grid->currentIndex().column(), 5);

    // A click outside the count columns moves to the total of that row.
    window->YarnStringGridClick(1, 1);
    EXPECT_EQ(grid->currentIndex(), model->index(1, 5));

    // The total grid: machine and finished fabric with g/yard and g/m2.
    QTableWidget *totals = window->TotalGrid();
    EXPECT_EQ(totals->item(1, 1)->text(), "28");
    EXPECT_NE(totals->item(1, 5)->text(), "-");
    EXPECT_EQ(totals->item(2, 4)->text(), "-");

    // The main window's bar count repaints the shown window.
    Enter(Find("edBar"), "3");
    EXPECT_EQ(cell(2, 0), "L3");

    // Closing hides the window; the command shows it again, up to date.
    window->close();
    EXPECT_FALSE(window->isVisible());
    Enter(Find("edBar"), "2");
    Item("mYarn")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(2, 0), "");
}

TEST_F(ProductionTest, CompositionGridHasARowForEveryCompositionRow)
{
    TexLayer &doc = main->Document();
    Enter(Find("edBar"), "7");
    doc.yarns.resize(5);
    for (Tex &bar : doc.bars)
        bar.threading = {{0, 1, true, false},
                         {1, 1, true, false},
                         {2, 1, true, false},
                         {3, 1, true, false},
                         {4, 1, true, false}};
    TYarnCompositionData_F *window = context->Windows().composition;
    window->ShowWindow();
    EXPECT_EQ(doc.yarnUses.size(), 35u);
    EXPECT_GE(window->YarnGrid()->model()->rowCount(), 35);
    EXPECT_EQ(window->YarnGrid()->model()->index(34, 0).data().toString(), "L7");
}

TEST_F(ProductionTest, SaveStoresTheCompositionOfTheThreading)
{
    // The window was never shown: the save brings the rows up to date all the same.
    main->Document().yarnUses.clear();
    const DesignData read = SaveAndRead();
    ASSERT_EQ(read.document.yarnUses.size(), 2u);
    EXPECT_EQ(read.document.yarnUses[1].barIndex, 1);
    EXPECT_EQ(read.document.yarnUses[1].mmRack, 1700);
}

TEST_F(ProductionTest, CostWindowEntriesFilesAndSheet)
{
    TCost_F *window = context->Windows().cost;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Item("mCost")->isEnabled());
    Item("mCost")->trigger();
    ASSERT_TRUE(window->isVisible());
    CostData &cost = main->Design().cost;
    EXPECT_EQ(ChildOf(window, "cedExchangeRate")->text(), "1200");
    EXPECT_EQ(ChildOf(window, "edWorkDay")->text(), "23.5");
    EXPECT_EQ(ChildOf(window, "edRawLoss")->text(), "3");

    // A divisor of the sheet refuses 0 where it is typed.
    size_t before = MessageCount();
    Enter(ChildOf(window, "edCAPA"), "0");
    EXPECT_EQ(MessageCount(), before + 1);
    EXPECT_EQ(cost.capa, 1.0);
    EXPECT_EQ(ChildOf(window, "edCAPA")->text(), "1");
    Enter(ChildOf(window, "cedExchangeRate"), "1300.5");
    EXPECT_EQ(cost.exchangeRate, 1300.5);
    // An empty loss keeps its value; an empty amount is 0.
    Enter(ChildOf(window, "edPolyLoss"), "");
    EXPECT_EQ(cost.polyLoss, 2.0);
    cost.itemAmounts[0] = 50;
    Enter(ChildOf(window, "ced1"), "");
    EXPECT_EQ(cost.itemAmounts[0], 0);
    Enter(ChildOf(window, "ed2"), "Power");
    EXPECT_EQ(cost.ItemName(1), "Power");
    Enter(ChildOf(window, "ced2"), "2350");
    EXPECT_EQ(cost.itemAmounts[1], 2350);

    // The sheet follows: item 2 per unit with capacity 1, 23.5 days and one machine.
    QTableWidget *lines = ChildOf<QTableWidget>(window, "sgCostLines");
    bool found = false;
    for (int r = 0; r < lines->rowCount(); ++r)
        if (lines->item(r, 0)->text().startsWith("(2) Power")) {
            EXPECT_EQ(lines->item(r, 1)->text(), "100.000");
            found = true;
        }
    EXPECT_TRUE(found);

    // Cost files: a round trip through the data folder's "cost" folder.
    const QString file = DataFolder() + "/cost/mill.cst";
    window->askSavePath = [&file] { return file; };
    ChildOf<QPushButton>(window, "sbSave")->click();
    const CostData saved = cost;
    Enter(ChildOf(window, "cedExchangeRate"), "900");
    window->askLoadPath = [&file] { return file; };
    ChildOf<QPushButton>(window, "sbLoad")->click();
    EXPECT_EQ(cost, saved);
    EXPECT_EQ(ChildOf(window, "cedExchangeRate")->text(), "1300.5");
    EXPECT_EQ(ChildOf(window, "ed2")->text(), "Power");

    // A file that cannot be read changes nothing and says so; so does a save that fails.
    const QString damaged = DataFolder() + "/cost/damaged.cst";
    ASSERT_TRUE(WriteFileAtomically(damaged, QByteArray("\x01\x00", 2)));
    Enter(ChildOf(window, "cedExchangeRate"), "900");
    before = MessageCount();
    EXPECT_FALSE(window->LoadCostFile(damaged));
    EXPECT_EQ(MessageCount(), before + 1);
    EXPECT_EQ(cost.exchangeRate, 900);
    EXPECT_FALSE(window->SaveCostFile(DataFolder() + "/no such folder/x.cst"));
    EXPECT_EQ(MessageCount(), before + 2);

    // New resets the record and the boxes show it.
    main->NewDesign();
    EXPECT_EQ(ChildOf(window, "cedExchangeRate")->text(), "1200");
    EXPECT_EQ(ChildOf(window, "ed2")->text(), "");
}

} // namespace
} // namespace wc::test
