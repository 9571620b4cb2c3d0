#include "commandline.h"

#include "document/designsummary.h"
#include "document/texlayer.h"

#include <QTextStream>

#include <cstdio>

namespace wc {

namespace {

void Print(const QString &text)
{
    QTextStream out(stdout);
    out << text;
    out.flush();
}

void PrintError(const QString &text)
{
    QTextStream err(stderr);
    err << text << '\n';
    err.flush();
}

// A new design with the default machine basics, as the main window creates it at start-up.
void NewDefaultDesign(MainData *mainData, TexLayer *document)
{
    mainData->Reset(MachineDefaults {});
    for (int32_t i = 0; i < mainData->bars; ++i)
        document->AddBar();
    document->SetCourses(mainData->courses);
    for (Tex &bar : document->bars)
        bar.RecomputeExits();
    document->UpdateCompleteNeedles();
}

int PrintDefaultSummary()
{
    MainData mainData;
    TexLayer document;
    NewDefaultDesign(&mainData, &document);
    Print(DesignSummary(mainData, document));
    return ExitOk;
}

} // namespace

QString UsageText()
{
    return QStringLiteral("Usage: warpcraft [FILE]\n"
                          "       warpcraft --info\n"
                          "\n"
                          "Warpcraft CAD System " WARPCRAFT_VERSION " - design of warp-knitted (tricot) fabrics.\n"
                          "\n"
                          "Without options the program opens its main window (FILE is opened when given).\n"
                          "\n"
                          "Options (these work without a display):\n"
                          "  --info          print the summary of a new default design\n"
                          "  --version       print the version and exit\n"
                          "  --help          print this text and exit\n");
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
}

std::optional<int> RunHeadlessCommand(const QStringList &args)
{
    if (args.isEmpty())
        return std::nullopt;
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        Print(UsageText());
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        Print(QStringLiteral("Warpcraft CAD System " WARPCRAFT_VERSION "\n"));
        return ExitOk;
    }
    if (command == QLatin1String("--info")) {
        if (args.size() != 1) {
            PrintError(QStringLiteral("warpcraft: --info takes no file yet"));
            return ExitUsage;
        }
        return PrintDefaultSummary();
    }
    if (command.startsWith(QLatin1String("--"))) {
        PrintError(QStringLiteral("warpcraft: unknown option %1 (see --help)").arg(command));
        return ExitUsage;
    }
    return std::nullopt;
}

int RunHeadlessDemo()
{
    Print(QStringLiteral("Demo: a new default design\n\n"));
    return PrintDefaultSummary();
}

} // namespace wc
