// Headless command on the run-in of a design: per bar the formula type, the run-in per rack by formula,
// the mean stored run-in and the per-course proposal of "Set Default With Formula".
#include "commandline.h"

#include "design/designfile.h"
#include "lapping/runinreport.h"

namespace wc {

namespace {

std::optional<int> RunInCommand(const QStringList &args)
{
    if (args.first() != QLatin1String("--run-in"))
        return std::nullopt;
    // The proposal measured on the loop model belongs to the simulation's commands.
    if (args.contains(QLatin1String("--optimize")))
        return std::nullopt;
    QString path;
    bool json = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (args[i].startsWith(QLatin1Char('-')) || !path.isEmpty()) {
            PrintError(QStringLiteral("usage: --run-in FILE [--json]"));
            return ExitUsage;
        } else {
            path = args[i];
        }
    }
    if (path.isEmpty()) {
        PrintError(QStringLiteral("--run-in needs a design file (.trc or .json)"));
        return ExitUsage;
    }
    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(path, &design, &imageMode))
        return ExitFailure;
    const std::vector<BarRunIn> bars = RunInByFormula(design.document, design.mainData, design.guideBars);
    PrintOut(json ? RunInJson(bars) : RunInText(bars));
    return ExitOk;
}

// Asked before the simulation's commands, which answer "--run-in FILE --optimize".
const CommandGroup runInCommands(15,
                                 "  --run-in FILE [--json]\n"
                                 "                      print per bar the formula type, the run-in per rack by"
                                 " formula,\n"
                                 "                      the mean stored run-in and the proposed run-in per"
                                 " course\n",
                                 RunInCommand);

} // namespace

} // namespace wc
