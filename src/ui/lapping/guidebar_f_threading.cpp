// The threading tab of the guide-bar window: the threading grid with its input boxes and popup menu,
// the shift, the complete-needle count and the description.
#include "lapping/guidebar_f.h"

#include "lapping/guidebargrid.h"
#include "lapping/threadingedit.h"
#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/entryrefusal.h"
#include "shell/main_f.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <limits>

namespace wc {

namespace {

// Columns 0 and 1 are the grid's fixed button columns. Typed values go only to Needles, Yarn and
// Mark, and clicks act only on In/Out and Mark.
enum ThreadingColumn { ColumnRun = 0, ColumnInOut = 1, ColumnNeedles = 2, ColumnYarn = 3, ColumnMark = 4 };

// A typed whole number in 64 bits: digits only; one beyond 64 bits counts as the largest.
bool WholeNumber64(const QString &text, int64_t *out)
{
    if (!IsWholeNumberText(text))
        return false;
    bool ok = false;
    // toLongLong fails only on digits past the qlonglong range, so "99999999999999999999" becomes
    // INT64_MAX and the range check of the edit decides what happens to it.
    const qlonglong value = text.toLongLong(&ok);
    *out = ok ? value : std::numeric_limits<int64_t>::max();
    return true;
}

} // namespace

void TGuideBar_F::ThreadingEnter()
{
    // The in-cell editor counts as open only while it is shown; the grid hides it when it loses
    // focus, so after that the lower input box is read instead.
    const bool inCell = m_sgThreading->CellEditorOpen();
    QLineEdit *field = inCell ? m_edThreadingCell : m_edThreadingInput;
    const QString text = field->text();
    if (text.isEmpty())
        return;
    int top = 0, bottom = 0;
    // When nothing is selected, top and bottom are both the current row, so a single entry still
    // reaches exactly one run.
    m_sgThreading->SelectedRows(&top, &bottom);
    const int bar = BarIndex();
    TexLayer &document = Doc();
    // A refused entry changes nothing: the field shows the cell's value again and says why.
    const QString cellText = m_sgThreading->currentIndex().data().toString();
    ThreadingEdit result = ThreadingEdit::Unchanged;
    // On the Run or In/Out column the typed text is neither used nor cleared, and the current cell
    // does not move.
    switch (m_sgThreading->CurrentColumn()) {
    case ColumnNeedles: {
        int64_t needles = 0;
        if (!WholeNumber64(text, &needles)) {
            RefuseEntry(m_context, field, cellText, EntryFault::NotWholeNumber);
            return;
        }
        result = EnterNeedleCount(document, bar, top, bottom, needles);
        // Only NoNeedles is refused in the box; OutOfBound is reported below, in the same way as
        // for yarn and mark entries.
        if (result == ThreadingEdit::NoNeedles) {
            RefuseEntry(m_context, field, cellText, EntryFault::NoNeedles);
            return;
        }
        break;
    }
    case ColumnYarn:
        result = EnterYarn(document, bar, top, bottom,
                           YarnIndexOfText(text, static_cast<int32_t>(document.yarns.size())));
        break;
    case ColumnMark:
        result = EnterMark(document, bar, top, bottom, IsMarkSetText(text));
        break;
    default:
        return;
    }
    // An out-of-bound edit keeps the typed text and the current cell, so the entry can be
    // corrected.
    if (result == ThreadingEdit::OutOfBound) {
        ShowOutOfBound();
        return;
    }
    // The current row moves one down; from the last row the grid grows first.
    const int row = m_sgThreading->CurrentRow();
    // SetCurrentCell clamps to the last row, so without the extra row the cursor would stay on the
    // last run instead of moving past it.
    if (row + 1 >= m_threadingModel->rowCount())
        m_threadingModel->Enlarge();
    m_edThreadingInput->clear();
    m_edThreadingCell->clear();
    ThreadingChanged();
    m_sgThreading->SetCurrentCell(row + 1, m_sgThreading->CurrentColumn());
    // Focus goes back to the in-cell editor, which SetCurrentCell has already placed over the next
    // row, so the next value can be typed straight into it.
    if (inCell)
        m_edThreadingCell->setFocus(Qt::OtherFocusReason);
}

void TGuideBar_F::sgThreadingClick(int row, int column)
{
    ThreadingEdit result = ThreadingEdit::Unchanged;
    // Clicks on column 0 also arrive here, as fixed-cell clicks; they leave the result Unchanged
    // and do nothing.
    if (column == ColumnInOut)
        result = ToggleThreaded(Doc(), BarIndex(), row);
    else if (column == ColumnMark)
        result = ClickMark(Doc(), BarIndex(), row);
    if (result == ThreadingEdit::OutOfBound)
        ShowOutOfBound();
    else if (result == ThreadingEdit::Changed)
        ThreadingChanged();
}

void TGuideBar_F::sgThreadingDblClick(int row, int column)
{
    if (column == ColumnNeedles || column == ColumnYarn)
        m_sgThreading->OpenCellEditor(row, column);
}

void TGuideBar_F::AddClick(int row)
{
    // Row is -1 when the menu was opened away from any row of the grid.
    const ThreadingEdit result = AddRun(Doc(), BarIndex(), row);
    if (result == ThreadingEdit::OutOfBound)
        ShowOutOfBound();
    else if (result == ThreadingEdit::Changed)
        ThreadingChanged();
}

void TGuideBar_F::DeleteClick()
{
    int top = 0, bottom = 0;
    m_sgThreading->SelectedRows(&top, &bottom);
    const ThreadingEdit result = DeleteRuns(Doc(), BarIndex(), top, bottom);
    if (result == ThreadingEdit::OutOfBound)
        ShowOutOfBound();
    else if (result == ThreadingEdit::Changed)
        ThreadingChanged();
}

void TGuideBar_F::RepeatClick()
{
    const QString caption = Tr(TextRepeatCaption, "Repeat");
    const QString prompt = Tr(TextRepeatPrompt, "Repeat count") + QLatin1Char('\t');
    std::optional<QString> answer;
    // When askText is not set, the dialog asks instead; cancelling either one leaves the answer
    // empty, and nothing happens.
    if (askText) {
        answer = askText(caption, prompt);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, QString(), &ok);
        if (ok)
            answer = text;
    }
    if (!answer)
        return;
    bool ok = false;
    // Surrounding spaces are allowed; text past the qlonglong range fails the conversion and gets
    // the same message as text that is not a number.
    const qlonglong count = answer->trimmed().toLongLong(&ok);
    // Anything but a count above 0 is refused with the same request.
    if (!ok || count <= 0) {
        m_context.Msg().Show(MessageKind::Information, QStringLiteral("0 이상의 반복 수를 적어주세요."), ButtonOk);
        return;
    }
    int top = 0, bottom = 0;
    m_sgThreading->SelectedRows(&top, &bottom);
    // The 64-bit count goes to RepeatRuns unchanged; a count that would grow the threading too far
    // comes back as OutOfBound.
    const ThreadingEdit result = RepeatRuns(Doc(), BarIndex(), top, bottom, count);
    if (result == ThreadingEdit::OutOfBound)
        ShowOutOfBound();
    else if (result == ThreadingEdit::Changed)
        ThreadingChanged();
}

void TGuideBar_F::edShiftKeyPress()
{
    const QString text = m_edShift->text();
    Tex *bar = Bar();
    if (text.isEmpty() || !bar)
        return;
    int shift = 0;
    EntryFault fault = EntryFault::NotWholeNumber;
    // The fault is filled in by TypedWholeNumber, and a refusal puts back the shift the bar still
    // holds.
    if (!TypedWholeNumber(text, &shift, &fault)) {
        RefuseEntry(m_context, m_edShift, QString::number(bar->shift), fault);
        return;
    }
    // A negative shift is stored as 0, and the box is rewritten so that it shows the stored value.
    bar->shift = std::max(shift, 0);
    m_edShift->setText(QString::number(bar->shift));
    m_main.RefreshAllWindows();
}

void TGuideBar_F::edCompleteNeedleKeyPress()
{
    int64_t typed = 0;
    if (!WholeNumber64(m_edCompleteNeedle->text(), &typed)) {
        RefuseEntry(m_context, m_edCompleteNeedle, QString::number(Doc().completeNeedles),
                    EntryFault::NotWholeNumber);
        return;
    }
    int32_t stored = 0;
    // The value actually kept comes back in stored, and the box is rewritten with it.
    if (EnterManualCompleteNeedles(Doc(), typed, &stored) == ThreadingEdit::OutOfBound) {
        ShowOutOfBound();
        return;
    }
    m_edCompleteNeedle->setText(QString::number(stored));
    Q_EMIT guideBarChanged();
}

void TGuideBar_F::rbCompleteNeedleClick(bool automatic)
{
    TexLayer &document = Doc();
    // Turning automatic on takes the design's count when it can be worked out; otherwise the
    // number held before stays in place.
    document.completeNeedlesAuto = automatic ? 1 : 0;
    if (automatic)
        if (const auto count = DesignCompleteNeedles(document))
            document.completeNeedles = *count;
    RefreshCompleteNeedles();
    Q_EMIT guideBarChanged();
}

void TGuideBar_F::edInOutDescriptionChange()
{
    const int bar = BarIndex();
    // BarIndex may lie outside the per-bar arrays, for example -1, so such a value is ignored.
    if (bar < 0 || bar >= kMaxBars)
        return;
    Data().inOutDescription[static_cast<size_t>(bar)] = m_context.Encode(m_edInOutDescription->text());
}

} // namespace wc
