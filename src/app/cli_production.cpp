// Headless commands on the production data of a design: the yarn composition with the fabric weight,
// and the cost sheet.
#include "commandline.h"

#include "design/designfile.h"
#include "production/costsheet.h"
#include "production/yarncompositiondata.h"
#include "shell/codepage.h"
#include "shell/stringtable.h"

namespace wc {

namespace {

// FILE [--json] and the options given in `valued` (each followed by its value). False on wrong usage.
bool ParseArguments(const QStringList &args, const QStringList &valued, QString *path, bool *json,
                    QMap<QString, QString> *values)
{
    // Index 0 holds the command word itself, so reading starts at 1. For example, "--cost d.trc
    // --cost-file x.cst --json" gives path d.trc, json true and values {--cost-file: x.cst}.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            *json = true;
        } else if (valued.contains(args[i]) && i + 1 < args.size()) {
            // A repeated option replaces the earlier entry in the map, so the last value given
            // wins.
            values->insert(args[i], args[i + 1]);
            // Skips the value so it is not read again as the path.
            ++i;
        } else if (args[i].startsWith(QLatin1Char('-')) || !path->isEmpty()) {
            // Unknown dash words and a second plain word are both wrong usage; only one FILE is
            // taken.
            return false;
        } else {
            *path = args[i];
        }
    }
    // A missing FILE also counts as wrong usage, even after a valid --json.
    return !path->isEmpty();
}

// Expects args to hold at least the command word. It returns nullopt for any other command, so the
// next group can be asked.
std::optional<int> CompositionCommand(const QStringList &args)
{
    if (args.first() != QLatin1String("--composition"))
        return std::nullopt;
    QString path;
    bool json = false;
    QMap<QString, QString> values;
    // No valued options are passed, so any dash word other than --json is wrong usage.
    if (!ParseArguments(args, {}, &path, &json, &values)) {
        PrintError(QStringLiteral("usage: --composition FILE [--json]"));
        return ExitUsage;
    }
    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(path, &design, &imageMode))
        return ExitFailure;
    // The composition is brought up to date from the main data and guide bars before yarnUses is
    // read by the weight and the output.
    UpdateComposition(design.document, design.mainData, design.guideBars);
    const FabricWeight weight = ComputeFabricWeight(design.document.yarnUses, design.mainData, design.simulation);
    PrintOut(json ? CompositionJson(design.document.yarnUses, weight)
                  : CompositionText(design.document.yarnUses, design.document.yarns, weight));
    return ExitOk;
}

std::optional<int> CostCommand(const QStringList &args)
{
    if (args.first() != QLatin1String("--cost"))
        return std::nullopt;
    // One constant serves both the parse list and the map lookup, so the two cannot differ.
    const QString costFileOption = QStringLiteral("--cost-file");
    QString path;
    bool json = false;
    QMap<QString, QString> values;
    if (!ParseArguments(args, {costFileOption}, &path, &json, &values)) {
        PrintError(QStringLiteral("usage: --cost FILE [--cost-file X.cst] [--json]"));
        return ExitUsage;
    }
    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(path, &design, &imageMode))
        return ExitFailure;
    // Without --cost-file, the cost inputs held in the design are used as they are.
    if (values.contains(costFileOption)) {
        const QString costPath = values.value(costFileOption);
        CostData cost;
        // A file that loads but holds a non-finite number is refused like an unreadable one, so no
        // sheet is computed from it.
        if (!LoadCostFile(costPath, &cost) || !cost.AllFinite()) {
            PrintError(QStringLiteral("%1: cannot read the cost file").arg(costPath));
            return ExitFailure;
        }
        // Replaces the design's cost inputs wholly, so the sheet and its texts below both read the
        // file's values.
        design.cost = cost;
    }
    UpdateComposition(design.document, design.mainData, design.guideBars);
    const CostSheet sheet = ComputeCostSheet(design.cost, design.document, design.mainData, design.simulation);
    TStringTable captions;
    // Captions come from the "Print_cost" section of the English string table in the command data
    // folder.
    captions.Load(CommandDataFolder(), QStringLiteral("English"), QStringLiteral("Print_cost"));
    // Today's date is part of the texts, so the same design prints differently on different days.
    const CostSheetTexts texts = CostSheetTexts::Make(captions, design.mainData, design.metaData, design.cost,
                                                      design.document.yarns, CodePage(), QDate::currentDate());
    PrintOut(json ? CostSheetJson(sheet, design.cost, texts) : CostSheetText(sheet, design.cost, texts));
    return ExitOk;
}

// The number ranks the group among the others. The run-in group (15) is said to be asked before
// the simulation group (20), and these two take 17 and 18.
const CommandGroup compositionCommands(17,
                                       "  --composition FILE [--json]\n"
                                       "                      print the yarn composition of a design (rows"
                                       " per bar and yarn)\n"
                                       "                      with its weight per yard and per square"
                                       " metre\n",
                                       CompositionCommand);

const CommandGroup costCommands(18,
                                "  --cost FILE [--cost-file X.cst] [--json]\n"
                                "                      print the fields of the cost sheet of a design,"
                                " with its own\n"
                                "                      cost inputs or those of a cost file\n",
                                CostCommand);

} // namespace

} // namespace wc
