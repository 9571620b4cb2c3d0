#pragma once

#include "colour/colourlibraries.h"
#include "shell/codepage.h"
#include "shell/environmentsettings.h"
#include "shell/fontrules.h"
#include "shell/messages.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/stringtable.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QWidget;

namespace wc {

class TAboutForm;
class TCost_F;
class TDesignForm;
class TEditorForm;
class TEnvironment;
class TFloatingWindow;
class TGuideBar_F;
class TMain;
class TMetaDataForm;
class TProgress_F;
class TSimulationAdvSetForm;
class TSimulationForm;
class TSplashForm;
class TTreatment_F;
class TYarnCompositionData_F;
class TYarnDesignForm;

// The windows of the program. Each is created once at start-up (in the order of the members) and
// lives until the program ends; a pointer is null until its window exists.
struct AppWindows
{
    TMain *main = nullptr;
    TAboutForm *about = nullptr;
    TGuideBar_F *guideBar = nullptr;
    TTreatment_F *treatment = nullptr; // the finishing of the design
    TYarnCompositionData_F *composition = nullptr; // composition rows and fabric weight
    TEnvironment *environment = nullptr;
    TProgress_F *progress = nullptr;
    TFloatingWindow *number = nullptr;
    TSimulationForm *simulation = nullptr;
    TDesignForm *design = nullptr;
    TEditorForm *editor = nullptr; // the lapping editor: shown by the chart's "text view" button
    TMetaDataForm *metaData = nullptr; // production data of the design ("&Property")
    TSimulationAdvSetForm *simulationAdv = nullptr; // the advanced simulation settings
    TCost_F *cost = nullptr; // cost inputs and the cost sheet ("&Total Cost")
    TYarnDesignForm *yarnDesign = nullptr; // "Yarn Maker"
    TSplashForm *splash = nullptr; // only until the main window's timer closes it
};

// Everything the windows share: the data folder and the settings, the language tables and the code
// page of the UI language, the UI font, the message boxes, the random generator and the windows
// themselves. There is one per program run (and one per test); windows receive it by reference and
// reach the main window, the open design and each other through it.
class AppContext
{
public:
    // Where the program finds its settings and the data shipped with it.
    struct Places
    {
        QString settingsFolder; // holds registry.ini
        QStringList dataSources; // shipped data folders; the first that exists seeds the data folder

        // The settings folder under $XDG_CONFIG_HOME; the shipped data from $WARPCRAFT_DATA_SOURCE, the
        // share/warpcraft folder of an installed program, or the given source-tree folder.
        static Places FromEnvironment(const QString &applicationFolder, const QString &sourceTreeData = {});
    };

    // Reads registry.ini, prepares the data folder, reads Environment.ini and the "Common" and
    // "Message" tables, makes the UI font and seeds the random generator from the clock. Creates no
    // window. Messages go to message boxes unless `messages` is given.
    explicit AppContext(const Places &places, std::unique_ptr<Messages> messages = {});
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    // Shows "splash.bmp" of the data folder (nothing when it cannot be read); CloseSplash frees it.
    void ShowSplash();
    void CloseSplash();
    // Creates the main window and then the other windows, in start-up order.
    void CreateWindows();

    AppWindows &Windows() { return m_windows; }
    TMain *Main() const { return m_windows.main; }

    // Reasons why the preferred data folder or the shipped data could not be used.
    const QStringList &StartupProblems() const { return m_problems; }

    // Folders and settings.
    const QString &DataFolder() const { return m_dataFolder; }
    QString DataFile(const QString &name) const;
    RegistrySettings &Registry() { return m_registry; }
    QString EnvironmentIni() const { return EnvironmentIniPath(m_dataFolder); }
    // Environment.ini as it was at start-up (a change takes effect at the next start).
    const EnvironmentSettings &Environment() const { return m_environment; }
    // The machine basics a new design starts with, read from Environment.ini now.
    MachineDefaults MachineDefaultsNow() const;
    bool IsMarlow() const { return m_marlow; }
    // "Warpcraft CAD System 4.1", with " (Marlow)" for the customer edition.
    QString Title() const;

    // Language.
    const QString &Language() const { return m_languageFiles.Language(); }
    const CodePage &Codepage() const { return m_codePage; }
    const LanguageFiles &LanguageTexts() const { return m_languageFiles; }
    // The table of one window's section for the UI language.
    TStringTable LoadTexts(const QString &section) const;
    const TStringTable &CommonTexts() const { return m_common; }
    const TStringTable &MessageTexts() const { return m_messagesTable; }
    // Texts of files (bytes in the code page of the UI language) and back.
    QString Decode(const std::string &bytes) const { return m_codePage.Decode(bytes); }
    std::string Encode(const QString &text) const { return m_codePage.Encode(text); }

    // The UI font and its rules.
    const FontRules &Fonts() const { return m_fontRules; }
    const QFont &UiFont() const { return m_uiFont; }
    void SetUiFont(const QFont &font) { m_uiFont = font; }
    // Gives a window the UI font and its labelled controls the control font of the language.
    void ApplyUiFont(QWidget *window) const;

    Messages &Msg() { return *m_messages; }
    void SetMessages(std::unique_ptr<Messages> messages);
    // Shows entry n of the "Message" section.
    int ShowMessage(MessageKind kind, int n, int buttons = ButtonOk);

    Random &Rng() { return m_random; }

    // The printer colours and the four colour libraries of the data folder's "color" folder, loaded
    // once at start-up.
    ColourLibraries &Colours() { return *m_colours; }

private:
    void EnableRunInOptimization();

    AppWindows m_windows;
    std::unique_ptr<TMain> m_mainWindow;
    std::unique_ptr<TSplashForm> m_splash;
    QStringList m_problems;
    QString m_dataFolder;
    RegistrySettings m_registry;
    EnvironmentSettings m_environment;
    bool m_marlow = false;
    LanguageFiles m_languageFiles;
    CodePage m_codePage;
    TStringTable m_common;
    TStringTable m_messagesTable;
    FontRules m_fontRules;
    QFont m_uiFont;
    std::unique_ptr<Messages> m_messages;
    Random m_random;
    std::unique_ptr<ColourLibraries> m_colours;
};

} // namespace wc
