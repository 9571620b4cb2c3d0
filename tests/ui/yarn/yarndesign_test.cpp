// The yarn design window driven as a user would, offscreen: Yarn Maker, plies, Make, painting the fancy
// layer, undo, move and copy, dyed mode, the measure, and reading and writing yarn design files.
#include "yarn/yarndesign_f.h"

#include "colour/dib256s.h"
#include "colour/palette_f.h"
#include "core/printing/fixtures.h"
#include "imaging/lmlayerimage.h"
#include "imaging/lmselectimage.h"
#include "printing/yarnsheet.h"
#include "shell/inifile.h"
#include "ui/shell/shellfixture.h"
#include "yarn/baseyarndesign_f.h"
#include "yarn/yarndesign.h"
#include "yarn/yarnexamples.h"
#include "yarn/yarntable_f.h"
#include "yarn/yarnunit_f.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <deque>

namespace wc::test {
namespace {

class YarnDesignTest : public ShellTest
{
protected:
    void StartShown()
    {
        Start();
        form = context->Windows().yarnDesign;
        ASSERT_NE(form, nullptr);
        main->resize(1400, 1000);
        main->show();
        Find<QAction>("mYarnMaker")->trigger();
        form->SubWindow()->resize(1200, 800);
        QApplication::processEvents();
        // Dialogs answered by the test.
        form->askText = [this](const QString &, const QString &initial) -> std::optional<QString> {
            asked.push_back(initial);
            if (names.empty())
                return std::nullopt;
            const QString name = names.front();
            names.pop_front();
            return name;
        };
        form->askColor = [this](const QColor &) { return colour; };
    }

    template<class T>
    T *Child(const char *name) const
    {
        T *c = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void SetSpin(const char *name, int value) { Child<QSpinBox>(name)->setValue(value); }
    void Make() { Child<QPushButton>("MakeButton")->click(); }
    // A click (press and release) on the part image at an image point.
    void ClickImage(QPoint image, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        TLmLayerImage *view = form->PartView();
        const QPoint at = view->BitmapToCanvas(image);
        QTest::mousePress(view, button, modifiers, at);
        QTest::mouseRelease(view, button, modifiers, at);
    }
    // Scrolls the part image so that an image point is in view.
    void ShowPoint(QPoint image) { form->PartView()->SetPosition(image.x() - 2, image.y() - 2); }
    QString YarnFolder() const { return DataFolder() + "/yarn"; }
    // The selection the canvas outlines: the region of its active (bottom) layer.
    QRect Selection() const { return form->PartView()->Image()->TakeRegion(false).boundingRect(); }

    TYarnDesignForm *form = nullptr;
    std::deque<QString> names;
    std::vector<QString> asked;
    QColor colour;
};

TEST_F(YarnDesignTest, YarnMakerShowsTheWindowWholeAndClosingHidesIt)
{
    Start();
    form = context->Windows().yarnDesign;
    main->resize(1200, 900);
    main->show();
    QAction *item = Find<QAction>("mYarnMaker");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(form->SubWindow()->isVisible());
    EXPECT_EQ(form->windowTitle(), "Yarn Design");
    EXPECT_EQ(form->SubWindow()->windowTitle(), "Yarn Design");

    item->trigger();
    EXPECT_TRUE(form->SubWindow()->isVisible());
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), form->SubWindow());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_TRUE(item->isChecked());
    item->trigger(); // shown and active: hidden
    EXPECT_FALSE(form->SubWindow()->isVisible());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    form->SubWindow()->close(); // closing hides
    EXPECT_FALSE(form->SubWindow()->isVisible());
    item->trigger();
    EXPECT_TRUE(form->isVisible());
    form->SubWindow()->showMinimized();
    item->trigger(); // a minimised window comes back whole
    EXPECT_FALSE(form->SubWindow()->isMinimized());
    EXPECT_TRUE(form->SubWindow()->isVisible());

    // Captions from the language file; Repeat waits for a marked stretch, Print for its window.
    EXPECT_EQ(Child<QPushButton>("MakeButton")->text(), "Make");
    EXPECT_EQ(Child<QCheckBox>("cbHair")->text(), "HAIR EFFECT");
    EXPECT_EQ(Child<QToolButton>("sbDyedYarn")->text(), "Dyed Yarn");
    EXPECT_FALSE(Child<QToolButton>("sbRepeat")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>("sbYarnPrint")->isEnabled()); // until a yarn is made
    EXPECT_EQ(Child<QSpinBox>("seHairLength")->value(), 50);
    EXPECT_EQ(Child<QSpinBox>("seHairDensity")->value(), 20);
    EXPECT_EQ(Child<QSpinBox>("spPenWidth")->value(), 2);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("seLength")->value(), 1.0);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("seTPI")->value(), 5.0);
}

TEST_F(YarnDesignTest, PliesCountsAndUnits)
{
    StartShown();
    EXPECT_TRUE(Child<QPushButton>("sbYarn1")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("sbYarn2")->isEnabled());
    EXPECT_EQ(Child<QLabel>("lbYarn1")->text(), "1)   Normal ,  5/1");
    SetSpin("seYarnNumber", 3);
    EXPECT_TRUE(Child<QPushButton>("sbYarn3")->isEnabled());
    EXPECT_EQ(Child<QLabel>("lbYarnUnit2")->text(), "(Unit : Tex )");
    EXPECT_EQ(form->Ply(2).count, 5);

    // The ply dialog: a melange ply of 150 Denier.
    form->execPlyDialog = [](TBaseYarnDesignForm &dialog) {
        dialog.findChild<QComboBox *>("cbUnit")->setCurrentIndex(1);
        dialog.findChild<QLineEdit *>("edCount")->setText("150");
        dialog.findChild<QRadioButton *>("rbMelange")->click();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    Child<QPushButton>("sbYarn2")->click();
    EXPECT_EQ(form->Ply(1).yarnType, YarnMelange);
    EXPECT_EQ(form->Ply(1).unit, CountUnit::Denier);
    EXPECT_EQ(Child<QLabel>("lbYarn2")->text(), "2)   Melange ,  150/1");
    EXPECT_EQ(Child<QLabel>("lbYarnUnit2")->text(), "(Unit : Denier )");

    // "Total Count": every ply takes it, converted into its own unit.
    SetSpin("seYarnNumber", 2);
    Child<QSpinBox>("seCount")->setValue(30);
    EXPECT_EQ(form->Ply(0).count, 30);
    EXPECT_EQ(form->Ply(1).count, 270); // 30 Tex in Denier
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), 30); // typed: kept
    Child<QSpinBox>("seCount")->stepBy(1); // one step up: the larger of 31 and the resultant 31 + 31
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), 62);
    // A third ply that comes back is a new one.
    SetSpin("seYarnNumber", 3);
    EXPECT_EQ(form->Ply(2).count, 5);

    // The yarn's unit: Tex and the units the plies use.
    form->execUnitDialog = [](TYarnUnitForm &dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("rb0")->isEnabled());
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("rb1")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QRadioButton *>("rb2")->isEnabled());
        dialog.findChild<QRadioButton *>("rb1")->setChecked(true);
        return true;
    };
    Child<QPushButton>("sbCountUnit")->click();
    EXPECT_EQ(Child<QLabel>("lbCountUnit")->text(), "Denier");
    EXPECT_EQ(form->YarnRecord().unit, CountUnit::Denier);

    // "Same": every ply takes a unit of all six.
    EXPECT_FALSE(Child<QPushButton>("sbSameUnit")->isEnabled());
    Child<QCheckBox>("cbSameUnit")->click();
    form->execUnitDialog = [](TYarnUnitForm &dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("rb4")->isEnabled());
        dialog.findChild<QRadioButton *>("rb3")->setChecked(true);
        return true;
    };
    Child<QPushButton>("sbSameUnit")->click();
    EXPECT_EQ(Child<QLabel>("lbSameUnit")->text(), "Worsted");
    EXPECT_EQ(form->Ply(0).unit, CountUnit::Worsted);
    EXPECT_EQ(form->Ply(2).unit, CountUnit::Worsted);
}

TEST_F(YarnDesignTest, LengthAndTwistBoxes)
{
    StartShown();
    auto *length = Child<QDoubleSpinBox>("seLength");
    auto *unit = Child<QPushButton>("lbLengthUnit");
    EXPECT_EQ(unit->text(), "Cm");
    EXPECT_DOUBLE_EQ(length->maximum(), 520.19); // the 16-bit length holds no more
    length->setValue(100000);
    EXPECT_EQ(form->YarnRecord().length, 32767);
    length->setValue(2.54);
    EXPECT_EQ(form->YarnRecord().length, 159); // 159.99 dots, truncated
    unit->click();
    EXPECT_EQ(unit->text(), "Inch");
    EXPECT_DOUBLE_EQ(length->maximum(), 204.79);
    EXPECT_DOUBLE_EQ(length->value(), 0.99);
    EXPECT_EQ(form->YarnRecord().length, 159); // showing it in inches does not change the repeat
    length->setValue(1);
    EXPECT_EQ(form->YarnRecord().length, 160);

    auto *twist = Child<QDoubleSpinBox>("seTPI");
    twist->setValue(150);
    EXPECT_DOUBLE_EQ(twist->value(), 99); // TPI: at most 99
    EXPECT_EQ(form->YarnRecord().tpi, 99);
    EXPECT_EQ(form->YarnRecord().tpm, TpmFromTpi(99));
    Child<QPushButton>("lbTPI")->click();
    EXPECT_EQ(Child<QPushButton>("lbTPI")->text(), "TPM");
    twist->setValue(600);
    EXPECT_EQ(form->YarnRecord().tpm, 600);
    EXPECT_EQ(form->YarnRecord().tpi, -15);
    EXPECT_EQ(Child<QPushButton>("stTwist")->text(), "S Twist");
    Child<QPushButton>("stTwist")->click();
    EXPECT_EQ(Child<QPushButton>("stTwist")->text(), "Z Twist");
    EXPECT_EQ(form->YarnRecord().twistDir, 1);
}

TEST_F(YarnDesignTest, MakesPaintsAndSavesAYarn)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Child<QToolButton>("sbDyedYarn"); // present
    EXPECT_FALSE(Child<QToolButton>("sbErase")->isEnabled()); // nothing to paint on yet
    Make();
    ASSERT_TRUE(form->IsMade());
    // 300 Tex: 4.1 dots, drawn 10 / 4.1 larger; the zoom 16 / 2.44 = 6.5 gives 6, so s = 16 / 6.
    const YarnGeometry &g = form->Geometry();
    EXPECT_EQ(g.thickness, 10);
    EXPECT_EQ(g.zoomIn, 6);
    EXPECT_EQ(form->PartView()->GetZoomIn(), 6);
    EXPECT_EQ(g.width, LengthDots(1.0, true) * 16 / 6); // 62 dots x 2.67, rounded
    EXPECT_EQ(form->FullYarnImage().size(), QSize(int(g.width), 100));
    EXPECT_TRUE(Child<QCheckBox>("cbSuper")->isEnabled()); // a made yarn can take marked stretches
    EXPECT_TRUE(Child<QToolButton>("sbGrid")->isEnabled()); // zoom 6: the grid can be shown

    // Paint the fancy layer with a red pen of width 1, one click.
    colour = QColor(250, 0, 0);
    Child<QToolButton>("sbPenColor")->click();
    SetSpin("spPenWidth", 1);
    ShowPoint(QPoint(20, 10));
    ClickImage(QPoint(20, 10));
    EXPECT_TRUE(form->Fancy().Painted(20, 10));
    EXPECT_EQ(form->FullYarnImage().pixelColor(20, 10), QColor(250, 0, 0));
    EXPECT_EQ(form->BaseImage().pixelColor(20, 10), QColor(Qt::white));

    // Undo, and Undo again redoes; the hint says which.
    auto *undo = Child<QToolButton>("sbUndo");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->toolTip(), "Undo");
    undo->click();
    EXPECT_FALSE(form->Fancy().Painted(20, 10));
    EXPECT_EQ(undo->toolTip(), "Redo");
    undo->click();
    EXPECT_TRUE(form->Fancy().Painted(20, 10));

    // Picking a shaded pixel of the yarn gives its ply's colour.
    const int middle = 50;
    ShowPoint(QPoint(5, middle));
    ClickImage(QPoint(5, middle), Qt::ShiftModifier);
    EXPECT_EQ(form->Pen().color, RGBQuad {}); // the new ply's colour: all zero

    // Save As: a folder is refused, an existing name is warned about, a plain name gets ".yan".
    Child<QCheckBox>("cbFancy")->setChecked(true);
    ASSERT_TRUE(QFile(YarnFolder() + "/taken.yan").open(QIODevice::WriteOnly));
    names = {"../up", "taken", "mine"};
    const std::optional<QString> saved = form->SaveAs(YarnFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, YarnFolder() + "/mine.yan");
    EXPECT_EQ(asked, (std::vector<QString> {"Noname.yan", "../up", "taken.yan"}));
    ASSERT_GE(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[messages->shown.size() - 2].text, "Please enter one file name without a folder.");
    EXPECT_EQ(messages->shown.back().text, "A file with this name already exists.");

    TYarnData file;
    ASSERT_EQ(file.Load(*saved), Status::Ok);
    EXPECT_EQ(file.version, 411);
    EXPECT_EQ(file.totalCount, 300);
    EXPECT_EQ(file.fancy, 1);
    EXPECT_EQ(file.imageWidth, g.width);
    EXPECT_EQ(file.preview.size(), 30000);
    EXPECT_EQ(file.fancyImage.size(), g.width * 300);
    EXPECT_EQ(uchar(file.fancyImage[qsizetype((10 * g.width + 20) * 3 + 2)]), 250); // the red pixel, blue-green-red
    EXPECT_EQ(file.thickness, 10);
    EXPECT_EQ(file.bandHeight, 10);

    // Read it back after changing the window: the controls and the fancy layer return.
    Child<QSpinBox>("seCount")->setValue(40);
    Child<QCheckBox>("cbFancy")->setChecked(false);
    ASSERT_TRUE(form->Read(*saved));
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), 300);
    EXPECT_TRUE(Child<QCheckBox>("cbFancy")->isChecked());
    EXPECT_TRUE(form->Fancy().Painted(20, 10));
    EXPECT_EQ(form->FilePath(), *saved);

    // A length change asks for a new Make before the yarn can be saved.
    Child<QDoubleSpinBox>("seLength")->setValue(2);
    EXPECT_FALSE(form->IsMade());
    messages->shown.clear();
    EXPECT_FALSE(form->Save(*saved));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "Make the yarn before it is saved.");
}

TEST_F(YarnDesignTest, WindowMoveAndCopyOnTheFancyLayer)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Child<QDoubleSpinBox>("seLength")->setValue(2);
    Make();
    colour = QColor(0, 0, 200);
    Child<QToolButton>("sbPenColor")->click();
    SetSpin("spPenWidth", 1);
    ShowPoint(QPoint(10, 40));
    ClickImage(QPoint(10, 40));
    ClickImage(QPoint(11, 40));
    EXPECT_FALSE(Child<QToolButton>("sbMove")->isEnabled());

    // Window > Rectangle, two clicks span the selection; Copy places copies, Move moves.
    form->findChild<QAction *>("miRectangle")->trigger();
    ClickImage(QPoint(9, 39));
    ClickImage(QPoint(12, 41));
    EXPECT_EQ(Selection(), QRect(QPoint(9, 39), QPoint(12, 41)));
    ASSERT_TRUE(Child<QToolButton>("sbCopy")->isEnabled());
    Child<QToolButton>("sbCopy")->click();
    ClickImage(QPoint(20, 45)); // the block (4 x 3) centred on the mouse: at (18, 44)
    EXPECT_TRUE(form->Fancy().Painted(19, 45));
    EXPECT_TRUE(form->Fancy().Painted(20, 45));
    EXPECT_TRUE(form->Fancy().Painted(10, 40)); // copying keeps the source
    ClickImage(QPoint(28, 45)); // Copy stays active
    EXPECT_TRUE(form->Fancy().Painted(27, 45));

    Child<QToolButton>("sbMove")->click();
    ClickImage(QPoint(14, 50));
    EXPECT_FALSE(form->Fancy().Painted(10, 40)); // moving clears the source
    EXPECT_TRUE(form->Fancy().Painted(13, 50));
    EXPECT_EQ(Selection(), QRect(QPoint(12, 49), QSize(4, 3))); // the placed block
    Child<QToolButton>("sbUndo")->click();
    EXPECT_TRUE(form->Fancy().Painted(10, 40));

    form->findChild<QAction *>("miOff")->trigger();
    EXPECT_TRUE(Selection().isEmpty());

    // Unticking "Fancy" clears the layer; Undo brings it back.
    Child<QCheckBox>("cbFancy")->setChecked(true);
    Child<QCheckBox>("cbFancy")->click();
    EXPECT_FALSE(form->Fancy().Painted(10, 40));
    Child<QToolButton>("sbUndo")->click();
    EXPECT_TRUE(form->Fancy().Painted(10, 40));

    // Make again: without "LF" the fancy layer is cleared, with it kept.
    Child<QCheckBox>("cbLeaveFancy")->setChecked(true);
    Make();
    EXPECT_TRUE(form->Fancy().Painted(10, 40));
    Child<QCheckBox>("cbLeaveFancy")->setChecked(false);
    Make();
    EXPECT_FALSE(form->Fancy().Painted(10, 40));
}

TEST_F(YarnDesignTest, FancyMeasure)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Make(); // s = 16 / 6
    Child<QToolButton>("sbFancyThickMeasure")->click();
    EXPECT_TRUE(Child<QFrame>("pnMeasure")->isVisible());
    ShowPoint(QPoint(0, 40));
    Child<QToolButton>("sbPoint1")->click();
    ClickImage(QPoint(3, 40)); // row 41, counted from 1
    Child<QToolButton>("sbPoint2")->click();
    ClickImage(QPoint(3, 56)); // row 57
    Child<QPushButton>("sbFThick")->click();
    // 16 pixels / (16 / 6) = 6 dots = 0.0375 inch = 0.09525 cm.
    EXPECT_EQ(Child<QLabel>("lbFThick")->text(), "0.10 Cm");
    EXPECT_EQ(form->YarnRecord().fancyTop, 41);
    EXPECT_EQ(form->YarnRecord().fancyBottom, 57);
    EXPECT_EQ(form->YarnRecord().fancyThickness, 16);
    Child<QToolButton>("sbPointW")->click();
    ClickImage(QPoint(31, 40));
    Child<QPushButton>("sbFWidth")->click();
    EXPECT_EQ(form->YarnRecord().fancyRepeat, 32);
    EXPECT_EQ(Child<QLabel>("lbFWidth")->text(), "0.19 Cm"); // 12 dots
}

TEST_F(YarnDesignTest, DyedYarnIsPaintedDirectly)
{
    StartShown();
    auto *dyed = Child<QToolButton>("sbDyedYarn");
    dyed->click();
    EXPECT_TRUE(form->IsDyed());
    EXPECT_FALSE(Child<QPushButton>("MakeButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("sbYarn1")->isEnabled());
    EXPECT_FALSE(Child<QDoubleSpinBox>("seLength")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("sbCountUnit")->isEnabled());
    EXPECT_EQ(form->BaseImage().size(), QSize(800, 100));
    EXPECT_EQ(form->PartView()->GetZoomIn(), 8);

    colour = QColor(10, 120, 60);
    Child<QToolButton>("sbPenColor")->click();
    SetSpin("spPenWidth", 4);
    ShowPoint(QPoint(100, 50));
    ClickImage(QPoint(100, 50));
    EXPECT_TRUE(form->Fancy().Painted(100, 50));
    // A pick on a dyed yarn takes the pixel as the pen colour.
    colour = QColor(1, 1, 1);
    Child<QToolButton>("sbPenColor")->click();
    ClickImage(QPoint(100, 50), {}, Qt::MiddleButton);
    EXPECT_EQ(form->Pen().color, RGBQuad::FromRGB(10, 120, 60));

    names = {"painted.yan"};
    const std::optional<QString> saved = form->SaveAs(YarnFolder());
    ASSERT_TRUE(saved);
    TYarnData file;
    ASSERT_EQ(file.Load(*saved), Status::Ok);
    EXPECT_EQ(file.dyed, 1);
    EXPECT_EQ(file.length, 800);
    EXPECT_EQ(file.preview.size(), 800 * 300);
    EXPECT_EQ(file.fancy, 0);
    EXPECT_EQ(file.thickness, 5); // the painted rows: a disc of width 4

    dyed->click(); // off: one generated ply again, to be made
    EXPECT_FALSE(form->IsDyed());
    EXPECT_FALSE(form->IsMade());
    EXPECT_TRUE(Child<QPushButton>("MakeButton")->isEnabled());
    EXPECT_EQ(Child<QSpinBox>("seYarnNumber")->value(), 1);

    // Reading the dyed file shows its picture.
    ASSERT_TRUE(form->Read(*saved));
    EXPECT_TRUE(form->IsDyed());
    EXPECT_EQ(form->BaseImage().pixelColor(100, 50), QColor(10, 120, 60));
}

TEST_F(YarnDesignTest, ReadFailuresLeaveTheWindowAsItWas)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Make();
    const QImage before = form->FullYarnImage();
    TYarnData plain = *MakeYarnExample("plain");
    plain.totalCount = 0; // no count: nothing to draw
    const QString noCount = YarnFolder() + "/nocount.yan";
    ASSERT_EQ(plain.Save(noCount), Status::Ok);
    const struct
    {
        QString path;
        const char *says;
    } cases[] = {
        {YarnFolder() + "/missing.yan", "The file does not exist."},
        {noCount, "The yarn has no total count."},
    };
    for (const auto &c : cases) {
        messages->shown.clear();
        EXPECT_FALSE(form->Read(c.path));
        ASSERT_EQ(messages->shown.size(), 1u) << c.says;
        EXPECT_TRUE(messages->shown[0].text.startsWith(QLatin1String(c.says)))
            << messages->shown[0].text.toStdString();
        EXPECT_EQ(Child<QSpinBox>("seCount")->value(), 300);
        EXPECT_EQ(form->FullYarnImage(), before);
    }

    // The shipped examples read and make.
    for (const char *name : {"plain", "melange", "rainbow", "dyed"}) {
        const QString path
            = QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples/yarn/%1.yan").arg(QLatin1String(name));
        EXPECT_TRUE(form->Read(path)) << name;
        EXPECT_FALSE(form->FullYarnImage().isNull()) << name;
        EXPECT_EQ(Child<QSpinBox>("seHairDensity")->value(), MakeYarnExample(name)->hairDensity) << name;
    }
}

TEST_F(YarnDesignTest, RenameAndDelete)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Make();
    names = {"first"};
    const std::optional<QString> saved = form->SaveAs(YarnFolder());
    ASSERT_TRUE(saved);
    ASSERT_TRUE(QFile(YarnFolder() + "/other.yan").open(QIODevice::WriteOnly));

    names = {"other"}; // taken: refused
    EXPECT_FALSE(form->Rename(*saved));
    EXPECT_EQ(messages->shown.back().text, "A file with this name already exists.");
    names = {"second"};
    EXPECT_EQ(form->Rename(*saved), YarnFolder() + "/second.yan");
    EXPECT_EQ(form->FilePath(), YarnFolder() + "/second.yan");
    EXPECT_FALSE(QFile::exists(*saved));

    messages->answers = {ButtonNo};
    EXPECT_FALSE(form->Delete(form->FilePath()));
    EXPECT_TRUE(QFile::exists(YarnFolder() + "/second.yan"));
    messages->answers = {ButtonYes};
    EXPECT_TRUE(form->Delete(YarnFolder() + "/second.yan"));
    EXPECT_FALSE(QFile::exists(YarnFolder() + "/second.yan"));
    EXPECT_TRUE(form->FilePath().isEmpty());
}

// The preview of a file in the yarn table, by name; -1 when it is not listed.
int EntryOf(const TYarnTableForm &table, const QString &name)
{
    for (size_t i = 0; i < table.Entries().size(); ++i)
        if (table.Entries()[i].name == name)
            return int(i);
    return -1;
}

TEST_F(YarnDesignTest, ClosingTheProgramAsksAboutAnUnsavedYarn)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Make();
    ASSERT_TRUE(form->IsModified());
    messages->shown.clear();
    messages->answers = {ButtonCancel};
    EXPECT_FALSE(main->close());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "The yarn has changes that are not saved. Save them first?");
    EXPECT_TRUE(form->IsModified());

    messages->answers = {ButtonNo};
    EXPECT_TRUE(main->close());
}

TEST_F(YarnDesignTest, FileButtonMakesTheYarnTableReadAndWriteHere)
{
    StartShown();
    auto *table = main->findChild<TYarnTableForm *>();
    ASSERT_NE(table, nullptr);
    auto *file = Child<QToolButton>("sbFile");
    file->click();
    ASSERT_TRUE(table->isVisible());
    EXPECT_EQ(table->ClientOwner(), form);
    for (const char *name : {"sbRead", "sbSave", "sbSaveAs", "sbRename", "sbDelete"})
        EXPECT_TRUE(table->findChild<QPushButton *>(name)->isEnabled()) << name;
    ASSERT_EQ(table->Folder(), QFileInfo(YarnFolder()).absoluteFilePath());

    // "Save As" asks a name for the table's folder; the file written is listed.
    Child<QSpinBox>("seCount")->setValue(300);
    Make();
    EXPECT_TRUE(form->IsModified());
    names = {"first"};
    table->findChild<QPushButton *>("sbSaveAs")->click();
    const QString first = YarnFolder() + "/first.yan";
    ASSERT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(asked.back(), "Noname.yan");
    EXPECT_FALSE(form->IsModified());
    EXPECT_GE(EntryOf(*table, "first.yan"), 0);

    // Read never drops an edited yarn unasked: Cancel keeps it; Yes saves it to its file first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples/yarn/plain.yan"),
                            YarnFolder() + "/plain.yan"));
    table->Rebuild();
    const int plainCount = MakeYarnExample("plain")->totalCount;
    ASSERT_NE(plainCount, 300);
    table->SetAction(TYarnTableForm::Action::Read);
    Child<QCheckBox>("cbFancy")->setChecked(true);
    colour = QColor(250, 0, 0);
    Child<QToolButton>("sbPenColor")->click();
    ShowPoint(QPoint(20, 10));
    ClickImage(QPoint(20, 10));
    ASSERT_TRUE(form->IsModified());
    messages->shown.clear();
    messages->answers = {ButtonCancel};
    table->ChooseFile(EntryOf(*table, "plain.yan"));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "The yarn has changes that are not saved. Save them first?");
    EXPECT_EQ(messages->shown[0].buttons, ButtonYes | ButtonNo | ButtonCancel);
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), 300);
    EXPECT_TRUE(form->Fancy().Painted(20, 10));

    messages->answers = {ButtonYes};
    table->ChooseFile(EntryOf(*table, "plain.yan"));
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), plainCount);
    EXPECT_EQ(form->FilePath(), YarnFolder() + "/plain.yan");
    EXPECT_FALSE(form->IsModified());
    TYarnData saved; // the painted yarn went into its file
    ASSERT_EQ(saved.Load(first), Status::Ok);
    ASSERT_EQ(saved.fancy, 1);
    EXPECT_EQ(uchar(saved.fancyImage[qsizetype((10 * saved.imageWidth + 20) * 3 + 2)]), 250);

    // No drops the edit and reads; a yarn just read asks nothing.
    ShowPoint(QPoint(20, 10));
    ClickImage(QPoint(20, 10));
    messages->answers = {ButtonNo};
    table->ChooseFile(EntryOf(*table, "first.yan"));
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), 300);
    messages->shown.clear();
    table->ChooseFile(EntryOf(*table, "plain.yan"));
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(Child<QSpinBox>("seCount")->value(), plainCount);

    // Save writes over the file double-clicked; Rename and Delete act on it.
    Child<QSpinBox>("seCount")->setValue(250);
    Make();
    table->SetAction(TYarnTableForm::Action::Save);
    table->ChooseFile(EntryOf(*table, "first.yan"));
    TYarnData written;
    ASSERT_EQ(written.Load(first), Status::Ok);
    EXPECT_EQ(written.totalCount, 250);
    names = {"second"};
    table->SetAction(TYarnTableForm::Action::Rename);
    table->ChooseFile(EntryOf(*table, "first.yan"));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(EntryOf(*table, "first.yan"), -1);
    ASSERT_GE(EntryOf(*table, "second.yan"), 0);
    messages->answers = {ButtonYes};
    table->SetAction(TYarnTableForm::Action::Delete);
    table->ChooseFile(EntryOf(*table, "second.yan"));
    EXPECT_FALSE(QFileInfo::exists(YarnFolder() + "/second.yan"));
    EXPECT_EQ(EntryOf(*table, "second.yan"), -1);

    // The button again hides the table; so does hiding the window it serves.
    file->click();
    EXPECT_FALSE(table->isVisible());
    file->click();
    EXPECT_TRUE(table->isVisible());
    Find<QAction>("mYarnMaker")->trigger();
    EXPECT_FALSE(form->SubWindow()->isVisible());
    EXPECT_FALSE(table->isVisible());
}

TEST_F(YarnDesignTest, PrintsTheYarnOnAPrinterOrWithoutOneToPdfAndPreview)
{
    StartShown();
    auto *print = Child<QToolButton>("sbYarnPrint");
    EXPECT_FALSE(print->isEnabled()); // nothing made yet
    Child<QSpinBox>("seCount")->setValue(300);
    Make();
    ASSERT_TRUE(print->isEnabled());

    // Without a printer: Print is disabled, the preview and PDF files work.
    form->installedPrinters = [] { return QStringList(); };
    ASSERT_NE(print->menu(), nullptr);
    Q_EMIT print->menu()->aboutToShow();
    EXPECT_FALSE(Child<QAction>("miPrint")->isEnabled());
    EXPECT_TRUE(Child<QAction>("miPreview")->isEnabled());
    QString suggested;
    QString pdf = DataFolder() + "/short";
    form->askPdfPath = [&](const QString &s) {
        suggested = s;
        return pdf;
    };
    Child<QAction>("miPdf")->trigger();
    EXPECT_EQ(suggested, YarnFolder() + "/Noname.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf + ".pdf"));
    EXPECT_EQ(PdfPageCount(pdf + ".pdf"), 1);
    const QString text = PdfText(pdf + ".pdf");
    EXPECT_TRUE(text.contains("Yarn Design")) << text.toStdString();
    EXPECT_TRUE(text.contains("300/1 Tex")) << text.toStdString();
    // Not blank: the black yarn of the new ply shows on the page.
    const QImage page = PdfPagePicture(pdf + ".pdf", 1, 40);
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 64;
    EXPECT_GT(dark, 200);

    // A long yarn prints on every page its strips need.
    Child<QDoubleSpinBox>("seLength")->setValue(60);
    Make();
    const int strips = YarnSheetStrips(form->FullYarnImage().width());
    const PrintedSheet sheet = form->YarnSheet();
    ASSERT_GT(sheet.pages.size(), 1u);
    size_t printed = 0;
    for (const Page &p : sheet.pages)
        printed += p.images.size();
    EXPECT_EQ(int(printed), strips);
    pdf = DataFolder() + "/long.pdf";
    EXPECT_TRUE(form->PdfCommand());
    EXPECT_EQ(PdfPageCount(pdf), int(sheet.pages.size()));

    // A file that cannot be written is named in the message.
    pdf = DataFolder() + "/no/such/folder/x.pdf";
    messages->shown.clear();
    EXPECT_FALSE(form->PdfCommand());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown[0].text.startsWith("The yarn could not be printed."))
        << messages->shown[0].text.toStdString();
    EXPECT_TRUE(messages->shown[0].text.contains("x.pdf"));

    // The preview opens over the window.
    Child<QAction>("miPreview")->trigger();
    auto *preview = form->findChild<QPrintPreviewDialog *>("PrintPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    preview->close();

    // With a printer: the print dialog (printer, copies) and then the printer prints the sheet.
    form->installedPrinters = [] { return QStringList {"Office"}; };
    Q_EMIT print->menu()->aboutToShow();
    EXPECT_TRUE(Child<QAction>("miPrint")->isEnabled());
    const QString printed2 = DataFolder() + "/printer.pdf";
    int dialogs = 0;
    form->execPrintDialog = [&](QPrinter &printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed2);
        return true;
    };
    Child<QAction>("miPrint")->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(PdfPageCount(printed2), int(sheet.pages.size()));
}

TEST_F(YarnDesignTest, YarnMakerResetsThePaletteWindowsColourSelection)
{
    Start();
    main->show();
    TPaletteForm *palette = PaletteWindow(*context);
    ASSERT_NE(palette, nullptr);
    TPalette other = palette->WorkingPalette();
    palette->SetChoiceIndex(40);
    palette->PaletteControl()->SetCursorIndex(12);
    palette->TogglePanel(TPaletteForm::Panel::Cmy);
    palette->SetShownPalette(&other);
    palette->SetChoiceIndex(40);
    QAction *yarnMaker = Find<QAction>("mYarnMaker");
    yarnMaker->trigger();
    ASSERT_TRUE(context->Windows().yarnDesign->SubWindow()->isVisible());
    EXPECT_FALSE(palette->isVisible()); // shown for the reset, hidden again
    EXPECT_EQ(&palette->ShownPalette(), &palette->WorkingPalette());
    EXPECT_EQ(palette->OpenPanel(), TPaletteForm::Panel::None);
    EXPECT_EQ(palette->ChoiceIndex(), 1);
    EXPECT_EQ(palette->PaletteControl()->CursorIndex(), 1);

    // Hiding the yarn window leaves the palette alone; an open palette window stays open.
    yarnMaker->trigger();
    palette->SetChoiceIndex(40);
    yarnMaker->trigger();
    EXPECT_EQ(palette->ChoiceIndex(), 1);
    yarnMaker->trigger();
    palette->show();
    palette->SetChoiceIndex(40);
    yarnMaker->trigger();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->ChoiceIndex(), 1);
    palette->hide();
}

TEST_F(YarnDesignTest, SwitchingToADyedYarnAsksBeforeDroppingAnEditedOne)
{
    StartShown();
    Child<QSpinBox>("seCount")->setValue(300);
    Make();
    const QImage made = form->FullYarnImage();
    auto *dyed = Child<QToolButton>("sbDyedYarn");
    messages->answers = {ButtonCancel};
    dyed->click();
    EXPECT_FALSE(form->IsDyed());
    EXPECT_FALSE(dyed->isChecked());
    EXPECT_EQ(form->FullYarnImage(), made);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "The yarn has changes that are not saved. Save them first?");
    messages->answers = {ButtonNo};
    dyed->click();
    EXPECT_TRUE(form->IsDyed());
    // A dyed yarn with nothing painted goes without a question.
    messages->shown.clear();
    dyed->click();
    EXPECT_FALSE(form->IsDyed());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(YarnDesignTest, PlacementIsKeptInYarnDesignIni)
{
    StartShown();
    form->SubWindow()->move(37, 21);
    context.reset(); // the program ends: the window writes its place
    IniFile ini(DataFolder() + "/YarnDesign.ini");
    EXPECT_EQ(ini.ReadInteger("Form", "Left", -1), 37);
    EXPECT_EQ(ini.ReadInteger("Form", "Top", -1), 21);
    Start();
    EXPECT_EQ(context->Windows().yarnDesign->SubWindow()->pos(), QPoint(37, 21));
}

} // namespace
} // namespace wc::test
