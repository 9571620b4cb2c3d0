#include "commandline.h"

#include "shell/main_f.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Headless commands and the demo run without a display and create no widget.
    if (const auto code = [&]() -> std::optional<int> {
            QCoreApplication app(argc, argv);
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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Warpcraft"));
    wc::TMain mainWindow;
    mainWindow.showMaximized();
    return QApplication::exec();
}
