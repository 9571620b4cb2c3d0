#include "shell/about_f.h"
#include "shell/environment_f.h"
#include "shell/floatingwindow.h"
#include "shell/inifile.h"
#include "shell/progress_f.h"
#include "shell/settings.h"
#include "shellfixture.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wc::test {
namespace {

// The environment window with the font dialog answered in advance.
class ScriptedEnvironment : public TEnvironment
{
public:
    using TEnvironment::TEnvironment;
    QString family; // empty: the dialog is cancelled

protected:
    bool AskFont(QFont *font) override
    {
        if (family.isEmpty())
            return false;
        font->setFamily(family);
        return true;
    }
};

class WindowsTest : public ShellTest
{
protected:
    template<class T>
    static T *Child(QWidget *window, const char *name)
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    size_t Stored() const
    {
        size_t n = 0;
        for (const auto &m : messages->shown)
            if (m.text == context->MessageTexts().Get(74))
                ++n;
        return n;
    }
};

TEST_F(WindowsTest, EnvironmentWindowStoresEachChange)
{
    WriteEnvironment("[Environment]\nLayerMode=1\nTexMaxWidth=150\n");
    Start();
    ScriptedEnvironment window(*context, main);
    EXPECT_EQ(window.windowTitle(), "Environment");
    EXPECT_EQ(Child<QPushButton>(&window, "sbFont")->text(), "Change");
    EXPECT_EQ(Child<QGroupBox>(&window, "LayerMode")->title(), "Layer Mode");
    EXPECT_EQ(Child<QLabel>(&window, "lbMaxWidth")->text(), "Needle Number");
    EXPECT_EQ(window.pos(), QPoint(100, 100));
    window.show();
    EXPECT_TRUE(Child<QRadioButton>(&window, "rbLayerMode1")->isChecked());
    EXPECT_TRUE(messages->shown.empty());

    Child<QComboBox>(&window, "LanguageComboBox")->setCurrentText("Korean");
    EXPECT_EQ(IniFile(EnvironmentIni()).ReadString("Environment", "Language"), "Korean");
    EXPECT_EQ(Stored(), 1u);
    EXPECT_EQ(messages->shown.back().kind, MessageKind::Information);

    Child<QComboBox>(&window, "cbMaxWidth")->setCurrentText("300");
    EXPECT_EQ(IniFile(EnvironmentIni()).ReadInteger("Environment", "TexMaxWidth", 0), 300);
    EXPECT_EQ(Stored(), 2u);
    EXPECT_EQ(main->ChartMaxNeedles(), 150); // takes effect at the next start

    Child<QRadioButton>(&window, "rbLayerMode0")->click();
    EXPECT_EQ(IniFile(EnvironmentIni()).ReadInteger("Environment", "LayerMode", -1), 0);
    EXPECT_EQ(messages->shown.size(), 2u);

    QTest::mouseClick(Child<QPushButton>(&window, "sbFont"), Qt::LeftButton);
    EXPECT_EQ(messages->shown.size(), 2u); // cancelled: nothing stored
    window.family = "DejaVu Serif";
    QTest::mouseClick(Child<QPushButton>(&window, "sbFont"), Qt::LeftButton);
    EXPECT_EQ(IniFile(EnvironmentIni()).ReadString("Font", "Name"), "DejaVu Serif");
    EXPECT_EQ(RegistrySettings().DefaultFontName(), "DejaVu Serif");
    EXPECT_EQ(context->UiFont().family(), "DejaVu Serif");
    EXPECT_EQ(Stored(), 3u);

    // The window shows the stored settings when it is shown again.
    window.hide();
    ASSERT_TRUE(WriteProfileInteger(EnvironmentIni(), "Environment", "LayerMode", 1));
    window.show();
    EXPECT_TRUE(Child<QRadioButton>(&window, "rbLayerMode1")->isChecked());
    EXPECT_EQ(Child<QComboBox>(&window, "LanguageComboBox")->currentText(), "Korean");
    EXPECT_EQ(Child<QComboBox>(&window, "cbMaxWidth")->currentText(), "300");
    EXPECT_EQ(Stored(), 3u);
}

TEST_F(WindowsTest, SettingThatCannotBeStoredIsNotReportedAsStored)
{
    Start();
    ScriptedEnvironment window(*context, main);
    ASSERT_TRUE(QFile::remove(EnvironmentIni()) || !QFileInfo::exists(EnvironmentIni()));
    ASSERT_TRUE(QDir().mkpath(EnvironmentIni())); // a folder in the way of the file
    Child<QComboBox>(&window, "cbMaxWidth")->setCurrentText("600");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Error);
    EXPECT_EQ(messages->shown[0].text, context->MessageTexts().Get(30));
    ASSERT_TRUE(QDir().rmdir(EnvironmentIni()));
}

TEST_F(WindowsTest, EnvironmentCommandShowsTheWindow)
{
    Start();
    main->findChild<QAction *>("mEnvironment")->trigger();
    ASSERT_NE(context->Windows().environment, nullptr);
    EXPECT_TRUE(context->Windows().environment->isVisible());
    EXPECT_TRUE(context->Windows().environment->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(WindowsTest, ProgressShowsThePercentage)
{
    Start();
    TProgress_F &progress = *context->Windows().progress;
    const int inner = progress.Frame()->width() - 6;
    const struct
    {
        int set;
        int percent;
        bool visible;
    } cases[] = {{50, 50, true}, {150, 100, true}, {-5, 0, false}, {1, 1, true}, {0, 0, false}, {33, 33, true}};
    for (const auto &c : cases) {
        progress.SetPercent(c.set);
        EXPECT_EQ(progress.Percent(), c.percent) << c.set;
        EXPECT_EQ(progress.Bar()->width(), c.percent * inner / 100) << c.set;
        EXPECT_EQ(progress.Bar()->x(), 3);
        EXPECT_EQ(progress.Bar()->y(), 3);
        EXPECT_EQ(progress.Label()->text(), QString::number(c.percent) + "%") << c.set;
        EXPECT_EQ(progress.isVisible(), c.visible) << c.set;
    }
    progress.SetPercent(0);

    QWidget work(main);
    work.setGeometry(10, 10, 600, 400);
    {
        ProgressPercentage guard(progress, &work, "Relaxing");
        EXPECT_TRUE(progress.isVisible());
        EXPECT_EQ(progress.windowTitle(), "Relaxing");
        EXPECT_EQ(progress.parentWidget(), main);
        guard.SetPercent(40);
        EXPECT_EQ(progress.Percent(), 40);
    }
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.parentWidget(), main);
}

TEST_F(WindowsTest, NumberWindowReturnsTheTypedNumber)
{
    Start();
    TFloatingWindow &number = *context->Windows().number;
    EXPECT_EQ(number.size(), QSize(120, 21));
    auto answer = [&](std::function<void()> typing) {
        QTimer::singleShot(0, &number, typing);
        return number.AskNumber(QPoint(300, 200));
    };
    auto type = [&](const char *text) {
        return [&number, text] {
            QTest::keyClicks(number.Edit(), text);
            QTest::keyClick(number.Edit(), Qt::Key_Return);
        };
    };
    // The "0" is selected, so typing replaces it.
    EXPECT_EQ(answer(type("12")), std::optional<int>(12));
    EXPECT_EQ(number.pos(), QPoint(300, 200 - 21));
    EXPECT_EQ(answer(type("-3")), std::optional<int>(-3));
    EXPECT_EQ(answer(type("x")), std::nullopt);
    EXPECT_EQ(answer([&number] { QTest::keyClick(number.Edit(), Qt::Key_Escape); }), std::nullopt);
}

TEST_F(WindowsTest, AboutShowsTheNameLine)
{
    Start();
    EXPECT_EQ(context->Windows().about->NameLine(), "Warpcraft CAD System 4.1");
    context.reset();
    ASSERT_TRUE(RegistrySettings().SetValue("Common", "IsMarlow", "1"));
    Start();
    EXPECT_EQ(context->Windows().about->NameLine(), "Warpcraft CAD System 4.1 (Marlow)");
    EXPECT_EQ(main->windowTitle(), "Warpcraft CAD System 4.1 (Marlow)");
}

TEST_F(WindowsTest, SplashClosesAboutTwoSecondsAfterStart)
{
    auto recorder = std::make_unique<RecordingMessages>();
    context = std::make_unique<AppContext>(Places(), std::move(recorder));
    context->ShowSplash();
    ASSERT_NE(context->Windows().splash, nullptr);
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "/splash.bmp"));
    // The main window's timer starts while the windows are created: the clock starts before them, so
    // that a slow creation (a loaded machine) does not eat into the two seconds.
    QElapsedTimer clock;
    clock.start();
    context->CreateWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return context->Windows().splash == nullptr; }, 4000));
    EXPECT_GE(clock.elapsed(), 1500);
}

} // namespace
} // namespace wc::test

namespace wc::test {
namespace {

TEST_F(WindowsTest, ColourLibrariesAreLoadedFromTheDataFolder)
{
    Start();
    EXPECT_FALSE(context->Colours().Standard().Blocks().empty());
    EXPECT_FALSE(context->Colours().PantoneTextile().Blocks().empty());
}

} // namespace
} // namespace wc::test
