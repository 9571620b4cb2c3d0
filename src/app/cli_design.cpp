// Headless commands on whole designs.
#include "commandline.h"

#include "document/designsummary.h"
#include "document/texlayer.h"

namespace wc {

namespace {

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
    PrintOut(DesignSummary(mainData, document));
    return ExitOk;
}

std::optional<int> RunDesignCommands(const QStringList &args)
{
    if (args.first() == QLatin1String("--info")) {
        if (args.size() != 1) {
            PrintError(QStringLiteral("--info takes no file yet"));
            return ExitUsage;
        }
        return PrintDefaultSummary();
    }
    return std::nullopt;
}

const CommandGroup designCommands(10, "  --info              print the summary of a new default design\n",
                                  RunDesignCommands);

} // namespace

int RunHeadlessDemo()
{
    PrintOut(QStringLiteral("Demo: a new default design\n\n"));
    return PrintDefaultSummary();
}

} // namespace wc
