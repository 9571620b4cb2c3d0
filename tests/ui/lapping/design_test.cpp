/*
 * Drives the chart window ("Design"), an MDI child of the running shell. DesignTest starts the
 * application, shows the window at a fixed size, and turns chart cells into canvas pixels, so
 * clicks, Shift drags, key presses and ruler presses arrive as real events. Each test then checks
 * the result on the document's bars (chain links, threading, visible and repeat flags), on the
 * undo stack, on the window's controls and status bar, and on saved pictures, sections and design
 * files. ScriptedDesign replaces the number window and the popup menu with queued answers, so
 * popup commands run without blocking. The expected numbers assume the default design: 16 courses,
 * 150 needle spaces and 20-pixel cells.
 */
#include "lapping/design.h"

#include "document/undo.h"
#include "imaging/lmruler2d.h"
#include "lapping/editor.h"
#include "shell/binaryio.h"
#include "ui/shell/shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

namespace wc::test {
namespace {

// The chart window with the number window, the popup menu and the save dialog answered in advance.
class ScriptedDesign : public TDesignForm
{
public:
    using TDesignForm::TDesignForm;
    std::deque<int> numbers; // answers of the number window; none left: the window is left
    std::vector<QPoint> popups; // where the popup menu was opened
    // Counts every AskNumber call, answered or not, so a test can prove a command never asked.
    int asked = 0;

protected:
    // Hands out the queued answers in order; once the queue is empty it returns nullopt, the same
    // as the user leaving the window.
    std::optional<int> AskNumber(const QPoint &) override
    {
        ++asked;
        if (numbers.empty())
            return std::nullopt;
        const int n = numbers.front();
        numbers.pop_front();
        return n;
    }
    // Records where the menu would open instead of opening it, which would block the test.
    void ShowPopup(const QPoint &at) override { popups.push_back(at); }
};

class DesignTest : public ShellTest
{
protected:
    // The environment is written before Start so that startup reads it; an empty array keeps the
    // defaults.
    void StartWith(const QByteArray &environment = {})
    {
        if (!environment.isEmpty())
            WriteEnvironment(environment);
        Start();
        window = context->Windows().design;
        ASSERT_NE(window, nullptr);
        Show(window);
    }

    // A second chart window whose questions the test answers.
    std::unique_ptr<ScriptedDesign> Scripted()
    {
        // Built on the same context and main window as the shell's own chart window, so both edit
        // the same document and undo stack.
        auto form = std::make_unique<ScriptedDesign>(*context, *main);
        Show(form.get());
        return form;
    }

    // The fixed main-window and subwindow sizes make the canvas geometry, and therefore every
    // CellPoint, repeatable. processEvents lets the layout settle before Redraw draws at the final
    // size.
    void Show(TDesignForm *form)
    {
        main->resize(1400, 900);
        main->show();
        form->SubWindow()->showNormal();
        form->SubWindow()->resize(900, 700);
        QApplication::processEvents();
        form->Redraw();
    }

    template<class T>
    static T *Child(QWidget *form, const char *name)
    {
        // Looks a child up by object name; the result is null when no child of that type has the
        // name.
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    static QWidget *Canvas(TDesignForm *form) { return Child<QWidget>(form, "ChartImage"); }

    // A point of the canvas inside cell (column, row); dx moves it from the cell's right edge.
    static QPoint CellPoint(TDesignForm *form, int64_t column, int64_t row, int dx = -3)
    {
        // The chart picture is anchored at the canvas's bottom-right corner, so the canvas origin
        // of the picture is the canvas size minus the picture size. x is the cell's right edge
        // plus dx (−3 lands inside the cell, +2 just past its edge), and y is the middle of the
        // cell's row.
        const QSize picture = form->ChartImage().size();
        const ChartRect r = CellRect(form->View(), picture, {column, row});
        const QPoint origin(Canvas(form)->width() - picture.width(), Canvas(form)->height() - picture.height());
        return origin + QPoint(static_cast<int>(r.right + dx), static_cast<int>((r.top + r.bottom) / 2));
    }

    // The pointer moves over the chart with the keys held at that moment.
    static void Move(TDesignForm *form, QPoint p, Qt::KeyboardModifiers keys = {})
    {
        QWidget *canvas = Canvas(form);
        // A move with no button pressed, carrying only the modifiers, just as a hover or a Shift
        // drag between press and release would.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                         keys);
        QApplication::sendEvent(canvas, &move);
    }

    static void Click(TDesignForm *form, QPoint p, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(Canvas(form), Qt::LeftButton, keys, p);
        QTest::mouseRelease(Canvas(form), Qt::LeftButton, keys, p);
    }

    TexLayer &Doc() { return main->Document(); }

    TDesignForm *window = nullptr;
};

TEST_F(DesignTest, WindowIsAnMdiChildToggledByTheDesignCommand)
{
    StartWith();
    EXPECT_EQ(window->windowTitle(), "Design");
    EXPECT_TRUE(main->MdiArea()->subWindowList().contains(window->SubWindow()));
    QAction *item = Find<QAction>("mDesign");
    QToolButton *button = Find<QToolButton>("sbDesign");
    ASSERT_TRUE(item && button);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());

    // The command minimizes a shown window; the next button click restores it.
    item->trigger();
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    // Emitting aboutToShow directly runs the menu's update, which sets the check mark from the
    // window's state.
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    button->click();
    EXPECT_FALSE(window->SubWindow()->isMinimized());
    Find<QMenu>("mWindow")->aboutToShow();
    EXPECT_TRUE(item->isChecked());
}

TEST_F(DesignTest, BarCheckBoxesInLayerNumbering)
{
    StartWith();
    EXPECT_TRUE(Child<QWidget>(window, "pnLayer")->isVisible());
    EXPECT_FALSE(Child<QWidget>(window, "pnBar")->isVisible());
    EXPECT_EQ(Child<QCheckBox>(window, "cbLayer1")->text(), "Layer 1");
    // The default design has two bars, so only boxes 1 and 2 are enabled and checked.
    for (int n = 1; n <= 7; ++n) {
        auto *box = Child<QCheckBox>(window, QStringLiteral("cbLayer%1").arg(n).toLatin1().constData());
        EXPECT_EQ(box->isEnabled(), n <= 2) << n;
        EXPECT_EQ(box->isChecked(), n <= 2) << n;
    }
    // Box n in layer numbering belongs to bars[n − 1].
    Child<QCheckBox>(window, "cbLayer2")->click();
    EXPECT_FALSE(Doc().bars[1].visibleInChart);
    Child<QCheckBox>(window, "cbRepeatLayer1")->click();
    EXPECT_TRUE(Doc().bars[0].repeatInChart);
    EXPECT_TRUE(window->ChartData().repeatChecks[0]);
    EXPECT_FALSE(window->ChartData().overlapChecks[1]);

    // More bars from the side panel: their boxes become usable.
    Enter(Find("edBar"), "4");
    // After the bar count rises to 4, box 4 becomes usable and checked, while box 5 stays
    // disabled.
    EXPECT_TRUE(Child<QCheckBox>(window, "cbLayer4")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(window, "cbLayer4")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(window, "cbLayer5")->isEnabled());
}

TEST_F(DesignTest, BarCheckBoxesInGuideBarNumbering)
{
    StartWith("[Environment]\nLayerMode=1\n[Main]\nBar=3\n");
    EXPECT_FALSE(Child<QWidget>(window, "pnLayer")->isVisible());
    EXPECT_TRUE(Child<QWidget>(window, "pnBar")->isVisible());
    EXPECT_EQ(Child<QCheckBox>(window, "cbBar1")->text(), "GB 1");
    // "GB 1" is the last bar.
    Child<QCheckBox>(window, "cbBar1")->click();
    EXPECT_FALSE(Doc().bars[2].visibleInChart);
    EXPECT_TRUE(Doc().bars[0].visibleInChart);
    // In guide-bar numbering the order is reversed: with 3 bars, box n belongs to bars[3 − n], so
    // "cbRepeatBar3" is bars[0].
    Child<QCheckBox>(window, "cbRepeatBar3")->click();
    EXPECT_TRUE(Doc().bars[0].repeatInChart);
    EXPECT_FALSE(Child<QCheckBox>(window, "cbBar4")->isEnabled());
}

TEST_F(DesignTest, SelectingABarShowsItOnTheChart)
{
    StartWith("[Main]\nBar=3\n");
    // The bar number is one-based and CurrentBar is zero-based. Selecting a bar shows it alone on
    // the chart.
    main->SelectBar(2, BarLabelMode::Layer);
    EXPECT_EQ(main->CurrentBar(), 1);
    EXPECT_TRUE(Child<QCheckBox>(window, "cbLayer2")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(window, "cbLayer1")->isChecked());
    EXPECT_FALSE(Doc().bars[0].visibleInChart);
    EXPECT_TRUE(Doc().bars[1].visibleInChart);
}

TEST_F(DesignTest, ClicksEditTheLinkAndUndoRestoresIt)
{
    StartWith();
    // A ChainLink is {from, to, exit}; the default first link is {2, 3, 2}.
    ASSERT_EQ(Doc().bars[0].chain[0], (ChainLink {2, 3, 2}));
    // A plain click on course 1 at column 5: the link going up turns round at 5.
    Click(window, CellPoint(window, 5, 0));
    EXPECT_EQ(Doc().bars[0].chain[0].from, 6);
    EXPECT_EQ(Doc().bars[0].chain[0].to, 5);
    EXPECT_EQ(Child<QLineEdit>(window, "edXIn")->text(), "6");
    EXPECT_EQ(Child<QLineEdit>(window, "edXVia")->text(), "5");
    EXPECT_EQ(Child<QLineEdit>(window, "edY")->text(), "2");
    EXPECT_TRUE(main->Undo().CanUndo());

    // Ctrl+click sets only from, Alt+click only to; the pointer snaps to the needle.
    Click(window, CellPoint(window, 3, 0, -2), Qt::ControlModifier);
    EXPECT_EQ(Doc().bars[0].chain[0].from, 3);
    EXPECT_EQ(Doc().bars[0].chain[0].to, 5);
    Click(window, CellPoint(window, 1, 0, 2), Qt::AltModifier); // just right of needle 1
    EXPECT_EQ(Doc().bars[0].chain[0].to, 1);
    EXPECT_EQ(Doc().bars[0].chain[0].exit, 1); // recomputed: 3-1 followed by a course starting at 1

    // Three undos, one for each edit above, bring the link back to its start and empty the undo
    // stack.
    QTest::keyClick(Canvas(window), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Canvas(window), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Canvas(window), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Doc().bars[0].chain[0], (ChainLink {2, 3, 2}));
    EXPECT_FALSE(main->Undo().CanUndo());
    // Redo brings back the first edit, the plain click.
    QTest::keyClick(Canvas(window), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Doc().bars[0].chain[0].from, 6);
}

TEST_F(DesignTest, InvisibleBarIsNotEdited)
{
    StartWith();
    // Hides bar 1, so the click below must leave its chain and the undo stack untouched.
    Child<QCheckBox>(window, "cbLayer1")->click();
    const std::vector<ChainLink> before = Doc().bars[0].chain;
    Click(window, CellPoint(window, 5, 0));
    EXPECT_EQ(Doc().bars[0].chain, before);
    EXPECT_FALSE(main->Undo().CanUndo());
}

TEST_F(DesignTest, RepeatViewClickTogglesTheThreading)
{
    StartWith();
    Doc().bars[0].threading = {{0, 4, true, false}};
    // With bar 1 in repeat view, a click changes the threading and not the chain.
    Child<QCheckBox>(window, "cbRepeatLayer1")->click();
    // Course 1 is 2-3: needle = column - shift - 2; column 4 is needle 2.
    Click(window, CellPoint(window, 4, 0));
    const std::vector<WaleState> expected = {{0, 2, true, false}, {0, 1, false, false}, {0, 1, true, false}};
    EXPECT_EQ(Doc().bars[0].threading, expected);
    EXPECT_TRUE(main->Undo().CanUndo());
}

TEST_F(DesignTest, ShiftDragSelectsAndThePopupCommandsActOnIt)
{
    Start();
    auto form = Scripted();
    // The document and the main window's data both get the new course count before the redraw, so
    // the chart has 8 courses to select over.
    Doc().SetCourses(8);
    main->Data().courses = 8;
    form->Redraw(true);
    Doc().bars[0].chain[0] = {4, 5, 4};
    Doc().bars[0].chain[1] = {7, 6, 7};

    const QPoint start = CellPoint(form.get(), 2, 0);
    const QPoint end = CellPoint(form.get(), 3, 1);
    // Shift marks where the selection starts; the move and release with Shift held fix its other
    // corner at course 2.
    QTest::mousePress(Canvas(form.get()), Qt::LeftButton, Qt::ShiftModifier, start);
    Move(form.get(), end, Qt::ShiftModifier); // with Shift held the second corner follows
    QTest::mouseRelease(Canvas(form.get()), Qt::LeftButton, Qt::ShiftModifier, end);
    EXPECT_EQ(Doc().pickMode, 0);
    EXPECT_EQ(Doc().selStartY, 0);
    EXPECT_EQ(Doc().selEndY, 1);
    // The release opens the popup exactly once; ShowPopup only records it.
    EXPECT_EQ(form->popups.size(), 1u);
    EXPECT_FALSE(main->Undo().CanUndo()); // a Shift press changes nothing

    // Repeat with n = 0 copies courses 1..2 up to the last course.
    form->numbers = {0};
    // The queued 0 answers the Repeat command's question. The two selected courses are copied
    // alternately up to course 8, so even-indexed links start at 4 and odd-indexed links at 7.
    Child<QAction>(form.get(), "pmRepeat")->trigger();
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(Doc().bars[0].chain[c].from, c % 2 == 0 ? 4 : 7) << c;
    EXPECT_TRUE(main->Undo().CanUndo());

    // Invert the selection: M = 7 over 4-5/7-6 (exits 4, 7).
    Child<QAction>(form.get(), "pmInvert")->trigger();
    // Each from becomes M minus from: 7 − 4 = 3 and 7 − 7 = 0.
    EXPECT_EQ(Doc().bars[0].chain[0].from, 3);
    EXPECT_EQ(Doc().bars[0].chain[1].from, 0);

    // The number window left without a number changes nothing.
    const std::vector<ChainLink> before = Doc().bars[0].chain;
    // The 0 was used up by Repeat, so AskNumber returns nullopt and the shift does nothing.
    Child<QAction>(form.get(), "pmLeftShift")->trigger();
    EXPECT_EQ(Doc().bars[0].chain, before);
}

TEST_F(DesignTest, RowCommandsFollowThePickMode)
{
    Start();
    auto form = Scripted();
    // Pick mode 1 works on rows without a selection.
    Doc().pickMode = 1;
    // Repeat needs a selection: nothing is asked.
    Child<QAction>(form.get(), "pmRepeat")->trigger();
    EXPECT_EQ(form->asked, 0);
    // Left Shift acts on the whole bar.
    form->numbers = {2};
    // Every field of every link grows by 2: {2, 3, 2} becomes {4, 5, 4}.
    Child<QAction>(form.get(), "pmLeftShift")->trigger();
    EXPECT_EQ(Doc().bars[0].chain[0], (ChainLink {4, 5, 4}));
    EXPECT_EQ(Doc().bars[0].chain[1], (ChainLink {3, 2, 3}));
    // In repeat view's pick mode nothing acts.
    Doc().pickMode = 2;
    form->numbers = {2};
    Child<QAction>(form.get(), "pmLeftShift")->trigger();
    Child<QAction>(form.get(), "pmInvert")->trigger();
    EXPECT_EQ(Doc().bars[0].chain[0], (ChainLink {4, 5, 4}));
    // Undo and redo are offered when there is something to undo or redo.
    Child<QMenu>(form.get(), "pmChart")->aboutToShow();
    EXPECT_TRUE(Child<QAction>(form.get(), "pmUndo")->isEnabled());
    EXPECT_FALSE(Child<QAction>(form.get(), "pmRedo")->isEnabled());
}

TEST_F(DesignTest, ZoomItemsSetTheCellSize)
{
    StartWith();
    // Zoom item 4 is checked at start, and the cell is 20 pixels.
    EXPECT_EQ(window->CellWidth(), 20);
    EXPECT_TRUE(Child<QAction>(window, "pmZoom4")->isChecked());
    const struct
    {
        const char *item;
        int cell;
    } cases[] = {{"pmZoom1", 5}, {"pmZoom2", 10}, {"pmZoom8", 40}, {"pmZoom16", 80}, {"pmZoom4", 20}};
    for (const auto &c : cases) {
        Child<QAction>(window, c.item)->trigger();
        EXPECT_EQ(window->CellWidth(), c.cell) << c.item;
        EXPECT_EQ(window->CellHeight(), c.cell) << c.item;
        EXPECT_TRUE(Child<QAction>(window, c.item)->isChecked());
        // The ruler's DPI follows the cell size, so it ticks once per needle space.
        EXPECT_EQ(Child<TLmRuler2D>(window, "ChartRuler")->DPI(), c.cell);
        // The point paper is one cell wide for each of the 150 needle spaces.
        EXPECT_EQ(window->Background().Width(), c.cell * 150);
    }
}

TEST_F(DesignTest, LongDesignScrollsOverEveryCourse)
{
    StartWith();
    // 80 courses at zoom 16 (80-pixel cells) give a chart 6400 pixels tall.
    Enter(Find("edCourse"), "80");
    Child<QAction>(window, "pmZoom16")->trigger();
    // 80 courses of 80 pixels: 6400 pixels of chart over a background of 1000.
    EXPECT_EQ(window->Background().Height(), 1000);
    QScrollBar *v = Child<QScrollBar>(window, "ChartVScrollBar");
    const int canvasHeight = Canvas(window)->height();
    EXPECT_EQ(v->maximum(), 6400 - canvasHeight);
    // The bar starts at its maximum, which shows course 1 at the bottom of the canvas.
    EXPECT_EQ(v->value(), v->maximum()); // course 1 at the bottom
    v->setValue(0);
    // scrollY runs opposite to the bar value: value 0 scrolls fully up, where scrollY equals the
    // maximum.
    EXPECT_EQ(window->View().scrollY, 6400 - canvasHeight);
    // The top row of the chart is course 80.
    const QPoint top(Canvas(window)->width() - 5, 2);
    Move(window, top);
    EXPECT_TRUE(Find<QLabel>("stChartPosition")->text().endsWith("Y Pos  \"80\""));
}

TEST_F(DesignTest, CoordinateBoxes)
{
    StartWith();
    QLineEdit *y = Child<QLineEdit>(window, "edY");
    QLineEdit *x1 = Child<QLineEdit>(window, "edXIn");
    QLineEdit *x2 = Child<QLineEdit>(window, "edXVia");
    Enter(y, "99");
    // 99 is above the default 16 courses, so the box falls back to 16.
    EXPECT_EQ(y->text(), "16");
    Enter(y, "3");
    // Entering Y moves the focus to the "in" box, unless no widget has focus in this run.
    EXPECT_TRUE(x1->hasFocus() || !QApplication::focusWidget());
    Enter(x1, "4");
    Enter(x2, "1");
    // Y 3 is the third course, chain[2].
    EXPECT_EQ(Doc().bars[0].chain[2].from, 4);
    EXPECT_EQ(Doc().bars[0].chain[2].to, 1);
    // The cursor is zero-based: needle 1 on course index 2.
    EXPECT_EQ(Doc().cursorX, 1);
    EXPECT_EQ(Doc().cursorY, 2);
    // After both X boxes are filled, Y moves on to the next course.
    EXPECT_EQ(y->text(), "4");
    EXPECT_TRUE(main->Undo().CanUndo());
    // After the last course Y starts again at 1.
    Enter(y, "16");
    Enter(x1, "0");
    Enter(x2, "1");
    EXPECT_EQ(y->text(), "1");
}

TEST_F(DesignTest, ShiftBoxAndRulerSetTheShift)
{
    StartWith();
    Enter(Child<QLineEdit>(window, "edShift"), "3");
    EXPECT_EQ(Doc().bars[0].shift, 3);
    Enter(Child<QLineEdit>(window, "edShift"), "");
    // An empty entry keeps the previous shift.
    EXPECT_EQ(Doc().bars[0].shift, 3);

    // A press on the ruler's bottom strip: the needle nearest the pointer.
    auto *ruler = Child<TLmRuler2D>(window, "ChartRuler");
    const QRect strip = ruler->HorizontalStrip();
    // Needle 4 is four cells left of the strip's right end; 3 pixels further right, it is still
    // the needle nearest the pointer.
    const QPoint needle4(strip.right() - 4 * window->CellWidth() + 3, strip.center().y());
    QTest::mousePress(ruler, Qt::LeftButton, {}, needle4);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, needle4);
    EXPECT_EQ(Doc().bars[0].shift, 4);
    EXPECT_EQ(Child<QLineEdit>(window, "edShift")->text(), "4");
    // The chart itself is not the strip.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(strip.center().x(), strip.top() - 10));
    EXPECT_EQ(Doc().bars[0].shift, 4);
}

TEST_F(DesignTest, StatusBarShowsThePosition)
{
    StartWith();
    Move(window, CellPoint(window, 5, 2));
    // Cell 5 on course index 2 shows the needle pair 5 6 and the one-based course 3.
    EXPECT_EQ(Find<QLabel>("stChartPosition")->text(), "X Pos  \"5 6\"     Y Pos  \"3\"");
}

TEST_F(DesignTest, BackgroundComboChangesThePaper)
{
    StartWith();
    auto *combo = Child<QComboBox>(window, "cbChartBGColor");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(1), "Gray");
    // Inside a cell far left of every lapping line: the paper.
    const ChartRect cell = CellRect(window->View(), window->ChartImage().size(), {30, 0});
    // A point 5 pixels inside the cell's top-left corner, clear of its grid lines.
    const QPoint paper(static_cast<int>(cell.left + 5), static_cast<int>(cell.top + 5));
    // Background index 0 gives black paper.
    EXPECT_EQ(window->ChartImage().pixelColor(paper), QColor(Qt::black));
    // Emitting activated directly applies index 2, white paper, as a user's pick would.
    combo->activated(2);
    EXPECT_EQ(window->ChartImage().pixelColor(paper), QColor(Qt::white));
    EXPECT_EQ(window->ChartData().backgroundIndex, 2);
}

TEST_F(DesignTest, CopyAndSaveTheChart)
{
    StartWith();
    QTemporaryDir dir;
    const QString bmp = dir.filePath("chart.bmp");
    const QString jpg = dir.filePath("chart.jpg");
    ASSERT_TRUE(window->SaveChartPicture(bmp, false));
    ASSERT_TRUE(window->SaveChartPicture(jpg, true));
    EXPECT_EQ(QImage(bmp).size(), window->ChartImage().size());
    EXPECT_EQ(QImage(jpg).size(), window->ChartImage().size());
    // Only the BMP is compared pixel for pixel, because JPEG compression is lossy; the JPEG is
    // checked by size only.
    EXPECT_EQ(QImage(bmp).pixelColor(5, 5), window->ChartImage().pixelColor(5, 5));
    QTest::keyClick(Canvas(window), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), window->ChartImage().size());
}

TEST_F(DesignTest, ChartSectionThroughTheWindow)
{
    StartWith();
    Child<QAction>(window, "pmZoom8")->trigger();
    window->SetBackgroundIndex(1);
    Child<QCheckBox>(window, "cbRepeatLayer2")->click();
    BinaryWriter out;
    ASSERT_TRUE(window->WriteSection(out));

    // Another design: defaults, then the section read back.
    Child<QAction>(window, "pmZoom4")->trigger();
    window->SetBackgroundIndex(0);
    Doc().bars[1].repeatInChart = false;
    BinaryReader in(out.Buffer());
    // Reading the section back restores zoom 8 (40-pixel cells), gray paper and the repeat flag,
    // together with their controls.
    ASSERT_TRUE(window->ReadSection(in));
    EXPECT_EQ(window->Zoom(), 8);
    EXPECT_EQ(window->CellWidth(), 40);
    EXPECT_TRUE(Child<QAction>(window, "pmZoom8")->isChecked());
    EXPECT_EQ(Child<QComboBox>(window, "cbChartBGColor")->currentIndex(), 1);
    EXPECT_TRUE(Doc().bars[1].repeatInChart);
    EXPECT_TRUE(Child<QCheckBox>(window, "cbRepeatLayer2")->isChecked());

    // A damaged section: message 71, and what was read is kept.
    const QByteArray cut = out.Buffer().left(6);
    BinaryReader broken(cut);
    EXPECT_FALSE(window->ReadSection(broken));
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_EQ(messages->shown.back().text, context->MessageTexts().Get(71));
}

TEST_F(DesignTest, TooWideAChartFallsBackToASmallerZoom)
{
    // 100000 needle spaces of 20 pixels cannot be one picture: message 67, zoom "X 1/2", and the chart
    // still shows the point paper and the bars.
    StartWith("[Environment]\nTexMaxWidth=100000\n");
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_EQ(messages->shown.front().text, context->MessageTexts().Get(67));
    // At zoom 2 the cell is 10 pixels, so the horizontal range is 100000 × 10 pixels minus the
    // canvas width.
    EXPECT_EQ(window->Zoom(), 2);
    EXPECT_TRUE(Child<QAction>(window, "pmZoom2")->isChecked());
    EXPECT_FALSE(window->ChartImage().isNull());
    EXPECT_EQ(Child<QScrollBar>(window, "ChartHScrollBar")->maximum(), 100000 * 10 - Canvas(window)->width());
}

TEST_F(DesignTest, KeysReachTheMainWindowsCommands)
{
    StartWith();
    // Without an edit the document would have nothing unsaved, and New would not ask first.
    Click(window, CellPoint(window, 5, 0)); // an edit: the design now has something to lose
    messages->shown.clear();
    Canvas(window)->setFocus();
    // Ctrl+N is New: the main window asks whether to save first (answered Cancel here).
    QTest::keyClick(Canvas(window), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown.back().text, main->Texts().Get(34));
}

TEST_F(DesignTest, ChartSettingsTravelWithTheDesignFile)
{
    StartWith();
    Child<QAction>(window, "pmZoom8")->trigger();
    window->SetBackgroundIndex(1);
    Child<QCheckBox>(window, "cbRepeatLayer2")->click();
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.trc");
    ASSERT_TRUE(main->SaveDesignFile(path));

    // NewDesign resets zoom, paper and repeat flags, so the reopened values below can only have
    // come from the file.
    main->NewDesign();
    EXPECT_EQ(window->Zoom(), 4);
    EXPECT_FALSE(Doc().bars[1].repeatInChart);
    EXPECT_EQ(Child<QComboBox>(window, "cbChartBGColor")->currentIndex(), 0);

    ASSERT_TRUE(main->OpenDesignFile(path));
    EXPECT_EQ(window->Zoom(), 8);
    EXPECT_EQ(window->CellWidth(), 40);
    EXPECT_TRUE(Doc().bars[1].repeatInChart);
    EXPECT_TRUE(Child<QCheckBox>(window, "cbRepeatLayer2")->isChecked());
    EXPECT_EQ(Child<QComboBox>(window, "cbChartBGColor")->currentIndex(), 1);
}

TEST_F(DesignTest, EveryShownBarIsShownAgainAfterOpen)
{
    StartWith();
    Enter(Find("edBar"), "7");
    for (int n = 1; n <= 7; ++n) {
        QCheckBox *box = Child<QCheckBox>(window, QStringLiteral("cbLayer%1").arg(n).toLatin1().constData());
        // Clicks only unchecked boxes, since a click on a checked box would hide that bar.
        if (!box->isChecked())
            box->click();
    }
    Child<QCheckBox>(window, "cbRepeatLayer3")->click();
    for (const Tex &bar : Doc().bars)
        ASSERT_TRUE(bar.visibleInChart);
    QTemporaryDir dir;
    const QString path = dir.filePath("seven.trc");
    ASSERT_TRUE(main->SaveDesignFile(path));

    main->NewDesign();
    ASSERT_TRUE(main->OpenDesignFile(path));
    ASSERT_EQ(Doc().BarCount(), 7);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Doc().bars[static_cast<size_t>(n - 1)].visibleInChart);
        EXPECT_TRUE(
            Child<QCheckBox>(window, QStringLiteral("cbLayer%1").arg(n).toLatin1().constData())->isChecked());
        EXPECT_EQ(Doc().bars[static_cast<size_t>(n - 1)].repeatInChart, n == 3);
    }
    // After opening, the current bar is the first, while every bar saved as shown stays shown.
    EXPECT_EQ(main->CurrentBar(), 0);
    // Pressing a bar button still shows that bar alone.
    main->SelectBar(2, BarLabelMode::Layer);
    EXPECT_FALSE(Doc().bars[0].visibleInChart);
    EXPECT_TRUE(Doc().bars[1].visibleInChart);
}

TEST_F(DesignTest, UndoKeepsTheRepeatView)
{
    StartWith();
    Child<QCheckBox>(window, "cbRepeatLayer2")->click();
    Click(window, CellPoint(window, 5, 0));
    ASSERT_TRUE(main->Undo().CanUndo());
    // Undo restores the link and leaves bar 2's repeat view as it was.
    window->UndoCommand();
    EXPECT_EQ(Doc().bars[0].chain[0], (ChainLink {2, 3, 2}));
    EXPECT_TRUE(Doc().bars[1].repeatInChart);
}

TEST_F(DesignTest, FullImageHasEveryCourse)
{
    StartWith();
    const QImage full = window->FullImage();
    // All 150 needle spaces by all 16 courses at 20 pixels, whatever part the canvas shows.
    EXPECT_EQ(full.size(), QSize(150 * 20, 16 * 20));
}

} // namespace
} // namespace wc::test

namespace wc::test {
namespace {

TEST_F(DesignTest, TextViewButtonShowsTheLappingEditor)
{
    StartWith();
    TEditorForm *editor = context->Windows().editor;
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible());
    QToolButton *button = Child<QToolButton>(window, "sbViewtext");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
} // namespace wc::test

namespace wc::test {
namespace {

TEST_F(DesignTest, PlacedAtTheTopRightHalfAndNeverNarrowerThanItsControls)
{
    StartWith();
    main->resize(1600, 1000);
    QApplication::processEvents();
    const QSize client = main->MdiArea()->viewport()->size();
    const QRect placed = window->SubWindow()->geometry();
    // half is (client width − 211) / 2. The window's left edge is half, moved further left only as
    // far as needed to keep its right edge inside the client area.
    const int half = (client.width() - 211) / 2;
    EXPECT_EQ(placed.left(), std::min(half, client.width() - placed.width()));
    EXPECT_LE(placed.right(), client.width() - 1); // the chart's right edge stays in view
    EXPECT_EQ(placed.top(), 0);
    EXPECT_GE(placed.width(), half);
    EXPECT_GE(window->width(), window->minimumSizeHint().width());
    // Even a small main window must not squeeze the chart window below its minimum size hint.
    main->resize(500, 400);
    QApplication::processEvents();
    EXPECT_GE(window->width(), window->minimumSizeHint().width());
}

} // namespace
} // namespace wc::test
