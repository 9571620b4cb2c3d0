/*
 * Exercises the guide-bar window through the whole shell. The window can be shown from a menu item
 * or a tool button. Threading runs and course run-ins can be typed into input boxes or in-cell
 * editors, and bad entries are refused. Popup commands add, repeat and delete runs, and the shift,
 * needle count and description are kept for each bar. Course ranges and marks, the formula and
 * optimization proposals, and a reset on new designs are covered as well. The GuideBarTest fixture
 * starts the shell and opens the window. Its helpers look up children by object name, read or
 * click grid cells and collect the messages shown, so they need window set first.
 */
#include "lapping/guidebar_f.h"

#include "../shell/shellfixture.h"
#include "lapping/guidebargrid.h"
#include "lapping/runin.h"
#include "shell/entryrefusal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace wc::test {
namespace {

// Every helper below dereferences window, so a test must call StartShown, or set window itself as
// the first test does, before using them.
class GuideBarTest : public ShellTest
{
protected:
    void StartShown()
    {
        // Start comes from ShellTest; only after it are context and main usable.
        Start();
        // A fixed window size keeps the geometry checks, such as the column-fit test, from
        // depending on the platform's default size.
        main->resize(1400, 900);
        main->show();
        window = context->Windows().guideBar;
        ASSERT_NE(window, nullptr);
        // The guide-bar window starts hidden, so one toggle shows it; processEvents lets the
        // pending show and layout events run before any geometry is read.
        window->ToggleWindow();
        QApplication::processEvents();
    }

    // QLineEdit is the default type because most of the looked-up children are input boxes.
    template<class T = QLineEdit>
    T *Child(const char *name) const
    {
        T *child = window->findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions
        // returning void; the object name goes into the failure message.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Brings a tab sheet to the front, as a click on its tab does.
    void ShowTab(const char *name)
    {
        Child<QTabWidget>("pcGuideBar")->setCurrentWidget(Child<QWidget>(name));
        QApplication::processEvents();
    }

    GuideGrid *Threading() const { return Child<GuideGrid>("sgThreading"); }
    GuideGrid *Courses() const { return Child<GuideGrid>("sgCourse"); }
    // Returns a reference into the document, so tests can both read a bar and change it in place,
    // as the mean run-in hint test does; the index is zero-based.
    Tex &Bar(int i) { return main->Document().bars[static_cast<size_t>(i)]; }
    QString Cell(GuideGrid *grid, int row, int column) const
    {
        // Reads the display role, which is the text the grid draws, not the raw stored value.
        return grid->model()->index(row, column).data().toString();
    }
    static void ClickCell(GuideGrid *grid, int row, int column)
    {
        // Scrolling first makes visualRect give a rectangle inside the viewport; for a cell out of
        // view the click would land elsewhere.
        grid->scrollTo(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }
    // A double click as the window system delivers it: press, release, double click, release.
    static void DoubleClickCell(GuideGrid *grid, int row, int column)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QWidget *viewport = grid->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        // Built by hand and delivered with sendEvent, so the double click is handled synchronously
        // between the first click and the closing release.
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    // Keeps the order of the messages, so back() is the latest one.
    std::vector<QString> Shown() const
    {
        std::vector<QString> texts;
        for (const auto &m : messages->shown)
            texts.push_back(m.text);
        return texts;
    }

    // Points at the form held by context->Windows(); the fixture never deletes it.
    TGuideBar_F *window = nullptr;
};

TEST_F(GuideBarTest, MenuItemAndButtonShowAndHideTheWindow)
{
    Start();
    main->show();
    window = context->Windows().guideBar;
    // Visibility is checked on the MDI sub-window, because that is what the command hides and
    // shows.
    QMdiSubWindow *sub = window->SubWindow();
    EXPECT_TRUE(sub->isHidden());
    QAction *item = main->findChild<QAction *>(QStringLiteral("mInOut"));
    QToolButton *button = main->findChild<QToolButton *>(QStringLiteral("sbGuideBar"));
    ASSERT_TRUE(item && button);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());

    item->trigger();
    EXPECT_FALSE(sub->isHidden());
    // The button and the menu item share one toggle: the button hides what the item showed.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(sub->isHidden());
    item->trigger();
    EXPECT_FALSE(sub->isHidden());
    // A minimised window comes back instead of being hidden.
    sub->showMinimized();
    item->trigger();
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_FALSE(sub->isHidden());

    // The "Window" menu shows the check mark of a visible window.
    QMenu *windows = main->findChild<QMenu *>(QStringLiteral("mWindow"));
    // Emitting aboutToShow runs the menu's refresh of its check marks without opening a popup.
    Q_EMIT windows->aboutToShow();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    Q_EMIT windows->aboutToShow();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(GuideBarTest, CaptionsComeFromTheLanguageSection)
{
    StartShown();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Guide Bar"));
    // Column 2 of the threading grid is the needle count and columns 1 and 2 of the course grid
    // are run-in and proposal, as the later tests also use.
    EXPECT_EQ(Threading()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Needles"));
    EXPECT_EQ(Courses()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("mm/RACK"));
    EXPECT_EQ(Courses()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Proposed Run-in"));
    EXPECT_EQ(Child<QPushButton>("sbSetDefaultWithFormula")->text(), QStringLiteral("Set Default With Formula"));
    EXPECT_EQ(Child<QComboBox>("cbbData")->itemText(0), QStringLiteral("mm/Rack"));
    EXPECT_EQ(Child<QComboBox>("cbbData")->itemText(3), QStringLiteral("Mark B"));
    EXPECT_TRUE(Child<QPushButton>("sbYarnList")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("sbSetDefaultWithOptimization")->isEnabled());
}

TEST_F(GuideBarTest, SetDefaultWithOptimizationMeasuresTheRelaxedLoops)
{
    StartShown();
    // Zeroing the proposals first proves that the values checked below were written by the button.
    for (CourseState2 &state : Bar(0).courseStates)
        state.defaultRunIn = 0;
    Child<QPushButton>("sbSetDefaultWithOptimization")->click();
    // Every course of the default 2-3/1-0 lapping knits: each gets a measured length, in the range the
    // formula gives for such a lapping.
    const double formula = RunInPerCourse(Bar(0), 0, 20, 2, 28, 20, 40) * 480;
    for (const CourseState2 &state : Bar(0).courseStates) {
        EXPECT_GT(state.defaultRunIn, formula / 3);
        EXPECT_LT(state.defaultRunIn, formula * 3);
    }
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(GuideBarTest, BarLabelFollowsTheNumberingOfTheBarButtons)
{
    // LayerMode=1 switches to guide-bar numbering, and Bar=3 in the Main section picks the bar
    // shown at start.
    WriteEnvironment("[Environment]\nLayerMode=1\n[Main]\nBar=3\n");
    StartShown();
    EXPECT_EQ(Child<QLabel>("lblLayer")->text(), QStringLiteral("GB 3"));
    // Guide-bar numbers count from the last bar, so GB 1 maps to CurrentBar 2 here.
    main->SelectBar(1, BarLabelMode::GuideBar); // "GB 1" is the last bar
    EXPECT_EQ(main->CurrentBar(), 2);
    EXPECT_EQ(Child<QLabel>("lblLayer")->text(), QStringLiteral("GB 1"));
}

TEST_F(GuideBarTest, ThreadingEntriesEditRunsAndMoveDown)
{
    StartShown();
    // Three yarns make the letters A to C valid in the yarn column.
    main->Document().yarns.resize(3);
    GuideGrid *grid = Threading();
    QLineEdit *input = Child("edThreadingInput");
    // Row count stays at 29 even with a single run, so empty rows follow the runs.
    EXPECT_EQ(grid->model()->rowCount(), 29); // 30 grid rows with the header
    EXPECT_EQ(grid->CurrentColumn(), 2);

    Enter(input, QStringLiteral("4"));
    EXPECT_EQ(Bar(0).threading[0].needleCount, 4);
    EXPECT_EQ(grid->CurrentRow(), 1);
    EXPECT_TRUE(input->text().isEmpty());
    // The current row is 1 after the first entry, one past the only run, so this entry appends.
    Enter(input, QStringLiteral("2")); // past the last run: appended
    ASSERT_EQ(Bar(0).threading.size(), 2u);
    // Apart from its count of 2, the appended run takes default values.
    EXPECT_EQ(Bar(0).threading[1], (WaleState {0, 2, true, false}));
    EXPECT_EQ(Cell(grid, 1, 2), QStringLiteral("2"));
    // The complete needle count is the sum of the runs: 4 + 2 = 6.
    EXPECT_EQ(Child<QLabel>("lbCompleteNeedleCnt")->text(), QStringLiteral("6"));

    // Arrow keys in the input box move the current cell; never into the fixed columns.
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Right);
    // Two Ups from row 2 reach row 0, and Right goes from column 2 to column 3, the yarn column.
    EXPECT_EQ(grid->CurrentRow(), 0);
    EXPECT_EQ(grid->CurrentColumn(), 3);
    Enter(input, QStringLiteral("c"));
    // Lower-case letters are accepted: c is the third yarn, index 2.
    EXPECT_EQ(Bar(0).threading[0].yarnIndex, 2);
    Enter(input, QStringLiteral("Z")); // clamped to the last yarn
    EXPECT_EQ(Bar(0).threading[1].yarnIndex, 2);
    EXPECT_EQ(Cell(grid, 1, 3), QStringLiteral("C"));
    QTest::keyClick(input, Qt::Key_Left);
    QTest::keyClick(input, Qt::Key_Left);
    QTest::keyClick(input, Qt::Key_Left);
    // Three Lefts from column 3 stop at column 2, because columns 0 and 1 are fixed.
    EXPECT_EQ(grid->CurrentColumn(), 2);

    // Not a number: nothing changes and the box shows the cell's value again.
    QTest::keyClick(input, Qt::Key_Up);
    // After the Z entry the row moved down to 2, so the Up above puts the refused text on run 1,
    // whose count of 2 comes back.
    Enter(input, QStringLiteral("x1"));
    EXPECT_EQ(Bar(0).threading[1].needleCount, 2);
    EXPECT_EQ(input->text(), QStringLiteral("2"));

    // Typing in the grid goes to the input box; Enter in the grid applies it.
    grid->SetCurrentCell(0, 4);
    grid->setFocus();
    // The first keystroke only proves that typing in the grid reaches the box; the box is cleared
    // so the checked text is just O.
    QTest::keyClicks(grid, QStringLiteral("o"));
    input->clear();
    QTest::keyClicks(grid, QStringLiteral("O"));
    EXPECT_EQ(input->text(), QStringLiteral("O"));
    QTest::keyClick(grid, Qt::Key_Return);
    // Column 4 holds the mark, which O sets.
    EXPECT_TRUE(Bar(0).threading[0].mark);
    EXPECT_EQ(Cell(grid, 0, 4), QStringLiteral("O"));
}

TEST_F(GuideBarTest, InCellEditorOpensOnDoubleClickAndFollowsTheCurrentCell)
{
    StartShown();
    GuideGrid *grid = Threading();
    QLineEdit *cell = Child("edThreadingCell");
    EXPECT_TRUE(cell->isHidden());
    DoubleClickCell(grid, 0, 3);
    ASSERT_FALSE(cell->isHidden());
    // Moving the focus anywhere else closes the in-cell editor without an Enter.
    Child("edShift")->setFocus(); // leaving the editor hides it
    QApplication::processEvents();
    EXPECT_TRUE(cell->isHidden());
    DoubleClickCell(grid, 0, 4); // marks: no editor
    EXPECT_TRUE(cell->isHidden());
    DoubleClickCell(grid, 0, 2);
    ASSERT_FALSE(cell->isHidden());
    EXPECT_TRUE(cell->text().isEmpty());
    // Text waiting in the input box is ignored while the cell editor is open.
    Child("edThreadingInput")->setText(QStringLiteral("9")); // the open editor's text wins
    QTest::keyClicks(cell, QStringLiteral("7"));
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(Bar(0).threading[0].needleCount, 7);
    // After Enter the editor stays open and moves down one row, to row 1 of the needle column.
    EXPECT_FALSE(cell->isHidden());
    EXPECT_EQ(cell->geometry(), grid->visualRect(grid->model()->index(1, 2)));
}

TEST_F(GuideBarTest, OneEnterInTheCellEditorWritesOneCourse)
{
    StartShown();
    // edCourse is a main-window field that sets the number of courses; row r of the course grid is
    // course r + 1.
    Enter(Find("edCourse"), QStringLiteral("5000"));
    ShowTab("tsCourse");
    GuideGrid *grid = Courses();
    const int before = Bar(0).courseStates[4995].runIn;
    // Course 4995, column "mm/RACK".
    grid->scrollTo(grid->model()->index(4994, 1));
    DoubleClickCell(grid, 4994, 1);
    QLineEdit *cell = Child("edCourseCell");
    ASSERT_FALSE(cell->isHidden());
    QTest::keyClicks(cell, QStringLiteral("1234"));
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(Bar(0).courseStates[4994].runIn, 1234);
    // Course 4996 is unchanged, so one Enter wrote exactly one course and did not also write the
    // row the editor moved to.
    EXPECT_EQ(Bar(0).courseStates[4995].runIn, before);
    // The editor moves on to course 4996, empty for its value.
    EXPECT_EQ(grid->CurrentRow(), 4995);
    EXPECT_FALSE(cell->isHidden());
    EXPECT_TRUE(cell->text().isEmpty());
}

TEST_F(GuideBarTest, GridsKeepTheirNumbersInViewAndShowEveryColumn)
{
    StartShown();
    for (GuideGrid *grid : {Threading(), Courses()}) {
        ShowTab(grid == Threading() ? "tsThreading" : "tsCourse");
        SCOPED_TRACE(grid->objectName().toStdString());
        // Every column fits: the grid is as wide as its columns.
        int columns = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            columns += grid->columnWidth(c);
        // With every column fitting, the horizontal scroll bar has no range, so the range below is
        // set by hand to test sideways scrolling.
        EXPECT_GE(grid->viewport()->width(), columns);
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        // ... and the controls beside it are not drawn over it.
        QWidget *beside = Child(grid == Threading() ? "edThreadingInput" : "edCourseInput");
        EXPECT_LE(grid->mapTo(window, QPoint(grid->width(), 0)).x(), beside->mapTo(window, QPoint(0, 0)).x());
        EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
        // Scrolled sideways, the number column stays at the left edge.
        grid->horizontalScrollBar()->setRange(0, 200);
        grid->horizontalScrollBar()->setValue(100);
        QTableView *numbers = grid->findChild<QTableView *>(QStringLiteral("NumberColumn"));
        ASSERT_NE(numbers, nullptr);
        EXPECT_TRUE(numbers->isVisible());
        // The frozen NumberColumn view sits just inside the frame and keeps the width of column 0
        // whatever the scroll position.
        EXPECT_EQ(numbers->x(), grid->frameWidth());
        EXPECT_EQ(numbers->width(), grid->columnWidth(0));
    }
    // "Out" is white on dark grey, "In" in the button colours: both readable in any theme.
    ClickCell(Threading(), 0, 1);
    const QModelIndex out = Threading()->model()->index(0, 1);
    EXPECT_EQ(out.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_LT(out.data(Qt::BackgroundRole).value<QBrush>().color().lightness(), 128);
}

TEST_F(GuideBarTest, NeedleCountBeyondTheBoundIsRefused)
{
    StartShown();
    QLineEdit *input = Child("edThreadingInput");
    // The accepted total of 10066325 sits at the bound.
    Enter(input, QStringLiteral("10066325"));
    EXPECT_EQ(Bar(0).threading[0].needleCount, 10066325);
    EXPECT_TRUE(messages->shown.empty());
    const std::vector<WaleState> before = Bar(0).threading;
    // The current row is 1, the append row, so even 2 more needles pass the bound; the oversized
    // number is refused in the same way.
    for (const char *text : {"2", "99999999999999999999999"}) {
        Enter(input, QString::fromLatin1(text));
        EXPECT_EQ(Shown().back(), QStringLiteral("Data Out Of Bound!"));
        EXPECT_EQ(Bar(0).threading, before);
        EXPECT_EQ(Threading()->CurrentRow(), 1);
    }
    // Exactly one message for each refused entry.
    EXPECT_EQ(messages->shown.size(), 2u);
}

TEST_F(GuideBarTest, ANeedleCountOf0IsRefusedWhereItIsTyped)
{
    StartShown();
    const std::vector<WaleState> before = Bar(0).threading;
    QLineEdit *input = Child("edThreadingInput");
    // On an existing run and on the row after the last run, which would append one.
    for (const int row : {0, static_cast<int>(before.size())}) {
        Threading()->SetCurrentCell(row, 2);
        const QString shown = Cell(Threading(), row, 2);
        Enter(input, QStringLiteral("0"));
        EXPECT_EQ(Bar(0).threading, before) << row;
        EXPECT_EQ(Threading()->CurrentRow(), row);
        EXPECT_EQ(input->text(), shown);
        // A zero count is reported in the status bar, not in a message box; messages stays empty,
        // as checked at the end.
        EXPECT_EQ(main->statusBar()->currentMessage(), EntryFaultText(*context, EntryFault::NoNeedles, "0"));
    }
    // Letters in the run-in column of the course grid are refused the same way.
    ShowTab("tsCourse");
    Courses()->SetCurrentCell(2, 1);
    const int runIn = Bar(0).courseStates[2].runIn;
    Enter(Child("edCourseInput"), QStringLiteral("12a"));
    EXPECT_EQ(Bar(0).courseStates[2].runIn, runIn);
    EXPECT_EQ(Child("edCourseInput")->text(), QString::number(runIn));
    EXPECT_EQ(main->statusBar()->currentMessage(), EntryFaultText(*context, EntryFault::NotWholeNumber, "12a"));
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(GuideBarTest, ClicksAndPopupCommandsOnTheThreadingGrid)
{
    StartShown();
    GuideGrid *grid = Threading();
    ClickCell(grid, 0, 1);
    EXPECT_FALSE(Bar(0).threading[0].threaded);
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("Out"));
    // A click on row 0 column 4 would set a mark, so the check also proves that column 1 clicks
    // touch only the threaded state.
    EXPECT_EQ(Cell(grid, 0, 4), QString()); // no mark shown for an empty guide
    EXPECT_EQ(grid->CurrentColumn(), 2); // a click on a fixed column leaves the current cell
    ClickCell(grid, 0, 1);
    EXPECT_TRUE(Bar(0).threading[0].threaded);
    // Row 1 is one past the only run, so a mark click there first appends a run; the second click
    // sets its mark.
    ClickCell(grid, 1, 4); // right after the last run: a new run
    ASSERT_EQ(Bar(0).threading.size(), 2u);
    ClickCell(grid, 1, 4);
    EXPECT_TRUE(Bar(0).threading[1].mark);

    // AddClick(0) inserts a default run in front of the run at index 0.
    window->AddClick(0);
    ASSERT_EQ(Bar(0).threading.size(), 3u);
    EXPECT_EQ(Bar(0).threading[0], (WaleState {}));

    // Repeat asks for a count.
    std::vector<QString> prompts;
    QString answer = QStringLiteral("0");
    // askText stands in for the input dialog: it records the caption and prompt and returns the
    // prepared answer.
    window->askText = [&](const QString &caption, const QString &prompt) -> std::optional<QString> {
        prompts.push_back(caption + QLatin1Char('|') + prompt);
        return answer;
    };
    grid->SetCurrentCell(1, 2);
    window->RepeatClick();
    EXPECT_EQ(prompts.back(), QStringLiteral("Repeat|Repeat count\t"));
    // A count of 0 is refused with a message and leaves the three runs as they are.
    EXPECT_EQ(Shown().back(), QStringLiteral("0 이상의 반복 수를 적어주세요."));
    EXPECT_EQ(Bar(0).threading.size(), 3u);
    answer = QStringLiteral("3");
    grid->selectionModel()->select(QItemSelection(grid->model()->index(1, 2), grid->model()->index(2, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    // Runs 1 and 2 are selected with a count of 3. The block then appears three times in all: 3 +
    // 2 × 2 = 7 runs, with the copies at indexes 3 to 6.
    window->RepeatClick();
    ASSERT_EQ(Bar(0).threading.size(), 7u);
    EXPECT_EQ(Bar(0).threading[5], Bar(0).threading[1]);
    EXPECT_EQ(Bar(0).threading[6], Bar(0).threading[2]);
    // Seven runs are still fewer than the grid's rows, so the row count stays 29.
    EXPECT_EQ(grid->model()->rowCount(), 29);

    // Delete the selected runs.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(3, 2), grid->model()->index(6, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    // Rows 3 to 6 are the four copies, so removing them leaves 3 runs.
    window->DeleteClick();
    EXPECT_EQ(Bar(0).threading.size(), 3u);
}

TEST_F(GuideBarTest, ShiftManualCountAndDescription)
{
    StartShown();
    int refreshes = 0;
    QObject::connect(main, &TMain::refreshRequested, [&] { ++refreshes; });
    Enter(Child("edShift"), QStringLiteral("3"));
    EXPECT_EQ(Bar(0).shift, 3);
    EXPECT_EQ(refreshes, 1); // the chart is redrawn
    Enter(Child("edShift"), QStringLiteral("-2"));
    // A negative shift is refused and the old value stays.
    EXPECT_EQ(Bar(0).shift, 3);

    QLineEdit *manual = Child("edCompleteNeedle");
    EXPECT_FALSE(manual->isEnabled());
    QTest::mouseClick(Child<QRadioButton>("rbCompleteNeedle2"), Qt::LeftButton);
    EXPECT_EQ(main->Document().completeNeedlesAuto, 0);
    EXPECT_TRUE(manual->isEnabled());
    // The manual count is raised to at least 1, and the box shows the stored value.
    Enter(manual, QStringLiteral("0"));
    EXPECT_EQ(main->Document().completeNeedles, 1);
    EXPECT_EQ(manual->text(), QStringLiteral("1"));
    // Past the bound the entry is refused with a message, and the earlier manual count stays.
    Enter(manual, QStringLiteral("10066326"));
    EXPECT_EQ(Shown().back(), QStringLiteral("Data Out Of Bound!"));
    EXPECT_EQ(main->Document().completeNeedles, 1);
    Enter(manual, QStringLiteral("48"));
    EXPECT_EQ(main->Document().completeNeedles, 48);
    QTest::mouseClick(Child<QRadioButton>("rbCompleteNeedle1"), Qt::LeftButton);
    // Switching back to automatic resets the stored count to 1 and disables the manual box again.
    EXPECT_EQ(main->Document().completeNeedlesAuto, 1);
    EXPECT_EQ(main->Document().completeNeedles, 1);
    EXPECT_FALSE(manual->isEnabled());

    QTest::keyClicks(Child("edInOutDescription"), QStringLiteral("ground bar"));
    EXPECT_EQ(main->Design().guideBars.inOutDescription[0], "ground bar");
    // The description, shift and label are per bar: bar 2 shows its own empty values, and
    // returning to bar 1 restores them.
    main->SelectBar(2, BarLabelMode::Layer);
    EXPECT_TRUE(Child("edInOutDescription")->text().isEmpty());
    EXPECT_EQ(Child<QLabel>("lblLayer")->text(), QStringLiteral("Layer 2"));
    EXPECT_EQ(Child("edShift")->text(), QStringLiteral("0"));
    main->SelectBar(1, BarLabelMode::Layer);
    EXPECT_EQ(Child("edInOutDescription")->text(), QStringLiteral("ground bar"));
    EXPECT_EQ(Child("edShift")->text(), QStringLiteral("3"));
}

TEST_F(GuideBarTest, CourseRangeAndGridInput)
{
    StartShown();
    ShowTab("tsCourse");
    GuideGrid *grid = Courses();
    EXPECT_EQ(grid->model()->rowCount(), 29);
    Enter(Child("edCourseStart"), QStringLiteral("2"));
    Child("edCourseEnd")->setText(QStringLiteral("3"));
    Child("edCourseInput")->setText(QStringLiteral("900"));
    // A start and end make this a range entry: courses 2 and 3, which are states 1 and 2, get 900
    // and the others keep 1700.
    QTest::keyClick(Child("edCourseInput"), Qt::Key_Return);
    EXPECT_EQ(Bar(0).courseStates[0].runIn, 1700);
    EXPECT_EQ(Bar(0).courseStates[1].runIn, 900);
    EXPECT_EQ(Bar(0).courseStates[2].runIn, 900);
    EXPECT_EQ(Bar(0).courseStates[3].runIn, 1700);
    // After a range entry the start and the value are cleared, so the next entry goes back to grid
    // mode.
    EXPECT_TRUE(Child("edCourseStart")->text().isEmpty());
    EXPECT_TRUE(Child("edCourseInput")->text().isEmpty());
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("900"));

    // Mark B over a range reaching past the courses.
    Child<QComboBox>("cbbData")->setCurrentIndex(3);
    Child("edCourseStart")->setText(QStringLiteral("15"));
    Child("edCourseEnd")->setText(QStringLiteral("40"));
    Enter(Child("edCourseInput"), QStringLiteral("O"));
    // Only 16 courses exist, so the range 15 to 40 marks just courses 15 and 16, counted as 2.
    EXPECT_EQ(std::count(Bar(0).courseMarkB.begin(), Bar(0).courseMarkB.end(), true), 2);
    EXPECT_EQ(Cell(grid, 15, 5), QStringLiteral("O"));

    // Grid mode: the current column, then one row down.
    grid->SetCurrentCell(0, 3);
    Enter(Child("edCourseInput"), QStringLiteral("80"));
    EXPECT_EQ(Bar(0).courseStates[0].runInRatio, 80);
    EXPECT_EQ(Cell(grid, 0, 3), QStringLiteral("80%"));
    EXPECT_EQ(grid->CurrentRow(), 1);
    // Enter with the text left in the box repeats it on the next row.
    QTest::keyClick(Child("edCourseInput"), Qt::Key_Return); // the value stays for the next row
    EXPECT_EQ(Bar(0).courseStates[1].runInRatio, 80);
    EXPECT_EQ(grid->CurrentRow(), 2);

    // Over the run-in column the hint is the mean run-in.
    Bar(0).courseStates[0].runIn = 1716;
    QTest::mouseMove(grid->viewport(), grid->visualRect(grid->model()->index(3, 1)).center());
    EXPECT_EQ(grid->toolTip(), QStringLiteral("1601")); // (1716 + 2 x 900 + 13 x 1700) / 16, rounded down
    QTest::mouseMove(grid->viewport(), grid->visualRect(grid->model()->index(3, 3)).center());
    EXPECT_TRUE(grid->toolTip().isEmpty());

    // A click on a mark toggles it; the header marks the laid-in courses or clears all.
    ClickCell(grid, 0, 4);
    EXPECT_TRUE(Bar(0).courseMarkA[0]);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(4) + 10, 5));
    // With a mark already set, a header click clears every mark.
    EXPECT_EQ(std::count(Bar(0).courseMarkA.begin(), Bar(0).courseMarkA.end(), true), 0);
    Bar(0).chain[5] = {3, 3, 3};
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(4) + 10, 5));
    std::vector<bool> laidIn(16, false);
    laidIn[5] = true;
    // After chain[5] is changed, the header click marks only course index 5, so the header follows
    // the chain's laid-in courses.
    EXPECT_EQ(Bar(0).courseMarkA, laidIn);
}

TEST_F(GuideBarTest, FormulaButtonsFillAndCopyTheProposal)
{
    StartShown();
    ShowTab("tsCourse");
    // (click(): the offscreen screen is smaller than the window, so positions may lie outside it.)
    Child<QRadioButton>("rbFormulaD1")->click();
    // D1 is stored as formula type 0 for bar 1, index 0.
    EXPECT_EQ(main->Design().guideBars.formulaType[0], 0);
    Child<QCheckBox>("cbNoTension")->click();
    Child<QCheckBox>("cbShowRunin")->click();
    EXPECT_TRUE(main->Design().guideBars.noTension[0]);
    EXPECT_TRUE(main->Design().guideBars.brightnessByRunIn[0]);

    Child<QPushButton>("sbSetDefaultWithFormula")->click();
    const std::vector<int32_t> expected = DefaultRunInByFormula(Bar(0), main->Document().yarns, 16, 0, 28, 20.0);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Bar(0).courseStates[i].defaultRunIn, expected[i]);
    EXPECT_GT(expected[0], 0);
    EXPECT_EQ(Cell(Courses(), 0, 2), QString::number(expected[0]));
    // Filling the proposal leaves the run-in at 1700; sbDefault then copies the proposal into it.
    EXPECT_EQ(Bar(0).courseStates[0].runIn, 1700);
    Child<QPushButton>("sbDefault")->click();
    EXPECT_EQ(Bar(0).courseStates[0].runIn, expected[0]);

    // The other bar keeps its own settings.
    main->SelectBar(2, BarLabelMode::Layer);
    // Bar 2 still shows its own choices, D3 and tension on, so the settings above belong to bar 1
    // only.
    EXPECT_TRUE(Child<QRadioButton>("rbFormulaD3")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("cbNoTension")->isChecked());
    main->SelectBar(1, BarLabelMode::Layer);
    EXPECT_TRUE(Child<QRadioButton>("rbFormulaD1")->isChecked());

    // The loop model's measurement, once installed, fills the proposal too.
    QPushButton *optimize = Child<QPushButton>("sbSetDefaultWithOptimization");
    // The installed function gets the bar index; course 15 reading 1000 shows bar 0 was asked.
    window->EnableSetDefaultWithOptimization(
        [](int bar) -> std::optional<std::vector<int32_t>> { return std::vector<int32_t>(16, 1000 + bar); });
    EXPECT_TRUE(optimize->isEnabled());
    optimize->click();
    EXPECT_EQ(Bar(0).courseStates[15].defaultRunIn, 1000);
}

TEST_F(GuideBarTest, FollowsTheDesignAndTheMachineBasics)
{
    StartShown();
    Enter(Child("edThreadingInput"), QStringLiteral("4"));
    Enter(Find("edCourse"), QStringLiteral("5000"));
    // The course grid grows past its 29 rows once there are more courses, and column 0 numbers
    // courses from 1.
    EXPECT_EQ(Courses()->model()->rowCount(), 5009);
    EXPECT_EQ(Cell(Courses(), 4999, 0), QStringLiteral("5000"));
    Enter(main->findChild<QLineEdit *>(QStringLiteral("edBar")), QStringLiteral("3"));
    EXPECT_EQ(Child<QLabel>("lblLayer")->text(), QStringLiteral("Layer 3"));
    // Layer 3 shows its own threading, not the 4 typed on layer 1.
    EXPECT_EQ(Cell(Threading(), 0, 2), QStringLiteral("1"));
    // A new design goes back to layer 1 with the default threading and course count.
    main->NewDesign();
    EXPECT_EQ(Child<QLabel>("lblLayer")->text(), QStringLiteral("Layer 1"));
    EXPECT_EQ(Cell(Threading(), 0, 2), QStringLiteral("1"));
    EXPECT_EQ(Courses()->model()->rowCount(), 29);
}

} // namespace
} // namespace wc::test
