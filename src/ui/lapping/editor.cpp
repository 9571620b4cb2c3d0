// The lapping editor window: its controls, texts, context menus and the signals of the main window it
// follows.
#include "lapping/editor.h"

#include "lapping/inputmode3data_f.h"
#include "lapping/lappingeditor.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/main_f.h"
#include "shell/uitext.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

namespace wc {

namespace {

// The window's starting size; showEvent also keeps the maximum size at least this large, however
// small the main window is.
constexpr int kClientWidth = 433;
constexpr int kClientHeight = 720;
// A compact-form box holds the codes of every course of the largest design.
constexpr int kCompactBoxLength = INT_MAX;

// Entries of the language section "Editor".
enum EditorText { TextApply = 0, TextTotal = 1, TextCourses = 2 };
// Entries of the language section "PathData".
enum PathText { TextCaption = 0, TextLoad = 1, TextSave = 2, TextCut = 3, TextCopy = 4, TextPaste = 5 };

// Creates a label owned by parent; the object name lets the label be found by name.
QLabel *NamedLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// No wrapping and a monospace font give every character the same width, so the typed codes line up
// from line to line. The custom context-menu policy makes the box emit customContextMenuRequested,
// so the editor can open its own menus instead of the standard one.
QPlainTextEdit *TextBox(const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont font = box->font();
    font.setStyleHint(QFont::TypeWriter);
    font.setFamily(QStringLiteral("monospace"));
    box->setFont(font);
    return box;
}

} // namespace

TEditorForm::TEditorForm(AppContext &context, TMain &main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(QStringLiteral("Editor"));
    // All three string tables are loaded before any control is built, because SetTexts and
    // ReportFault read them.
    m_texts = context.LoadTexts(QStringLiteral("Editor"));
    m_pathTexts = context.LoadTexts(QStringLiteral("PathData"));
    m_faultTexts = context.LoadTexts(QStringLiteral("Notation"));
    // The label mode is read before the pages are built, because the bar labels and tab labels of
    // Mode 2 and Mode 3 are made from it.
    m_mode = main.BarSelectMode();

    m_pcEditor = new QTabWidget(this);
    m_pcEditor->setObjectName(QStringLiteral("pcEditor"));
    // These builders fill m_mmData, m_compact and m_pages; BuildMenus connects to m_mmData, so it
    // must run after them.
    m_tsVert = BuildLineForm();
    m_tsHorz = BuildCompactForm();
    m_tsEL = BuildRepeatForm();
    m_pcEditor->addTab(m_tsVert, QStringLiteral("Mode 1"));
    m_pcEditor->addTab(m_tsHorz, QStringLiteral("Mode 2"));
    m_pcEditor->addTab(m_tsEL, QStringLiteral("Mode 3"));
    // Mode 2, the compact form, is the page shown first.
    m_pcEditor->setCurrentWidget(m_tsHorz);
    // Comparing widgets rather than indexes keeps this working if the tab order changes; tsELShow
    // runs each time the user switches to Mode 3.
    connect(m_pcEditor, &QTabWidget::currentChanged, this, [this](int) {
        if (m_pcEditor->currentWidget() == m_tsEL)
            tsELShow();
    });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(true);
    m_linePanel = NamedLabel(QStringLiteral("stLine"), QString(), m_statusBar);
    // Stretch factor 1 lets the line panel take the free width of the status bar.
    m_statusBar->addWidget(m_linePanel, 1);

    auto *layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits on the window's lower edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(m_pcEditor, 1);
    layout->addWidget(m_statusBar);

    // The order matters: BuildMenus needs the Mode-1 box, and SetTexts needs the menu actions and
    // every repeat page to exist.
    BuildMenus();
    SetTexts();
    resize(kClientWidth, kClientHeight);
    context.ApplyUiFont(this);

    // The main window's signals are connected last, so their handlers only ever run on a fully
    // built and filled editor.
    UpdatePages();
    Reset();
    WriteTexts();
    ConnectMain();
}

TEditorForm::~TEditorForm()
{
    // The input window is held through a QPointer; it is closed here, before the editor's own
    // controls go away.
    CloseInputDialog();
}

QWidget *TEditorForm::BuildLineForm()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsVert"));
    m_mmData = TextBox(QStringLiteral("mmData"), page);
    m_sbOK = new QPushButton(QStringLiteral("OK"), page);
    m_sbOK->setObjectName(QStringLiteral("sbOK"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_mmData, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_sbOK);
    layout->addLayout(buttons);
    connect(m_sbOK, &QPushButton::clicked, this, &TEditorForm::sbOKClick);
    // The status-bar panel follows the cursor of the Mode-1 box.
    connect(m_mmData, &QPlainTextEdit::cursorPositionChanged, this, &TEditorForm::ShowLinePosition);
    return page;
}

QWidget *TEditorForm::BuildCompactForm()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsHorz"));
    auto *grid = new QGridLayout(page);
    // Boxes are numbered 1..kMaxBars; box k sits in grid row k-1, and Index(k) is k-1.
    for (int k = 1; k <= kMaxBars; ++k) {
        CompactRow &row = m_compact[Index(k)];
        row.label = NamedLabel(QStringLiteral("lbL%1").arg(k), m_context.BarLabel(k, m_mode), page);
        row.edit = new QLineEdit(page);
        row.edit->setObjectName(QStringLiteral("edLayer%1").arg(k));
        row.edit->setMaxLength(kCompactBoxLength);
        // With a buddy, a mnemonic in the label moves focus to its box.
        row.label->setBuddy(row.edit);
        grid->addWidget(row.label, k - 1, 0);
        grid->addWidget(row.edit, k - 1, 1);
        // k is captured by value, so Enter applies only the box it was pressed in.
        connect(row.edit, &QLineEdit::returnPressed, this, [this, k] { ApplyCompactBox(k); });
    }
    m_applyAll = new QPushButton(QStringLiteral("Apply"), page);
    m_applyAll->setObjectName(QStringLiteral("ApplyRzBitBtn"));
    // The Apply button takes row kMaxBars, the first row after the last box.
    grid->addWidget(m_applyAll, kMaxBars, 1, Qt::AlignRight);
    // The extra row below takes the spare height, so the boxes stay packed at the top of the page.
    grid->setRowStretch(kMaxBars + 1, 1);
    grid->setColumnStretch(1, 1);
    connect(m_applyAll, &QPushButton::clicked, this, &TEditorForm::ApplyRzBitBtnClick);
    return page;
}

QWidget *TEditorForm::BuildRepeatForm()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsEL"));
    m_cbELmode = new QPushButton(QStringLiteral("ELMode"), page);
    m_cbELmode->setObjectName(QStringLiteral("cbELmode"));
    m_pcLayer = new QTabWidget(page);
    m_pcLayer->setObjectName(QStringLiteral("pcLayer"));
    // One tab per bar page, labelled the way the main window labels that bar in the current mode.
    for (int k = 1; k <= kMaxBars; ++k)
        m_pcLayer->addTab(BuildRepeatPage(k), m_context.BarPageLabel(k, m_mode));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(m_cbELmode);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(m_pcLayer, 1);
    connect(m_cbELmode, &QPushButton::clicked, this, &TEditorForm::cbELmodeClick);
    connect(m_pcLayer, &QTabWidget::currentChanged, this, &TEditorForm::pcLayerChange);
    return page;
}

QWidget *TEditorForm::BuildRepeatPage(int k)
{
    RepeatPage &p = m_pages[Index(k)];
    // The page is created with the editor as parent; addTab then moves it into the tab widget.
    p.page = new QWidget(this);
    p.page->setObjectName(QStringLiteral("tsLayer%1").arg(k));
    p.memo = TextBox(QStringLiteral("ELMemo%1").arg(k), p.page);
    // Unlike the other TextBox boxes, the repeat form wraps at the box width.
    p.memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    p.totalCaption = NamedLabel(QStringLiteral("lb3Total%1").arg(k), QStringLiteral("Total"), p.page);
    p.total = NamedLabel(QStringLiteral("lb3T%1").arg(k), QStringLiteral("0"), p.page);
    p.coursesCaption = NamedLabel(QStringLiteral("lb3C%1").arg(k), QStringLiteral("Courses"), p.page);
    p.courses = NamedLabel(QStringLiteral("lb3TT%1").arg(k), QString(), p.page);
    // The hidden label receives the compact expansion that sbELClick builds before applying.
    p.expanded = NamedLabel(QStringLiteral("lb3D%1").arg(k), QString(), p.page);
    p.expanded->setVisible(false);
    p.apply = new QPushButton(QStringLiteral("Apply"), p.page);
    p.apply->setObjectName(QStringLiteral("sbEL%1").arg(k));
    // The Apply button starts disabled.
    p.apply->setEnabled(false);

    auto *layout = new QVBoxLayout(p.page);
    layout->addWidget(p.memo, 1);
    auto *counts = new QGridLayout;
    counts->addWidget(p.totalCaption, 0, 0);
    counts->addWidget(p.total, 0, 1, Qt::AlignRight);
    counts->addWidget(p.coursesCaption, 1, 0);
    counts->addWidget(p.courses, 1, 1, Qt::AlignRight);
    // The Apply button spans both count rows in the third column.
    counts->addWidget(p.apply, 0, 2, 2, 1);
    counts->setColumnStretch(1, 1);
    layout->addLayout(counts);

    connect(p.memo, &QPlainTextEdit::textChanged, this, [this, k] { ELMemoChange(k); });
    connect(p.memo, &QWidget::customContextMenuRequested, this,
            [this, memo = p.memo](const QPoint &at) { OpenRepeatMenu(memo, at); });
    // Mouse presses arrive at the viewport, not at the QPlainTextEdit itself, so the filter is
    // installed there; eventFilter parses the clicked box.
    p.memo->viewport()->installEventFilter(this);
    connect(p.apply, &QPushButton::clicked, this, [this, k] { sbELClick(k); });
    return p.page;
}

void TEditorForm::BuildMenus()
{
    m_pmMemo = new QMenu(this);
    m_pmMemo->setObjectName(QStringLiteral("pmMemo"));
    // The helper adds an action with an object name; an empty key sequence leaves the action
    // without a shortcut.
    auto item = [](QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    // Cut, Copy and Paste act only on the Mode-1 box, the one this menu belongs to.
    connect(item(m_pmMemo, "miCut", QStringLiteral("Cu&t"), QKeySequence::Cut), &QAction::triggered, m_mmData,
            &QPlainTextEdit::cut);
    connect(item(m_pmMemo, "miCopy", QStringLiteral("&Copy"), QKeySequence::Copy), &QAction::triggered, m_mmData,
            &QPlainTextEdit::copy);
    connect(item(m_pmMemo, "miPaste", QStringLiteral("&Paste"), QKeySequence::Paste), &QAction::triggered, m_mmData,
            &QPlainTextEdit::paste);
    m_pmMemo->addSeparator();
    connect(item(m_pmMemo, "miSave", QStringLiteral("&Save")), &QAction::triggered, this,
            &TEditorForm::SaveLayerClick);
    connect(item(m_pmMemo, "miLoad", QStringLiteral("&Load")), &QAction::triggered, this,
            &TEditorForm::LoadLayerClick);
    // The request gives a point local to the box; popup needs screen coordinates.
    connect(m_mmData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_pmMemo->popup(m_mmData->mapToGlobal(at)); });

    m_pmELMemo = new QMenu(this);
    m_pmELMemo->setObjectName(QStringLiteral("pmELMemo"));
    // Both commands act on the box recorded when OpenRepeatMenu opened this menu.
    m_repeatCourse = item(m_pmELMemo, "Repeat_course", QStringLiteral("Repeat"));
    m_locate = item(m_pmELMemo, "Locate", QStringLiteral("Search"));
    connect(m_repeatCourse, &QAction::triggered, this, &TEditorForm::Repeat_courseClick);
    connect(m_locate, &QAction::triggered, this, &TEditorForm::LocateClick);
}

void TEditorForm::SetTexts()
{
    // The window caption comes from the "PathData" section, not from "Editor".
    SetWindowCaption(this, m_pathTexts, TextCaption);
    const struct
    {
        const char *name;
        int text;
    } items[] = {{"miLoad", TextLoad},
                 {"miSave", TextSave},
                 {"miCut", TextCut},
                 {"miCopy", TextCopy},
                 {"miPaste", TextPaste}};
    // The actions are found by the object names given in BuildMenus, so the two lists must use the
    // same names.
    for (const auto &i : items)
        SetCaption(m_pmMemo->findChild<QAction *>(QString::fromLatin1(i.name)), m_pathTexts, i.text);
    SetCaption(m_applyAll, m_texts, TextApply);
    // Every repeat page gets the same three captions.
    for (RepeatPage &p : m_pages) {
        SetCaption(p.apply, m_texts, TextApply);
        SetCaption(p.totalCaption, m_texts, TextTotal);
        SetCaption(p.coursesCaption, m_texts, TextCourses);
    }
}

void TEditorForm::ConnectMain()
{
    // The repeat pages are emptied first when asked, so WriteTexts and FollowCurrentBar see the
    // reset pages. While the editor is hidden, its texts are left alone; ShowEditor rewrites them
    // when it is shown.
    connect(&m_main, &TMain::currentBarChanged, this, [this](int, int, BarLabelMode, bool resetEditor) {
        if (resetEditor)
            Reset();
        if (isVisible())
            WriteTexts();
        FollowCurrentBar();
    });
    // UpdatePages runs even while the editor is hidden, so the pages match the bar count when it
    // is next shown.
    connect(&m_main, &TMain::barCountChanged, this, [this](int) {
        UpdatePages();
        if (isVisible())
            WriteTexts();
    });
    connect(&m_main, &TMain::courseCountChanged, this, [this](int) {
        ShowCourseCount();
        if (isVisible())
            WriteTexts();
    });
    // The repeat texts stored with the new design are reloaded before the pages are updated.
    connect(&m_main, &TMain::documentReplaced, this, [this] {
        LoadStoredTexts();
        UpdatePages();
        if (isVisible())
            WriteTexts();
    });
    // The chart and the other editing windows ask for a refresh after their changes; the editor's own
    // changes leave the text being applied as the user typed it.
    connect(&m_main, &TMain::refreshRequested, this, [this] {
        // Commit sets m_applying only for the duration of its DesignEdited call.
        if (!m_applying && isVisible())
            WriteTexts();
    });
}

void TEditorForm::ShowEditor()
{
    // The texts are refreshed before showing, so the window never appears with the texts of an
    // earlier state.
    WriteTexts();
    ShowToolWindow(this, &m_main);
}

void TEditorForm::ToggleEditor()
{
    // When IsToolOnTop is false, the editor is refreshed and shown instead of closed.
    if (IsToolOnTop(this))
        close();
    else
        ShowEditor();
}

void TEditorForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The limit is recomputed on each show: with a main window of 300×500 the maximum becomes
    // 433×720, and with 1200×900 it becomes 1200×900.
    setMaximumSize(m_main.size().expandedTo(QSize(kClientWidth, kClientHeight)));
    UpdatePages();
    // The input window open at the last close reopens here, with the Mode-3 page brought to the
    // front first.
    if (m_dialogWanted && !m_inputDialog) {
        m_pcEditor->setCurrentWidget(m_tsEL);
        ShowInputDialog();
    }
}

void TEditorForm::closeEvent(QCloseEvent *event)
{
    // This has to be read before CloseInputDialog, which would hide the window; a destroyed window
    // reads as null through the QPointer and counts as not wanted.
    m_dialogWanted = m_inputDialog && m_inputDialog->isVisible();
    CloseInputDialog();
    QWidget::closeEvent(event);
}

bool TEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    // A press in a repeat box parses that box first, so the context-menu commands work on the text
    // that was clicked. The event is then passed on, so the click still moves the cursor.
    if (event->type() == QEvent::MouseButtonPress) {
        for (const RepeatPage &p : m_pages)
            if (watched == p.memo->viewport())
                ParseBox(p.memo);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace wc
