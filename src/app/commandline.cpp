/*
 * Holds the shared plumbing of the headless command line. Each CommandGroup object adds itself to
 * one list, kept sorted by `order`, while static objects are being constructed. RunHeadlessCommand
 * answers --help and --version itself, then asks the groups in list order and takes the first
 * answer; UsageText joins their usage lines in the same order. The file also provides the picture
 * output helpers the groups share (extension to format, limit check, in-memory encoding, atomic
 * write) and the lookup of the data folder.
 */
#include "commandline.h"

#include "imaging/picturelimits.h"
#include "shell/binaryio.h"
#include "shell/datafolder.h"
#include "shell/settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace wc {

namespace {

std::vector<const CommandGroup *> &Groups()
{
    // A function-local static is built on first use. This matters because CommandGroup
    // constructors in other files run during static initialisation, in an order relative to this
    // file that is not specified.
    static std::vector<const CommandGroup *> groups;
    return groups;
}

} // namespace

CommandGroup::CommandGroup(int order_, const char *usage_, Runner run_) : order(order_), usage(usage_), run(run_)
{
    auto &groups = Groups();
    groups.push_back(this);
    // A stable sort after each insertion keeps groups with equal `order` in the order they
    // registered.
    std::stable_sort(groups.begin(), groups.end(), [](auto *a, auto *b) { return a->order < b->order; });
}

void PrintOut(const QString &text)
{
    QTextStream out(stdout);
    out << text;
    // Flushing at once keeps standard output and standard error in step when both go to the same
    // terminal.
    out.flush();
}

void PrintError(const QString &text)
{
    QTextStream err(stderr);
    err << "warpcraft: " << text << '\n';
    err.flush();
}

QByteArray PictureFileFormat(const QString &path)
{
    // QFileInfo::suffix gives the part after the last dot, lowercased here: "a.b.PNG" gives "png"
    // and so "PNG". A name without a dot gives an empty format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("bmp"))
        return "BMP";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "JPEG";
    return {};
}

bool WritePictureFile(const QImage &picture, const QString &path, const QByteArray &format)
{
    // The size limits are checked for every caller before any encoding, including pictures that
    // skipped an earlier check.
    if (const QString fault = PictureWriteFault(picture.size(), format); !fault.isEmpty()) {
        PrintError(QStringLiteral("%1: %2").arg(path, fault));
        return false;
    }
    // Encoding into memory first means a failed encode leaves no file behind, and the finished
    // bytes go to disk in one atomic write.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        PrintError(QStringLiteral("%1: cannot encode the picture (%2)").arg(path, writer.errorString()));
        return false;
    }
    if (!WriteFileAtomically(path, bytes)) {
        PrintError(QStringLiteral("%1: cannot write the file").arg(path));
        return false;
    }
    return true;
}

QString UsageText()
{
    QString text
        = QStringLiteral("Usage: warpcraft [FILE]\n"
                         "       warpcraft OPTION ...\n"
                         "\n"
                         "Warpcraft CAD System " WARPCRAFT_VERSION " - design of warp-knitted (tricot) fabrics.\n"
                         "\n"
                         "Without options the program opens its main window (FILE is opened when given).\n"
                         "\n"
                         "Options (these work without a display):\n");
    for (const CommandGroup *group : Groups())
        text += QString::fromUtf8(group->usage);
    text += QStringLiteral("  --version           print the version and exit\n"
                           "  --help              print this text and exit\n"
                           "\n"
                           "Exit codes: 0 success, 1 failure, 2 wrong usage.\n");
    return text;
}

QString CommandDataFolder()
{
    const QString given = qEnvironmentVariable("WARPCRAFT_DATA_DIR");
    if (!given.isEmpty())
        return given;
    // The candidates are tried in the order listed, after $WARPCRAFT_DATA_DIR. An unset variable
    // or empty default is removed first, so an empty path is never tested.
    QStringList candidates {
        RegistrySettings().DefaultDir(), DefaultDataFolder(), qEnvironmentVariable("WARPCRAFT_DATA_SOURCE"),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/warpcraft")),
        QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)};
    candidates.removeAll(QString());
    return FirstExistingFolder(candidates);
}

bool HasDisplay()
{
    // Either variable being non-empty counts as a display.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::optional<int> RunHeadlessCommand(const QStringList &args)
{
    if (args.isEmpty())
        return std::nullopt;
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        PrintOut(UsageText());
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        PrintOut(QStringLiteral("Warpcraft CAD System " WARPCRAFT_VERSION "\n"));
        return ExitOk;
    }
    // The first group that returns a value decides the exit code; later groups are not asked.
    for (const CommandGroup *group : Groups())
        if (auto result = group->run(args))
            return result;
    // An unclaimed argument beginning with '-' is a usage error. Anything else is taken as a file
    // for the windows, so nothing is returned.
    if (command.startsWith(QLatin1String("-"))) {
        PrintError(QStringLiteral("unknown option %1 (see --help)").arg(command));
        return ExitUsage;
    }
    return std::nullopt;
}

} // namespace wc
