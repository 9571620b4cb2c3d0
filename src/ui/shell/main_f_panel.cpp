// The side panel of the main window: shortcut buttons, the machine basics and the bar selection.
#include "shell/main_f.h"

#include "shell/appcontext.h"
#include "shell/displaytext.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace wc {

namespace {

// Width of the side panel in pixels; BuildSidePanel fixes the panel to it, so the panel does not
// grow with the window.
constexpr int kPanelWidth = 200;

// Bold caption over each group of the side panel; the font starts from the label's own, so only
// its weight changes.
QLabel *Heading(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The shortcut buttons and both pages of bar buttons share this setup: text only, a tooltip equal
// to the caption, and an Expanding horizontal policy so that each button fills the panel's width.
QToolButton *PanelButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// A whole number typed into a bounded edit: digits only; a number too large for the type counts as
// larger than any bound.
bool BoundedWholeNumber(const QString &text, int *out)
{
    if (!IsWholeNumberText(text))
        return false;
    // Text made only of digits that still does not parse is too large for int and becomes INT_MAX,
    // so a caller's clamp or limit check treats it as above its upper bound: "99999999999" typed
    // into the Bar edit becomes kMaxBars.
    if (!ParseWholeNumber(text, out))
        *out = std::numeric_limits<int>::max();
    return true;
}

} // namespace

// The three headed groups are stacked from the top, and the closing stretch keeps them there when
// the panel is taller than its contents. The frame is stored in m_sidePanel as well as returned.
QWidget *TMain::BuildSidePanel()
{
    m_sidePanel = new QFrame(this);
    m_sidePanel->setObjectName(QStringLiteral("pnSide"));
    m_sidePanel->setFixedWidth(kPanelWidth);
    auto *layout = new QVBoxLayout(m_sidePanel);
    layout->addWidget(Heading("Label1", QStringLiteral("Main Menu"), m_sidePanel));
    layout->addWidget(BuildShortcutButtons(m_sidePanel));
    layout->addSpacing(8);
    layout->addWidget(Heading("Label2", QStringLiteral("Basic Settings"), m_sidePanel));
    layout->addWidget(BuildMachineEdits(m_sidePanel));
    layout->addSpacing(8);
    layout->addWidget(Heading("Label3", QStringLiteral("Bar Selection"), m_sidePanel));
    layout->addWidget(BuildBarButtons(m_sidePanel));
    layout->addStretch(1);
    return m_sidePanel;
}

QWidget *TMain::BuildShortcutButtons(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Only Save/Load is built enabled; the other shortcut buttons start disabled, and no handler
    // is connected to them here.
    const struct
    {
        const char *name;
        const char *hint;
        bool enabled;
    } buttons[] = {
        {"sbSimulation", "Simulation", false},
        {"sbLoadSave", "Save/Load", true},
        {"sbGuideBar", "Guide Bar Setting", false},
        {"sbTreatment", "Treatment Setting", false},
        {"sbCapture", "Capture Image", false},
        {"sbDesign", "Design", false},
        {"sbPrint", "Print", false},
    };
    for (const auto &b : buttons) {
        QToolButton *button = PanelButton(QString::fromLatin1(b.name), QString::fromLatin1(b.hint), box);
        button->setEnabled(b.enabled);
        column->addWidget(button);
    }
    // findChild looks the button up by the object name given in the table and returns nullptr when
    // no child has that name, so the Save/Load connection depends on the "sbLoadSave" entry
    // keeping its name.
    connect(box->findChild<QToolButton *>(QStringLiteral("sbLoadSave")), &QToolButton::clicked, this,
            &TMain::mOpenSaveClick);
    return box;
}

QWidget *TMain::BuildMachineEdits(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each row pairs a label with a right-aligned edit. The edit is stored through field into the
    // matching member, and enter names the slot that returnPressed runs.
    const struct
    {
        const char *label;
        const char *caption;
        const char *hint;
        const char *edit;
        QLineEdit **field;
        void (TMain::*enter)();
    } rows[] = {
        {"lbBar", "Bar", "", "edBar", &m_edBar, &TMain::edBarKeyPress},
        {"lbCourse", "Course", "", "edCourse", &m_edCourse, &TMain::edCourseKeyPress},
        {"lbmWPI", "Gauge", "Wales / Inch", "edMGauge", &m_edGauge, &TMain::edMGaugeKeyPress},
        {"lbmCPC", "CPC", "Cources / Cm", "edMCPC", &m_edCpc, &TMain::edMCPCKeyPress},
        {"lbWidth", "Width", "", "edMWidth", &m_edWidth, &TMain::edMWidthKeyPress},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(QString::fromLatin1(r.caption), box);
        label->setObjectName(QString::fromLatin1(r.label));
        label->setToolTip(QString::fromLatin1(r.hint));
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(r.edit));
        edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        *r.field = edit;
        // Values take effect when Enter is pressed; other keys only edit the text.
        connect(edit, &QLineEdit::returnPressed, this, r.enter);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    return box;
}

// Builds two stacked pages, each with kMaxBars checkable buttons: one page labels bars as layers
// and the other as guide bars. UpdateBarButtons shows one page at a time, chosen by
// m_barSelectMode. Both pages number their buttons from 1 to kMaxBars, and a click passes that
// number and the page's kind to SelectBar.
QWidget *TMain::BuildBarButtons(QWidget *parent)
{
    m_barPanels = new QStackedWidget(parent);
    m_barPanels->setObjectName(QStringLiteral("pnBarSelect"));
    auto panel = [this](const char *name, BarLabelMode kind, std::array<QToolButton *, kMaxBars> &buttons,
                        const char *prefix) {
        auto *page = new QWidget(m_barPanels);
        page->setObjectName(QString::fromLatin1(name));
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        for (int n = 1; n <= kMaxBars; ++n) {
            QToolButton *button
                = PanelButton(QString::fromLatin1(prefix) + QString::number(n), BarButtonLabel(n, kind), page);
            button->setToolTip(QString());
            button->setCheckable(true);
            // n and kind are captured by value, so each button keeps its own number after the loop
            // has moved on.
            connect(button, &QToolButton::clicked, this, [this, n, kind] { SelectBar(n, kind); });
            // Slot n-1 of the array holds button n; UpdateBarButtons reads the array with the same
            // offset.
            buttons[static_cast<size_t>(n - 1)] = button;
            column->addWidget(button);
        }
        m_barPanels->addWidget(page);
        return page;
    };
    m_layerPanel = panel("pnLayer", BarLabelMode::Layer, m_layerButtons, "sbL");
    m_guideBarPanel = panel("pnGB", BarLabelMode::GuideBar, m_guideBarButtons, "cbB");
    return m_barPanels;
}

// Copies the design's machine basics into the edits, the two real values with 2 decimals. The
// entry handlers below write into the same mainData fields.
void TMain::ShowMainData()
{
    m_edBar->setText(QString::number(m_design.mainData.bars));
    m_edCourse->setText(QString::number(m_design.mainData.courses));
    m_edGauge->setText(QString::number(m_design.mainData.gauge));
    m_edCpc->setText(FormatNumber(m_design.mainData.coursesPerCm, 2));
    m_edWidth->setText(FormatNumber(m_design.mainData.width, 2));
}

void TMain::UpdateBarButtons()
{
    const bool guideBars = m_barSelectMode == BarLabelMode::GuideBar;
    m_barPanels->setCurrentWidget(guideBars ? m_guideBarPanel : m_layerPanel);
    const auto &buttons = guideBars ? m_guideBarButtons : m_layerButtons;
    for (int n = 1; n <= kMaxBars; ++n) {
        QToolButton *button = buttons[static_cast<size_t>(n - 1)];
        // On the layer page, button n stands for bar n-1. The guide-bar page counts down: with 4
        // bars, button 1 is bar 3 and button 4 is bar 0. Buttons beyond the bar count are disabled
        // and unchecked.
        const int bar = guideBars ? m_design.mainData.bars - n : n - 1;
        button->setEnabled(n <= m_design.mainData.bars);
        button->setChecked(n <= m_design.mainData.bars && bar == m_currentBar);
    }
}

void TMain::SelectBar(int buttonNumber, BarLabelMode kind)
{
    if (buttonNumber < 1 || buttonNumber > kMaxBars || m_design.mainData.bars < buttonNumber) {
        UpdateBarButtons(); // a click on a checkable button must not leave it pressed
        return;
    }
    // This is the inverse of the mapping in UpdateBarButtons, so the clicked button is the one
    // shown checked afterwards. With 3 bars, guide-bar button 1 selects bar 2 and layer button 1
    // selects bar 0.
    m_currentBar = kind == BarLabelMode::Layer ? buttonNumber - 1 : m_design.mainData.bars - buttonNumber;
    const bool resetEditor = TakeEditorReset();
    UpdateBarButtons();
    Q_EMIT currentBarChanged(m_currentBar, buttonNumber, kind, resetEditor);
}

void TMain::edBarKeyPress()
{
    int bars = 0;
    // An empty or otherwise invalid text changes nothing.
    if (!BoundedWholeNumber(m_edBar->text(), &bars))
        return;
    // Counts outside the range are clamped, not refused: 0 becomes 1, anything above kMaxBars
    // (text too large for int included) becomes kMaxBars, and the edit then shows the value taken.
    bars = std::clamp(bars, 1, kMaxBars);
    m_edBar->setText(QString::number(bars));
    m_design.mainData.bars = bars;
    m_edCourse->setFocus(Qt::TabFocusReason);
    // When the document already has this many bars, only mainData and the edit change: the undo
    // history is kept, no change is marked and no signal is sent.
    if (m_design.document.BarCount() == bars)
        return;
    // A real change clears undo first, then resizes the document using the current course count
    // and selects the last bar, bars-1, which is button 1 on the guide-bar page.
    ClearUndoHistory();
    m_changes.MarkEdited();
    m_design.document.SetBarCount(bars, m_design.mainData.courses);
    m_currentBar = bars - 1;
    UpdateBarButtons();
    Q_EMIT barCountChanged(bars);
}

void TMain::edCourseKeyPress()
{
    const QString text = m_edCourse->text();
    if (text.isEmpty())
        return;
    // Every confirmed entry drops the undo history, even one that is refused below.
    ClearUndoHistory();
    int courses = 0;
    if (!BoundedWholeNumber(text, &courses))
        return;
    if (courses == 0) {
        // A design needs at least one course: the edit shows the course count again.
        m_edCourse->setText(QString::number(m_design.mainData.courses));
        return;
    }
    // Counts above kMaxCourses, text too large for int included, are cut down to kMaxCourses. Both
    // mainData and the document receive the count that was taken.
    courses = std::min(courses, kMaxCourses);
    m_edCourse->setText(QString::number(courses));
    m_design.mainData.courses = courses;
    m_design.document.SetCourses(courses);
    m_changes.MarkEdited();
    Q_EMIT courseCountChanged(courses);
    // Focus moves on only after an accepted entry; with the other handlers this lets Enter step
    // through Bar, Course, Gauge and CPC to Width.
    m_edGauge->setFocus(Qt::TabFocusReason);
}

// Gauge and courses per centimetre are taken together from their two edits; the rest of the system
// divides by both. A value outside the machine limits (0 among them) is refused and the edit shows the
// value in force again, as a design file holding it would be refused.
static bool TakeGaugeAndCpc(QLineEdit *gaugeEdit, QLineEdit *cpcEdit, MainData &data)
{
    int gauge = 0;
    double cpc = 0;
    // Both edits must parse even when only one was confirmed. If either text cannot be parsed,
    // neither value changes and neither edit is reset.
    if (!BoundedWholeNumber(gaugeEdit->text(), &gauge) || !ParseRealNumber(cpcEdit->text(), &cpc))
        return false;
    const bool gaugeOk = MachineLimits::gauge.Contains(gauge);
    const bool cpcOk = MachineLimits::coursesPerCm.Contains(cpc);
    // Each edit out of limits is reset on its own, while the other keeps its text, and nothing is
    // stored: gauge 0 with a valid CPC resets only the gauge edit.
    if (!gaugeOk || !cpcOk) {
        if (!gaugeOk)
            gaugeEdit->setText(QString::number(data.gauge));
        if (!cpcOk)
            cpcEdit->setText(FormatNumber(data.coursesPerCm, 2));
        return false;
    }
    data.gauge = gauge;
    data.coursesPerCm = cpc;
    return true;
}

void TMain::edMGaugeKeyPress()
{
    // Once the values are taken the change is marked before ReapplySimulationSettings runs. When
    // that returns false, the new values and the mark remain, but no signal is sent and focus
    // stays put.
    if (!TakeGaugeAndCpc(m_edGauge, m_edCpc, m_design.mainData))
        return;
    m_changes.MarkEdited();
    if (!ReapplySimulationSettings())
        return;
    Q_EMIT machineBasicsChanged();
    m_edCpc->setFocus(Qt::TabFocusReason);
}

void TMain::edMCPCKeyPress()
{
    // Unlike the gauge edit, a CPC entry does not call ReapplySimulationSettings; the signal is
    // sent at once.
    if (!TakeGaugeAndCpc(m_edGauge, m_edCpc, m_design.mainData))
        return;
    m_changes.MarkEdited();
    Q_EMIT machineBasicsChanged();
    m_edWidth->setFocus(Qt::TabFocusReason);
}

void TMain::edMWidthKeyPress()
{
    const QString text = m_edWidth->text();
    double width = 0;
    if (text.isEmpty() || !ParseRealNumber(text, &width))
        return;
    // A width out of limits is clamped to the bound, and the edit gets fixed text for that bound.
    // A width inside the limits is stored as typed, and the edit text is left unformatted.
    if (width < MachineLimits::width.lo) {
        width = MachineLimits::width.lo;
        m_edWidth->setText(QStringLiteral("1"));
    } else if (width > MachineLimits::width.hi) {
        width = MachineLimits::width.hi;
        m_edWidth->setText(QStringLiteral("1000"));
    }
    m_design.mainData.width = width;
    m_changes.MarkEdited();
    if (ReapplySimulationSettings())
        Q_EMIT machineBasicsChanged();
}

} // namespace wc
