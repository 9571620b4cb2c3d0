// The design chart window: popup menu, keys, coordinate boxes and bar check boxes.
#include "lapping/design.h"

#include "design/designnormalise.h"
#include "document/undo.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/displaytext.h"
#include "shell/filenames.h"
#include "shell/floatingwindow.h"
#include "shell/main_f.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include <limits>

namespace wc {

namespace {

// Description and pattern pairs separated by '|', used when the loaded texts give no save filter.
const char *const kDefaultSaveFilter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";

// A typed whole number; one too large for the type counts as the largest.
std::optional<int> EntryValue(const QLineEdit *edit)
{
    const QString text = edit->text();
    // No value makes the key handlers below return without touching the design, so an empty box or
    // letters do nothing.
    if (!IsWholeNumberText(text))
        return std::nullopt;
    int value = 0;
    if (!ParseWholeNumber(text, &value))
        value = std::numeric_limits<int>::max();
    return value;
}

} // namespace

void TDesignForm::BuildPopupMenu()
{
    // The popup's undo and redo items are enabled afresh each time it is about to show.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmChart"));
    connect(m_popup, &QMenu::aboutToShow, this, &TDesignForm::UpdateUndoItems);
    auto item = [this](const char *name, const QString &caption, auto slot) {
        QAction *action = m_popup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Repeat and Left Shift get the point where the popup was opened, so the number window appears
    // there.
    m_pmRepeat = item("pmRepeat", QStringLiteral("&Repeat"), [this] { RepeatCommand(m_popupAt); });
    m_pmInvert = item("pmInvert", QStringLiteral("&Invert"), [this] { InvertCommand(); });
    m_pmLeftShift = item("pmLeftShift", QStringLiteral("Left &Shift"), [this] { LeftShiftCommand(m_popupAt); });
    m_popup->addSeparator();
    m_pmUndo = item("pmUndo", QStringLiteral("&Undo"), [this] { UndoCommand(); });
    m_pmRedo = item("pmRedo", QStringLiteral("&Redo"), [this] { RedoCommand(); });
    m_popup->addSeparator();
    m_pmCopy = item("pmCopy", QStringLiteral("Copy"), [this] { CopyCommand(); });
    m_pmSave = item("pmSave", QStringLiteral("&Save"), [this] { SaveCommand(); });
    m_popup->addSeparator();
    m_pmZoom = m_popup->addMenu(QStringLiteral("Zoom"));
    m_pmZoom->setObjectName(QStringLiteral("pmZoom"));
    // The zoom actions form one group; the zoom is stored as each action's data, which
    // UpdateZoomMarks compares with the chart's zoom.
    m_zoomGroup = new QActionGroup(this);
    const struct
    {
        int zoom;
        const char *caption;
    } zooms[] = {{1, "X 1/4"}, {2, "X 1/2"}, {4, "X 1"}, {8, "X 2"}, {16, "X 4"}};
    for (const auto &z : zooms) {
        QAction *action = m_pmZoom->addAction(QString::fromLatin1(z.caption));
        action->setObjectName(QStringLiteral("pmZoom%1").arg(z.zoom));
        action->setCheckable(true);
        action->setData(z.zoom);
        m_zoomGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, zoom = z.zoom] { SetZoom(zoom); });
    }
}

void TDesignForm::BuildShortcuts()
{
    auto key = [this](const char *sequence, auto slot) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(sequence)), this);
        // Shortcuts fire only while focus is in this window or one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    auto mainCommand = [this](const char *name) {
        // Main-window commands are found by object name and triggered; if no action has that name
        // the key does nothing.
        if (QAction *action = m_main.findChild<QAction *>(QString::fromLatin1(name)))
            action->trigger();
    };
    key("Ctrl+C", [this] { CopyCommand(); });
    key("Ctrl+N", [mainCommand] { mainCommand("mNew"); });
    key("Ctrl+O", [mainCommand] { mainCommand("mOpenSave"); });
    key("Ctrl+Y", [this] { RedoCommand(); });
    key("Ctrl+Z", [this] { UndoCommand(); });
}

void TDesignForm::ShowPopup(const QPoint &globalPos)
{
    // The position is stored before exec because exec blocks until the menu closes, and the
    // commands it triggers read m_popupAt.
    m_popupAt = globalPos;
    UpdateUndoItems();
    m_popup->exec(globalPos);
}

std::optional<int> TDesignForm::AskNumber(const QPoint &lowerLeft)
{
    TFloatingWindow *number = m_context.Windows().number;
    // With no number window the result is empty, which every caller takes as a cancel.
    if (!number)
        return std::nullopt;
    return number->AskNumber(lowerLeft);
}

QString TDesignForm::AskSavePath(bool *jpeg)
{
    const QString filterText = m_texts.Get(TextSaveFilter).isEmpty() ? QString::fromLatin1(kDefaultSaveFilter)
                                                                     : m_texts.Get(TextSaveFilter);
    // The dialog title is the Save item's caption with its '&' removed, e.g. "&Save" becomes
    // "Save".
    return AskPictureSavePath(this, m_pmSave->text().remove(QLatin1Char('&')), filterText, m_context.DataFolder(),
                              jpeg);
}

void TDesignForm::RepeatCommand(const QPoint &at)
{
    if (!RowCommandApplies(Doc(), CurrentBar(), ChartRowCommand::Repeat))
        return;
    const std::optional<int> times = AskNumber(at);
    // A cancel or a negative count stops here, before any undo copy; a count of zero still goes
    // on.
    if (!times || *times < 0)
        return;
    // The undo copy is taken only once the command is certain to run.
    Snapshot();
    Doc().RepeatRows(CurrentBar(), *times);
    Changed();
}

void TDesignForm::InvertCommand()
{
    if (!RowCommandApplies(Doc(), CurrentBar(), ChartRowCommand::Invert))
        return;
    Snapshot();
    Doc().MirrorRows(CurrentBar());
    Changed();
}

void TDesignForm::LeftShiftCommand(const QPoint &at)
{
    if (!RowCommandApplies(Doc(), CurrentBar(), ChartRowCommand::LeftShift))
        return;
    const std::optional<int> amount = AskNumber(at);
    // Any typed amount, negative ones included, is passed to ShiftRows.
    if (!amount)
        return;
    Snapshot();
    Doc().ShiftRows(*amount, CurrentBar());
    Changed();
}

void TDesignForm::UndoCommand()
{
    if (!m_main.Undo().CanUndo())
        return;
    // A failed undo shows an error, yet the document is still normalised, the shift box refreshed
    // and all windows told, as after a successful one.
    if (!m_main.Undo().Undo(Doc()))
        m_context.ShowMessage(MessageKind::Error, 71);
    NormaliseRestoredDocument(m_main.Design());
    RefreshShift();
    Changed();
}

void TDesignForm::RedoCommand()
{
    if (!m_main.Undo().CanRedo())
        return;
    // A failed redo is handled the same way: error, then normalise, refresh and notify.
    if (!m_main.Undo().Redo(Doc()))
        m_context.ShowMessage(MessageKind::Error, 71);
    NormaliseRestoredDocument(m_main.Design());
    RefreshShift();
    Changed();
}

void TDesignForm::CopyCommand()
{
    if (!m_work.Image().isNull())
        QApplication::clipboard()->setImage(m_work.Image().convertToFormat(QImage::Format_RGB888));
}

void TDesignForm::SaveCommand()
{
    bool jpeg = false;
    const QString path = AskSavePath(&jpeg);
    // An empty path means the dialog was cancelled; a save failure, including the case of no
    // picture, shows error 30.
    if (!path.isEmpty() && !SaveChartPicture(path, jpeg))
        m_context.ShowMessage(MessageKind::Error, 30);
}

bool TDesignForm::SaveChartPicture(const QString &path, bool jpeg)
{
    // With no allocated picture nothing is written and the call reports failure.
    if (!m_work.Allocated())
        return false;
    return jpeg ? m_work.SaveJpeg(path) : m_work.SaveBmp(path);
}

void TDesignForm::SetZoom(int32_t zoom)
{
    // Zooms IsValidZoom rejects leave the chart as it is.
    if (!DesignChartData::IsValidZoom(zoom))
        return;
    Chart().zoom = zoom;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Redraw(true) forces a rebuild, which may itself drop the zoom to 2 when memory runs short.
    Redraw(true);
    QApplication::restoreOverrideCursor();
    // The marks are set after the redraw so they show the zoom the chart actually ended up with.
    UpdateZoomMarks();
}

void TDesignForm::SetBackgroundIndex(int32_t index)
{
    if (index < 0 || index >= DesignChartData::BackgroundCount)
        return;
    Chart().backgroundIndex = index;
    // The combo box is kept in step when the index is set from code.
    m_cbChartBGColor->setCurrentIndex(index);
    Redraw(true);
}

void TDesignForm::UpdateZoomMarks()
{
    for (QAction *action : m_zoomGroup->actions())
        action->setChecked(action->data().toInt() == Chart().zoom);
}

void TDesignForm::UpdateUndoItems()
{
    m_pmUndo->setEnabled(m_main.Undo().CanUndo());
    m_pmRedo->setEnabled(m_main.Undo().CanRedo());
}

void TDesignForm::RefreshShift()
{
    const int32_t bar = CurrentBar();
    // Out-of-range bars leave the box showing its old text.
    if (bar >= 0 && bar < Doc().BarCount())
        m_edShift->setText(QString::number(Doc().bars[static_cast<size_t>(bar)].shift));
}

void TDesignForm::edYKeyPress()
{
    const std::optional<int> value = EntryValue(m_edY);
    if (!value)
        return;
    // The box is rewritten with the clamped course, so it always shows what was used.
    const int32_t y = ClampCourseEntry(*value, Courses());
    m_edY->setText(QString::number(y));
    // The Y box holds a course number from 1; the scroll call takes a zero-based row.
    ScrollToCourse(y - 1);
    m_edXIn->setFocus(Qt::TabFocusReason);
}

void TDesignForm::edXInKeyPress()
{
    const std::optional<int> value = EntryValue(m_edXIn);
    if (!value)
        return;
    m_edXIn->setText(QString::number(ClampNeedleEntry(*value)));
    // The chart scrolls to the Y course again whenever that box holds a number, so the row being
    // entered stays in view.
    if (const std::optional<int> y = EntryValue(m_edY))
        ScrollToCourse(ClampCourseEntry(*y, Courses()) - 1);
    m_edXVia->setFocus(Qt::TabFocusReason);
}

void TDesignForm::edXViaKeyPress()
{
    const std::optional<int> y = EntryValue(m_edY);
    const std::optional<int> x1 = EntryValue(m_edXIn);
    const std::optional<int> x2 = EntryValue(m_edXVia);
    // All three boxes must hold numbers; otherwise the entry is ignored and focus stays where it
    // is.
    if (!y || !x1 || !x2)
        return;
    const int32_t course = ClampCourseEntry(*y, Courses());
    const int32_t from = ClampNeedleEntry(*x1);
    const int32_t to = ClampNeedleEntry(*x2);
    m_edXVia->setText(QString::number(to));
    const int32_t bar = CurrentBar();
    // The entry is written only for an existing bar and a course no greater than that bar's chain
    // length.
    if (bar >= 0 && bar < Doc().BarCount()
        && course <= static_cast<int32_t>(Doc().bars[static_cast<size_t>(bar)].chain.size())) {
        Snapshot();
        ApplyCourseEntry(Doc(), bar, course, from, to);
        // Whatever pickMode 1 selects, it is set only after an entry has been written.
        Doc().pickMode = 1;
        Changed();
    }
    // Y moves on to the next course and focus returns to X-in even when nothing was written, so
    // entries can be typed course after course.
    const int32_t next = NextCourseEntry(course, Courses());
    m_edY->setText(QString::number(next));
    ScrollToCourse(next - 1);
    m_edXIn->setFocus(Qt::TabFocusReason);
}

void TDesignForm::edShiftKeyPress()
{
    const std::optional<int> value = EntryValue(m_edShift);
    if (!value)
        return;
    const int32_t bar = CurrentBar();
    if (bar < 0 || bar >= Doc().BarCount())
        return;
    // A negative shift is stored as 0, and the box is rewritten with the stored value.
    Doc().bars[static_cast<size_t>(bar)].shift = std::max(0, *value);
    RefreshShift();
    Changed();
}

void TDesignForm::UpdateCheckBoxes()
{
    // setChecked below emits clicks that would reach CheckBoxClick; the flag makes it return
    // early, and the old value is put back so a nested call does not clear it too soon.
    const bool wasIgnoring = std::exchange(m_ignoreBoxes, true);
    const TexLayer &doc = Doc();
    const int32_t bars = doc.BarCount();
    for (int n = 1; n <= kMaxBars; ++n) {
        const auto k = static_cast<size_t>(n - 1);
        for (const bool guideBars : {false, true}) {
            // Box numbers run from 1 in each group; ChartBoxBar gives a negative bar when that box
            // has no bar, and the box is then disabled and unchecked.
            const int32_t bar = ChartBoxBar(n, bars, guideBars);
            QCheckBox *shown = guideBars ? m_cbBar[k] : m_cbLayer[k];
            QCheckBox *repeated = guideBars ? m_cbRepeatBar[k] : m_cbRepeatLayer[k];
            const Tex *t = bar >= 0 ? &doc.bars[static_cast<size_t>(bar)] : nullptr;
            shown->setEnabled(t != nullptr);
            repeated->setEnabled(t != nullptr);
            shown->setChecked(t && t->visibleInChart);
            repeated->setChecked(t && t->repeatInChart);
        }
    }
    SyncChartChecks(doc, Chart());
    m_ignoreBoxes = wasIgnoring;
}

void TDesignForm::CheckBoxClick(int boxNumber, bool repeatGroup, bool guideBarGroup, bool checked)
{
    // Clicks caused by UpdateCheckBoxes itself are ignored here.
    if (m_ignoreBoxes)
        return;
    const int32_t bar = ChartBoxBar(boxNumber, Doc().BarCount(), guideBarGroup);
    if (bar < 0)
        return;
    if (repeatGroup)
        Doc().SetBarRepeat(bar, checked);
    else
        Doc().SetBarVisible(bar, checked);
    // All boxes are then rebuilt from the document after the change.
    UpdateCheckBoxes();
    Changed();
}

void TDesignForm::SelectBarBoxes(int bar, int, BarLabelMode)
{
    // Selecting a bar checks its box of the overlap group and unchecks the others: the chart then shows
    // the bar being edited.
    for (int32_t k = 0; k < Doc().BarCount(); ++k)
        Doc().SetBarVisible(k, k == bar);
    UpdateCheckBoxes();
    RefreshShift();
    Redraw();
}

} // namespace wc
