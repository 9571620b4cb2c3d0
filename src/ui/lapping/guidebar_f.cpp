/*
 * Builds a child window in the main window's MDI area that shows the current bar's threading and
 * course data in two grids, with input boxes and settings beside them. Both grid models read the
 * bar through a callback to Bar(), so they follow the main window's current bar and get nullptr
 * when there is none. Refresh pulls the layer label, the grids, the complete-needle state and the
 * per-bar settings from the main window and the design, and ConnectMain hooks the main window's
 * menu, tool button and document signals to ToggleWindow and Refresh. The constructor builds the
 * widgets before it calls SetTexts and FitColumns, and it connects to the main window before the
 * first Refresh.
 */
#include "lapping/guidebar_f.h"

#include "lapping/guidebargrid.h"
#include "lapping/threadingedit.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/main_f.h"
#include "shell/uitext.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// The object name is what SetTexts later uses to find the label with findChild.
QLabel *NamedLabel(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit *NamedEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton *NamedButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Auto-default is turned off so the button is not made the default button that Enter presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TGuideBar_F::TGuideBar_F(AppContext &context, TMain &main)
    : QWidget(nullptr), m_context(context), m_main(main), m_texts(context.LoadTexts(QStringLiteral("Guide Bar")))
{
    setObjectName(QStringLiteral("GuideBar_F"));
    setWindowTitle(QStringLiteral("Guide Bar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The window never becomes narrower than its grids' columns and the controls beside them.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(BuildHeader());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcGuideBar"));
    m_tsThreading = BuildThreadingTab();
    m_tsCourse = BuildCourseTab();
    m_tabs->addTab(m_tsThreading, QStringLiteral("Threading"));
    m_tabs->addTab(m_tsCourse, QStringLiteral("Course Data"));
    layout->addWidget(m_tabs, 1);

    // SetTexts sets model headers, so it has to come after both tabs and their models are built.
    SetTexts();
    context.ApplyUiFont(this);
    // Every column of both grids fits, with the headers of the UI language.
    m_sgThreading->FitColumns({60, 130, 130, 130, 130});
    m_sgCourse->FitColumns({59, 120, 120, 100, 90, 90});

    m_subWindow = AddChildWindow(main.MdiArea(), this, QStringLiteral("GuideBarWindow"));
    // The window starts at 820 by 680, or at its minimum size hint where that is larger, and it
    // stays hidden until ToggleWindow shows it.
    m_subWindow->resize(QSize(820, 680).expandedTo(m_subWindow->minimumSizeHint()));
    m_subWindow->hide();

    ConnectMain();
    // The first Refresh fills the grids and settings for the bar that is current when the window
    // is made.
    Refresh();
}

TGuideBar_F::~TGuideBar_F() = default;

QWidget *TGuideBar_F::BuildHeader()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnHeader"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 10, 2);
    m_btnRun = NamedButton("btnRun", QStringLiteral("Execute"), panel);
    connect(m_btnRun, &QPushButton::clicked, this, &TGuideBar_F::btnRunClick);
    row->addWidget(m_btnRun);
    row->addStretch(1);
    m_lblLayer = NamedLabel("lblLayer", QString(), panel);
    // The layer label is bold so the bar being edited stands out in the header.
    QFont font = m_lblLayer->font();
    font.setBold(true);
    m_lblLayer->setFont(font);
    row->addWidget(m_lblLayer);
    return panel;
}

QWidget *TGuideBar_F::BuildThreadingTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsThreading"));
    auto *row = new QHBoxLayout(page);

    m_sgThreading = new GuideGrid(2, page);
    m_sgThreading->setObjectName(QStringLiteral("sgThreading"));
    // The model gets a callback rather than a bar, so each refresh reads whichever bar is current
    // at that moment.
    m_threadingModel = new ThreadingModel([this]() -> const Tex * { return Bar(); }, m_sgThreading);
    m_sgThreading->setModel(m_threadingModel);
    m_edThreadingCell = NamedEdit("edThreadingCell", page);
    m_sgThreading->SetCellEditor(m_edThreadingCell);
    row->addWidget(m_sgThreading, 1);
    row->addWidget(BuildThreadingSide(page));

    // Enter in the grid runs ThreadingEnter, as Enter in the Input box does.
    connect(m_sgThreading, &GuideGrid::enterPressed, this, &TGuideBar_F::ThreadingEnter);
    // Text and backspace typed on the grid go into the Input box, so the user can type a value
    // without moving focus there.
    connect(m_sgThreading, &GuideGrid::textTyped, this,
            [this](const QString &text) { m_edThreadingInput->setText(m_edThreadingInput->text() + text); });
    connect(m_sgThreading, &GuideGrid::backspaceTyped, this, [this] { m_edThreadingInput->backspace(); });
    connect(m_sgThreading, &GuideGrid::cellClicked, this, &TGuideBar_F::sgThreadingClick);
    connect(m_sgThreading, &GuideGrid::cellDoubleClicked, this, &TGuideBar_F::sgThreadingDblClick);
    connect(m_sgThreading, &GuideGrid::menuRequested, this, [this](int row, const QPoint &globalPos) {
        // The row under the menu is kept so that Add acts on the row that was right-clicked.
        m_menuRow = row;
        ShowThreadingMenu(globalPos);
    });

    m_threadingMenu = new QMenu(this);
    m_threadingMenu->setObjectName(QStringLiteral("pmThreading"));
    m_miAdd = m_threadingMenu->addAction(QStringLiteral("&Add"));
    m_miAdd->setObjectName(QStringLiteral("miAdd"));
    m_miDelete = m_threadingMenu->addAction(QStringLiteral("&Delete"));
    m_miDelete->setObjectName(QStringLiteral("miDelete"));
    m_miRepeat = m_threadingMenu->addAction(QStringLiteral("&Repeat"));
    m_miRepeat->setObjectName(QStringLiteral("miRepeat"));
    connect(m_miAdd, &QAction::triggered, this, [this] { AddClick(m_menuRow); });
    connect(m_miDelete, &QAction::triggered, this, &TGuideBar_F::DeleteClick);
    connect(m_miRepeat, &QAction::triggered, this, &TGuideBar_F::RepeatClick);
    return page;
}

QWidget *TGuideBar_F::BuildThreadingSide(QWidget *parent)
{
    auto *side = new QWidget(parent);
    side->setFixedWidth(230);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    auto *entries = new QFormLayout;
    m_edThreadingInput = NamedEdit("edThreadingInput", side);
    // Key presses in this box go through eventFilter first, where arrow keys move the grid's cell.
    m_edThreadingInput->installEventFilter(this);
    connect(m_edThreadingInput, &QLineEdit::returnPressed, this, &TGuideBar_F::ThreadingEnter);
    entries->addRow(NamedLabel("lbThreadingInput", QStringLiteral("Input"), side), m_edThreadingInput);
    m_edShift = NamedEdit("edShift", side);
    // "0" is only the starting text; RefreshThreading replaces it with the bar's shift.
    m_edShift->setText(QStringLiteral("0"));
    connect(m_edShift, &QLineEdit::returnPressed, this, &TGuideBar_F::edShiftKeyPress);
    entries->addRow(NamedLabel("lbShift", QStringLiteral("Shift"), side), m_edShift);
    column->addLayout(entries);

    auto *needles = new QGroupBox(QStringLiteral("Complete Needle"), side);
    needles->setObjectName(QStringLiteral("gbCompleteNeedle"));
    auto *grid = new QGridLayout(needles);
    m_rbCompleteNeedle1 = new QRadioButton(QStringLiteral("Optimization"), needles);
    m_rbCompleteNeedle1->setObjectName(QStringLiteral("rbCompleteNeedle1"));
    m_rbCompleteNeedle2 = new QRadioButton(QStringLiteral("Manual"), needles);
    m_rbCompleteNeedle2->setObjectName(QStringLiteral("rbCompleteNeedle2"));
    m_lbCompleteNeedleCnt = NamedLabel("lbCompleteNeedleCnt", QString(), needles);
    m_edCompleteNeedle = NamedEdit("edCompleteNeedle", needles);
    grid->addWidget(m_rbCompleteNeedle1, 0, 0);
    grid->addWidget(m_lbCompleteNeedleCnt, 0, 1);
    grid->addWidget(m_rbCompleteNeedle2, 1, 0);
    grid->addWidget(m_edCompleteNeedle, 1, 1);
    // Both buttons go to the same handler: true for Optimization and false for Manual.
    connect(m_rbCompleteNeedle1, &QRadioButton::clicked, this, [this] { rbCompleteNeedleClick(true); });
    connect(m_rbCompleteNeedle2, &QRadioButton::clicked, this, [this] { rbCompleteNeedleClick(false); });
    connect(m_edCompleteNeedle, &QLineEdit::returnPressed, this, &TGuideBar_F::edCompleteNeedleKeyPress);
    column->addWidget(needles);

    // The yarn list window is not part of the program yet.
    m_sbYarnList = NamedButton("sbYarnList", QStringLiteral("Yarn List"), side);
    m_sbYarnList->setEnabled(false);
    column->addWidget(m_sbYarnList);

    column->addWidget(NamedLabel("lbDescription", QStringLiteral("Description"), side));
    m_edInOutDescription = NamedEdit("edInOutDescription", side);
    // Kept as it is typed, so that a change of bar or a save never drops it; Enter applies as well.
    connect(m_edInOutDescription, &QLineEdit::textEdited, this, &TGuideBar_F::edInOutDescriptionChange);
    connect(m_edInOutDescription, &QLineEdit::returnPressed, this, &TGuideBar_F::edInOutDescriptionChange);
    column->addWidget(m_edInOutDescription);
    column->addStretch(1);
    return side;
}

QWidget *TGuideBar_F::BuildCourseTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsCourse"));
    auto *row = new QHBoxLayout(page);

    m_sgCourse = new GuideGrid(1, page);
    m_sgCourse->setObjectName(QStringLiteral("sgCourse"));
    // As with threading, the course model reads the current bar through Bar() each time it
    // refreshes.
    m_courseModel = new CourseModel([this]() -> const Tex * { return Bar(); }, m_sgCourse);
    m_sgCourse->setModel(m_courseModel);
    m_edCourseCell = NamedEdit("edCourseCell", page);
    m_sgCourse->SetCellEditor(m_edCourseCell);
    row->addWidget(m_sgCourse, 1);
    row->addWidget(BuildCourseSide(page));

    connect(m_sgCourse, &GuideGrid::enterPressed, this, &TGuideBar_F::CourseEnter);
    connect(m_sgCourse, &GuideGrid::textTyped, this,
            [this](const QString &text) { m_edCourseInput->setText(m_edCourseInput->text() + text); });
    connect(m_sgCourse, &GuideGrid::backspaceTyped, this, [this] { m_edCourseInput->backspace(); });
    connect(m_sgCourse, &GuideGrid::cellClicked, this, &TGuideBar_F::sgCourseClick);
    connect(m_sgCourse, &GuideGrid::cellDoubleClicked, this, &TGuideBar_F::sgCourseDblClick);
    // Header clicks and hovering over a column are passed on to the course handlers.
    connect(m_sgCourse, &GuideGrid::headerClicked, this, &TGuideBar_F::sgCourseHeaderClick);
    connect(m_sgCourse, &GuideGrid::columnHovered, this, &TGuideBar_F::sgCourseMouseMove);
    return page;
}

QWidget *TGuideBar_F::BuildCourseSide(QWidget *parent)
{
    auto *side = new QWidget(parent);
    side->setFixedWidth(300);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    auto *range = new QGroupBox(QStringLiteral("Range"), side);
    range->setObjectName(QStringLiteral("gbRange"));
    auto *form = new QFormLayout(range);
    m_edCourseStart = NamedEdit("edCourseStart", range);
    m_edCourseEnd = NamedEdit("edCourseEnd", range);
    m_cbbData = new QComboBox(range);
    m_cbbData->setObjectName(QStringLiteral("cbbData"));
    // The order matters: SetTexts replaces items 1 to 3 by index with the Ratio, Mark A and Mark B
    // texts, while item 0 keeps its built text.
    m_cbbData->addItems(
        {QStringLiteral("mm/Rack"), QStringLiteral("Ratio"), QStringLiteral("Mark A"), QStringLiteral("Mark B")});
    m_cbbData->setCurrentIndex(0);
    m_edCourseInput = NamedEdit("edCourseInput", range);
    form->addRow(NamedLabel("lbCourseStart", QStringLiteral("Start"), range), m_edCourseStart);
    form->addRow(NamedLabel("lbCourseEnd", QStringLiteral("End"), range), m_edCourseEnd);
    form->addRow(m_cbbData);
    form->addRow(NamedLabel("lbCourseInput", QStringLiteral("Input"), range), m_edCourseInput);
    // Enter in any of the three range boxes runs CourseEnter.
    for (QLineEdit *edit : {m_edCourseStart, m_edCourseEnd, m_edCourseInput})
        connect(edit, &QLineEdit::returnPressed, this, &TGuideBar_F::CourseEnter);
    column->addWidget(range);

    m_sbDefault = NamedButton("sbDefault", QStringLiteral("Default"), side);
    m_sbSetDefaultWithOptimization
        = NamedButton("sbSetDefaultWithOptimization", QStringLiteral("Set Default With Optimization"), side);
    m_sbSetDefaultWithFormula
        = NamedButton("sbSetDefaultWithFormula", QStringLiteral("Set Default With Formula"), side);
    // Needs the loop model of the simulation; EnableSetDefaultWithOptimization turns it on.
    m_sbSetDefaultWithOptimization->setEnabled(false);
    connect(m_sbDefault, &QPushButton::clicked, this, &TGuideBar_F::sbDefaultClick);
    connect(m_sbSetDefaultWithOptimization, &QPushButton::clicked, this,
            &TGuideBar_F::sbSetDefaultWithOptimizationClick);
    connect(m_sbSetDefaultWithFormula, &QPushButton::clicked, this, &TGuideBar_F::sbSetDefaultWithFormulaClick);
    column->addWidget(m_sbDefault);
    column->addWidget(m_sbSetDefaultWithOptimization);
    column->addWidget(m_sbSetDefaultWithFormula);
    column->addWidget(BuildFormula(side));

    m_cbNoTension = new QCheckBox(QStringLiteral("No Tension"), side);
    m_cbNoTension->setObjectName(QStringLiteral("cbNoTension"));
    m_cbShowRunin = new QCheckBox(QStringLiteral("Brightness By Run-in Ratio"), side);
    m_cbShowRunin->setObjectName(QStringLiteral("cbShowRunin"));
    connect(m_cbNoTension, &QCheckBox::clicked, this, &TGuideBar_F::cbNoTensionClick);
    connect(m_cbShowRunin, &QCheckBox::clicked, this, &TGuideBar_F::cbShowRuninClick);
    column->addWidget(m_cbNoTension);
    column->addWidget(m_cbShowRunin);
    column->addStretch(1);
    return side;
}

QWidget *TGuideBar_F::BuildFormula(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    const struct
    {
        const char *name;
        const char *text;
    } lines[] = {
        {"lbFormulaL", "L = SQRT( P*P + N*N*W*W ) + 2.05 * SQRT( P*P + 4*d*d ) + 7.28 * d"},
        {"lbFormulaD1", "d1 = 0.01371 * SQRT( DENIER )"},
        {"lbFormulaD2", "d2 = 0.01900 * SQRT( 12 * FILAMENT - 3 ) / 3"},
        {"lbFormulaD3", "d3 = 0.01140 * SQRT( DENIER )"},
    };
    // The formula lines are fixed texts that SetTexts does not translate; word wrap keeps the long
    // first line inside the fixed-width side panel.
    for (const auto &line : lines) {
        QLabel *label = NamedLabel(line.name, QString::fromLatin1(line.text), box);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    m_rgFormula = new QGroupBox(QStringLiteral("d = ?"), box);
    m_rgFormula->setObjectName(QStringLiteral("rgFormula"));
    auto *items = new QHBoxLayout(m_rgFormula);
    m_formulaButtons = new QButtonGroup(m_rgFormula);
    // Button ids 0 to 2 stand for d1 to d3 and match the stored formula type that RefreshSettings
    // checks.
    for (int type = 0; type < 3; ++type) {
        auto *button = new QRadioButton(QStringLiteral("d%1").arg(type + 1), m_rgFormula);
        button->setObjectName(QStringLiteral("rbFormulaD%1").arg(type + 1));
        m_formulaButtons->addButton(button, type);
        items->addWidget(button);
    }
    // idClicked passes the id of the button, which is the formula type.
    connect(m_formulaButtons, &QButtonGroup::idClicked, this, &TGuideBar_F::rgFormulaClick);
    column->addWidget(m_rgFormula);
    return box;
}

QString TGuideBar_F::Tr(int n, const char *fallback) const
{
    // An empty text from the section falls back to the given English caption; any other text goes
    // through UiText.
    const QString text = m_texts.Get(n);
    return text.isEmpty() ? QString::fromUtf8(fallback) : UiText(text);
}

void TGuideBar_F::SetTexts()
{
    setWindowTitle(Tr(TextCaption, "Guide Bar"));
    m_tabs->setTabText(0, Tr(TextThreadingTab, "Threading"));
    m_tabs->setTabText(1, Tr(TextCourseTab, "Course Data"));
    SetCaption(m_btnRun, m_texts, TextExecute);

    m_threadingModel->SetHeader(1, Tr(TextInOut, "In/Out"));
    // The model is given the texts for both threaded states, true and false.
    m_threadingModel->SetThreadedTexts(m_context.ThreadedText(true), m_context.ThreadedText(false));
    m_threadingModel->SetHeader(2, Tr(TextNeedles, "Needles"));
    m_threadingModel->SetHeader(3, Tr(TextYarn, "Yarn"));
    m_threadingModel->SetHeader(4, Tr(TextMark, "Mark"));
    m_courseModel->SetHeader(0, Tr(TextCourse, "Course"));
    m_courseModel->SetHeader(2, Tr(TextProposedRunIn, "Proposed Run-in"));
    m_courseModel->SetHeader(3, Tr(TextRatio, "Ratio"));
    m_courseModel->SetHeader(4, Tr(TextMarkA, "Mark A"));
    m_courseModel->SetHeader(5, Tr(TextMarkB, "Mark B"));

    // Labels are looked up by the object names given in the Build functions, so those names and
    // these have to match.
    auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name)); };
    SetCaption(label("lbThreadingInput"), m_texts, TextInput);
    SetCaption(label("lbCourseInput"), m_texts, TextInput);
    SetCaption(label("lbShift"), m_texts, TextShift);
    SetCaption(label("lbDescription"), m_texts, TextDescription);
    SetCaption(label("lbCourseStart"), m_texts, TextStart);
    SetCaption(label("lbCourseEnd"), m_texts, TextEnd);
    SetCaption(findChild<QGroupBox *>(QStringLiteral("gbCompleteNeedle")), m_texts, TextCompleteNeedle);
    SetCaption(findChild<QGroupBox *>(QStringLiteral("gbRange")), m_texts, TextRange);
    SetCaption(m_rbCompleteNeedle1, m_texts, TextOptimization);
    SetCaption(m_rbCompleteNeedle2, m_texts, TextManual);
    SetCaption(m_sbYarnList, m_texts, TextYarnList);
    SetCaption(m_sbDefault, m_texts, TextDefault);
    SetCaption(m_sbSetDefaultWithOptimization, m_texts, TextSetDefaultWithOptimization);
    SetCaption(m_sbSetDefaultWithFormula, m_texts, TextSetDefaultWithFormula);
    SetCaption(m_cbNoTension, m_texts, TextNoTension);
    SetCaption(m_cbShowRunin, m_texts, TextBrightness);
    SetCaption(m_miAdd, m_texts, TextAdd);
    SetCaption(m_miDelete, m_texts, TextDelete);
    SetCaption(m_miRepeat, m_texts, TextRepeat);
    // The selector names the targets as the grid headers do.
    const int targets[] = {TextRatio, TextMarkA, TextMarkB};
    // Index i + 1 skips item 0 (mm/Rack); an empty text leaves that item as it was built.
    for (int i = 0; i < 3; ++i) {
        const QString text = m_texts.Get(targets[i]);
        if (!text.isEmpty())
            m_cbbData->setItemText(i + 1, UiText(text));
    }
}

void TGuideBar_F::ConnectMain()
{
    // Each control of the main window is looked up by object name and is enabled and connected
    // only when it is found.
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mInOut"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TGuideBar_F::ToggleWindow);
    }
    if (QToolButton *button = m_main.findChild<QToolButton *>(QStringLiteral("sbGuideBar"))) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, &TGuideBar_F::ToggleWindow);
    }
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // Just before the Window menu opens, the mInOut item's check mark is set to whether this
        // window is shown.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mInOut")))
                item->setChecked(!m_subWindow->isHidden());
        });
    }
    connect(&m_main, &TMain::documentReplaced, this, [this] {
        // -1 makes Refresh treat the bar as a new one even when the index did not change, so extra
        // rows are reset and the grids go back to their first row for the new document.
        m_shownBar = -1;
        Refresh();
    });
    connect(&m_main, &TMain::barCountChanged, this, &TGuideBar_F::Refresh);
    connect(&m_main, &TMain::courseCountChanged, this, &TGuideBar_F::Refresh);
    connect(&m_main, &TMain::currentBarChanged, this, &TGuideBar_F::Refresh);
    connect(&m_main, &TMain::refreshRequested, this, &TGuideBar_F::Refresh);
    // Activating this window refreshes it, so it shows data changed while it was in the
    // background.
    connect(m_main.MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window && window == m_subWindow)
            Refresh();
    });
}

void TGuideBar_F::ToggleWindow()
{
    // A window that is not on top is refreshed before the toggle, so it has the current data when
    // it comes forward.
    if (!IsOnTop(m_subWindow))
        Refresh();
    ToggleChildWindow(m_subWindow, ToggleAway::Hide);
}

GuideBarData &TGuideBar_F::Data()
{
    return m_main.Design().guideBars;
}

void TGuideBar_F::EnableSetDefaultWithOptimization(OptimizedRunIn measure)
{
    // An empty measure turns the button off again.
    m_optimize = std::move(measure);
    m_sbSetDefaultWithOptimization->setEnabled(static_cast<bool>(m_optimize));
}

TexLayer &TGuideBar_F::Doc()
{
    return m_main.Document();
}

int TGuideBar_F::BarIndex() const
{
    return m_main.CurrentBar();
}

Tex *TGuideBar_F::Bar()
{
    const int bar = BarIndex();
    TexLayer &document = Doc();
    // An index outside the document's bars gives nullptr, which the models and RefreshThreading
    // treat as no bar.
    if (bar < 0 || bar >= document.BarCount())
        return nullptr;
    return &document.bars[static_cast<size_t>(bar)];
}

void TGuideBar_F::Refresh()
{
    const int bar = BarIndex();
    // Only a change of bar resets the models' extra rows and scrolls the grids; refreshing the
    // same bar keeps the rows and the scroll position.
    const bool otherBar = bar != m_shownBar;
    if (otherBar) {
        m_shownBar = bar;
        m_threadingModel->ResetExtraRows();
        m_courseModel->ResetExtraRows();
    }
    RefreshLayerLabel();
    RefreshThreading();
    RefreshCourses();
    RefreshSettings();
    if (otherBar) {
        // Another bar (or another design): its grids start over at the first row.
        m_sgThreading->ShowFirstRow();
        m_sgCourse->ShowFirstRow();
    }
}

void TGuideBar_F::RefreshLayerLabel()
{
    const int bar = BarIndex();
    // In GuideBar mode the label counts from the other end: with 4 bars, index 0 shows 4 and index
    // 3 shows 1; in Layer mode index 0 shows 1.
    if (m_main.BarSelectMode() == BarLabelMode::GuideBar)
        m_lblLayer->setText(m_context.BarLabel(m_main.Data().bars - bar, BarLabelMode::GuideBar));
    else
        m_lblLayer->setText(m_context.BarLabel(bar + 1, BarLabelMode::Layer));
}

void TGuideBar_F::RefreshThreading()
{
    m_threadingModel->Refresh();
    // When no cell is current, row 0, column 2 is chosen, and the cell editor is then placed over
    // the current cell.
    if (!m_sgThreading->currentIndex().isValid())
        m_sgThreading->SetCurrentCell(0, 2);
    m_sgThreading->PlaceCellEditor();
    const Tex *bar = Bar();
    // With no bar the Shift box shows 0.
    m_edShift->setText(QString::number(bar ? bar->shift : 0));
    RefreshCompleteNeedles();
}

void TGuideBar_F::RefreshCompleteNeedles()
{
    const TexLayer &document = Doc();
    // Only the value 1 means automatic; any other value shows Manual, with the count box enabled.
    const bool automatic = document.completeNeedlesAuto == 1;
    m_rbCompleteNeedle1->setChecked(automatic);
    m_rbCompleteNeedle2->setChecked(!automatic);
    m_edCompleteNeedle->setEnabled(!automatic);
    m_edCompleteNeedle->setText(QString::number(document.completeNeedles));
    const auto count = DesignCompleteNeedles(document);
    // When no count comes back, the label shows "> " followed by kMaxCompleteNeedles.
    m_lbCompleteNeedleCnt->setText(count ? QString::number(*count)
                                         : QStringLiteral("> %1").arg(kMaxCompleteNeedles));
}

void TGuideBar_F::RefreshCourses()
{
    m_courseModel->Refresh();
    if (!m_sgCourse->currentIndex().isValid())
        m_sgCourse->SetCurrentCell(0, 1);
    m_sgCourse->PlaceCellEditor();
}

void TGuideBar_F::RefreshSettings()
{
    const int bar = BarIndex();
    // The per-bar arrays have kMaxBars entries; for an index outside them, slot 0 is read for
    // display and the controls are disabled below.
    const bool valid = bar >= 0 && bar < kMaxBars;
    const GuideBarData &data = Data();
    const auto slot = static_cast<size_t>(valid ? bar : 0);
    // The stored type picks the radio button by its id.
    const int type = data.formulaType[slot];
    // Any type other than 1 or 2 computes as d1.
    if (QAbstractButton *button = m_formulaButtons->button(type == 1 || type == 2 ? type : 0))
        button->setChecked(true);
    m_cbNoTension->setChecked(data.noTension[slot]);
    m_cbShowRunin->setChecked(data.brightnessByRunIn[slot]);
    m_edInOutDescription->setText(m_context.Decode(data.inOutDescription[slot]));
    for (QWidget *control :
         std::initializer_list<QWidget *> {m_rgFormula, m_cbNoTension, m_cbShowRunin, m_edInOutDescription, m_tabs})
        control->setEnabled(valid && Bar());
}

void TGuideBar_F::ThreadingChanged()
{
    RefreshThreading();
    // Listeners outside this window learn of the edit through guideBarChanged.
    Q_EMIT guideBarChanged();
}

void TGuideBar_F::CoursesChanged()
{
    // The course grid is re-read first, then listeners are told of the change.
    RefreshCourses();
    Q_EMIT guideBarChanged();
}

void TGuideBar_F::ShowOutOfBound()
{
    m_context.Msg().Show(MessageKind::Information, QStringLiteral("Data Out Of Bound!"), ButtonOk);
}

bool TGuideBar_F::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys in the input box move the grid's current cell.
    if (watched == m_edThreadingInput && event->type() == QEvent::KeyPress) {
        // MoveByKey returns true when it used the key; any other key is left for the line edit.
        if (m_sgThreading->MoveByKey(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TGuideBar_F::ShowThreadingMenu(const QPoint &globalPos)
{
    m_threadingMenu->popup(globalPos);
}

void TGuideBar_F::btnRunClick()
{
    // The chart is redrawn with the other windows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_main.RefreshAllWindows();
    QApplication::restoreOverrideCursor();
}

} // namespace wc
