/*
 * Shows and edits the open design's treatment record in a tool window that floats above the main
 * window. The radio group writes the method straight into the design. CourseMarksModel reads and
 * writes the design's mark list directly: one row per list entry, one flag per bar, with the
 * current bar's chain giving each row's lapping text. Main-window signals and the shared
 * beforeSave hook call FitMarks so the list length follows the current bar's chain. Refresh also
 * re-reads the method, the bar label and the grid.
 */
#include "production/treatment_f.h"

#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/displaytext.h"
#include "shell/main_f.h"
#include "shell/uitext.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wc {

// The marks of the current bar, one row per course: the course's lapping and its mark.
class CourseMarksModel : public QAbstractTableModel
{
public:
    // The model holds no copy of the marks; every call reads the design through main, so a reset
    // is enough to show changes made elsewhere.
    CourseMarksModel(TMain &main, QObject *parent) : QAbstractTableModel(parent), m_main(main) { }

    // Around a change of the mark list's length.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    // Reset makes the view re-read every cell when the length stays the same but the current bar
    // or the flags may have changed.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void SetHeaders(const QString &lapping, const QString &mark)
    {
        m_lapping = lapping;
        m_mark = mark;
        // Only the two horizontal sections, 0 and 1, change.
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, 1);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The row count follows the mark list's length, not the chain's; FitMarks keeps the two
        // equal.
        return parent.isValid() ? 0 : static_cast<int>(m_main.Design().treatment.courseMarks.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto row = static_cast<size_t>(index.row());
        const auto &marks = m_main.Design().treatment.courseMarks;
        if (!index.isValid() || row >= marks.size())
            return {};
        if (index.column() == 0 && role == Qt::DisplayRole) {
            const int bar = m_main.CurrentBar();
            const TexLayer &document = m_main.Document();
            // The lapping cell is blank when no bar is current or the row lies past the bar's
            // chain; for example, an 8-link chain with a 10-entry list leaves rows 8 and 9 blank.
            if (bar < 0 || bar >= document.BarCount() || row >= document.bars[size_t(bar)].chain.size())
                return {};
            const ChainLink &link = document.bars[size_t(bar)].chain[row];
            // A link from 1 to 0 reads "1-0".
            return QStringLiteral("%1-%2").arg(link.from).arg(link.to);
        }
        if (index.column() == 1 && role == Qt::CheckStateRole)
            return Bar() >= 0 && marks[row][size_t(Bar())] ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return QString::number(section + 1);
        return section == 0 ? m_lapping : m_mark;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The checkbox is offered only while a bar is usable, matching setData, which refuses
        // without one.
        if (index.column() == 1 && Bar() >= 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        auto &marks = m_main.Design().treatment.courseMarks;
        const auto row = static_cast<size_t>(index.row());
        if (role != Qt::CheckStateRole || index.column() != 1 || row >= marks.size() || Bar() < 0)
            return false;
        // Only the current bar's flag in this row is written; the other bars' flags in the row
        // stay as they were.
        marks[row][size_t(Bar())] = value.toInt() == Qt::Checked;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

private:
    // Returns -1 when no bar is current or its number reaches kMaxBars, so the row's flags are
    // indexed only by 0 to kMaxBars-1; unlike the lapping column, it does not test the document's
    // bar count.
    int Bar() const
    {
        const int bar = m_main.CurrentBar();
        return bar >= 0 && bar < kMaxBars ? bar : -1;
    }

    TMain &m_main;
    QString m_lapping = QStringLiteral("Lapping");
    QString m_mark = QStringLiteral("Mark");
};

// The window belongs to main and stays on top. The radio ids 0, 1 and 2 are the method values that
// SetMethod stores.
TTreatment_F::TTreatment_F(AppContext &context, TMain &main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("Treatment_F"));
    m_texts = context.LoadTexts(QStringLiteral("Treatment"));
    resize(240, 420);
    auto *layout = new QVBoxLayout(this);

    m_rgTreatmentMethod = new QGroupBox(QStringLiteral("Method"), this);
    m_rgTreatmentMethod->setObjectName(QStringLiteral("rgTreatmentMethod"));
    auto *methods = new QVBoxLayout(m_rgTreatmentMethod);
    m_methods = new QButtonGroup(this);
    const char *names[] = {"rbNone", "rbShearing", "rbRaising"};
    const char *captions[] = {"None", "Shearing", "Loop Raising"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[i]), m_rgTreatmentMethod);
        radio->setObjectName(QString::fromLatin1(names[i]));
        m_methods->addButton(radio, i);
        methods->addWidget(radio);
    }
    connect(m_methods, &QButtonGroup::idClicked, this, &TTreatment_F::SetMethod);
    layout->addWidget(m_rgTreatmentMethod);

    m_lbBar = new QLabel(this);
    m_lbBar->setObjectName(QStringLiteral("lbCurrentBar"));
    layout->addWidget(m_lbBar);
    m_model = new CourseMarksModel(main, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sgCourseMarks"));
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(m_grid, 1);

    // Texts and the connections to the main window come first; Refresh then fits the marks and
    // fills the grid before the window is first shown.
    SetTexts();
    context.ApplyUiFont(this);
    ConnectMain();
    Refresh();
}

TTreatment_F::~TTreatment_F() = default;

void TTreatment_F::SetTexts()
{
    setWindowTitle(QStringLiteral("Treatment Setting"));
    SetWindowCaption(this, m_texts, TextCaption);
    SetCaption(m_rgTreatmentMethod, m_texts, TextMethod);
    // TextNone + i gives entries 2, 3 and 4 (None, Shearing, Raising), in the order of the button
    // ids.
    for (int i = 0; i < 3; ++i)
        SetCaption(m_methods->button(i), m_texts, TextNone + i);
    auto text = [this](int n, const char *fallback) {
        const QString t = m_texts.Get(n);
        // An empty language entry falls back to the English text.
        return t.isEmpty() ? QString::fromLatin1(fallback) : UiText(t);
    };
    m_model->SetHeaders(text(TextLapping, "Lapping"), text(TextMark, "Mark"));
    m_grid->setToolTip(text(TextCourse, "Course"));
}

void TTreatment_F::ConnectMainButton(const char *actionName, const char *buttonName)
{
    if (QAction *item = m_main.findChild<QAction *>(QString::fromLatin1(actionName))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TTreatment_F::ToggleWindow);
    }
    QWidget *panel = m_main.findChild<QWidget *>(QStringLiteral("pnSide"));
    // The button is looked up in the side panel "pnSide" when that exists, otherwise anywhere
    // under the main window.
    if (QToolButton *button = (panel ? panel : static_cast<QWidget *>(&m_main))
                                  ->findChild<QToolButton *>(QString::fromLatin1(buttonName))) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, &TTreatment_F::ToggleWindow);
    }
}

void TTreatment_F::ConnectMain()
{
    ConnectMainButton("mTreatment", "sbTreatment");
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // Just before the Window menu opens, the "mTreatment" item's check mark is set to whether
        // this window is visible.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mTreatment")))
                item->setChecked(isVisible());
        });
    }
    // A hidden window still fits the mark list on every change, so the design's list length stays
    // right even though the grid is not redrawn.
    auto refreshWhenShown = [this] {
        if (isVisible())
            Refresh();
        else
            FitMarks();
    };
    connect(&m_main, &TMain::documentReplaced, this, refreshWhenShown);
    connect(&m_main, &TMain::courseCountChanged, this, refreshWhenShown);
    connect(&m_main, &TMain::barCountChanged, this, refreshWhenShown);
    connect(&m_main, &TMain::currentBarChanged, this, refreshWhenShown);
    connect(&m_main, &TMain::refreshRequested, this, refreshWhenShown);
    // The saved list is as long as the current bar's chain.
    m_main.beforeSave = [self = QPointer<TTreatment_F>(this), previous = m_main.beforeSave] {
        // An earlier hook runs first; when it refuses, the save stops here and FitMarks is
        // skipped.
        if (previous && !previous())
            return false;
        // Through the QPointer, a destroyed window is skipped and the save goes on without
        // fitting.
        if (self)
            self->FitMarks();
        return true;
    };
}

void TTreatment_F::ToggleWindow()
{
    ToggleToolWindow(this, &m_main);
}

void TTreatment_F::showEvent(QShowEvent *event)
{
    // Refresh runs before the window paints, because while hidden only FitMarks ran.
    Refresh();
    QWidget::showEvent(event);
}

void TTreatment_F::FitMarks()
{
    const int bar = m_main.CurrentBar();
    const TexLayer &document = m_main.Document();
    // The length is the current bar's chain size, or, with no valid bar, the design's course count
    // with a negative count taken as 0. For example, a 12-link chain and 10 marks give FitTo(12)
    // between the reset calls; equal sizes leave the model untouched.
    const auto courses = bar >= 0 && bar < document.BarCount() ? document.bars[size_t(bar)].chain.size()
                                                               : size_t(std::max(0, m_main.Data().courses));
    TTreatment &treatment = m_main.Design().treatment;
    if (treatment.courseMarks.size() != courses) {
        m_model->BeginReset();
        treatment.FitTo(static_cast<int32_t>(courses));
        m_model->EndReset();
    }
}

void TTreatment_F::Refresh()
{
    FitMarks();
    const TTreatment &treatment = m_main.Design().treatment;
    // A stored method outside 0 to 2 is shown as the nearest one, without changing the design.
    if (QAbstractButton *radio = m_methods->button(std::clamp(treatment.method, 0, 2)))
        radio->setChecked(true);
    const int bar = m_main.CurrentBar();
    const int bars = m_main.Data().bars;
    // With 4 bars and bar 0 current, Layer mode labels it 1 and the other mode labels it 4.
    const BarLabelMode mode = m_main.BarSelectMode();
    // The label of the bar's button: "GB 1" is the last bar.
    m_lbBar->setText(m_context.BarLabel(mode == BarLabelMode::Layer ? bar + 1 : bars - bar, mode));
    // A full reset, because every cell depends on the current bar, which may have changed.
    m_model->Reset();
}

void TTreatment_F::SetMethod(int32_t method)
{
    // Clamps, then checks the radio of the stored value, so a call with 5 stores 2 and shows Loop
    // Raising.
    m_main.Design().treatment.method = std::clamp(method, 0, 2);
    if (QAbstractButton *radio = m_methods->button(m_main.Design().treatment.method))
        radio->setChecked(true);
}

void TTreatment_F::SetMark(int32_t course, bool on)
{
    // Fits first so the course index refers to the current chain; an index outside the list, or no
    // usable bar, makes setData do nothing.
    FitMarks();
    m_model->setData(m_model->index(course, 1), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

} // namespace wc
