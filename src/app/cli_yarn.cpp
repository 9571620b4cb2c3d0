// Headless commands of yarn designs: the yarn image of a yarn design file, and the built-in yarn designs.
#include "commandline.h"

#include "imaging/picturelimits.h"
#include "shell/random.h"
#include "shell/statuscodes.h"
#include "yarn/yarnexamples.h"
#include "yarn/yarnmake.h"

#include <algorithm>
#include <new>

namespace wc {

namespace {

// Turns a load status into the reason shown after the file name. Only three statuses get their own
// text; every other status, including ones not listed here, is reported as a damaged or truncated
// file. The caller never passes Status::Ok.
QString LoadFailure(StatusCode status)
{
    switch (status) {
    case Status::FileNotFound:
        return QStringLiteral("the file does not exist");
    case Status::CannotOpenFile:
        return QStringLiteral("the file cannot be opened");
    case Status::NewerVersion:
        return QStringLiteral("the file was written by a newer version of the program");
    default:
        return QStringLiteral("the file is damaged or ends too early");
    }
}

// Turns a failed make status into its reason. The geometry is read only for TooLarge, to show the
// width that was refused. Any status other than the three named ones is reported as a memory
// shortage.
QString MakeFailure(YarnMakeStatus status, const YarnGeometry &geometry)
{
    switch (status) {
    case YarnMakeStatus::NoCount:
        return QStringLiteral("the yarn has no total count");
    case YarnMakeStatus::NoLength:
        return QStringLiteral("the yarn's repeat length is 0");
    case YarnMakeStatus::TooLarge:
        return QStringLiteral("the yarn image would be %1 x 100 pixels, too large to make").arg(geometry.width);
    default:
        return QStringLiteral("not enough memory for the yarn image");
    }
}

// The whole repeat of the yarn, 100 rows high: a dyed yarn's stored picture, else the generator's image
// with the stored fancy layer over it.
int YarnImage(const QStringList &args)
{
    QString input, output;
    std::optional<uint64_t> seed;
    // args[0] is the command itself, so parsing starts at 1. "-o" and "--seed" take the next
    // argument only when there is one; otherwise they fall through to the error branch because
    // they start with '-'. A repeated "-o" keeps the last value, but a second file name is an
    // error.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("-o") && hasValue) {
            output = args[++i];
        } else if (a == QLatin1String("--seed") && hasValue) {
            bool ok = false;
            // The seed is assigned even when parsing fails, but the command returns at once in
            // that case, so the value is never used.
            seed = args[++i].toULongLong(&ok);
            if (!ok)
                return PrintError(QStringLiteral("--seed needs a whole number")), ExitUsage;
        } else if (input.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            input = a;
        } else {
            return PrintError(QStringLiteral("--yarn-image: unexpected argument %1").arg(a)), ExitUsage;
        }
    }
    if (input.isEmpty() || output.isEmpty())
        return PrintError(QStringLiteral("usage: --yarn-image FILE.yan -o OUT.png [--seed N]")), ExitUsage;
    // The output format is taken from the extension before the design is loaded, so a bad output
    // name fails without reading the input.
    const QByteArray format = PictureFileFormat(output);
    if (format.isEmpty())
        return PrintError(QStringLiteral("%1: the picture must end in .png, .bmp or .jpg").arg(output)), ExitUsage;

    TYarnData yarn;
    const StatusCode loaded = yarn.Load(input);
    if (loaded != Status::Ok)
        return PrintError(QStringLiteral("%1: %2").arg(input, LoadFailure(loaded))), ExitFailure;

    QImage picture;
    try {
        // A dyed yarn uses its stored picture. The seed, the geometry and the early size check
        // below play no part for it; WritePictureFile still checks the size.
        if (yarn.dyed == 1) {
            picture = DyedYarnImage(yarn);
        } else {
            // A given seed makes the random stream repeatable, so the same file and seed give the
            // same picture. Without a seed the stream comes from the clock.
            Random random = seed ? Random(*seed) : Random::FromClock();
            // The same `version < 400` flag is passed to MakeYarnImages below, so the geometry
            // checked here is the one used to make the yarn.
            const YarnGeometry geometry = ComputeYarnGeometry(yarn, yarn.version < 400);
            // A picture the format cannot hold is refused before the yarn is made.
            const QSize size(int(std::clamp<int64_t>(geometry.width, 1, 1 << 30)), kYarnBandRows);
            // The format fault is reported only when CheckYarnMake accepts the geometry. A
            // geometry it rejects goes on to MakeYarnImages, whose status is reported through
            // MakeFailure instead of the format fault.
            if (const QString fault = PictureWriteFault(size, format);
                CheckYarnMake(geometry) == YarnMakeStatus::Ok && !fault.isEmpty())
                return PrintError(QStringLiteral("%1: %2").arg(output, fault)), ExitFailure;
            // The layer stays default-constructed unless the design stores a fancy layer and the
            // geometry can be made. The stored width is used when it is positive, else the yarn's
            // own width.
            FancyLayer fancy;
            if (yarn.fancy == 1 && geometry.width > 0 && CheckYarnMake(geometry) == YarnMakeStatus::Ok) {
                fancy = FancyLayerFromStored(yarn.fancyImage,
                                             int(yarn.imageWidth > 0 ? yarn.imageWidth : geometry.width));
                RecolourFancyLayer(fancy, yarn.plies);
            }
            YarnImages images;
            // MakeYarnImages receives the layer by pointer and fills `images`. Only the full image
            // is written out.
            const YarnMakeStatus made = MakeYarnImages(yarn, random, &images, &fancy, yarn.version < 400);
            if (made != YarnMakeStatus::Ok)
                return PrintError(QStringLiteral("%1: %2").arg(input, MakeFailure(made, geometry))), ExitFailure;
            picture = std::move(images.full);
        }
    } catch (const std::bad_alloc &) {
        picture = QImage();
    }
    if (picture.isNull())
        return PrintError(QStringLiteral("not enough memory for the yarn image")), ExitFailure;

    // WritePictureFile prints its own reason on failure, so nothing more is printed here.
    return WritePictureFile(picture, output, format) ? ExitOk : ExitFailure;
}

// Writes one built-in yarn design to a .yan file. An unknown or missing name is a usage error
// (exit 2); only a failed save is a plain failure (exit 1).
int YarnExample(const QStringList &args)
{
    QString name, output;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-o") && i + 1 < args.size())
            output = args[++i];
        else if (name.isEmpty() && !a.startsWith(QLatin1Char('-')))
            name = a;
        else
            return PrintError(QStringLiteral("--yarn-example: unexpected argument %1").arg(a)), ExitUsage;
    }
    // The names are collected before the usage check, so both the usage text and the unknown-name
    // text can list every built-in example.
    QStringList names;
    for (const std::string &n : YarnExampleNames())
        names << QString::fromStdString(n);
    if (name.isEmpty() || output.isEmpty())
        return PrintError(QStringLiteral("usage: --yarn-example NAME -o OUT.yan (NAME: %1)")
                              .arg(names.join(QStringLiteral(", ")))),
               ExitUsage;
    std::optional<TYarnData> yarn = MakeYarnExample(name.toStdString());
    if (!yarn)
        return PrintError(QStringLiteral("unknown yarn example %1 (examples: %2)")
                              .arg(name, names.join(QStringLiteral(", ")))),
               ExitUsage;
    const StatusCode saved = yarn->Save(output);
    if (saved != Status::Ok)
        return PrintError(QStringLiteral("%1: cannot write the file").arg(output)), ExitFailure;
    return ExitOk;
}

// Claims only its two commands and returns nothing for any other, so RunHeadlessCommand goes on to
// the next group. `args` is never empty here, because RunHeadlessCommand returns early on empty
// arguments.
std::optional<int> RunYarnCommands(const QStringList &args)
{
    if (args.first() == QLatin1String("--yarn-image"))
        return YarnImage(args);
    if (args.first() == QLatin1String("--yarn-example"))
        return YarnExample(args);
    return std::nullopt;
}

// This static object registers the group during static initialisation, before main runs. The 60
// places these usage lines among the other groups in --help.
const CommandGroup yarnCommands(60,
                                "  --yarn-image FILE.yan -o OUT.png [--seed N]\n"
                                "                      make the yarn image of a yarn design file (the whole\n"
                                "                      repeat, 100 rows high) into a picture (.png, .bmp or\n"
                                "                      .jpg); the same seed gives the same picture\n"
                                "  --yarn-example NAME -o OUT.yan\n"
                                "                      write a built-in yarn design: plain, melange, rainbow,\n"
                                "                      dyed\n",
                                RunYarnCommands);

} // namespace

} // namespace wc
