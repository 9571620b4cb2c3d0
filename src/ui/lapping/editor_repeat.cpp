// The repeat form of the lapping editor: totals while typing, the context menu of its boxes and the
// input window.
#include "lapping/editor.h"

#include "lapping/inputmode3data_f.h"
#include "lapping/lappingeditor.h"
#include "lapping/notationfault.h"
#include "lapping/unitrepeat.h"
#include "shell/appcontext.h"
#include "shell/floatingwindow.h"
#include "shell/main_f.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextCursor>

namespace wc {

int TEditorForm::PageOfBox(const QPlainTextEdit *box) const
{
    for (int k = 1; k <= kMaxBars; ++k)
        if (m_pages[Index(k)].memo == box)
            return k;
    return 0;
}

void TEditorForm::ELMemoChange(int page)
{
    if (m_quiet)
        return;
    RepeatPage &p = m_pages[Index(page)];
    m_parsed = ParseRepeatForm(p.memo->toPlainText());
    const int32_t total = TotalCourses(*m_parsed);
    p.total->setText(QString::number(total));
    // Only a text that fits a design can be applied; the expansion of a larger one (up to thousands of
    // repeats of every group) would only cost time and memory.
    p.expanded->setText(total <= kMaxCourses ? ExpandToCompact(*m_parsed) : QString());
    UpdateApplyButton(page);
    StorePage(page);
    if (m_parsed->replacedCounts > 0)
        m_context.Msg().Show(MessageKind::Information, QString::fromLatin1(kRepeatCountNotice), ButtonOk);
    // A count of 0 is said at once; the text cannot be applied with it.
    if (const IUnitRepeat *zero = m_parsed->zeroCountGroup)
        m_context.Msg().Show(MessageKind::Warning,
                             NotationFault::At(NotationFaultKind::ZeroRepeatCount, p.memo->toPlainText(),
                                               zero->EndPos() - 1, QStringLiteral("0"))
                                 .Message(),
                             ButtonOk);
}

void TEditorForm::ParseBox(QPlainTextEdit *box)
{
    if (box)
        m_parsed = ParseRepeatForm(box->toPlainText());
}

void TEditorForm::OpenRepeatMenu(QPlainTextEdit *box, const QPoint &at)
{
    if (!box || PageOfBox(box) == 0)
        return;
    m_menuBox = box;
    m_menuPoint = box->mapToGlobal(at);
    ParseBox(box);
    // "Repeat" makes a new group, which may not start inside another one.
    m_repeatCourse->setVisible(!GroupAtCaret(*m_parsed, box->textCursor().position()));
    m_pmELMemo->popup(m_menuPoint);
}

std::optional<int> TEditorForm::AskNumber()
{
    TFloatingWindow *number = m_context.Windows().number;
    if (!number)
        return std::nullopt;
    return number->AskNumber(m_menuPoint);
}

void TEditorForm::Repeat_courseClick()
{
    QPlainTextEdit *box = m_menuBox;
    if (!box || !m_parsed)
        return;
    const std::optional<int> n = AskNumber();
    // 0 leaves the text alone; a negative count has no meaning in the text.
    if (!n || *n <= 0)
        return;
    QTextCursor cursor = box->textCursor();
    if (!cursor.hasSelection())
        return;
    QString selection = cursor.selectedText();
    selection.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    cursor.insertText(RepeatSelectionText(selection, *n));
    box->setTextCursor(cursor);
}

void TEditorForm::LocateClick()
{
    QPlainTextEdit *box = m_menuBox;
    if (!box || !m_parsed)
        return;
    const std::optional<int> course = AskNumber();
    if (!course)
        return;
    QTextCursor cursor = box->textCursor();
    const std::optional<int32_t> start = GroupStartOfCourse(*m_parsed, *course);
    const std::optional<int32_t> end = GroupEndOfCourse(*m_parsed, *course);
    const int length = box->document()->characterCount() - 1;
    if (!start || !end) {
        cursor.movePosition(QTextCursor::End);
    } else {
        cursor.setPosition(std::clamp(*start, 0, length));
        cursor.setPosition(std::clamp(*end, 0, length), QTextCursor::KeepAnchor);
    }
    box->setTextCursor(cursor);
    box->setFocus(Qt::OtherFocusReason);
}

void TEditorForm::cbELmodeClick()
{
    if (!isVisible())
        return;
    ShowCourseCount();
    if (m_inputDialog && m_inputDialog->isVisible()) {
        CloseInputDialog();
        m_dialogWanted = false;
    } else {
        ShowInputDialog();
        m_dialogWanted = true;
    }
}

void TEditorForm::ShowInputDialog()
{
    if (!m_inputDialog) {
        m_inputDialog = new TInputMode3DataForm(
            m_context,
            [this]() -> QPlainTextEdit * {
                const int page = CurrentPage();
                return page >= 1 && PageBar(page) >= 0 ? m_pages[Index(page)].memo : nullptr;
            },
            this);
    }
    m_inputDialog->ShowCentredOn(&m_main);
}

TInputMode3DataForm *TEditorForm::InputDialog() const
{
    return m_inputDialog.data();
}

void TEditorForm::CloseInputDialog()
{
    delete m_inputDialog.data();
}

} // namespace wc
