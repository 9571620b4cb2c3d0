// Repeats of a fancy yarn, offscreen: marking a stretch on the yarn design window's repeat strip, tiling
// it with and without Super, and editing it in the repeat window (brush, undo, mirror) and back.
#include "yarn/yarnrepeat_f.h"

#include "imaging/lmlayerimage.h"
#include "imaging/lmselectimage.h"
#include "imaging/rulers.h"
#include "ui/shell/shellfixture.h"
#include "yarn/yarndesign_f.h"
#include "yarn/yarnrepeat.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace wc::test {
namespace {

class YarnRepeatTest : public ShellTest
{
protected:
    // A made 300 Tex yarn (s = 16 / 6, 165 columns, body rows 45 to 54) painted with a red pen of width 1.
    void StartMade()
    {
        Start();
        form = context->Windows().yarnDesign;
        ASSERT_NE(form, nullptr);
        main->resize(1400, 1000);
        main->show();
        Find<QAction>("mYarnMaker")->trigger();
        form->SubWindow()->resize(1200, 800);
        QApplication::processEvents();
        form->askColor = [](const QColor &) { return QColor(250, 0, 0); };
        Child<QSpinBox>("seCount")->setValue(300);
        Child<QPushButton>("MakeButton")->click();
        ASSERT_TRUE(form->IsMade());
        ASSERT_EQ(form->Geometry().thickness, 10);
        Child<QToolButton>("sbPenColor")->click();
        Child<QSpinBox>("spPenWidth")->setValue(1);
    }
    template<class T>
    T *Child(const char *name) const
    {
        T *c = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void Paint(QPoint p)
    {
        TLmLayerImage *view = form->PartView();
        view->SetPosition(p.x() - 2, p.y() - 2);
        const QPoint at = view->BitmapToCanvas(p);
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    }
    // A click on the repeat strip at strip x.
    void ClickStrip(int x) { QTest::mouseClick(form->FullView(), Qt::LeftButton, {}, QPoint(x, 50)); }
    // Marks the stretch between strip positions a and b; the columns it names.
    YarnStretch Mark(int a, int b)
    {
        ClickStrip(a);
        ClickStrip(b);
        const double s = form->Geometry().scale;
        return YarnStretch {StripColumn(a, 0, s), StripColumn(b, 0, s)};
    }
    bool PaintedAt(int x, int y) const { return form->Fancy().Painted(x, y); }

    TYarnDesignForm *form = nullptr;
};

TEST_F(YarnRepeatTest, MarkingAStretchTilesItInPlaceAndEnablesRepeat)
{
    StartMade();
    auto *repeat = Child<QToolButton>("sbRepeat");
    EXPECT_FALSE(repeat->isEnabled());
    Paint(QPoint(30, 50));
    ASSERT_TRUE(PaintedAt(30, 50));

    const YarnStretch stretch = Mark(6, 36); // columns 15 or 16 to 96
    ASSERT_EQ(form->MarkedStretch(), stretch);
    const int w = stretch.Width();
    ASSERT_GT(w, 20);
    EXPECT_TRUE(repeat->isEnabled());
    // The painted column stays where it was and repeats every w columns both ways.
    EXPECT_TRUE(PaintedAt(30, 50));
    EXPECT_TRUE(PaintedAt(30 + w, 50));
    EXPECT_FALSE(PaintedAt(31 + w, 50));
    EXPECT_EQ(form->FullYarnImage().pixelColor(30 + w, 50), QColor(250, 0, 0));
    // The tiling is one undoable step.
    Child<QToolButton>("sbUndo")->click();
    EXPECT_FALSE(PaintedAt(30 + w, 50));
    EXPECT_TRUE(PaintedAt(30, 50));

    // Two clicks on one column mark nothing; a new length refuses marks until the next Make.
    ClickStrip(10);
    ClickStrip(10);
    EXPECT_EQ(form->MarkedStretch(), std::nullopt);
    EXPECT_FALSE(repeat->isEnabled());
    Mark(6, 36);
    ASSERT_TRUE(form->MarkedStretch());
    Child<QDoubleSpinBox>("seLength")->setValue(2.0);
    EXPECT_FALSE(repeat->isEnabled());
    Mark(6, 30);
    EXPECT_EQ(form->MarkedStretch(), std::nullopt);
}

TEST_F(YarnRepeatTest, UndoOfATileTakenIntoAPlainYarnsPictureRestoresThePictureToo)
{
    // A plain yarn read from its file takes a tile into its own picture; Undo takes it out again and
    // Redo puts it back, picture and fancy layer alike.
    StartMade();
    form->askText
        = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("plain")); };
    const std::optional<QString> saved = form->SaveAs(DataFolder() + "/yarn");
    ASSERT_TRUE(saved);
    ASSERT_TRUE(form->Read(*saved));
    ASSERT_FALSE(Child<QCheckBox>("cbFancy")->isChecked());
    const QImage untouched = form->FullYarnImage();
    Paint(QPoint(30, 50));
    Mark(6, 36);
    const int w = form->MarkedStretch()->Width();
    const QImage tiled = form->FullYarnImage();
    ASSERT_EQ(tiled.pixelColor(30 + w, 50), QColor(250, 0, 0));

    Child<QToolButton>("sbUndo")->click();
    EXPECT_EQ(form->FullYarnImage().pixelColor(30 + w, 50), untouched.pixelColor(30 + w, 50));
    EXPECT_FALSE(PaintedAt(30 + w, 50));
    Child<QToolButton>("sbUndo")->click(); // redo
    EXPECT_EQ(form->FullYarnImage(), tiled);
}

TEST_F(YarnRepeatTest, SuperKeepsEffectsOutsideTheYarnBody)
{
    StartMade();
    // Row 5 lies above the body (rows 45 to 54); the stretch marked later has nothing painted there.
    const double s = form->Geometry().scale;
    const int outside = StripColumn(50, 0, s) + 3; // beyond the stretch
    for (const bool super : {true, false}) {
        SCOPED_TRACE(super ? "Super" : "plain");
        Paint(QPoint(outside, 5));
        Paint(QPoint(outside, 50));
        Paint(QPoint(30, 50));
        Child<QCheckBox>("cbSuper")->setChecked(super);
        Mark(6, 36);
        EXPECT_EQ(PaintedAt(outside, 5), super);
        EXPECT_TRUE(PaintedAt(30, 50));
        // The body takes the tile everywhere, Super or not.
        const int w = form->MarkedStretch()->Width();
        EXPECT_EQ(PaintedAt(outside, 50), (outside - 30) % w == 0);
    }
}

TEST_F(YarnRepeatTest, RepeatWindowPaintsUndoesMirrorsAndHandsTheStretchBack)
{
    StartMade();
    Paint(QPoint(20, 50));
    const YarnStretch stretch = Mark(6, 36);
    const int w = stretch.Width();
    const int shift = SeamShift(w);
    // The view shows stretch column (x + w div 2) mod w at x: layer column 20 is shown at this view column.
    const int view20 = ((20 - stretch.start) - shift + w) % w;

    bool opened = false;
    form->execRepeatDialog = [&](TYarnRepeatForm &repeat) {
        opened = true;
        EXPECT_EQ(repeat.Working().Width(), w);
        EXPECT_EQ(repeat.Canvas()->GetZoomIn(), 8);
        EXPECT_DOUBLE_EQ(repeat.findChild<TRuler *>("RepeatRuler")->Zoom(), 8 * form->Geometry().scale);
        EXPECT_TRUE(repeat.Working().Painted(view20, 50));
        EXPECT_EQ(repeat.Picture().pixelColor(0, 50), form->BaseImage().pixelColor(stretch.start + shift, 50));

        // One brush stroke with the first yarn colour, width 3, along row 60 from x = 2 to 6.
        repeat.findChild<QToolButton *>("sbColor0")->click();
        repeat.findChild<QSpinBox *>("spPenWidth")->setValue(3);
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(2, 60));
        repeat.MouseMove(Qt::LeftButton, QPoint(6, 60));
        repeat.MouseUp();
        // Width 3 covers x - 2 .. x: columns 0 .. 6, rows 58 .. 60.
        for (int x = 0; x <= 6; ++x)
            EXPECT_TRUE(repeat.Working().Painted(x, 59)) << x;
        EXPECT_FALSE(repeat.Working().Painted(7, 60));
        EXPECT_FALSE(repeat.Working().Painted(3, 61));
        const RGBQuad pen = repeat.Pen().color;
        EXPECT_EQ(repeat.Working().image.pixelColor(4, 60), QColor(pen.red, pen.green, pen.blue));
        auto *undo = repeat.findChild<QToolButton *>("sbUndo");
        undo->click();
        EXPECT_FALSE(repeat.Working().Painted(4, 60));
        EXPECT_TRUE(repeat.Working().Painted(view20, 50));
        EXPECT_EQ(undo->toolTip(), "Redo");
        undo->click(); // redoes
        EXPECT_TRUE(repeat.Working().Painted(4, 60));

        // Change colour: the stroke's colour, then the red picked from the marked effect; every pixel of
        // the stroke turns red (no selection: the whole layer).
        EXPECT_NE(QColor(pen.red, pen.green, pen.blue), QColor(250, 0, 0));
        repeat.findChild<QToolButton *>("sbChangeColor")->click();
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(4, 60));
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(view20, 50));
        EXPECT_EQ(repeat.Working().image.pixelColor(4, 60), QColor(250, 0, 0));
        EXPECT_EQ(repeat.Working().image.pixelColor(0, 58), QColor(250, 0, 0));

        // Mirror a block left to right: select columns 1 .. 8 of rows 58 .. 61, copy, LR, place on the left.
        repeat.findChild<QToolButton *>("sbWindow")->click();
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(1, 58));
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(8, 61));
        EXPECT_EQ(repeat.Selection(), QRect(QPoint(1, 58), QPoint(8, 61)));
        repeat.findChild<QToolButton *>("sbCopy")->click();
        EXPECT_EQ(repeat.CurrentMode(), TYarnRepeatForm::Mode::Copy);
        repeat.findChild<QToolButton *>("sbLR")->click();
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(4, 20)); // lands at columns 0 .. 7, rows 18 .. 21
        // Painted columns 1 .. 6 of the block (0 .. 5 in it) mirror to 7 - 0 .. 7 - 5 = 2 .. 7.
        EXPECT_FALSE(repeat.Working().Painted(1, 19));
        EXPECT_TRUE(repeat.Working().Painted(2, 19));
        EXPECT_TRUE(repeat.Working().Painted(7, 19));
        return true;
    };
    Child<QToolButton>("sbRepeat")->click();
    ASSERT_TRUE(opened);
    // Back in the design window, tiled in place: the stroke's view column 4 is stretch column
    // (4 + shift) mod w, at layer column start + that, and again one repeat on.
    const int column = stretch.start + (4 + shift) % w;
    EXPECT_TRUE(PaintedAt(column, 60));
    if (column + w < 165)
        EXPECT_TRUE(PaintedAt(column + w, 60));
    else
        EXPECT_TRUE(PaintedAt(column - w, 60));
    EXPECT_TRUE(PaintedAt(20, 50)); // what was marked stays in place
}

TEST_F(YarnRepeatTest, RepeatWindowClosedAndShownAgainWhole)
{
    StartMade();
    Paint(QPoint(20, 50));
    const YarnStretch stretch = Mark(6, 36);
    const FancyLayer before = form->Fancy();
    int opened = 0;
    form->execRepeatDialog = [&](TYarnRepeatForm &repeat) {
        ++opened;
        repeat.show();
        EXPECT_TRUE(repeat.isVisible());
        EXPECT_GE(repeat.width(), 700);
        EXPECT_GE(repeat.height(), 600);
        EXPECT_EQ(repeat.Working().Width(), stretch.Width());
        EXPECT_EQ(repeat.findChild<QSpinBox *>("seZoom")->value(), 4);
        repeat.MouseDown(Qt::LeftButton, {}, QPoint(3, 70)); // painted, then thrown away by closing
        repeat.close();
        return repeat.result() == QDialog::Accepted;
    };
    Child<QToolButton>("sbRepeat")->click();
    Child<QToolButton>("sbRepeat")->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(form->Fancy().image, before.image);
    EXPECT_EQ(form->Fancy().mask, before.mask);
}

} // namespace
} // namespace wc::test
