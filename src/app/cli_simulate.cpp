// Headless commands of the fabric simulation: the simulated picture and the run-in proposals.
#include "commandline.h"

#include "design/designfile.h"
#include "design/designjson.h"
#include "design/examples.h"
#include "imaging/picturelimits.h"
#include "lapping/runin.h"
#include "production/treatment.h"
#include "shell/binaryio.h"
#include "shell/random.h"
#include "shell/stringtable.h"
#include "simulation/runinoptimize.h"
#include "simulation/simulation.h"
#include "simulation/simulationtexts.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <new>

namespace wc {

namespace {

// Designs are named as LoadDesignForCommand reads them: .trc, .json or "example:NAME".
bool LoadDesign(const QString &name, DesignData *design)
{
    // The loader's image mode is not used by these commands and is dropped.
    uint8_t imageMode = 0;
    return LoadDesignForCommand(name, design, &imageMode);
}

// Filled by ParseSimulateOptions and layered over the design's own simulation settings by
// Simulate.
struct SimulateOptions
{
    QString design;
    QString output;
    // Left empty to keep the design's zoom.
    std::optional<double> zoom;
    bool back = false;
    bool noRelax = false;
    bool noTreatment = false;
    // Left empty for a clock seed, so runs differ; a given seed makes the random choices of a run
    // repeatable.
    std::optional<uint64_t> seed;
    // Stays 1 unless --repeats is given, and the parser only accepts 1 to 9999.
    int32_t horizontalRepeats = 1;
    int32_t verticalRepeats = 1;
};

// Parses the options after --simulate; an empty text on success, else what is wrong.
QString ParseSimulateOptions(const QStringList &args, SimulateOptions *o)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes the next word as the value and advances i past it, so the value is not parsed as
        // an option. It gives false when no word follows.
        auto value = [&](QString *out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        QString v;
        if (arg == QLatin1String("-o")) {
            if (!value(&o->output))
                return QStringLiteral("-o needs a file name");
        } else if (arg == QLatin1String("--zoom")) {
            bool ok = false;
            // The comma expression stores the converted number even when ok is false, but the
            // function then returns, so the bad zoom is never used.
            if (!value(&v) || (o->zoom = v.toDouble(&ok), !ok))
                return QStringLiteral("--zoom needs a number such as 4 or 1.5");
        } else if (arg == QLatin1String("--back")) {
            o->back = true;
        } else if (arg == QLatin1String("--no-relax")) {
            o->noRelax = true;
        } else if (arg == QLatin1String("--no-treatment")) {
            o->noTreatment = true;
        } else if (arg == QLatin1String("--seed")) {
            bool ok = false;
            if (!value(&v) || (o->seed = v.toULongLong(&ok), !ok))
                return QStringLiteral("--seed needs a whole number");
        } else if (arg == QLatin1String("--repeats")) {
            // Each count is 1 to 9999 with no leading zero, and the separator is a lower-case x:
            // "2x3" gives 2 across and 3 down, while "0x3", "10000x1" and "2X3" are refused. The
            // pattern is static, so it is built only once.
            static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,3})x([1-9][0-9]{0,3})$"));
            // A missing value gives a default match with no hit, so it gets the same message as a
            // malformed one.
            const QRegularExpressionMatch m = value(&v) ? form.match(v) : QRegularExpressionMatch();
            if (!m.hasMatch())
                return QStringLiteral("--repeats needs HxV, such as 2x3");
            o->horizontalRepeats = m.captured(1).toInt();
            o->verticalRepeats = m.captured(2).toInt();
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("unknown option %1 for --simulate").arg(arg);
        } else if (o->design.isEmpty()) {
            o->design = arg;
        } else {
            return QStringLiteral("--simulate takes one design");
        }
    }
    // Both required parts are checked after the loop, so the options may come in any order.
    if (o->design.isEmpty())
        return QStringLiteral("--simulate needs a design");
    if (o->output.isEmpty())
        return QStringLiteral("--simulate needs -o OUT.png");
    return {};
}

// The format a picture is written in: from the file name's extension, PNG when it names none the
// program can write.
QByteArray PictureFormat(const QString &path)
{
    // The suffix is lower-cased, so "OUT.JPEG" becomes "jpeg", which is then mapped to "jpg".
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    // A missing or unknown extension falls back to PNG, which is still written under the given
    // name, so "out.xyz" holds PNG data.
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    return format;
}

bool SavePicture(const QImage &picture, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, PictureFormat(path));
    // The || stops at a failed write, so commit is reached only after the image was written.
    if (!writer.write(picture) || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

// Entry 68 of the "Message" section: the work needs more memory than the machine can give.
QString NoMemoryText()
{
    // The table is loaded on each call, and only on the failure paths.
    TStringTable messages;
    messages.Load(CommandDataFolder(), QStringLiteral("English"), QStringLiteral("Message"));
    const QString text = messages.Get(68);
    // This fixed English text is used when the table or its entry 68 gives nothing.
    return text.isEmpty() ? QStringLiteral("The picture could not be created. Try a smaller zoom or fewer repeats.")
                          : text;
}

// Loads the "Simulation Limits" section used to word plan and run problems for the user.
TStringTable LimitTexts()
{
    TStringTable limits;
    limits.Load(CommandDataFolder(), QStringLiteral("English"), QStringLiteral("Simulation Limits"));
    return limits;
}

// Prints why a run did not give a picture; false when it did.
bool ReportRunFault(const SimulationRun &run)
{
    if (run.status == SimulationStatus::Ok)
        return false;
    // A text from SimulationFaultText takes precedence. Otherwise the status and the counts choose
    // the message: zero wales points to the threading bound, and a positive memory need is shown
    // in MB.
    if (const QString fault = SimulationFaultText(LimitTexts(), run); !fault.isEmpty())
        PrintError(fault);
    else if (run.status == SimulationStatus::EmptyRepeat)
        PrintError(QStringLiteral("the design has no wale or no course to simulate"));
    else if (run.wales == 0)
        PrintError(
            QStringLiteral("%1 (the complete-needle count of the threading is out of bound)").arg(NoMemoryText()));
    else if (run.memoryNeeded > 0)
        PrintError(QStringLiteral("%1 (the simulation of %2 x %3 loops needs about %4 MB)")
                       .arg(NoMemoryText())
                       .arg(run.wales)
                       .arg(run.courses)
                       .arg(run.memoryNeeded >> 20));
    else
        PrintError(QStringLiteral("%1 (the simulated picture of %2 x %3 loops is too large to be made)")
                       .arg(NoMemoryText())
                       .arg(run.wales)
                       .arg(run.courses));
    // True means the run gave no picture and a message was printed.
    return true;
}

int Simulate(const QStringList &args)
{
    SimulateOptions o;
    if (const QString wrong = ParseSimulateOptions(args, &o); !wrong.isEmpty()) {
        PrintError(wrong);
        return ExitUsage;
    }
    DesignData design;
    if (!LoadDesign(o.design, &design))
        return ExitFailure;
    // Works on a copy of the design's settings. The zoom, back view and relax switch are set
    // before ApplyMachine and UpdatePixelSizes, so those calls see the command's values.
    SimulationSettings settings = design.simulation;
    if (o.zoom)
        settings.SetZoom(*o.zoom);
    if (o.back)
        settings.backView = 1;
    if (o.noRelax)
        settings.optimise = 0;
    settings.ApplyMachine(design.mainData);
    settings.UpdatePixelSizes();
    // The repeat counts are set after UpdatePixelSizes has been called.
    settings.horizontalRepeats = o.horizontalRepeats;
    settings.verticalRepeats = o.verticalRepeats;
    StoreImageYarnDiameters(design.document.yarns);

    // Everything that can be known before the run is checked before it: the settings, the memory, and
    // whether the picture can be written at all.
    const SimulationPlan plan = PlanSimulation(design.document, design.mainData, settings);
    // The plan's findings are copied into a SimulationRun so that ReportRunFault words problems
    // found before the run the same way as those found after it.
    SimulationRun planned;
    planned.status = plan.status;
    planned.wales = plan.wales;
    planned.courses = plan.courses;
    planned.fault = plan.fault;
    planned.memoryNeeded = plan.memoryNeeded;
    if (ReportRunFault(planned))
        return ExitFailure;
    // The picture size is checked against the output file's format before the run, so a picture
    // that cannot be written fails without the long simulation.
    if (const QString fault = PictureWriteFault(plan.pictureSize, PictureFormat(o.output)); !fault.isEmpty()) {
        PrintError(fault);
        return ExitFailure;
    }

    Random random = o.seed ? Random(*o.seed) : Random::FromClock();
    // The design's finishing (shearing or loop raising) is part of the picture unless left out.
    SimulationHooks hooks;
    // Shared with the hooks so the run can record a failed finishing, which is read after
    // RunSimulation returns.
    auto treatmentOutcome = std::make_shared<TreatmentOutcome>();
    if (!o.noTreatment) {
        // The treatment is fitted to the design's course count before its hooks are built.
        design.treatment.FitTo(design.mainData.courses);
        hooks = TreatmentHooks(design.treatment, settings.backView != 0, treatmentOutcome);
    }
    const SimulationRun run
        = RunSimulation(design.document, design.mainData, design.guideBars, settings, random, {}, hooks);
    if (ReportRunFault(run))
        return ExitFailure;
    // A failed finishing is only a warning: the unfinished picture is still saved and the command
    // can still end with ExitOk.
    if (treatmentOutcome->failed)
        PrintError(QStringLiteral("the finishing could not be applied; the picture is written as drawn"));
    QString error;
    if (!SavePicture(run.picture, o.output, &error)) {
        PrintError(error);
        return ExitFailure;
    }
    // Prints the output name, the picture size in pixels and the tile size taken from the run.
    PrintOut(QStringLiteral("%1: %2 x %3 pixels (repeat %4 x %5)\n")
                 .arg(o.output)
                 .arg(run.picture.width())
                 .arg(run.picture.height())
                 .arg(run.tileWidth)
                 .arg(run.tileHeight));
    return ExitOk;
}

// Receives "--run-in" only after the run-in group (15) has declined, which it does when --optimize
// is present. Here --optimize is skipped wherever it stands.
int RunIn(const QStringList &args)
{
    // Only the proposal measured on the loop model: the formula proposal is the guide-bar command's.
    QString name;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--optimize")) {
            continue;
        } else if (args[i].startsWith(QLatin1Char('-')) || !name.isEmpty()) {
            PrintError(QStringLiteral("usage: --run-in FILE --optimize"));
            return ExitUsage;
        } else {
            name = args[i];
        }
    }
    if (name.isEmpty()) {
        PrintError(QStringLiteral("--run-in needs a design"));
        return ExitUsage;
    }
    DesignData design;
    if (!LoadDesign(name, &design))
        return ExitFailure;
    RunInProposal proposal = OptimizedRunIn(design.document, design.mainData, design.guideBars);
    // Each status other than Ok prints its own message and ends the command with ExitFailure.
    switch (proposal.status) {
    case RunInModelStatus::Ok:
        break;
    case RunInModelStatus::EmptyRepeat:
        PrintError(QStringLiteral("the design has no wale or no course"));
        return ExitFailure;
    case RunInModelStatus::TooLarge:
        PrintError(QStringLiteral("the repeat is too large for the loop model"));
        return ExitFailure;
    case RunInModelStatus::NoMachine:
        PrintError(
            QStringLiteral("the gauge and the courses per centimetre must be above 0, and large enough that a "
                           "wale and a course have a finite length"));
        return ExitFailure;
    case RunInModelStatus::OutOfMemory:
        PrintError(NoMemoryText());
        return ExitFailure;
    case RunInModelStatus::TooWide:
        PrintError(RunInFaultText(LimitTexts(), proposal));
        return ExitFailure;
    }
    // Holds one list per bar and one entry per course; an empty entry is printed as "not finite".
    const auto &perBar = proposal.perBar;
    QString text = QStringLiteral("Run-in proposal by optimization (mm/rack)\nbar\tcourse\tmm/rack\n");
    for (size_t b = 0; b < perBar.size(); ++b)
        for (size_t c = 0; c < perBar[b].size(); ++c)
            text += QStringLiteral("L%1\t%2\t%3\n")
                        .arg(b + 1)
                        .arg(c + 1)
                        .arg(perBar[b][c] ? QString::number(*perBar[b][c]) : QStringLiteral("not finite"));
    PrintOut(text);
    return ExitOk;
}

// Writes a built-in example as a design file or its JSON form.
int WriteExample(const QStringList &args)
{
    // Only the exact form NAME -o OUT is accepted, four words with -o third; no other order or
    // extra option.
    if (args.size() != 4 || args[2] != QLatin1String("-o")) {
        PrintError(QStringLiteral("usage: --example NAME -o OUT.trc|OUT.json"));
        return ExitUsage;
    }
    DesignData design;
    // Loaded through the "example:" prefix, so an unknown NAME fails inside the loader.
    if (!LoadDesign(QStringLiteral("example:") + args[1], &design))
        return ExitFailure;
    const QString &path = args[3];
    // A ".json" suffix in any case writes JSON; any other suffix, or none, writes a design file
    // through SaveDesign.
    const bool json = QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    if (!(json ? WriteFileAtomically(path, DesignToJson(design, 0)) : SaveDesign(path, design, 0))) {
        PrintError(QStringLiteral("cannot write %1").arg(path));
        return ExitFailure;
    }
    return ExitOk;
}

std::optional<int> RunSimulationCommands(const QStringList &args)
{
    // --example is dispatched outside the try block, so a bad_alloc during it is not caught here.
    if (args.first() == QLatin1String("--example"))
        return WriteExample(args);
    // The boundary of the heavy commands: an allocation that fails ends the command, with message 68.
    try {
        if (args.first() == QLatin1String("--simulate"))
            return Simulate(args);
        if (args.first() == QLatin1String("--run-in"))
            return RunIn(args);
    } catch (const std::bad_alloc &) {
        PrintError(NoMemoryText());
        return ExitFailure;
    }
    // nullopt lets the other command groups be asked.
    return std::nullopt;
}

// Ranked 20, after the run-in group (15), so a plain "--run-in FILE" never reaches this group.
const CommandGroup
    simulationCommands(20,
                       "  --simulate FILE -o OUT.png [--zoom Z] [--back] [--seed N] [--repeats HxV]"
                       " [--no-relax]\n"
                       "                      [--no-treatment]\n"
                       "                      render the simulated fabric of a design (.trc, .json or"
                       " example:NAME),\n"
                       "                      finished as the design says unless --no-treatment\n"
                       "  --example NAME -o OUT.trc|OUT.json\n"
                       "                      write a built-in example design: locknit, sharkskin,"
                       " laidin,\n"
                       "                      powernet, imageyarn, rainbowyarn\n"
                       "  --run-in FILE --optimize\n"
                       "                      print the run-in per bar and course measured on the relaxed\n"
                       "                      loop model (\"Set Default With Optimization\")\n",
                       RunSimulationCommands);

} // namespace

} // namespace wc
