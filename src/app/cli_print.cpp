// Headless command that prints one sheet of a design as a PDF file, or lists its filled fields.
#include "commandline.h"

#include "design/designfile.h"
#include "printing/sheetkind.h"
#include "printing/sheetmaker.h"
#include "printing/sheetpainter.h"
#include "printing/sheettexts.h"
#include "production/treatment.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "simulation/simulation.h"

#include <QFileInfo>

namespace wc {

namespace {

// Holds what ParsePrint reads from the arguments. The defaults are the simple sheet and English,
// and with no seed the simulation is seeded from the clock.
struct PrintCommand
{
    SheetKind sheet = SheetKind::Simple;
    QString design;
    QString output;
    bool fields = false;
    PrintOptions options;
    QString language = QStringLiteral("English");
    std::optional<uint64_t> seed;
};

const char *const kUsage = "usage: --print SHEET FILE (-o OUT.pdf | --fields) [--chain 2|3] [--option "
                           "window|all|1..7] [--course-form repeat|all] [--language NAME] [--seed N]";

// Parses the options after --print; an empty text on success, else what is wrong.
QString ParsePrint(const QStringList &args, PrintCommand *c)
{
    // At least the sheet name and one more argument are needed; the sheet name is always args[1].
    if (args.size() < 3)
        return QString::fromLatin1(kUsage);
    const std::optional<SheetKind> sheet = SheetFromCommandName(args[1]);
    if (!sheet)
        return QStringLiteral("unknown sheet %1 (sheets: %2)")
            .arg(args[1], SheetCommandNames(c->options.customerEdition).join(QStringLiteral(", ")));
    c->sheet = *sheet;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("-o") && hasValue) {
            c->output = args[++i];
        } else if (a == QLatin1String("--fields")) {
            c->fields = true;
        } else if (a == QLatin1String("--chain") && hasValue) {
            const QString v = args[++i];
            if (v != QLatin1String("2") && v != QLatin1String("3"))
                return QStringLiteral("--chain takes 2 or 3");
            c->options.threeStepChain = v == QLatin1String("3");
        } else if (a == QLatin1String("--option") && hasValue) {
            const QString v = args[++i];
            bool ok = false;
            const int bar = v.toInt(&ok);
            // window maps to 1 and all maps to 2; a bar number n maps to n + 2, so "--option 3"
            // gives 5. Bar numbers are bounded by kMaxBars.
            if (v == QLatin1String("window"))
                c->options.imageOption = 1;
            else if (v == QLatin1String("all"))
                c->options.imageOption = 2;
            else if (ok && bar >= 1 && bar <= kMaxBars)
                c->options.imageOption = bar + 2;
            else
                return QStringLiteral("--option takes window, all or a bar number from 1 to 7");
        } else if (a == QLatin1String("--course-form") && hasValue) {
            const QString v = args[++i];
            if (v != QLatin1String("repeat") && v != QLatin1String("all"))
                return QStringLiteral("--course-form takes repeat or all");
            c->options.repeatForm = v == QLatin1String("repeat");
        } else if (a == QLatin1String("--language") && hasValue) {
            c->language = args[++i];
        } else if (a == QLatin1String("--seed") && hasValue) {
            bool ok = false;
            // An unparsable seed is reported. The optional is still set, but the command stops at
            // that point.
            c->seed = args[++i].toULongLong(&ok);
            if (!ok)
                return QStringLiteral("--seed needs a whole number");
        } else if (c->design.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            c->design = a;
        } else {
            return QStringLiteral("--print: unexpected argument %1").arg(a);
        }
    }
    // Exactly one of -o and --fields must be given. With -o only, false == true fails the test and
    // parsing goes on. With both, false == false holds, and with neither, true == true holds; each
    // of these ends in usage.
    if (c->design.isEmpty() || c->output.isEmpty() == !c->fields)
        return QString::fromLatin1(kUsage);
    if (!c->output.isEmpty()
        && QFileInfo(c->output).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("%1: the sheet is written as PDF: the file must end in .pdf").arg(c->output);
    // This is checked before the design is loaded, so a wrong edition costs no file read.
    if (c->sheet == SheetKind::CompositionMarlow && !c->options.customerEdition)
        return QStringLiteral("composition-marlow is a sheet of the customer edition");
    return {};
}

// A design without a simulated picture gets one now, as the simulation window would draw it.
void SimulateForSheet(DesignData &design, const PrintCommand &c)
{
    // Works on a copy of the design's simulation settings, with the machine applied, the pixel
    // sizes updated, and a single repeat each way. The stored settings stay unchanged.
    SimulationSettings settings = design.simulation;
    settings.ApplyMachine(design.mainData);
    settings.UpdatePixelSizes();
    settings.horizontalRepeats = settings.verticalRepeats = 1;
    // A given seed makes the picture the same on every run; without one, the clock is used.
    Random random = c.seed ? Random(*c.seed) : Random::FromClock();
    // The treatment is fitted to the design's course count before it is hooked into the run.
    design.treatment.FitTo(design.mainData.courses);
    auto outcome = std::make_shared<TreatmentOutcome>();
    const SimulationHooks hooks = TreatmentHooks(design.treatment, settings.backView != 0, outcome);
    SimulationRun run
        = RunSimulation(design.document, design.mainData, design.guideBars, settings, random, {}, hooks);
    // When the simulation fails, the picture stays null and the sheet is still made, without it.
    if (run.status == SimulationStatus::Ok)
        design.picture = std::move(run.picture);
    else
        PrintError(QStringLiteral("the design cannot be simulated: the sheet is printed without the picture"));
}

QString StatusText(SheetStatus status)
{
    switch (status) {
    case SheetStatus::Ok:
        return {};
    case SheetStatus::NotElMode:
        return QStringLiteral("Set EL mode to print.");
    case SheetStatus::NotThisEdition:
        return QStringLiteral("composition-marlow is a sheet of the customer edition");
    case SheetStatus::NoSuchBar:
        return QStringLiteral("the design does not have that bar");
    case SheetStatus::ChartTooLarge:
        return QStringLiteral("the chart is too large to print");
    case SheetStatus::OutOfMemory:
        return QStringLiteral("not enough memory for the sheet");
    }
    return {};
}

int Print(const QStringList &args)
{
    PrintCommand c;
    // The edition must be known before ParsePrint, which uses it both for the list of sheet names
    // and for the composition-marlow check.
    c.options.customerEdition = RegistrySettings().IsMarlow();
    if (const QString wrong = ParsePrint(args, &c); !wrong.isEmpty()) {
        PrintError(wrong);
        return ExitUsage;
    }
    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(c.design, &design, &imageMode))
        return ExitFailure;
    // The sheet texts are loaded for the chosen language and today's date; their code page is also
    // used to encode the file path.
    const SheetTexts texts = SheetTexts::Load(CommandDataFolder(), c.language, QDate::currentDate());
    // As after opening it in the program: the design is named after its file, and the chart repeats the
    // bars its repeat boxes name.
    if (!c.design.startsWith(QLatin1String("example:")))
        design.mainData.filePath = texts.codePage.Encode(QFileInfo(c.design).absoluteFilePath());
    for (int32_t i = 0; i < design.document.BarCount() && i < kMaxBars; ++i) {
        Tex &bar = design.document.bars[static_cast<size_t>(i)];
        bar.repeatInChart = bar.repeatInChart || design.chart.repeatChecks[static_cast<size_t>(i)];
    }

    ChartPrintSettings chart;
    chart.zoom = design.chart.zoom;
    // Listing fields needs no pictures, so the simulation and the cell picture are made only for
    // PDF output.
    if (!c.fields) {
        // A simulation runs only for sheets that show it, and only when the design carries no
        // picture of its own.
        if (SheetShowsSimulation(c.sheet) && design.picture.isNull())
            SimulateForSheet(design, c);
        // Only the simple, design and design-image sheets draw the chart cell picture.
        if (c.sheet == SheetKind::Simple || c.sheet == SheetKind::Design || c.sheet == SheetKind::DesignImage)
            chart.cellPicture = CommandCellPicture(design.chart.backgroundIndex);
    }
    // The sheet is made even with --fields, because the fields are read from the result.
    const MadeSheet made = MakeSheet(c.sheet, design, c.options, texts, chart);
    if (made.status != SheetStatus::Ok) {
        PrintError(StatusText(made.status));
        return ExitFailure;
    }
    if (c.fields) {
        PrintOut(made.fields.Text());
        return ExitOk;
    }
    QString error;
    if (!WriteSheetPdf(made.sheet, c.output, &error)) {
        PrintError(QStringLiteral("%1: the sheet could not be written: %2").arg(c.output, error));
        return ExitFailure;
    }
    // Reports the file name and how many pages the sheet has.
    PrintOut(QStringLiteral("%1: %2 page(s)\n").arg(c.output).arg(made.sheet.pages.size()));
    return ExitOk;
}

std::optional<int> RunPrintCommands(const QStringList &args)
{
    if (args.first() != QLatin1String("--print"))
        return std::nullopt;
    return Print(args);
}

const CommandGroup printCommands(40,
                                 "  --print SHEET FILE -o OUT.pdf | --fields [--chain 2|3]\n"
                                 "        [--option window|all|1..7] [--course-form repeat|all]\n"
                                 "        [--language NAME] [--seed N]\n"
                                 "                      print one sheet of a design as PDF, or list its\n"
                                 "                      filled fields (name<TAB>text); SHEET is one of\n"
                                 "                      simple-landscape, simple, simulation, design,\n"
                                 "                      design-image, composition, cost, course, mm-rack\n"
                                 "                      (composition-marlow in the customer edition)\n",
                                 RunPrintCommands);

} // namespace

// True only for a --print command without --fields, which are the prints that paint a PDF. The
// empty check keeps first() from being called on an empty list.
bool CommandPaints(const QStringList &args)
{
    return !args.isEmpty() && args.first() == QLatin1String("--print") && !args.contains(QLatin1String("--fields"));
}

} // namespace wc
