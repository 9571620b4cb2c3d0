#include "editorfixture.h"

#include "lapping/compactform.h"
#include "lapping/unitrepeat.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace wc::test {
namespace {

TEST_F(EditorTest, IsAToolWindowThatTheChartCanShowAndHide)
{
    Start();
    editor = context->Windows().editor;
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Lapping Editor");
    EXPECT_TRUE(editor->windowFlags() & Qt::Tool);
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(E<QTabWidget>("pcEditor")->currentWidget()->objectName(), "tsHorz");

    // Showing refreshes the texts from the bars.
    Bar(0).chain[0] = {4, 5, 0};
    editor->ToggleEditor();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(E<QPlainTextEdit>("mmData")->toPlainText().startsWith("4 5 "));
    EXPECT_TRUE(Box(1)->text().startsWith("45 "));
    editor->ToggleEditor();
    EXPECT_FALSE(editor->isVisible());
    editor->ShowEditor();
    EXPECT_TRUE(editor->isVisible());

    // The texts of the language file.
    EXPECT_EQ(Button("sbEL1")->text(), "Apply");
    EXPECT_EQ(Button("ApplyRzBitBtn")->text(), "Apply");
    EXPECT_EQ(Label("lb3Total", 1)->text(), "Total");
    EXPECT_EQ(Label("lb3C", 7)->text(), "Courses");
    EXPECT_EQ(E<QAction>("miLoad")->text(), "&Load");
    EXPECT_EQ(E<QAction>("miPaste")->text(), "&Paste");
    EXPECT_EQ(Label("lb3TT", 1)->text(), "16");
    EXPECT_EQ(Label("lb3T", 1)->text(), "0");
    EXPECT_FALSE(Label("lb3D", 1)->isVisible());
}

TEST_F(EditorTest, Mode1AppliesTheLineFormWithAnUndoCopy)
{
    StartEditor();
    auto *memo = E<QPlainTextEdit>("mmData");
    EXPECT_EQ(memo->toPlainText(), WriteLineForm(Bar(0)).join('\n'));
    const std::vector<ChainLink> before = Bar(0).chain;

    QStringList lines;
    for (int i = 0; i < 16; ++i)
        lines << (i % 2 ? QStringLiteral("1 2") : QStringLiteral("1 0"));
    memo->setPlainText(lines.join('\n'));
    Button("sbOK")->click();
    EXPECT_EQ(Joined(0), "1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2//");
    // The exits follow the new positions.
    Tex expected = Bar(0);
    expected.RecomputeExits();
    EXPECT_EQ(Bar(0).chain, expected.chain);
    EXPECT_TRUE(messages->shown.empty());

    // The copy taken before the change brings the old lapping back.
    ASSERT_TRUE(main->Undo().CanUndo());
    ASSERT_TRUE(main->Undo().Undo(main->Document()));
    EXPECT_EQ(Bar(0).chain, before);

    // The status bar follows the caret.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(memo->document()->findBlockByNumber(4).position());
    memo->setTextCursor(cursor);
    EXPECT_EQ(E<QLabel>("stLine")->text(), "Line : 5");
}

TEST_F(EditorTest, AFaultyTextChangesNothingAndIsSelectedWhereItFails)
{
    StartEditor();
    const QString before = Joined(0);
    const QString beforeSecond = Joined(1);

    // Mode 1: a letter in the second line.
    auto *memo = E<QPlainTextEdit>("mmData");
    memo->setPlainText("1 0\n1 x\n");
    Button("sbOK")->click();
    EXPECT_EQ(Joined(0), before);
    EXPECT_FALSE(main->Undo().CanUndo());
    ASSERT_EQ(Warnings(), 1u);
    EXPECT_TRUE(messages->shown.back().text.contains("Layer 1")) << messages->shown.back().text.toStdString();
    EXPECT_TRUE(messages->shown.back().text.contains("line 2")) << messages->shown.back().text.toStdString();
    EXPECT_EQ(memo->textCursor().selectionStart(), 6);
    EXPECT_EQ(memo->textCursor().selectedText(), "x");

    // Mode 2: Enter in a box with a code that is not one.
    QLineEdit *box = Box(1);
    Enter(box, "10 1x 12");
    EXPECT_EQ(Joined(0), before);
    ASSERT_EQ(Warnings(), 2u);
    EXPECT_EQ(box->text(), "10 1x 12");
    EXPECT_TRUE(box->hasSelectedText());
    EXPECT_LE(box->selectionStart(), 4);
    EXPECT_GE(box->selectionEnd(), 5);

    // "Apply" reads every box first: box 2 is fine, box 1 is not, so neither bar changes.
    Box(2)->setText("21 23");
    Button("ApplyRzBitBtn")->click();
    EXPECT_EQ(Joined(0), before);
    EXPECT_EQ(Joined(1), beforeSecond);
    EXPECT_EQ(Warnings(), 3u);

    // Mode 3: the totals match, but a stray letter after the count is not part of the form.
    Memo(1)->setPlainText("(10 12) * 8 x");
    EXPECT_TRUE(Button("sbEL1")->isEnabled());
    Button("sbEL1")->click();
    EXPECT_EQ(Joined(0), before);
    EXPECT_EQ(Warnings(), 4u);
    EXPECT_EQ(Memo(1)->textCursor().selectedText(), "x");
    EXPECT_FALSE(main->Undo().CanUndo());
}

TEST_F(EditorTest, Mode2AppliesABoxOnEnterAndKeepsItsText)
{
    StartEditor();
    // Enter in box 2 changes bar 1 only; a short text repeats over all courses.
    Enter(Box(2), "10 12");
    EXPECT_EQ(Joined(1), "1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2//");
    EXPECT_EQ(Box(2)->text(), "10 12");
    EXPECT_TRUE(main->Undo().CanUndo());
    EXPECT_TRUE(messages->shown.empty());

    // The line form of the same bar is rewritten, so that "OK" there does not bring the old lapping
    // back.
    main->SelectBar(2, BarLabelMode::Layer);
    EXPECT_EQ(editor->LineFormBar(), 1);
    Enter(Box(2), "21,0");
    EXPECT_TRUE(E<QPlainTextEdit>("mmData")->toPlainText().startsWith("21 0"));
    Button("sbOK")->click();
    EXPECT_EQ(Bar(1).chain[5].from, 21);

    // "Apply" applies every box and writes the texts again.
    Box(1)->setText("01");
    Button("ApplyRzBitBtn")->click();
    EXPECT_EQ(Bar(0).chain[7].from, 0);
    EXPECT_EQ(Bar(0).chain[7].to, 1);
    EXPECT_EQ(Box(1)->text(), WriteCompactForm(Bar(0)).value());
    EXPECT_EQ(Box(2)->text(), WriteCompactForm(Bar(1)).value());

    // Applying what is shown again changes nothing and stores no undo step (which would drop the redo
    // direction).
    ASSERT_TRUE(main->Undo().Undo(main->Document()));
    editor->WriteTexts();
    ASSERT_TRUE(main->Undo().CanRedo());
    Button("ApplyRzBitBtn")->click();
    EXPECT_TRUE(main->Undo().CanRedo());
}

TEST_F(EditorTest, Mode3AppliesWhenTheTotalMatchesTheCourses)
{
    StartEditor();
    E<QTabWidget>("pcEditor")->setCurrentWidget(E<QWidget>("tsEL"));
    QPlainTextEdit *memo = Memo(1);
    memo->setPlainText("(10 12) * 7");
    EXPECT_EQ(Label("lb3T", 1)->text(), "14");
    EXPECT_FALSE(Button("sbEL1")->isEnabled());
    memo->setPlainText("(10 12) * 8");
    EXPECT_EQ(Label("lb3T", 1)->text(), "16");
    const QString expansion = "10 12 10 12 10 12 10 12 10 12 10 12 10 12 10 12";
    EXPECT_EQ(Label("lb3D", 1)->text(), expansion);
    EXPECT_TRUE(Button("sbEL1")->isEnabled());

    // The texts are kept with the design.
    const EditorTexts &stored = main->Design().chart.editorTexts[0];
    EXPECT_EQ(stored.repeatText, "(10 12) * 8");
    EXPECT_EQ(stored.expandedText, expansion.toStdString());
    EXPECT_EQ(stored.totalText, "16");

    Button("sbEL1")->click();
    EXPECT_EQ(Joined(0), "1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2/1-0/1-2//");
    EXPECT_EQ(Box(1)->text(), expansion);
    EXPECT_TRUE(main->Undo().CanUndo());

    // A change of the course count changes what the page can apply.
    Enter(Find("edCourse"), "14");
    EXPECT_EQ(Label("lb3TT", 1)->text(), "14");
    EXPECT_FALSE(Button("sbEL1")->isEnabled());
    memo->setPlainText("(21 23) * 6 + (10 12) * 1");
    EXPECT_TRUE(Button("sbEL1")->isEnabled());
    Button("sbEL1")->click();
    EXPECT_EQ(Joined(0), "2-1/2-3/2-1/2-3/2-1/2-3/2-1/2-3/2-1/2-3/2-1/2-3/1-0/1-2//");

    // A count above 2500 gives the notice while typing.
    memo->clear();
    QTest::keyClicks(memo, "(10) * 2501");
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_EQ(messages->shown.back().text, kRepeatCountNotice);
    EXPECT_EQ(Label("lb3T", 1)->text(), "2500");
    // A count of 0 is refused, saying so, and never taken for 2500.
    memo->clear();
    messages->shown.clear();
    QTest::keyClicks(memo, "(10) * 0");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_TRUE(messages->shown.back().text.contains("repeat count of 0"));
    EXPECT_EQ(Label("lb3T", 1)->text(), "0");
    memo->setPlainText("(21 23) * 7 + (10) * 0");
    EXPECT_TRUE(Button("sbEL1")->isEnabled()); // the total matches the 14 courses
    messages->shown.clear();
    Button("sbEL1")->click();
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_TRUE(messages->shown.back().text.contains("repeat count of 0"));
    EXPECT_EQ(Joined(0), "2-1/2-3/2-1/2-3/2-1/2-3/2-1/2-3/2-1/2-3/2-1/2-3/1-0/1-2//");
    // A text of more courses than any design holds is not expanded.
    memo->setPlainText("(10) * 2500 + (12) * 2500 + (21) * 1");
    EXPECT_EQ(Label("lb3T", 1)->text(), "5001");
    EXPECT_TRUE(Label("lb3D", 1)->text().isEmpty());
}

TEST_F(EditorTest, PagesFollowTheBarCount)
{
    StartEditor();
    auto check = [this](int bars) {
        for (int k = 1; k <= 7; ++k) {
            SCOPED_TRACE(testing::Message() << bars << " bars, page " << k);
            const bool exists = k <= bars;
            EXPECT_EQ(Pages()->isTabVisible(k - 1), exists);
            EXPECT_EQ(Memo(k)->isEnabled(), exists);
            EXPECT_EQ(Box(k)->isEnabled(), exists);
            EXPECT_EQ(Label("lbL", k)->isEnabled(), exists);
            if (!exists) {
                EXPECT_TRUE(Box(k)->text().isEmpty());
            }
        }
    };
    check(2);
    SetBarCount(5);
    check(5);
    EXPECT_EQ(editor->CurrentPage(), 5); // the new last bar is the current one
    EXPECT_TRUE(Box(5)->text().startsWith("23 10 "));
    SetBarCount(3);
    check(3);
    EXPECT_EQ(editor->CurrentPage(), 3);
    // Enter in a box whose bar is gone does nothing.
    Box(4)->setEnabled(true);
    Enter(Box(4), "10");
    EXPECT_FALSE(main->Undo().CanUndo());
}

TEST_F(EditorTest, PagesAndBarButtonsSelectTheSameBarInLayerNumbering)
{
    StartEditor();
    SetBarCount(4);
    EXPECT_EQ(Pages()->tabText(0), "L1");
    EXPECT_EQ(Label("lbL", 2)->text(), "Layer 2");
    Find<QToolButton>("sbL2")->click();
    EXPECT_EQ(main->CurrentBar(), 1);
    EXPECT_EQ(editor->CurrentPage(), 2);
    EXPECT_EQ(editor->LineFormBar(), 1);
    editor->SelectPage(3);
    EXPECT_EQ(main->CurrentBar(), 2);
    EXPECT_TRUE(Find<QToolButton>("sbL3")->isChecked());
    EXPECT_EQ(editor->LineFormBar(), 2);
}

TEST_F(EditorTest, PagesFollowTheGuideBarButtonsInGuideBarNumbering)
{
    WriteEnvironment("[Environment]\nLayerMode=1\n[Main]\nBar=3\n");
    StartEditor();
    EXPECT_EQ(Pages()->tabText(0), "G1");
    EXPECT_EQ(Label("lbL", 1)->text(), "GB 1");
    Bar(2).chain.assign(16, {4, 5, 0});
    Bar(0).chain.assign(16, {6, 7, 0});
    editor->WriteTexts();
    // Box 1 shows and applies to GB 1, the last bar; box 3 to the first.
    EXPECT_TRUE(Box(1)->text().startsWith("45 45 "));
    EXPECT_TRUE(Box(3)->text().startsWith("67 67 "));
    Enter(Box(1), "10");
    EXPECT_EQ(Bar(2).chain[0].from, 1);
    Enter(Box(3), "32");
    EXPECT_EQ(Bar(0).chain[0].from, 3);
    EXPECT_EQ(Bar(1).chain[0].from, 2); // the middle bar is untouched

    // The button "GB n" opens page n, and page k presses "GB k": both edit the same bar.
    for (int n = 1; n <= 3; ++n) {
        Find<QToolButton>(QStringLiteral("cbB%1").arg(n).toLatin1().constData())->click();
        EXPECT_EQ(main->CurrentBar(), 3 - n);
        EXPECT_EQ(editor->CurrentPage(), n);
        EXPECT_EQ(editor->PageBar(n), 3 - n);
    }
    editor->SelectPage(2);
    EXPECT_EQ(main->CurrentBar(), 1);
    EXPECT_TRUE(Find<QToolButton>("cbB2")->isChecked());
    // A selection through a layer button (as after New) opens the page of that bar.
    main->SelectBar(1, BarLabelMode::Layer);
    EXPECT_EQ(editor->CurrentPage(), 3);
}

TEST_F(EditorTest, NewEmptiesTheRepeatPagesAndOpenBringsThemBack)
{
    StartEditor();
    Memo(2)->setPlainText("(21 23) * 8");
    const QString path = QDir(DataFolder()).filePath("kept.trc");
    ASSERT_TRUE(main->SaveDesignFile(path));

    messages->answers = {ButtonNo};
    Find<QAction>("mNew")->trigger();
    EXPECT_TRUE(Memo(2)->toPlainText().isEmpty());
    EXPECT_EQ(Label("lb3T", 2)->text(), "0");
    EXPECT_TRUE(Label("lb3D", 2)->text().isEmpty());

    ASSERT_TRUE(main->OpenDesignFile(path));
    EXPECT_EQ(Memo(2)->toPlainText(), "(21 23) * 8");
    EXPECT_EQ(Label("lb3T", 2)->text(), "16");
    EXPECT_TRUE(Button("sbEL2")->isEnabled());
    // Reading a text back shows no notice and changes no bar.
    EXPECT_FALSE(main->Undo().CanUndo());
}

TEST_F(EditorTest, ACompactFormCannotShowANegativePosition)
{
    StartEditor();
    Bar(0).chain[3] = {-1, 2, 0};
    const QString before = Joined(0);
    editor->WriteTexts();
    // Mode 1 holds the sign; Mode 2 says why it shows nothing.
    EXPECT_TRUE(E<QPlainTextEdit>("mmData")->toPlainText().contains("\n-1 2"));
    EXPECT_TRUE(Box(1)->text().isEmpty());
    EXPECT_TRUE(Box(1)->placeholderText().contains("Course 4")) << Box(1)->placeholderText().toStdString();
    // "Apply" leaves the bar as it is.
    Button("ApplyRzBitBtn")->click();
    EXPECT_EQ(Joined(0), before);
    EXPECT_EQ(Warnings(), 0u);
    // Mode 1 applies it unchanged.
    Button("sbOK")->click();
    EXPECT_EQ(Joined(0), before);
    EXPECT_FALSE(main->Undo().CanUndo());
}

TEST_F(EditorTest, InputWindowAppendsGroupsWithOneLevelOfUndo)
{
    StartEditor();
    Button("cbELmode")->click();
    TInputMode3DataForm *input = editor->InputDialog();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->windowTitle(), "Input Mode 3 Data");
    EXPECT_EQ(input->RepeatEdit()->text(), "1");
    QPlainTextEdit *memo = Memo(editor->CurrentPage());

    auto edit = [&](const char *data, const char *repeat) {
        Enter(input->DataEdit(), data);
        Enter(input->RepeatEdit(), repeat);
        input->findChild<QPushButton *>("RzEditBtn")->click();
    };
    edit("10 12", "4");
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4");
    edit("21", "2");
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4 + (21) * 2");
    EXPECT_EQ(Label("lb3T", editor->CurrentPage())->text(), "10");
    // Data that fails the check changes nothing.
    edit("1 2", "2");
    edit("10 12", "x");
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4 + (21) * 2");

    auto press = [&](const char *name) { input->findChild<QPushButton *>(name)->click(); };
    press("RzUndoBtn");
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4");
    press("RzRedoBtn");
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4 + (21) * 2");
    press("RzUndoBtn"); // undoes the redo again
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4");
    memo->clear();
    press("RzRedoBtn");
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4 + (21) * 2");

    press("RzClearBtn");
    EXPECT_TRUE(input->DataEdit()->text().isEmpty());
    EXPECT_EQ(input->RepeatEdit()->text(), "1");

    // The button closes it again; it reopens with the editor when it was open at closing.
    Button("cbELmode")->click();
    EXPECT_EQ(editor->InputDialog(), nullptr);
    Button("cbELmode")->click();
    ASSERT_NE(editor->InputDialog(), nullptr);
    editor->close();
    EXPECT_EQ(editor->InputDialog(), nullptr);
    editor->ShowEditor();
    ASSERT_NE(editor->InputDialog(), nullptr);
    EXPECT_EQ(E<QTabWidget>("pcEditor")->currentWidget()->objectName(), "tsEL");
}

TEST_F(EditorTest, RepeatAndSearchWorkOnTheGroupsOfABox)
{
    StartEditor();
    QPlainTextEdit *memo = Memo(1);
    auto *menu = E<QMenu>("pmELMemo");
    auto *repeat = E<QAction>("Repeat_course");
    auto *locate = E<QAction>("Locate");

    // "Repeat" turns the selection into a group.
    memo->setPlainText("10 12");
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    Q_EMIT memo->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(repeat->isVisible());
    AnswerNumber("3");
    repeat->trigger();
    menu->close();
    EXPECT_EQ(memo->toPlainText(), "(  10 12  )  *  3");
    EXPECT_EQ(Label("lb3T", 1)->text(), "6");

    // With the caret inside a group there is no "Repeat".
    cursor.setPosition(4);
    memo->setTextCursor(cursor);
    Q_EMIT memo->customContextMenuRequested(QPoint(4, 4));
    EXPECT_FALSE(repeat->isVisible());
    menu->close();

    // "Search" selects the group that holds a course.
    memo->setPlainText("(10 12) * 4 + (21) * 2");
    Q_EMIT memo->customContextMenuRequested(QPoint(4, 4));
    AnswerNumber("9");
    locate->trigger();
    menu->close();
    EXPECT_EQ(memo->textCursor().selectedText(), "(21) * 2");
    Q_EMIT memo->customContextMenuRequested(QPoint(4, 4));
    AnswerNumber("100");
    locate->trigger();
    menu->close();
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(memo->textCursor().position(), memo->toPlainText().size());
    // Not a number: nothing happens.
    memo->selectAll();
    Q_EMIT memo->customContextMenuRequested(QPoint(4, 4));
    AnswerNumber("x");
    repeat->trigger();
    menu->close();
    EXPECT_EQ(memo->toPlainText(), "(10 12) * 4 + (21) * 2");
}

TEST_F(EditorTest, LayerFilesKeepTheLineFormText)
{
    StartEditor();
    EXPECT_EQ(editor->LayerFolder(), QDir(DataFolder()).filePath("layer"));
    auto *memo = E<QPlainTextEdit>("mmData");
    const QString shown = memo->toPlainText();
    const QString path = QDir(editor->LayerFolder()).filePath("bar1.lay");
    ASSERT_TRUE(editor->SaveLayerFile(path));
    memo->setPlainText("edited");
    ASSERT_TRUE(editor->LoadLayerFile(path));
    EXPECT_EQ(memo->toPlainText(), shown);
    // Loading only fills the box.
    EXPECT_FALSE(main->Undo().CanUndo());

    // A file that is no text leaves the box as it was and says so.
    const QString binary = QDir(editor->LayerFolder()).filePath("binary.lay");
    ASSERT_TRUE(WriteFileAtomically(binary, QByteArray("\0\1\2", 3)));
    EXPECT_FALSE(editor->LoadLayerFile(binary));
    EXPECT_EQ(memo->toPlainText(), shown);
    ASSERT_FALSE(messages->shown.empty());
    EXPECT_EQ(messages->shown.back().text, context->MessageTexts().Get(26));
    EXPECT_FALSE(editor->SaveLayerFile(QDir(DataFolder()).filePath("no/such/folder/x.lay")));
    EXPECT_EQ(messages->shown.back().text, context->MessageTexts().Get(30));
}

TEST_F(EditorTest, RefreshesWhenOtherWindowsChangeTheBars)
{
    StartEditor();
    Bar(1).chain[0] = {3, 4, 0};
    main->RefreshAllWindows();
    EXPECT_TRUE(Box(2)->text().startsWith("34 "));
    // Hidden, it waits until it is shown again.
    editor->close();
    Bar(1).chain[0] = {5, 6, 0};
    main->RefreshAllWindows();
    EXPECT_TRUE(Box(2)->text().startsWith("34 "));
    editor->ShowEditor();
    EXPECT_TRUE(Box(2)->text().startsWith("56 "));
}

TEST_F(EditorTest, TheLargestDesignFitsEveryForm)
{
    StartEditor();
    Enter(Find("edCourse"), "5000");
    Bar(0).chain.assign(5000, {100, 120, 0});
    Bar(0).RecomputeExits();
    editor->WriteTexts();
    // Longer than a line edit holds by default.
    EXPECT_EQ(Box(1)->text().size(), 8 * 5000);
    EXPECT_EQ(E<QPlainTextEdit>("mmData")->document()->blockCount(), 5000);
    QTest::keyClick(Box(1), Qt::Key_Return);
    Button("sbOK")->click();
    EXPECT_FALSE(main->Undo().CanUndo());
    EXPECT_EQ(Warnings(), 0u);

    Memo(1)->setPlainText("(10 12) * 2500");
    EXPECT_EQ(Label("lb3T", 1)->text(), "5000");
    ASSERT_TRUE(Button("sbEL1")->isEnabled());
    Button("sbEL1")->click();
    EXPECT_EQ(Bar(0).chain[4999].from, 1);
    EXPECT_EQ(Bar(0).chain[4999].to, 2);
    EXPECT_TRUE(main->Undo().CanUndo());
}

} // namespace
} // namespace wc::test
