// The course tab of the guide-bar window: the course grid with its range and value input, the run-in
// proposals and the per-bar formula and simulation settings.
#include "lapping/guidebar_f.h"

#include "lapping/courseedit.h"
#include "lapping/guidebargrid.h"
#include "shell/appcontext.h"
#include "shell/displaytext.h"
#include "shell/entryrefusal.h"
#include "shell/main_f.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace wc {

namespace {

enum CourseColumn {
    ColumnCourse = 0,
    ColumnRunIn = 1,
    ColumnProposal = 2,
    ColumnRatio = 3,
    ColumnMarkA = 4,
    ColumnMarkB = 5
};

// Whether a typed text is a value of the target: a whole number for the run-in and the ratio, anything
// for a mark.
bool IsCourseValue(CourseTarget target, const QString &text)
{
    if (target == CourseTarget::MarkA || target == CourseTarget::MarkB)
        return true;
    return IsWholeNumberText(text);
}

} // namespace

void TGuideBar_F::CourseEnter()
{
    Tex *bar = Bar();
    if (!bar)
        return;
    const QString start = m_edCourseStart->text();
    const QString end = m_edCourseEnd->text();
    if (!start.isEmpty() && !end.isEmpty()) {
        // Range mode: the value goes to every course from start to end.
        const auto target = static_cast<CourseTarget>(std::clamp(m_cbbData->currentIndex(), 0, 3));
        // Course numbers and a run-in or ratio are whole numbers: anything else is refused in its box.
        for (QLineEdit *box : {m_edCourseStart, m_edCourseEnd}) {
            if (!IsWholeNumberText(box->text())) {
                RefuseEntry(m_context, box, QString(), EntryFault::NotWholeNumber);
                return;
            }
        }
        const QString value = m_edCourseInput->text();
        if (value.isEmpty())
            return;
        if (!IsCourseValue(target, value)) {
            RefuseEntry(m_context, m_edCourseInput, QString(), EntryFault::NotWholeNumber);
            return;
        }
        if (!SetCourseRange(*bar, m_main.Data().courses, start, end, target, value)) {
            RefuseEntry(m_context, m_edCourseInput, QString(), EntryFault::TooLarge);
            return;
        }
        m_edCourseInput->clear();
        m_edCourseStart->clear();
        m_edCourseEnd->clear();
        CoursesChanged();
        return;
    }
    // Grid mode: the value goes to the selected rows of the current column.
    QLineEdit *field = m_sgCourse->CellEditorOpen() ? m_edCourseCell : m_edCourseInput;
    const QString text = field->text();
    if (text.isEmpty())
        return;
    const auto target = CourseTargetOfColumn(m_sgCourse->CurrentColumn());
    if (!target)
        return;
    // A refused value leaves the field with the cell's value (without the "%" of a ratio).
    QString cellText = m_sgCourse->currentIndex().data().toString();
    cellText.remove(QLatin1Char('%'));
    if (!IsCourseValue(*target, text)) {
        RefuseEntry(m_context, field, cellText, EntryFault::NotWholeNumber);
        return;
    }
    int top = 0, bottom = 0;
    m_sgCourse->SelectedRows(&top, &bottom);
    if (!SetCourseValues(*bar, top, bottom, *target, text)) {
        RefuseEntry(m_context, field, cellText, EntryFault::TooLarge);
        return;
    }
    const int row = m_sgCourse->CurrentRow();
    if (row + 1 >= m_courseModel->rowCount())
        m_courseModel->Enlarge();
    CoursesChanged();
    // The in-cell editor follows to the next course, empty for its value.
    m_edCourseCell->clear();
    m_sgCourse->SetCurrentCell(row + 1, m_sgCourse->CurrentColumn());
}

void TGuideBar_F::sgCourseClick(int row, int column)
{
    Tex *bar = Bar();
    if (!bar || (column != ColumnMarkA && column != ColumnMarkB))
        return;
    ToggleCourseMark(*bar, row, column == ColumnMarkB);
    CoursesChanged();
}

void TGuideBar_F::sgCourseDblClick(int row, int column)
{
    if (column == ColumnRunIn || column == ColumnRatio)
        m_sgCourse->OpenCellEditor(row, column);
}

void TGuideBar_F::sgCourseHeaderClick(int column)
{
    Tex *bar = Bar();
    if (!bar || (column != ColumnMarkA && column != ColumnMarkB))
        return;
    HeaderMarkClick(*bar, column == ColumnMarkB);
    CoursesChanged();
}

void TGuideBar_F::sgCourseMouseMove(int column)
{
    const Tex *bar = Bar();
    QString hint;
    if (bar && column == ColumnRunIn)
        hint = QString::number(MeanRunIn(*bar));
    else if (bar && column == ColumnProposal)
        hint = QString::number(MeanDefaultRunIn(*bar));
    m_sgCourse->setToolTip(hint);
}

void TGuideBar_F::sbSetDefaultWithFormulaClick()
{
    Tex *bar = Bar();
    const int index = BarIndex();
    if (!bar || index >= kMaxBars)
        return;
    const MainData &machine = m_main.Data();
    SetDefaultWithFormula(*bar, Doc().yarns, machine.courses, Data().formulaType[static_cast<size_t>(index)],
                          machine.gauge, machine.coursesPerCm);
    CoursesChanged();
}

void TGuideBar_F::sbSetDefaultWithOptimizationClick()
{
    if (!m_optimize || !Bar())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::vector<int32_t>> proposal = m_optimize(BarIndex());
    QApplication::restoreOverrideCursor();
    // The bar may be gone if the measurement let the design change; look it up again.
    Tex *bar = Bar();
    if (!proposal || !bar)
        return;
    for (size_t i = 0; i < proposal->size() && i < bar->courseStates.size(); ++i)
        bar->courseStates[i].defaultRunIn = (*proposal)[i];
    CoursesChanged();
}

void TGuideBar_F::sbDefaultClick()
{
    if (Tex *bar = Bar()) {
        CopyDefaultRunIn(*bar);
        CoursesChanged();
    }
}

void TGuideBar_F::rgFormulaClick(int type)
{
    const int bar = BarIndex();
    if (bar >= 0 && bar < kMaxBars)
        Data().formulaType[static_cast<size_t>(bar)] = type;
}

void TGuideBar_F::cbNoTensionClick()
{
    const int bar = BarIndex();
    if (bar >= 0 && bar < kMaxBars)
        Data().noTension[static_cast<size_t>(bar)] = m_cbNoTension->isChecked();
}

void TGuideBar_F::cbShowRuninClick()
{
    const int bar = BarIndex();
    if (bar >= 0 && bar < kMaxBars)
        Data().brightnessByRunIn[static_cast<size_t>(bar)] = m_cbShowRunin->isChecked();
}

} // namespace wc
