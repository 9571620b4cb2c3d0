// Applying the lapping editor's texts to the bars, reporting texts that cannot be read, and the layer
// files of the line form.
#include "lapping/editor.h"

#include "lapping/compactform.h"
#include "lapping/lappingeditor.h"
#include "lapping/layerfile.h"
#include "lapping/lineform.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/main_f.h"
#include "shell/uitext.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace wc {

namespace {

constexpr int kFaultText = 4; // "Editor": a text that was not applied
// Entries of the "Message" section.
constexpr int kNotExpectedFormat = 26;
constexpr int kCannotRead = 29;
constexpr int kCannotWrite = 30;
constexpr int kUndoCopyFailed = 69;

// Only from and to are compared, so a rewritten chain with the same positions counts as unchanged.
// Chains of different length always differ.
bool SamePositions(const std::vector<ChainLink> &a, const std::vector<ChainLink> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].from != b[i].from || a[i].to != b[i].to)
            return false;
    return true;
}

// The part of a text a fault points at: the offending code or character, else one character; nothing
// at the end of the text.
std::pair<int, int> FaultRange(const NotationFault &fault, qsizetype textLength)
{
    // With a text length of 10, index 12 and detail "ab": start clamps to 10, and length is min(2,
    // 10-10) = 0, so nothing is selected. With index 3 and an empty detail: start is 3 and length
    // is 1.
    const int start = static_cast<int>(std::clamp<qsizetype>(fault.index, 0, textLength));
    const int length
        = static_cast<int>(std::min<qsizetype>(std::max<qsizetype>(fault.detail.size(), 1), textLength - start));
    return {start, length};
}

} // namespace

QString TEditorForm::BarName(int bar) const
{
    // This is the name on the main window's bar button for the page that shows this bar.
    return BarButtonLabel(EditorPageOfBar(bar, m_main.Document().BarCount(), m_mode), m_mode);
}

void TEditorForm::ReportFault(QWidget *box, const QString &barName, const NotationFault &fault)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box)) {
        // characterCount includes the document's final paragraph separator, hence the -1.
        const auto [start, length] = FaultRange(fault, memo->document()->characterCount() - 1);
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    } else if (auto *edit = qobject_cast<QLineEdit *>(box)) {
        const auto [start, length] = FaultRange(fault, edit->text().size());
        // A fault at the very end selects nothing, so only the cursor is moved there.
        if (length > 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(start);
    }
    // An empty language entry falls back to the built-in text; %1 takes the bar name and %2 the
    // fault message.
    QString text = UiText(m_texts.Get(kFaultText));
    if (text.isEmpty())
        text = QStringLiteral("%1: the text was not applied.\n%2");
    m_context.Msg().Show(MessageKind::Warning, text.arg(barName, fault.Message()), ButtonOk);
    // Focus goes back to the box so the user can correct the marked place straight away.
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

bool TEditorForm::Commit(const std::vector<BarChange> &changes, const QWidget *source)
{
    TexLayer &doc = m_main.Document();
    std::vector<const BarChange *> real;
    // Bars out of range, and chains whose positions already match the bar, are dropped. When
    // nothing is left, there is no undo copy, no refresh and no signal.
    for (const BarChange &change : changes)
        if (change.bar >= 0 && change.bar < doc.BarCount()
            && !SamePositions(change.chain, doc.bars[static_cast<size_t>(change.bar)].chain))
            real.push_back(&change);
    if (real.empty())
        return false;

    // The copy comes first; when it cannot be stored the change still goes through, as with every
    // edit, but the user learns that it cannot be undone.
    if (!m_main.Undo().Snapshot(doc))
        m_context.ShowMessage(MessageKind::Error, kUndoCopyFailed);
    // Each chain is replaced and its exits are recomputed before the single DesignEdited call.
    for (const BarChange *change : real) {
        Tex &bar = doc.bars[static_cast<size_t>(change->bar)];
        bar.chain = change->chain;
        bar.RecomputeExits();
    }
    {
        // m_applying is true only during DesignEdited, so the refreshRequested handler does not
        // overwrite the texts while they are being applied.
        const QScopedValueRollback<bool> applying(m_applying, true);
        m_main.DesignEdited();
    }

    // The other texts of the changed bars would otherwise apply the old lapping again.
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    // The Mode-1 text is rewritten only when it shows the changed bar and was not the source. A
    // bar without an editor page gives a box below 1 and is skipped.
    for (const BarChange *change : real) {
        if (change->bar == m_lineBar && source != m_mmData)
            m_mmData->setPlainText(WriteLineForm(doc.bars[static_cast<size_t>(change->bar)]).join(u'\n'));
        const int box = EditorPageOfBar(change->bar, doc.BarCount(), m_mode);
        if (box >= 1 && source != m_compact[Index(box)].edit)
            WriteCompactBox(box);
    }
    Q_EMIT lappingApplied();
    return true;
}

void TEditorForm::sbOKClick()
{
    TexLayer &doc = m_main.Document();
    if (m_lineBar < 0 || m_lineBar >= doc.BarCount())
        return;
    // The text is read into a copy of the bar, so a text that cannot be read leaves the bar
    // untouched.
    Tex trial = doc.bars[static_cast<size_t>(m_lineBar)];
    const NotationFault fault = ReadLineForm(&trial, m_mmData->toPlainText());
    if (!fault.Ok()) {
        ReportFault(m_mmData, BarName(m_lineBar), fault);
        return;
    }
    Commit({{m_lineBar, std::move(trial.chain)}}, m_mmData);
}

std::optional<TEditorForm::BarChange> TEditorForm::ReadCompactBox(int box)
{
    // PageBar returns -1 for a box that has no bar; such a box is neither read nor applied.
    const int bar = PageBar(box);
    if (bar < 0)
        return std::nullopt;
    QLineEdit *edit = m_compact[Index(box)].edit;
    Tex trial = m_main.Document().bars[static_cast<size_t>(bar)];
    const NotationFault fault = ApplyCompactForm(&trial, edit->text());
    if (!fault.Ok()) {
        // Switching to Mode 2 makes the marked fault visible, even when the read began in Mode 3
        // through sbELClick.
        m_pcEditor->setCurrentWidget(m_tsHorz);
        ReportFault(edit, BarName(bar), fault);
        return std::nullopt;
    }
    return BarChange {bar, std::move(trial.chain)};
}

void TEditorForm::ApplyCompactBox(int box)
{
    if (std::optional<BarChange> change = ReadCompactBox(box))
        Commit({std::move(*change)}, m_compact[Index(box)].edit);
}

void TEditorForm::ApplyRzBitBtnClick()
{
    // Every box is read before any bar changes: one box that cannot be read leaves all bars as they
    // were. An empty box (a bar the form cannot show) has nothing to apply.
    std::vector<BarChange> changes;
    for (int k = 1; k <= kMaxBars; ++k) {
        if (PageBar(k) < 0 || m_compact[Index(k)].edit->text().trimmed().isEmpty())
            continue;
        std::optional<BarChange> change = ReadCompactBox(k);
        if (!change)
            return;
        changes.push_back(std::move(*change));
    }
    // A null source rewrites every view of the changed bars. WriteTexts then refreshes all texts,
    // even when Commit changed nothing.
    Commit(changes, nullptr);
    WriteTexts();
}

void TEditorForm::sbELClick(int page)
{
    const int bar = PageBar(page);
    if (bar < 0)
        return;
    RepeatPage &p = m_pages[Index(page)];
    const QString text = p.memo->toPlainText();
    // The text is checked before it is parsed, so a fault can point at its place in this box.
    const NotationFault fault = CheckRepeatForm(text);
    if (!fault.Ok()) {
        ReportFault(p.memo, BarName(bar), fault);
        return;
    }
    const TricotELData data = ParseRepeatForm(text);
    // A course total that differs from the design's course count applies nothing; only the Apply
    // button's state is updated.
    if (TotalCourses(data) != m_main.Data().courses) {
        UpdateApplyButton(page);
        return;
    }
    // The expansion is kept on the page, stored with the design and put into the compact box of
    // the same number. It is then applied as Enter in that box would apply it, so the compact box
    // keeps the expanded text.
    const QString expansion = ExpandToCompact(data);
    p.expanded->setText(expansion);
    StorePage(page);
    m_compact[Index(page)].edit->setText(expansion);
    ApplyCompactBox(page);
}

QString TEditorForm::LayerFolder() const
{
    // The layer folder lies inside the data folder and is created when it is missing.
    const QString folder = QDir(m_context.DataFolder()).filePath(QString::fromLatin1(kLayerFolderName));
    QDir().mkpath(folder);
    return folder;
}

bool TEditorForm::SaveLayerFile(const QString &path)
{
    // The Mode-1 text is written in the application's codepage; the same codepage is used when
    // reading it back.
    if (WriteLayerFile(path, m_mmData->toPlainText(), m_context.Codepage()))
        return true;
    m_context.ShowMessage(MessageKind::Error, kCannotWrite);
    return false;
}

bool TEditorForm::LoadLayerFile(const QString &path)
{
    QString text;
    switch (ReadLayerFile(path, m_context.Codepage(), &text)) {
    case LayerFileStatus::Ok:
        // Loading only fills the box; "OK" applies it.
        m_mmData->setPlainText(text);
        return true;
    case LayerFileStatus::Unreadable:
        m_context.ShowMessage(MessageKind::Error, kCannotRead);
        return false;
    case LayerFileStatus::NotText:
    case LayerFileStatus::TooLarge:
        m_context.ShowMessage(MessageKind::Error, kNotExpectedFormat);
        return false;
    }
    // Reached only for a status the switch does not list.
    return false;
}

void TEditorForm::SaveLayerClick()
{
    QFileDialog dialog(this, QString(), LayerFolder(), DialogFilter(QString::fromLatin1(kLayerFileFilter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(kLayerFileSuffix));
    // The selected path is used only when the dialog was accepted and returned at least one file.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveLayerFile(dialog.selectedFiles().constFirst());
}

void TEditorForm::LoadLayerClick()
{
    QFileDialog dialog(this, QString(), LayerFolder(), DialogFilter(QString::fromLatin1(kLayerFileFilter)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be chosen for loading.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kLayerFileSuffix));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadLayerFile(dialog.selectedFiles().constFirst());
}

} // namespace wc
