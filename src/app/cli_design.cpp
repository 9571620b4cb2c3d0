// Headless commands on whole designs: the summary of a design and conversion between the design file
// and its JSON form.
#include "commandline.h"

#include "design/designfile.h"
#include "design/designjson.h"
#include "design/designnormalise.h"
#include "design/designsummary.h"
#include "design/examples.h"
#include "shell/binaryio.h"

#include <QDir>
#include <QFileInfo>

namespace wc {

namespace {

// A new design with the default machine basics, as the main window creates it at start-up.
DesignData NewDefaultDesign()
{
    // Resets to the machine defaults, works out every bar's exits again, and then updates the
    // complete needle count, in that order.
    DesignData design;
    design.Reset(MachineDefaults {});
    for (Tex &bar : design.document.bars)
        bar.RecomputeExits();
    design.document.UpdateCompleteNeedles();
    return design;
}

// The suffix is compared without regard to case, so "a.JSON" counts as JSON. QFileInfo takes the
// suffix after the last dot.
bool IsJsonPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

bool IsDesignPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("trc"), Qt::CaseInsensitive) == 0;
}

// Gives the reason for a failed open; Ok has no text.
QString OpenStatusText(OpenStatus status)
{
    switch (status) {
    case OpenStatus::Ok:
        return {};
    case OpenStatus::Damaged:
        return QStringLiteral("the file is damaged");
    case OpenStatus::Unreadable:
        return QStringLiteral("cannot read the file");
    case OpenStatus::NotDesign:
        return QStringLiteral("not a design file");
    case OpenStatus::VersionError:
        return QStringLiteral("version error: the file was written by a newer version of the program");
    }
    return {};
}

} // namespace

// Clears imageMode and resets the design first, so each path starts from the machine defaults.
// Names starting with "example:" build an example, and .json files are parsed. Every other path
// goes to the design file reader, whatever its extension. Each failure is printed here, and the
// function then returns false.
bool LoadDesignForCommand(const QString &path, DesignData *design, uint8_t *imageMode)
{
    *imageMode = 0;
    design->Reset(MachineDefaults {});
    // The built-in examples: "example:NAME".
    const QLatin1String examplePrefix("example:");
    if (path.startsWith(examplePrefix)) {
        // The example name is whatever follows the prefix. For example, "example:plain" asks
        // MakeExample for "plain".
        std::optional<ExampleDesign> made = MakeExample(path.mid(examplePrefix.size()).toStdString());
        if (!made) {
            QStringList names;
            for (const std::string &n : ExampleNames())
                names << examplePrefix + QString::fromStdString(n);
            PrintError(
                QStringLiteral("unknown example %1 (examples: %2)").arg(path, names.join(QStringLiteral(", "))));
            return false;
        }
        design->mainData = made->mainData;
        design->document = std::move(made->document);
        design->guideBars = made->guideBars;
        design->simulation = made->settings;
        // Only examples are normalised here. Their settings come from the example, and imageMode
        // stays 0.
        NormaliseDesign(*design);
        return true;
    }
    if (IsJsonPath(path)) {
        QByteArray bytes;
        if (!ReadWholeFile(path, &bytes)) {
            PrintError(QStringLiteral("%1: cannot read the file").arg(path));
            return false;
        }
        QString error;
        if (!DesignFromJson(bytes, design, imageMode, &error, MachineDefaults {})) {
            PrintError(QStringLiteral("%1: %2").arg(path, error));
            return false;
        }
        return true;
    }
    QString fault;
    const OpenStatus status = OpenDesign(path, design, MachineDefaults {}, &fault);
    if (status != OpenStatus::Ok) {
        // The reader's own fault text, when there is one, follows the status text after a comma.
        const QString why
            = fault.isEmpty() ? OpenStatusText(status) : OpenStatusText(status) + QStringLiteral(", ") + fault;
        PrintError(QStringLiteral("%1: %2").arg(path, why));
        return false;
    }
    return true;
}

namespace {

// Takes at most one file; with none, it summarises a new default design.
int Info(const QStringList &args)
{
    if (args.size() > 2)
        return PrintError(QStringLiteral("--info takes at most one file")), ExitUsage;
    DesignData design = NewDefaultDesign();
    uint8_t imageMode = 0;
    if (args.size() == 2 && !LoadDesignForCommand(args[1], &design, &imageMode))
        return ExitFailure;
    PrintOut(DesignSummary(design.mainData, design.document));
    return ExitOk;
}

// Both paths must end in .trc or .json, and the same kind on both sides is allowed. An
// "example:NAME" input has no such suffix, so it is refused here.
int Convert(const QStringList &args)
{
    if (args.size() != 3)
        return PrintError(QStringLiteral("usage: --convert IN OUT (.trc or .json each)")), ExitUsage;
    const QString &from = args[1];
    const QString &to = args[2];
    if ((!IsJsonPath(from) && !IsDesignPath(from)) || (!IsJsonPath(to) && !IsDesignPath(to)))
        return PrintError(QStringLiteral("--convert works between .trc and .json files")), ExitUsage;
    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(from, &design, &imageMode))
        return ExitFailure;
    // The JSON text is written with WriteFileAtomically. A .trc file goes through SaveDesign with
    // the image mode read from the input.
    const bool written = IsJsonPath(to) ? WriteFileAtomically(to, DesignToJson(design, imageMode))
                                        : SaveDesign(to, design, imageMode);
    if (!written)
        return PrintError(QStringLiteral("%1: cannot write the file").arg(to)), ExitFailure;
    return ExitOk;
}

std::optional<int> RunDesignCommands(const QStringList &args)
{
    const QString &command = args.first();
    if (command == QLatin1String("--info"))
        return Info(args);
    if (command == QLatin1String("--convert"))
        return Convert(args);
    return std::nullopt;
}

const CommandGroup designCommands(10,
                                  "  --info [FILE]       print the summary of a design (.trc or .json); without\n"
                                  "                      FILE the summary of a new default design\n"
                                  "  --convert IN OUT    convert a design between .trc and .json (by extension)\n",
                                  RunDesignCommands);

} // namespace

// Lists the *.trc files of the examples folder, sorted by name. When there are none, it prints the
// summary of a default design and succeeds.
int RunHeadlessDemo()
{
    // The example designs shipped with the program, drawn as the windows would show them: the simulated
    // fabric and the lapping chart of each.
    const QDir examples(QDir(CommandDataFolder()).filePath(QStringLiteral("examples")));
    const QStringList designs = examples.entryList({QStringLiteral("*.trc")}, QDir::Files, QDir::Name);
    if (designs.isEmpty()) {
        PrintOut(QStringLiteral("Demo: no example designs found; a new default design:\n\n"));
        const DesignData design = NewDefaultDesign();
        PrintOut(DesignSummary(design.mainData, design.document));
        return ExitOk;
    }
    // The output folder in the temp folder has a fixed name. mkpath also succeeds when the folder
    // already exists, so a second run writes over the earlier pictures.
    const QString output = QDir(QDir::tempPath()).filePath(QStringLiteral("warpcraft-demo"));
    if (!QDir().mkpath(output)) {
        PrintError(QStringLiteral("cannot make the folder %1").arg(output));
        return ExitFailure;
    }
    PrintOut(QStringLiteral("Demo: the example designs of %1, drawn into %2\n").arg(examples.path(), output));
    int result = ExitOk;
    for (const QString &name : designs) {
        const QString design = examples.filePath(name);
        // completeBaseName drops only the last suffix: "a.b.trc" gives "a.b", and the pictures are
        // "a.b.png" and "a.b-chart.png".
        const QString base = QDir(output).filePath(QFileInfo(name).completeBaseName());
        PrintOut(QStringLiteral("\n%1\n").arg(name));
        for (const QStringList &command :
             {QStringList {QStringLiteral("--simulate"), design, QStringLiteral("-o"),
                           base + QStringLiteral(".png"), QStringLiteral("--seed"), QStringLiteral("1"),
                           QStringLiteral("--repeats"), QStringLiteral("3x3")},
              QStringList {QStringLiteral("--chart"), design, QStringLiteral("-o"),
                           base + QStringLiteral("-chart.png"), QStringLiteral("--threaded")}}) {
            // Each command goes through the ordinary command dispatch. A command that no group
            // handles, or one that fails, marks the demo as failed, but the remaining designs are
            // still drawn.
            const std::optional<int> code = RunHeadlessCommand(command);
            if (!code || *code != ExitOk)
                result = ExitFailure;
        }
    }
    return result;
}

} // namespace wc
