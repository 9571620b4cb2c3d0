// The lapping editor's pages: which bar each one edits, the texts written from the bars, and the
// repeat-form texts kept with the design.
#include "lapping/editor.h"

#include "design/designfile.h"
#include "lapping/compactform.h"
#include "lapping/lappingeditor.h"
#include "lapping/lineform.h"
#include "shell/appcontext.h"
#include "shell/main_f.h"
#include "shell/uitext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextBlock>

namespace wc {

int TEditorForm::CurrentPage() const
{
    return m_pcLayer->currentIndex() + 1;
}

int TEditorForm::PageBar(int page) const
{
    return EditorPageBar(page, m_main.Document().BarCount(), m_mode);
}

void TEditorForm::SelectPage(int page)
{
    if (page >= 1 && page <= kMaxBars && m_pcLayer->isTabVisible(page - 1))
        m_pcLayer->setCurrentIndex(page - 1);
}

void TEditorForm::UpdatePages()
{
    const int bars = m_main.Document().BarCount();
    {
        // Hiding the active tab moves to another one: that is not the user choosing a bar.
        const QScopedValueRollback<bool> following(m_followingMain, true);
        // Pages past the bar count are hidden and disabled, not removed, so tab index k-1 always
        // belongs to page k; with 3 bars, pages 1 to 3 are shown and every later page is hidden.
        for (int k = 1; k <= kMaxBars; ++k) {
            const bool exists = k <= bars;
            m_pcLayer->setTabText(k - 1, m_context.BarPageLabel(k, m_mode));
            m_pcLayer->setTabVisible(k - 1, exists);
            m_pcLayer->setTabEnabled(k - 1, exists);
            RepeatPage &p = m_pages[Index(k)];
            for (QWidget *control : {static_cast<QWidget *>(p.memo), static_cast<QWidget *>(p.totalCaption),
                                     static_cast<QWidget *>(p.total), static_cast<QWidget *>(p.coursesCaption),
                                     static_cast<QWidget *>(p.courses)})
                control->setEnabled(exists);
            CompactRow &row = m_compact[Index(k)];
            row.label->setText(m_context.BarLabel(k, m_mode));
            // A bar that does not exist: grey label, no typing.
            row.label->setEnabled(exists);
            row.edit->setEnabled(exists);
        }
    }
    // Called after the loop so each apply button is checked against the page states set above.
    ShowCourseCount();
    // Hiding tabs may have moved the current tab, so the page is set back to the main window's
    // current bar.
    FollowCurrentBar();
}

void TEditorForm::FollowCurrentBar()
{
    const int page = EditorPageOfBar(m_main.CurrentBar(), m_main.Document().BarCount(), m_mode);
    // A page below 1 means the current bar has no page in this mode; the tab is then left as it
    // is.
    if (page < 1)
        return;
    // Guarded so that pcLayerChange does not send this change back to the main window through
    // SelectBar.
    const QScopedValueRollback<bool> following(m_followingMain, true);
    m_pcLayer->setCurrentIndex(page - 1);
}

void TEditorForm::pcLayerChange(int index)
{
    // An index below 0 means no tab is current, so there is no bar to select.
    if (m_followingMain || index < 0)
        return;
    // The page's bar is selected as if the main window's button of the same number was pressed.
    const QScopedValueRollback<bool> following(m_followingMain, true);
    m_main.SelectBar(index + 1, m_mode);
}

void TEditorForm::tsELShow()
{
    ShowCourseCount();
}

void TEditorForm::ShowCourseCount()
{
    // Every page shows the same design course count, and each page's apply button is checked again
    // against it.
    const QString courses = QString::number(m_main.Data().courses);
    for (int k = 1; k <= kMaxBars; ++k) {
        m_pages[Index(k)].courses->setText(courses);
        UpdateApplyButton(k);
    }
}

void TEditorForm::UpdateApplyButton(int page)
{
    const RepeatPage &p = m_pages[Index(page)];
    // The page's total and the course count are compared as texts, and the page must have a bar; a
    // total of "24" against courses "24" enables Apply, but the "0" that Reset writes does not,
    // unless the design has 0 courses.
    p.apply->setEnabled(PageBar(page) >= 0 && p.total->text() == p.courses->text());
}

void TEditorForm::WriteTexts()
{
    TexLayer &doc = m_main.Document();
    const int bars = doc.BarCount();
    // The line-form bar is kept within the document's bars; with no bars it is 0, and the memo is
    // then emptied rather than indexed.
    m_lineBar = std::clamp(m_main.CurrentBar(), 0, std::max(0, bars - 1));
    {
        // While m_quiet is set, the change handlers leave these programmatic writes alone.
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        m_mmData->setPlainText(bars > 0 ? WriteLineForm(doc.bars[static_cast<size_t>(m_lineBar)]).join(u'\n')
                                        : QString());
        for (int k = 1; k <= kMaxBars; ++k)
            WriteCompactBox(k);
    }
    ShowLinePosition();
}

void TEditorForm::WriteCompactBox(int box)
{
    QLineEdit *edit = m_compact[Index(box)].edit;
    const int bar = PageBar(box);
    // A box whose page has no bar is emptied.
    if (bar < 0) {
        edit->clear();
        return;
    }
    const Tex &t = m_main.Document().bars[static_cast<size_t>(bar)];
    // Compact codes cannot hold a sign: a bar with a negative position is written in the joined line
    // form, which the box reads as well.
    const std::optional<QString> text = WriteCompactForm(t);
    edit->setText(text ? *text : WriteJoinedLineForm(t));
    // The cursor is put at 0 so that a long text shows from its start.
    edit->setCursorPosition(0);
}

void TEditorForm::ShowLinePosition()
{
    // blockNumber counts from 0, so the first line of the memo shows as "Line : 1".
    m_linePanel->setText(QStringLiteral("Line : ") + QString::number(m_mmData->textCursor().blockNumber() + 1));
}

void TEditorForm::Reset()
{
    // m_quiet makes ELMemoChange return at once, so clearing the memos neither parses them nor
    // shows any message.
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    for (int k = 1; k <= kMaxBars; ++k) {
        RepeatPage &p = m_pages[Index(k)];
        p.memo->clear();
        p.expanded->clear();
        p.total->setText(QStringLiteral("0"));
        UpdateApplyButton(k);
        // The emptied texts are written into the design at once, so the stored texts match what
        // the pages show.
        StorePage(k);
    }
    // The parsed form no longer belongs to any text, so the menu actions that need it do nothing
    // until a box is parsed again.
    m_parsed.reset();
}

void TEditorForm::LoadStoredTexts()
{
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    const DesignChartData &chart = m_main.Design().chart;
    for (int k = 1; k <= kMaxBars; ++k) {
        const EditorTexts &stored = chart.editorTexts[Index(k)];
        RepeatPage &p = m_pages[Index(k)];
        // Texts are decoded through the context, the reverse of the Encode calls in StorePage.
        p.memo->setPlainText(m_context.Decode(stored.repeatText));
        p.expanded->setText(m_context.Decode(stored.expandedText));
        // A page without a text counts 0 courses.
        const QString total = m_context.Decode(stored.totalText);
        p.total->setText(total.isEmpty() ? QStringLiteral("0") : total);
        UpdateApplyButton(k);
    }
    m_parsed.reset();
}

// The page's memo, expansion and total are encoded and copied into the design's chart slot of the
// same index, which is where LoadStoredTexts reads them back from.
void TEditorForm::StorePage(int page)
{
    const RepeatPage &p = m_pages[Index(page)];
    EditorTexts &stored = m_main.Design().chart.editorTexts[Index(page)];
    stored.repeatText = m_context.Encode(p.memo->toPlainText());
    stored.expandedText = m_context.Encode(p.expanded->text());
    stored.totalText = m_context.Encode(p.total->text());
}

} // namespace wc
