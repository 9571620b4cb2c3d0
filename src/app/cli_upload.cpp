// Headless commands of the design upload: the summary files of a design written into a folder, or
// posted to the production server.
#include "commandline.h"

#include "design/designfile.h"
#include "design/upload.h"
#include "design/uploadpost.h"
#include "lapping/chartview.h"
#include "lapping/designchart.h"
#include "shell/environmentsettings.h"
#include "shell/inifile.h"

#include <QDir>

namespace wc {

namespace {

// The upper bound of --timeout in seconds; 3600 * 1000 ms still fits in an int.
constexpr int kMaxTimeoutSeconds = 3600;

// Filled by ParseUploadArguments; an empty string means the option or FILE was not given.
struct UploadArguments
{
    QString input;
    QString folder; // -o
    QString address; // --to
    // Keeps kUploadTimeoutMs unless --timeout replaces it.
    int timeoutMs = kUploadTimeoutMs;
};

// FILE, -o DIR, and for posting --to URL and --timeout SECONDS. False (with the reason printed) on wrong
// usage.
bool ParseUploadArguments(const QStringList &args, bool posting, UploadArguments *parsed)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        // An option needs a following word: "-o" as the last word falls to the final branch and is
        // reported as unexpected. A repeated option replaces the earlier value.
        if (a == QLatin1String("-o") && hasValue) {
            parsed->folder = args[++i];
        } else if (posting && a == QLatin1String("--to") && hasValue) {
            parsed->address = args[++i];
        } else if (posting && a == QLatin1String("--timeout") && hasValue) {
            bool ok = false;
            const int seconds = args[++i].toInt(&ok);
            // "0", "3601" and "1.5" are refused; "60" gives 60000 ms.
            if (!ok || seconds < 1 || seconds > kMaxTimeoutSeconds) {
                PrintError(
                    QStringLiteral("--timeout takes a number of seconds from 1 to %1").arg(kMaxTimeoutSeconds));
                return false;
            }
            parsed->timeoutMs = seconds * 1000;
        } else if (parsed->input.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            parsed->input = a;
        } else {
            PrintError(QStringLiteral("%1: unexpected argument %2").arg(args.first(), a));
            return false;
        }
    }
    // A missing FILE or DIR is not wrong usage here; each caller checks what it needs.
    return true;
}

// The name an upload of the design goes by: that of its file, or of the example.
QString CommandUploadName(const QString &input)
{
    const QLatin1String examplePrefix("example:");
    // "example:locknit" passes "locknit" to UploadName, while a file path is passed whole.
    return UploadName(input.startsWith(examplePrefix) ? input.mid(examplePrefix.size()) : input);
}

// Reads the design and builds its three files; prints the reason and returns false when it cannot.
bool MakePackage(const QString &input, UploadPackage *package)
{
    const QString name = CommandUploadName(input);
    // An empty name is refused before the design is loaded.
    if (name.isEmpty()) {
        PrintError(QStringLiteral("%1: the file name gives no upload name").arg(input));
        return false;
    }
    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(input, &design, &imageMode))
        return false;
    // The chart shows the bars as the chart window does after opening the design.
    ApplyChartRepeatChecks(design.chart, design.document);
    const QString dataFolder = CommandDataFolder();
    UploadOptions options;
    // The cell picture file is chosen by the chart's background index in the data folder. A file
    // QImage cannot read gives a null image.
    options.cellPicture = QImage(QDir(dataFolder).filePath(ChartCellPictureName(design.chart.backgroundIndex)));
    options.chartMaxNeedles
        = ReadEnvironmentSettings(IniFile(EnvironmentIniPath(dataFolder)), QString()).chartMaxNeedles;
    // Any status other than Ok is reported as a failure of the pictures.
    if (MakeUploadPackage(design, name, options, package) != UploadStatus::Ok) {
        PrintError(QStringLiteral("%1: the pictures of the upload could not be made").arg(input));
        return false;
    }
    return true;
}

bool WritePackage(const UploadPackage &package, const QString &folder)
{
    QString failed;
    switch (WriteUploadPackage(package, folder, &failed)) {
    case UploadStatus::Ok:
        // Prints each of the three written paths, DIR/NAME/file in native separators, one per
        // line.
        for (const QString &file : {package.XmlFileName(), package.DesignFileName(), package.SimulationFileName()})
            PrintOut(QDir::toNativeSeparators(QDir(folder).filePath(package.name + QLatin1Char('/') + file))
                     + QLatin1Char('\n'));
        return true;
    case UploadStatus::FolderFailed:
        PrintError(QStringLiteral("%1: cannot make the folder").arg(failed));
        return false;
    // Any status other than Ok and FolderFailed is reported as a failed file, named by failed.
    default:
        PrintError(QStringLiteral("%1: cannot write the file").arg(failed));
        return false;
    }
}

int UploadFiles(const QStringList &args)
{
    UploadArguments parsed;
    if (!ParseUploadArguments(args, false, &parsed))
        return ExitUsage;
    if (parsed.input.isEmpty() || parsed.folder.isEmpty())
        return PrintError(QStringLiteral("usage: --upload-files FILE -o DIR")), ExitUsage;
    UploadPackage package;
    if (!MakePackage(parsed.input, &package))
        return ExitFailure;
    return WritePackage(package, parsed.folder) ? ExitOk : ExitFailure;
}

QString ResultText(const UploadResult &result, int timeoutMs)
{
    // Cancelled and NetworkError both fall through to the general line with the result's text.
    switch (result.outcome) {
    case UploadResult::Outcome::Success:
        return QStringLiteral("Success!!");
    case UploadResult::Outcome::HttpError:
        return QStringLiteral("the server answered %1 %2").arg(result.httpStatus).arg(result.text);
    case UploadResult::Outcome::Timeout:
        // Integer division gives whole seconds. Parsed timeouts are always whole seconds, so 60000
        // ms prints 60.
        return QStringLiteral("the server did not answer within %1 seconds").arg(timeoutMs / 1000);
    case UploadResult::Outcome::Cancelled:
    case UploadResult::Outcome::NetworkError:
        break;
    }
    return QStringLiteral("the upload failed: %1").arg(result.text);
}

int Upload(const QStringList &args)
{
    UploadArguments parsed;
    if (!ParseUploadArguments(args, true, &parsed))
        return ExitUsage;
    // Without --to, the address comes from the environment ini; a --to value takes precedence.
    if (parsed.address.isEmpty())
        parsed.address = ReadUploadAddress(IniFile(EnvironmentIniPath(CommandDataFolder())));
    if (parsed.input.isEmpty() || parsed.address.isEmpty())
        return PrintError(QStringLiteral("usage: --upload FILE --to URL [-o DIR] [--timeout SECONDS]")), ExitUsage;
    const std::optional<QUrl> address = UploadAddress(parsed.address);
    // The address is checked before the design is loaded, so a wrong URL fails fast with
    // ExitUsage.
    if (!address)
        return PrintError(
                   QStringLiteral("%1: the server address must be an http or https URL").arg(parsed.address)),
               ExitUsage;
    UploadPackage package;
    if (!MakePackage(parsed.input, &package))
        return ExitFailure;
    // With -o, the files are written before posting, and a failed write stops the command before
    // anything is sent.
    if (!parsed.folder.isEmpty() && !WritePackage(package, parsed.folder))
        return ExitFailure;
    const UploadResult result = PostUpload(*address, package, parsed.timeoutMs);
    // A failed post prints its reason as an error and ends with ExitFailure; on success the same
    // function gives "Success!!".
    if (!result.Succeeded())
        return PrintError(ResultText(result, parsed.timeoutMs)), ExitFailure;
    PrintOut(ResultText(result, parsed.timeoutMs) + QLatin1Char('\n'));
    return ExitOk;
}

std::optional<int> RunUploadCommands(const QStringList &args)
{
    // This group guards against an empty list before reading args.first().
    if (args.isEmpty())
        return std::nullopt;
    // The check is an exact match, so "--upload-files" is never taken for "--upload".
    if (args.first() == QLatin1String("--upload-files"))
        return UploadFiles(args);
    if (args.first() == QLatin1String("--upload"))
        return Upload(args);
    return std::nullopt;
}

// Ranked 19 among the command groups.
const CommandGroup uploadCommands(19,
                                  "  --upload-files FILE -o DIR\n"
                                  "                      write the upload of a design (NAME.xml, NAME_design.jpg,\n"
                                  "                      NAME_simulation.jpg) into DIR/NAME/ without sending it\n"
                                  "  --upload FILE --to URL [-o DIR] [--timeout SECONDS]\n"
                                  "                      post the upload of a design to the production server\n"
                                  "                      (http or https); -o also keeps its files in DIR/NAME/\n",
                                  RunUploadCommands);

} // namespace

} // namespace wc
