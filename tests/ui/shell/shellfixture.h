#pragma once

#include "shell/appcontext.h"
#include "shell/binaryio.h"
#include "shell/main_f.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "simulation/simulation_f.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace wc::test {

// Records every message box and answers questions from a queue (OK, or Cancel when the queue is
// empty and the box has no OK).
class RecordingMessages : public Messages
{
public:
    struct Shown
    {
        MessageKind kind;
        QString text;
        int buttons;
    };

    int Show(MessageKind kind, const QString &text, int buttons) override
    {
        shown.push_back({kind, text, buttons});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (buttons & ButtonOk) ? ButtonOk : ButtonCancel;
    }

    std::vector<Shown> shown;
    std::deque<int> answers;
};

// A program run inside temporary folders: HOME, the settings and the data folder never touch the
// user's own. The data folder is seeded from the source tree's data.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "WARPCRAFT_DATA_SOURCE"})
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("share").toUtf8());
        qunsetenv("WARPCRAFT_DATA_SOURCE");
    }

    void TearDown() override
    {
        context.reset();
        for (const auto &s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    QString DataFolder() const { return m_dir.filePath("share/warpcraft"); }
    QString EnvironmentIni() const { return DataFolder() + "/Environment.ini"; }

    // Environment.ini as the program finds it at start-up.
    void WriteEnvironment(const QByteArray &text)
    {
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        ASSERT_TRUE(WriteFileAtomically(EnvironmentIni(), text));
    }

    AppContext::Places Places() const
    {
        AppContext::Places places;
        places.settingsFolder = SettingsFolder();
        places.dataSources = {QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)};
        return places;
    }

    // Starts the program: the context and its windows.
    void Start()
    {
        auto recorder = std::make_unique<RecordingMessages>();
        messages = recorder.get();
        context = std::make_unique<AppContext>(Places(), std::move(recorder));
        context->CreateWindows();
        main = context->Main();
        // Background runs that follow every edit are switched on only by the tests about them, so that
        // the other tests see the pictures their own commands make.
        if (!liveSimulation)
            context->Windows().simulation->SetLive(false);
    }

    bool liveSimulation = false;

    // Types text into a control (replacing what it shows) and presses Enter.
    static void Enter(QLineEdit *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A control of the main window. The side panel is searched first: child windows may have controls
    // of the same name (the capture window's course box "edCourse", its button "sbCapture").
    template<class T = QLineEdit>
    T *Find(const char *name) const
    {
        if (QWidget *panel = main->findChild<QWidget *>(QStringLiteral("pnSide")))
            if (T *found = panel->findChild<T *>(QString::fromLatin1(name)))
                return found;
        return main->findChild<T *>(QString::fromLatin1(name));
    }

    std::unique_ptr<AppContext> context;
    RecordingMessages *messages = nullptr;
    TMain *main = nullptr;

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> m_saved;
    QTemporaryDir m_dir;
};

} // namespace wc::test
