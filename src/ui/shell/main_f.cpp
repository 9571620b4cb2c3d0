/*
 * Builds and runs the main window. The constructor resets the design to the environment's machine,
 * lays out the MDI area beside the side panel and builds the menu. It then applies the font and
 * language texts, loads the recent list, creates the undo store and starts the splash timer. The
 * menu and panel builders give each widget an object name, and SetTexts finds the widgets again by
 * those names, so the two must stay in step. The destructor writes the machine basics back to the
 * environment file, and the small slots forward to the application context or to callbacks that
 * other windows install.
 */
#include "shell/main_f.h"

#include "design/designthumbnails.h"
#include "shell/about_f.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/environment_f.h"
#include "shell/environmentsettings.h"
#include "shell/uitext.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace wc {

namespace {

// Entries of the "Main" language section.
enum MainText {
    // The values are entry indices in the loaded "Main" section, not a running count: 8 and 32 to
    // 34 are skipped. A new entry must take the index its text has in that section.
    TextBarHeading = 0,
    TextMenuHeading = 1,
    TextBasicsHeading = 2,
    TextSimulationHint = 3,
    TextLoadSaveHint = 4,
    TextGuideBarHint = 5,
    TextTreatmentHint = 6,
    TextCaptureHint = 7,
    TextDesignHint = 9,
    TextBars = 10,
    TextCourses = 11,
    TextGauge = 12,
    TextCoursesPerCm = 13,
    TextWidth = 14,
    TextFile = 15,
    TextNew = 16,
    TextOpenSave = 17,
    TextPrint = 18,
    TextExit = 19,
    TextComposition = 20,
    TextAbout = 21,
    TextEnvironment = 22,
    TextReopen = 23,
    TextWindow = 24,
    TextDesign = 25,
    TextTreatment = 26,
    TextSimulation = 27,
    TextCapture = 28,
    TextInOut = 29,
    TextProperty = 30,
    TextYarnList = 31,
    TextProduction = 35,
    TextCost = 36,
    TextYarnMaker = 37,
};

constexpr int kSplashMilliseconds = 2000;
constexpr int kCommonPrint = 27; // "Common": caption and hint of the print button

} // namespace

TMain::TMain(AppContext &context, QWidget *parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(context.Title());

    const EnvironmentSettings &environment = context.Environment();
    m_design.Reset(environment.machine);
    m_chartMaxNeedles = environment.chartMaxNeedles;
    // A layerMode of 0 numbers the bar buttons as layers; any other value picks the guide-bar
    // numbering.
    m_barSelectMode = environment.layerMode == 0 ? BarLabelMode::Layer : BarLabelMode::GuideBar;
    m_texts = context.LoadTexts(QStringLiteral("Main"));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    // A child window larger than the client area is scrolled to, rather than making the main window
    // larger than the screen.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *client = new QWidget(this);
    auto *clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(m_mdi, 1);
    // The side panel keeps to the right edge of the client area whatever the window's size.
    clientLayout->addWidget(BuildSidePanel());
    setCentralWidget(client);
    BuildMenu();

    m_statusFile = new QLabel(this);
    m_statusFile->setObjectName(QStringLiteral("stFileName"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_statusFile, 1);

    context.ApplyUiFont(this);
    // SetTexts runs after BuildMenu and the side panel exist, because it can only reach widgets
    // that have already been made and named.
    SetTexts();

    // The recent list is read from the registry before FillReopenMenu, which builds the Reopen
    // submenu from it.
    m_recent.Load(context.Registry());
    FillReopenMenu();

    // Undo() dereferences this pointer, so nothing may reach the undo store before this line.
    m_undo = std::make_unique<undodata>(context.DataFolder());
    m_currentBar = 0;
    // These run after m_currentBar is set, so the bar buttons start with bar 0 selected.
    UpdateRecentList();
    UpdateBarButtons();

    m_splashTimer = new QTimer(this);
    m_splashTimer->setObjectName(QStringLiteral("SplashTimer"));
    m_splashTimer->setInterval(kSplashMilliseconds);
    connect(m_splashTimer, &QTimer::timeout, this, &TMain::SplashTimerTimer);
    // The splash is closed once, two seconds after the main window is built.
    m_splashTimer->start();
}

void TMain::BuildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Every command becomes a named action so that SetTexts can replace the caption later. The
    // English caption given here shows until then.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, bool enabled) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    auto submenu = [](auto *owner, const char *name, const QString &caption) {
        QMenu *menu = owner->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu *file = submenu(bar, "mFile", QStringLiteral("&File"));
    connect(item(file, "mNew", QStringLiteral("&New"), true), &QAction::triggered, this, &TMain::mNewClick);
    connect(item(file, "mOpenSave", QStringLiteral("&Open/Save"), true), &QAction::triggered, this,
            &TMain::mOpenSaveClick);
    m_reopen = submenu(file, "mReopen", QStringLiteral("&Reopen"));
    // One handler serves every entry of the submenu, because QMenu::triggered passes the chosen
    // action.
    connect(m_reopen, &QMenu::triggered, this, &TMain::ReopenClick);
    // The upload command enables its item when it is made.
    item(file, "Upload1", QStringLiteral("Upload"), false)->setVisible(true);
    // Commands whose windows are not part of the program yet stay disabled.
    item(file, "mPrint", QStringLiteral("&Print"), false);
    file->addSeparator();
    connect(item(file, "mExit", QStringLiteral("E&xit"), true), &QAction::triggered, this, &TMain::mExitClick);

    QMenu *window = submenu(bar, "mWindow", QStringLiteral("Window"));
    const struct
    {
        const char *name;
        const char *caption;
    } windows[] = {
        {"mSimulation", "Simulation"}, {"mDesign", "Design"},       {"mInOut", "In/Out"},    {"mYarnList", "Yarn"},
        {"mYarnMaker", "Yarn Maker"},  {"mTreatment", "Treatment"}, {"mCapture", "Capture"},
    };
    // The window items are checkable and start disabled.
    for (const auto &w : windows)
        item(window, w.name, QString::fromLatin1(w.caption), false)->setCheckable(true);

    QMenu *production = submenu(bar, "mProduction", QStringLiteral("P&roduction"));
    item(production, "mProperty", QStringLiteral("&Property"), false);
    item(production, "mYarn", QStringLiteral("&Composition"), false);
    item(production, "mCost", QStringLiteral("&Total Cost"), false);

    // Environment and About are actions placed directly on the menu bar, so a click runs them
    // without opening a submenu.
    QAction *environment = bar->addAction(QStringLiteral("&Environment"));
    environment->setObjectName(QStringLiteral("mEnvironment"));
    connect(environment, &QAction::triggered, this, &TMain::mEnvironmentClick);
    QAction *about = bar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mAbout"));
    connect(about, &QAction::triggered, this, &TMain::mAboutClick);

    // Never shown: kept for the layout of the menu only.
    QMenu *tools = submenu(bar, "mTool", QStringLiteral("&Tools"));
    tools->menuAction()->setVisible(false);
    item(tools, "mTesting", QStringLiteral("&Testing"), true);
    item(tools, "mTransfering", QStringLiteral("T&ransfering"), true);
}

void TMain::SetTexts()
{
    // Each helper looks up a child by object name and type; findChild returns null when no such
    // child exists.
    auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name)); };
    auto action = [this](const char *name) { return findChild<QAction *>(QString::fromLatin1(name)); };
    auto menu = [this](const char *name) { return findChild<QMenu *>(QString::fromLatin1(name)); };
    auto button = [this](const char *name) { return findChild<QToolButton *>(QString::fromLatin1(name)); };

    SetCaption(label("Label3"), m_texts, TextBarHeading);
    SetCaption(label("Label1"), m_texts, TextMenuHeading);
    SetCaption(label("Label2"), m_texts, TextBasicsHeading);
    // Shortcut buttons: caption and hint from the same entry.
    const struct
    {
        const char *name;
        int text;
    } shortcuts[]
        = {{"sbSimulation", TextSimulationHint}, {"sbLoadSave", TextLoadSaveHint}, {"sbGuideBar", TextGuideBarHint},
           {"sbTreatment", TextTreatmentHint},   {"sbCapture", TextCaptureHint},   {"sbDesign", TextDesignHint}};
    for (const auto &s : shortcuts) {
        SetCaption(button(s.name), m_texts, s.text);
        SetHint(button(s.name), m_texts, s.text);
    }
    // The print button takes its caption and hint from the common texts rather than the Main
    // section.
    SetCaption(button("sbPrint"), m_context.CommonTexts(), kCommonPrint);
    SetHint(button("sbPrint"), m_context.CommonTexts(), kCommonPrint);
    const struct
    {
        const char *name;
        int text;
    } labels[] = {{"lbBar", TextBars},
                  {"lbCourse", TextCourses},
                  {"lbmWPI", TextGauge},
                  {"lbmCPC", TextCoursesPerCm},
                  {"lbWidth", TextWidth}};
    for (const auto &l : labels)
        SetCaption(label(l.name), m_texts, l.text);

    const struct
    {
        const char *name;
        int text;
    } menus[]
        = {{"mFile", TextFile}, {"mReopen", TextReopen}, {"mWindow", TextWindow}, {"mProduction", TextProduction}};
    for (const auto &m : menus)
        SetCaption(menu(m.name), m_texts, m.text);
    const struct
    {
        const char *name;
        int text;
    } actions[] = {
        {"mNew", TextNew},
        {"mOpenSave", TextOpenSave},
        {"mPrint", TextPrint},
        {"mExit", TextExit},
        {"mYarn", TextComposition},
        {"mAbout", TextAbout},
        {"mEnvironment", TextEnvironment},
        {"mDesign", TextDesign},
        {"mTreatment", TextTreatment},
        {"mSimulation", TextSimulation},
        {"mCapture", TextCapture},
        {"mInOut", TextInOut},
        {"mProperty", TextProperty},
        {"mYarnList", TextYarnList},
        {"mCost", TextCost},
        {"mYarnMaker", TextYarnMaker},
    };
    for (const auto &a : actions)
        SetCaption(action(a.name), m_texts, a.text);
}

TMain::~TMain()
{
    const MainData &m = m_design.mainData;
    // Stores the basics of the design as it stands when the window goes away, together with the
    // chart width, in the environment file.
    WriteMachineBasics(m_context.EnvironmentIni(), {m.bars, m.courses, m.gauge, m.coursesPerCm, m.width},
                       m_chartMaxNeedles);
}

void TMain::SetCurrentBar(int bar)
{
    // Clamps the bar into 0..bars-1. The inner max keeps the upper bound at 0 when bars is 0, so
    // the result is never negative. For example, with 3 bars, bar 5 gives 2 and bar -1 gives 0.
    m_currentBar = std::clamp(bar, 0, std::max(0, m_design.mainData.bars - 1));
    UpdateBarButtons();
}

bool TMain::TakeEditorReset()
{
    // std::exchange returns the old flag and leaves it false, so only the first caller after New
    // sees true.
    return std::exchange(m_editorNeedsReset, false);
}

void TMain::ClearUndoHistory()
{
    // The local store is emptied before the callback runs, so a listener already sees it empty.
    m_undo->Clear();
    if (clearUndoHistory)
        clearUndoHistory();
}

bool TMain::ReapplySimulationSettings()
{
    // With no callback installed, the change counts as accepted.
    return reapplySimulationSettings ? reapplySimulationSettings() : true;
}

void TMain::RefreshAllWindows()
{
    Q_EMIT refreshRequested();
}

void TMain::MarkDesignStored()
{
    // Records the design as it now stands as the stored state that later change checks start from.
    m_changes.MarkStored(m_design);
}

QString TMain::FilePath() const
{
    return m_context.Decode(m_design.mainData.filePath);
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Emitted after the base class has handled the resize, so listeners see the new client
    // geometry.
    Q_EMIT clientAreaResized();
}

void TMain::SplashTimerTimer()
{
    // Stopped first so that the timer cannot fire a second time.
    m_splashTimer->stop();
    m_context.CloseSplash();
}

void TMain::mEnvironmentClick()
{
    // The context may hold no environment window; the command then does nothing, and the same
    // holds for About below.
    if (TEnvironment *environment = m_context.Windows().environment)
        ShowToolWindow(environment, this);
}

void TMain::mAboutClick()
{
    if (TAboutForm *about = m_context.Windows().about)
        about->exec();
}

void TMain::mExitClick()
{
    // close() sends a close event, so closeEvent runs rather than the program ending directly.
    close();
}

} // namespace wc
