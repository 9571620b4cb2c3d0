#include "commandline.h"

#include "shell/appcontext.h"
#include "shell/instancelink.h"
#include "shell/main_f.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

// The windows: settings, data folder and language first, the splash while the windows are made,
// then the main window. A file named on the command line is opened; when the program already runs for
// this user, the file goes to that program's window instead.
int RunWindows(int argc, char *argv[], const QStringList &args)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Warpcraft"));
    QGuiApplication::setDesktopFileName(QStringLiteral("warpcraft"));
    // A program already running for this user takes the file into its own window.
    const QString socket = wc::InstanceSocketPath();
    if (wc::HandOverToRunningProgram(socket, args.value(0)))
        return 0;
    wc::InstanceServer server(socket);

    wc::AppContext context(wc::AppContext::Places::FromEnvironment(QCoreApplication::applicationDirPath(),
                                                                   QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)));
    context.ShowSplash();
    context.CreateWindows();
    wc::TMain &mainWindow = *context.Main();
    mainWindow.showMaximized();
    for (const QString &problem : context.StartupProblems())
        context.Msg().Warn(problem);
    if (!args.isEmpty())
        mainWindow.OpenDesignFile(args.first());
    QObject::connect(&server, &wc::InstanceServer::OpenRequested, &mainWindow, &wc::TMain::OpenHandedFile,
                     Qt::QueuedConnection);
    server.Listen();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Headless commands and the demo run without a display and create no widget. Commands that paint
    // text need fonts: they run as a GUI application on the offscreen platform.
    if (const auto code = [&]() -> std::optional<int> {
            std::unique_ptr<QCoreApplication> app;
            if (wc::CommandPaints(args)) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
                app = std::make_unique<QGuiApplication>(argc, argv);
            } else {
                app = std::make_unique<QCoreApplication>(argc, argv);
            }
            if (auto result = wc::RunHeadlessCommand(args))
                return result;
            if (!wc::HasDisplay()) {
                QTextStream(stdout) << "No display found (DISPLAY and WAYLAND_DISPLAY are not set): running the "
                                       "headless demo.\n";
                return wc::RunHeadlessDemo();
            }
            return std::nullopt;
        }())
        return *code;

    return RunWindows(argc, argv, args);
}
