/*
 * Holds the state every window shares and builds the windows. The constructor works in a fixed
 * order. The data folder comes first, because Environment.ini, the language files and the colour
 * libraries are read from it. The language must be loaded before the code page and the text tables
 * that depend on it. CreateWindows then builds the main window and the other windows, wires the
 * guide bar to the simulation, and enables printing and run-in optimization, which need those
 * windows to exist. The label helpers fall back to built-in texts when a language entry is empty.
 */
#include "shell/appcontext.h"

#include "colour/palette_f.h"
#include "lapping/design.h"
#include "lapping/designviewform.h"
#include "lapping/editor.h"
#include "lapping/guidebar_f.h"
#include "lapping/lappingeditor.h"
#include "lapping/viewer.h"
#include "printing/printingform.h"
#include "production/cost_f.h"
#include "production/metadata_f.h"
#include "production/treatment_f.h"
#include "production/yarncompositiondata_f.h"
#include "shell/about_f.h"
#include "shell/datafolder.h"
#include "shell/environment_f.h"
#include "shell/floatingwindow.h"
#include "shell/inifile.h"
#include "shell/main_f.h"
#include "shell/progress_f.h"
#include "shell/qtmessages.h"
#include "shell/splash_f.h"
#include "shell/uitext.h"
#include "shell/upload.h"
#include "simulation/capture.h"
#include "simulation/runinoptimize.h"
#include "simulation/simulation_f.h"
#include "simulation/simulationadvset_f.h"
#include "simulation/simulationtexts.h"
#include "yarn/yarndesign_f.h"
#include "yarn/yarnlist_f.h"
#include "yarn/yarntable_f.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>

#include <new>

namespace wc {

namespace {

// Entries of the language section "Names".
enum NameText {
    TextLayerLabel = 0, // "Layer %1"
    TextGuideBarLabel = 1, // "GB %1"
    TextLayerPage = 2, // "L%1"
    TextGuideBarPage = 3, // "G%1"
    TextIn = 4,
    TextOut = 5,
    TextDescription = 6,
};

// Entries of the language section "Guide Bar" that explain why the run-in cannot be measured.
enum GuideBarText { TextEmptyRepeat = 33, TextTooLarge = 34, TextNoMachine = 35 };

// Entry of the "Message" section: the work needs more memory than the machine can give.
constexpr int kMessageNoMemory = 68;

} // namespace

// Only collects the two places; the constructor does the reading with them.
AppContext::Places AppContext::Places::FromEnvironment(const QString &applicationFolder,
                                                       const QString &sourceTreeData)
{
    Places places;
    places.settingsFolder = SettingsFolder();
    places.dataSources = ShippedDataSources(applicationFolder, sourceTreeData);
    return places;
}

AppContext::AppContext(const Places &places, std::unique_ptr<Messages> messages)
    : m_registry(places.settingsFolder), m_random(Random::FromClock())
{
    // The registry's default folder is preferred, and the first existing shipped folder seeds it;
    // each reason for falling back is appended to m_problems for StartupProblems.
    m_dataFolder = ChooseDataFolder(m_registry.DefaultDir(), FirstExistingFolder(places.dataSources), &m_problems);
    m_marlow = m_registry.IsMarlow();

    m_fontRules = DesktopFontRules();
    // This must follow the choice of data folder, since EnvironmentIni is a path inside it.
    m_environment = ReadEnvironmentSettings(IniFile(EnvironmentIni()), m_fontRules.defaultFontName);
    m_languageFiles.Load(m_dataFolder, m_environment.language);
    // The code page follows the language actually loaded, which may differ from the one
    // Environment.ini asked for.
    m_codePage = CodePage::ForLanguage(m_languageFiles.Language());
    m_common.Load(m_languageFiles, QStringLiteral("Common"));
    m_messagesTable.Load(m_languageFiles, QStringLiteral("Message"));
    m_entryTexts.Load(m_languageFiles, QStringLiteral("Entry"));
    m_names.Load(m_languageFiles, QStringLiteral("Names"));
    // This is created once here, so Colours() can always dereference the pointer after
    // construction.
    m_colours = std::make_unique<ColourLibraries>(QDir(m_dataFolder).filePath(QStringLiteral("color")));

    // Every window shows the program's icon (sizes of the built-in resources).
    QIcon icon;
    // Each size is registered with its own file: for example, 16 makes
    // ":/icons/16x16/apps/...png", because both %1 take the same argument.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/warpcraft.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    m_uiFont = QApplication::font();
    // Only the family is changed; the size and style stay those of the application font.
    m_uiFont.setFamily(UiFontName(m_environment.fontName, m_registry.DefaultFontName(), Language(), m_fontRules));

    // An injected Messages object replaces the message boxes. The default QtMessages needs
    // m_common, which is loaded above.
    if (messages)
        m_messages = std::move(messages);
    else
        m_messages = std::make_unique<QtMessages>(Title(), &m_common);
}

AppContext::~AppContext()
{
    // The main window goes first: its shutdown writes the settings and it owns the other windows.
    m_mainWindow.reset();
    // The splash has no owner among the windows, so it is freed separately after the main window.
    m_splash.reset();
    // Sets every pointer to null, so none refers to a window destroyed with the main window.
    m_windows = {};
}

void AppContext::ShowSplash()
{
    auto splash = std::make_unique<TSplashForm>(DataFile(QStringLiteral("splash.bmp")));
    // Without a readable picture no splash exists, and m_windows.splash stays null.
    if (!splash->HasPicture())
        return;
    m_splash = std::move(splash);
    m_windows.splash = m_splash.get();
    m_splash->ShowNow();
}

void AppContext::CloseSplash()
{
    // The pointer is cleared first, so nothing reaches the splash while it is being closed.
    m_windows.splash = nullptr;
    if (m_splash) {
        m_splash->close();
        // release hands ownership over so the unique_ptr does not delete the splash as well, and
        // deleteLater defers the deletion to the event loop, after the close has finished.
        m_splash.release()->deleteLater();
    }
}

void AppContext::CreateWindows()
{
    // A second call does nothing, so each window is built once.
    if (m_mainWindow)
        return;
    // The main window comes first, because every window after it takes the main window as parent
    // or reference.
    m_mainWindow = std::make_unique<TMain>(*this);
    m_windows.main = m_mainWindow.get();
    m_windows.about = new TAboutForm(*this, m_windows.main);
    m_windows.guideBar = new TGuideBar_F(*this, *m_windows.main);
    // This needs the guide bar window created on the line before.
    EnableRunInOptimization();
    m_windows.treatment = new TTreatment_F(*this, *m_windows.main);
    m_windows.viewer = new TViewer_F(*this, m_windows.main);
    // Owned by the main window, which finds it as its child (`PaletteWindow`).
    new TPaletteForm(*this, m_windows.main);
    m_windows.composition = new TYarnCompositionData_F(*this, *m_windows.main);
    m_windows.environment = new TEnvironment(*this, m_windows.main);
    m_windows.progress = new TProgress_F(m_windows.main);
    m_windows.number = new TFloatingWindow(m_windows.main);
    // The progress and number windows are not given the context, so they get the UI font here.
    for (QWidget *w : std::initializer_list<QWidget *> {m_windows.progress, m_windows.number})
        ApplyUiFont(w);
    m_windows.designView = new TDesignView_F(*this, *m_windows.main);
    m_windows.capture = new TCaptureForm(*this, *m_windows.main);
    m_windows.simulation = new TSimulationForm(*this, *m_windows.main);
    // The guide bar's threading and course data change what the simulation draws.
    QObject::connect(m_windows.guideBar, &TGuideBar_F::guideBarChanged, m_windows.simulation,
                     &TSimulationForm::DesignTouched);
    m_windows.design = new TDesignForm(*this, *m_windows.main);
    m_windows.editor = new TEditorForm(*this, *m_windows.main);
    m_windows.metaData = new TMetaDataForm(*this, *m_windows.main);
    m_windows.simulationAdv = new TSimulationAdvSetForm(*this, *m_windows.main);
    m_windows.cost = new TCost_F(*this, *m_windows.main);
    m_windows.yarnDesign = new TYarnDesignForm(*this, *m_windows.main);
    // This needs the main window's menu item and button, which it finds by object name.
    EnablePrinting();
    m_windows.upload = new UploadCommand(*this, *m_windows.main);
    // The summary names the PANTONE code nearest to each yarn colour once the DTP library window exists.
    m_windows.upload->pantoneCode = [this](int32_t colour) {
        const TPaletteForm *palette = PaletteWindow(*this);
        // The text is empty while no palette window can be found.
        return palette ? palette->NearestPantoneCode(colour) : QString();
    };
    // Owned by the main window, which finds them as its children.
    new TYarnTableForm(*this, m_windows.main);
    new TYarnListForm(*this, *m_windows.main);
    // The new design the program starts with holds nothing to save.
    m_windows.main->MarkDesignStored();
}

void AppContext::EnablePrinting()
{
    // The print window is created on the first use and reused after that.
    auto show = [this] {
        if (!m_windows.print)
            m_windows.print = new TPrintForm(*this, *m_windows.main);
        m_windows.print->ShowWindow();
    };
    // The menu item and the toolbar button are each enabled and connected only when found. The
    // main window is the connection's context, so the connection ends with it.
    if (QAction *item = m_windows.main->findChild<QAction *>(QStringLiteral("mPrint"))) {
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, m_windows.main, show);
    }
    if (QAbstractButton *button = m_windows.main->findChild<QAbstractButton *>(QStringLiteral("sbPrint"))) {
        button->setEnabled(true);
        QObject::connect(button, &QAbstractButton::clicked, m_windows.main, show);
    }
}

void AppContext::EnableRunInOptimization()
{
    // "Set Default With Optimization": the run-in measured on the relaxed loop model of the design.
    m_windows.guideBar->EnableSetDefaultWithOptimization([this](int bar) -> std::optional<std::vector<int32_t>> {
        TMain &main = *m_windows.main;
        RunInProposal proposal;
        try {
            // A bad_alloc while building the model becomes the OutOfMemory status, so it takes the
            // same message path as the other faults.
            proposal = OptimizedRunIn(main.Document(), main.Data(), main.Design().guideBars);
        } catch (const std::bad_alloc &) {
            proposal.status = RunInModelStatus::OutOfMemory;
        }
        // Both tables are loaded on each call, so they follow the current language files.
        const TStringTable texts = LoadTexts(QStringLiteral("Guide Bar"));
        const TStringTable limits = LoadTexts(QStringLiteral("Simulation Limits"));
        // Every status other than Ok warns and returns nullopt, so the guide bar gets no values to
        // apply.
        switch (proposal.status) {
        case RunInModelStatus::Ok:
            break;
        case RunInModelStatus::EmptyRepeat:
            Msg().Warn(texts.Get(TextEmptyRepeat));
            return std::nullopt;
        case RunInModelStatus::TooLarge:
            Msg().Warn(texts.Get(TextTooLarge));
            return std::nullopt;
        case RunInModelStatus::NoMachine:
            Msg().Warn(texts.Get(TextNoMachine));
            return std::nullopt;
        case RunInModelStatus::OutOfMemory:
            ShowMessage(MessageKind::Error, kMessageNoMemory);
            return std::nullopt;
        case RunInModelStatus::TooWide:
            Msg().Warn(UiText(RunInFaultText(limits, proposal)));
            return std::nullopt;
        }
        // A bar outside the measured range returns nullopt without a message.
        if (bar < 0 || bar >= static_cast<int>(proposal.perBar.size()))
            return std::nullopt;
        std::vector<int32_t> runIn;
        const std::vector<std::optional<int32_t>> &measured = proposal.perBar[static_cast<size_t>(bar)];
        // Takes one value per entry c. The first entry that could not be measured stops the whole
        // bar with a warning naming bar and c, so a partial list is never returned: for {120,
        // nullopt, 130}, the warning names c = 1.
        for (size_t c = 0; c < measured.size(); ++c) {
            if (!measured[c]) {
                Msg().Warn(UiText(NotFiniteRunInText(limits, bar, static_cast<int32_t>(c))));
                return std::nullopt;
            }
            runIn.push_back(*measured[c]);
        }
        return runIn;
    });
}

QString AppContext::DataFile(const QString &name) const
{
    return QDir(m_dataFolder).filePath(name);
}

MachineDefaults AppContext::MachineDefaultsNow() const
{
    // Unlike Environment(), this reads the file on each call, so an edit made since start-up is
    // seen.
    return ReadMachineDefaults(IniFile(EnvironmentIni()));
}

QString AppContext::Title() const
{
    // The version macro must be a string literal to join the literal before it.
    QString title = QStringLiteral("Warpcraft CAD System " WARPCRAFT_VERSION);
    if (m_marlow)
        title += QStringLiteral(" (Marlow)");
    return title;
}

// Each call loads a fresh table, which the caller receives by value.
TStringTable AppContext::LoadTexts(const QString &section) const
{
    TStringTable table;
    table.Load(m_languageFiles, section);
    return table;
}

void AppContext::ApplyUiFont(QWidget *window) const
{
    // The control font name is derived from the UI family and the language.
    ApplyFonts(window, m_uiFont, ControlFontName(m_uiFont.family(), Language(), m_fontRules));
}

void AppContext::SetMessages(std::unique_ptr<Messages> messages)
{
    // A null argument is ignored, and the current messages stay.
    if (messages)
        m_messages = std::move(messages);
}

QString AppContext::BarLabel(int n, BarLabelMode mode) const
{
    // With "Layer %1" and n = 3 the result is "Layer 3"; an empty entry falls back to
    // BarButtonLabel.
    const QString text = UiText(m_names.Get(mode == BarLabelMode::Layer ? TextLayerLabel : TextGuideBarLabel));
    return text.isEmpty() ? BarButtonLabel(n, mode) : text.arg(n);
}

QString AppContext::BarPageLabel(int n, BarLabelMode mode) const
{
    const QString text = UiText(m_names.Get(mode == BarLabelMode::Layer ? TextLayerPage : TextGuideBarPage));
    return text.isEmpty() ? EditorPageLabel(n, mode) : text.arg(n);
}

QString AppContext::ThreadedText(bool threaded) const
{
    const QString text = UiText(m_names.Get(threaded ? TextIn : TextOut));
    if (!text.isEmpty())
        return text;
    // These are the built-in English words when the language gives none.
    return threaded ? QStringLiteral("In") : QStringLiteral("Out");
}

QString AppContext::SystemDescription() const
{
    const QString text = UiText(m_names.Get(TextDescription));
    return text.isEmpty() ? QStringLiteral("Design of warp-knitted (tricot) fabrics") : text;
}

int AppContext::ShowMessage(MessageKind kind, int n, int buttons)
{
    // The buttons pass through unchanged, and the result is whatever Messages::Show returns.
    return m_messages->Show(kind, m_messagesTable.Get(n), buttons);
}

} // namespace wc
